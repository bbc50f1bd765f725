#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Configures the reference host's native build (android/CMakeLists.txt) as an Android build,
# with the machine's libpng, pugixml and nlohmann-json in place of the fetched releases, and
# checks that it builds libzumbalo.so alone and neither looks for nor builds any SDL or
# fontconfig code.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No pkg-config at all: an Android build must not need it.
cmake -S "$root/android" -B "$work" -G Ninja -DANDROID=ON -DZB_ANDROID_SYSTEM_DEPS=ON \
  -DPKG_CONFIG_EXECUTABLE=/nonexistent/pkg-config >"$work/configure.log" 2>&1 || {
  cat "$work/configure.log"
  echo "android: the Android build does not configure"
  exit 1
}
# (The folder names are left out: a random temporary name may hold the letters "sdl".)
if cat "$work/CMakeCache.txt" "$work/build.ninja" | sed -e "s|$work||g" -e "s|$root||g" | grep -iE "sdl|fontconfig"; then
  echo "android: the Android build looks for or builds SDL or fontconfig code"
  exit 1
fi
targets=$(ninja -C "$work" -t targets all | cut -d: -f1)
echo "$targets" | grep -qx "zumbalo/libzumbalo.so" || { echo "android: no libzumbalo.so target"; exit 1; }
for t in zumbalo-sim zumbalo/zumbalo zumbalo/zumbalo-sim zumbalo/tests/engine_tests; do
  if echo "$targets" | grep -qx "$t"; then
    echo "android: the Android build also builds $t"
    exit 1
  fi
done
echo "android: configures libzumbalo.so alone, without SDL or fontconfig"
