#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# libzumbalo.so draws with GLES2 and needs no SDL, fontconfig or FreeType: what a phone has.
# Usage: check_library_links.sh LIBRARY
set -euo pipefail
lib=$1
needed=$(readelf -d "$lib" | awk '/NEEDED/ {print $NF}')
echo "$needed"
if grep -iE "sdl|fontconfig|freetype|harfbuzz" <<<"$needed"; then
  echo "android: the library needs a desktop library"
  exit 1
fi
grep -q "libGLESv2" <<<"$needed" || { echo "android: the library does not link GLES2"; exit 1; }
imports=$(nm -D --undefined-only "$lib" | awk '{print $NF}')
for sym in glDrawElements glTexImage2D glCompileShader glBindFramebuffer; do
  grep -qx "$sym" <<<"$imports" || { echo "android: the library does not call $sym"; exit 1; }
done
if grep -E "^(SDL_|TTF_|Mix_|Fc[A-Z])" <<<"$imports"; then
  echo "android: the library calls SDL or fontconfig"
  exit 1
fi
echo "android: GLES2, no SDL or fontconfig"
