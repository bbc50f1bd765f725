#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Compiles the reference host's Java (android/) against the compile-only stand-ins of the
# platform classes, and checks both it and the Java test host against every method the library
# looks up (src/platform/android/HostMethods.h and the game's native methods in
# src/game/app/AppEntry.h).
# Usage: check_reference_host.sh ROLE=CLASS_PATH...   (Activity=org/zumbalo/app/AppActivity ...)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/stand-ins" "$work/host" "$work/test-host" "$work/check"
javac --release 11 -nowarn -d "$work/stand-ins" $(find "$here/platform-stand-ins" -name '*.java')
javac --release 11 -Xlint:all,-options -Werror -cp "$work/stand-ins" -d "$work/host" \
  $(find "$root/android/app/src/main/java" -name '*.java')
javac -d "$work/test-host" $(find "$root/tests/jni/java" -name '*.java')
javac -d "$work/check" "$here/check/HostMethodCheck.java"
classes=()
for c in "$@"; do classes+=(--class "$c"); done
echo "== the reference host"
java -cp "$work/check" HostMethodCheck "$work/host" "$work/stand-ins" --table "$root/src/platform/android/HostMethods.h" --table "$root/src/game/app/AppEntry.h" "${classes[@]}"
echo "== the Java test host (which leaves out showMore on purpose)"
java -cp "$work/check" HostMethodCheck "$work/test-host" --table "$root/src/platform/android/HostMethods.h" --table "$root/src/game/app/AppEntry.h" "${classes[@]}" --missing showMore
