#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The Debian package as a family or a school meets it: installed with apt into a clean Debian 12
# root, the game started from its menu entry's command against an X server that runs outside the
# root (so the root has only the GL libraries the package itself pulls in), the title screen
# shown in Japanese and in Arabic with its caption drawn, then the package removed, leaving
# nothing of it but the player's store in their home folder.
#
#   tests/install/install_test.sh
#
# It makes the package with scripts/package first; the game of that Release build, run from its
# build folder under the same X server, gives the shots the installed game's captions are
# compared with. Needs root (to make the root and enter it) and a Debian mirror that answers
# (ZB_DEBIAN_MIRROR, default deb.debian.org); without either it says why and passes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."
mirror=${ZB_DEBIAN_MIRROR:-http://deb.debian.org/debian}

if [ "$(id -u)" -ne 0 ]; then
  echo "install test: skipped: making a Debian root needs root"
  exit 0
fi
if ! curl -fsS --max-time 15 -o /dev/null "$mirror/dists/bookworm/InRelease"; then
  echo "install test: skipped: the Debian mirror $mirror does not answer"
  exit 0
fi

scripts/package
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)
deb=$PWD/build/package/package/zumbalo_${version}_amd64.deb
reference=$PWD/build/package/zumbalo

work=$(mktemp -d)
root="$work/root"
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  for m in proc sys dev/pts dev; do umount -l "$root/$m" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

echo "-- a clean Debian 12 root"
mmdebstrap --quiet --variant=apt bookworm "$root" "deb $mirror bookworm main"
# The file list of the clean root, to compare with after the package is gone.
list_root() {
  (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp \
     -o -path ./var/cache -o -path ./var/lib/apt -o -path ./var/lib/dpkg -o -path ./var/log \
     -o -path ./home -o -path ./root -o -path ./run \) -prune -o -print | sort)
}
for m in proc sys dev dev/pts; do mkdir -p "$root/$m"; mount --bind "/$m" "$root/$m"; done
chroot "$root" useradd --create-home --uid 4242 child
list_root >"$work/before.txt"

echo "-- apt installs the package"
cp "$deb" "$root/tmp/zumbalo.deb"
# mmdebstrap leaves the root without package lists.
chroot "$root" apt-get update -q >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q /tmp/zumbalo.deb >>"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; echo "install test: apt could not install the package" >&2; exit 1; }

# The menu entry's command, as a desktop would start it.
desktop_file=$(ls "$root"/usr/share/applications/*.desktop)
command=$(sed -n 's/^Exec=//p' "$desktop_file")
[ -x "$root$command" ] || { echo "install test: the menu entry's command $command is not installed" >&2; exit 1; }

echo "-- the installed game's title screen in Japanese and Arabic"
display=:$((40 + RANDOM % 50))
Xvfb "$display" -screen 0 1024x768x24 -ac -nolisten unix -listen tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
tcp_display="127.0.0.1$display"
sleep 2
for lang in ja ar; do
  chroot --userspec=child:child "$root" env HOME=/home/child DISPLAY="$tcp_display" \
    "$command" --lang "$lang" --start Main_screen --quit-after 3 --screenshot "/tmp/title-$lang.png" \
    >"$work/game-$lang.log" 2>&1 ||
    { cat "$work/game-$lang.log"; echo "install test: the installed game failed in $lang" >&2; exit 1; }
  mv "$root/tmp/title-$lang.png" "$work/installed-$lang.png"
  HOME="$work" DISPLAY="$tcp_display" "$reference" --lang "$lang" --start Main_screen --quit-after 3 \
    --data-dir "$work/reference-store" --screenshot "$work/reference-$lang.png" >/dev/null 2>&1
done
# The shots stay beside the package, to look at.
shots="$(dirname "$deb")/install-test"
rm -rf "$shots" && mkdir -p "$shots" && cp "$work"/*.png "$shots"/
# Debian's python, which has the cairo bindings (another python3 may come first in PATH).
/usr/bin/python3 "$here/check_title_caption.py" "$shots"

echo "-- the package removed"
[ -d "$root/home/child/.local/share/zumbalo" ] ||
  { echo "install test: the game kept no store in the player's home folder" >&2; exit 1; }
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q zumbalo >>"$work/apt.log" 2>&1
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get autoremove --purge -y -q >>"$work/apt.log" 2>&1
list_root >"$work/after.txt"
if ! diff -u "$work/before.txt" "$work/after.txt" >"$work/left.txt"; then
  grep '^[+-]\./' "$work/left.txt"
  echo "install test: removing the package left the root changed" >&2
  exit 1
fi
[ -d "$root/home/child/.local/share/zumbalo" ] ||
  { echo "install test: removing the package took the player's store" >&2; exit 1; }
echo "install test: passed"
