#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Plays the frame script through nativeRender in a Java VM (the bench copy of the JNI library,
# its frames 1/60 s long) with the Java test host's classes: sound recorded, text by java.awt.
# Usage: run.sh LIBRARY SCRIPT ASSETS
set -euo pipefail
lib=$1 script=$2 assets=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/classes" "$work/data"
javac -d "$work/classes" $(find "$root/tests/jni/java" "$root/bench/jni/java" -name '*.java')
java -Djava.awt.headless=true -cp "$work/classes" org.zumbalo.bench.HostFrameBench "$lib" "$script" "$assets" "$work/data"
