#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the libraries the browser build links that Debian ships for the machine only (zlib,
# libpng, pugixml) as WebAssembly static libraries, from Debian's own source packages, and takes
# nlohmann-json's headers from Debian's nlohmann-json3-dev. Nothing comes from anywhere but
# Debian's archive.
#
#   tools/web/build-deps.sh OUT     # OUT/prefix gets include/, lib/ and VERSIONS
#
# The source packages are fetched with a private apt configuration (a deb-src twin of the
# machine's own Debian entries, its own package lists under OUT/apt): the machine's apt setup is
# left as it is. Each library is pinned to an upstream version; the newest Debian revision of
# that version in the suites is taken, so Debian's security fixes come in, and OUT/prefix/VERSIONS
# records exactly which source packages were built.
set -euo pipefail

out=$(realpath -m "${1:?usage: build-deps.sh OUT}")
here=$(cd "$(dirname "$0")" && pwd)

# Source package and the upstream version it is pinned to.
pins=(
  "zlib 1.2.13"
  "libpng1.6 1.6.39"
  "pugixml 1.13"
)

prefix=$out/prefix
stamp=$prefix/VERSIONS
want=$(printf '%s\n' "${pins[@]}"; sha256sum "$here/build-deps.sh" | cut -d' ' -f1)
if [ -f "$stamp.pins" ] && [ "$(cat "$stamp.pins")" = "$want" ] && [ -f "$prefix/lib/libpng.a" ]; then
  exit 0
fi

export NODE_PATH=/usr/share/nodejs

apt_dir=$out/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
sources=()
for f in /etc/apt/sources.list.d/*.sources; do
  # Only Debian's own archive entries (deb822 stanzas with a debian URI).
  awk 'BEGIN{RS=""; ORS="\n\n"} /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ {
         sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$apt_dir/sources.list.d/zb-src.sources.new"
  sources+=("$f")
done
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb +.*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$apt_dir/sources.list.d/zb-src.list" || true
fi
mv "$apt_dir/sources.list.d/zb-src.sources.new" "$apt_dir/sources.list.d/zb-src.sources"
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Get::Only-Source=true")
echo "web deps: reading Debian's source package lists"
apt-get "${apt_opts[@]}" -q update >"$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log"; exit 1; }

rm -rf "$out/src" "$prefix"
mkdir -p "$out/src" "$prefix/include" "$prefix/lib"
: >"$stamp"
for pin in "${pins[@]}"; do
  read -r pkg upstream <<<"$pin"
  # Debian revisions of the pinned upstream version, newest first (epoch, revision and the
  # repacking suffix stripped to compare). The newest one the archive serves is taken.
  versions=$(apt-cache "${apt_opts[@]}" showsrc "$pkg" | awk '/^Version:/ {print $2}' |
             while read -r v; do u=${v#*:}; u=${u%%-*}; u=${u%%~*}; u=${u%.dfsg}; [ "$u" = "$upstream" ] && echo "$v"; done |
             sort -uVr)
  version=
  for v in $versions; do
    if (cd "$out/src" && apt-get "${apt_opts[@]}" -q source "$pkg=$v" >"$pkg.log" 2>&1); then
      version=$v
      break
    fi
    echo "web deps: $pkg $v not served by the archive, trying an older revision"
    find "$out/src" -maxdepth 1 -name "${pkg}_*" -delete
  done
  if [ -z "$version" ]; then
    [ -f "$out/src/$pkg.log" ] && cat "$out/src/$pkg.log"
    echo "web deps: no source package $pkg at upstream version $upstream could be fetched" >&2
    exit 1
  fi
  echo "web deps: $pkg $version"
  echo "$pkg $version" >>"$stamp"
done

src_of() { find "$out/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -1; }
cmake_build() { # name source-dir cmake-args...
  local name=$1 dir=$2
  shift 2
  emcmake cmake -S "$dir" -B "$out/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
    >"$out/build-$name.log" 2>&1 &&
  cmake --build "$out/build/$name" >>"$out/build-$name.log" 2>&1 &&
  cmake --install "$out/build/$name" >>"$out/build-$name.log" 2>&1 ||
    { tail -40 "$out/build-$name.log"; echo "web deps: building $name failed (log: $out/build-$name.log)" >&2; exit 1; }
}

# zlib: Debian's repacked source has no Windows resources, which its CMake file wants; its own
# configure script builds the static library.
zlib_src=$(src_of zlib)
(cd "$zlib_src" && emconfigure ./configure --static --prefix="$prefix" >"$out/build-zlib.log" 2>&1 &&
  emmake make -j"$(nproc)" libz.a >>"$out/build-zlib.log" 2>&1 &&
  emmake make install >>"$out/build-zlib.log" 2>&1) ||
  { tail -40 "$out/build-zlib.log"; echo "web deps: building zlib failed" >&2; exit 1; }
cmake_build libpng "$(src_of libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DPNG_BUILD_ZLIB=OFF \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
cmake_build pugixml "$(src_of pugixml)" -DPUGIXML_BUILD_TESTS=OFF

# nlohmann-json is header-only: Debian's package holds the headers as they are used.
json_version=$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)
cp -r /usr/include/nlohmann "$prefix/include/"
echo "nlohmann-json3-dev $json_version (headers)" >>"$stamp"
echo "$want" >"$stamp.pins"
echo "web deps: built into $prefix"
cat "$stamp"
