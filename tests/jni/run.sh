#!/usr/bin/env bash
# Compiles the Java test host and runs it against the test copy of the JNI library under
# -Xcheck:jni; any JNI warning the VM prints fails the run.
# Usage: run.sh LIBRARY ASSETS ANALYTICS_ID
set -uo pipefail
lib=$1 assets=$2 analytics=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/classes" "$work/data"
javac -d "$work/classes" $(find "$here/java" -name '*.java') || exit 1
java -Xcheck:jni -cp "$work/classes" org.zumbalo.test.JniHostTest "$lib" "$assets" "$work/data" "$analytics" >"$work/out" 2>&1
status=$?
cat "$work/out"
if grep -q "WARNING" "$work/out"; then
  echo "jni: the VM printed JNI warnings"
  exit 1
fi
exit $status
