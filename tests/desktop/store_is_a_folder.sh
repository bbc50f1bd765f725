#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The desktop game started with a folder in the store file's place: it plays for a few
# seconds and quits normally, the folder is kept aside whole, and a good store is written.
# Usage: store_is_a_folder.sh ZUMBALO_BINARY DATA_DIR
set -u
game=$1 data=$2
rm -rf "$data"
mkdir -p "$data/UserDefault.json/left by something else"
out=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --quit-after 3 --data-dir "$data" 2>&1)
status=$?
fail() { echo "$out"; echo "store_is_a_folder: $1"; exit 1; }
[ $status -eq 0 ] || fail "the game exited with status $status"
grep -q "^desktop: [0-9]* frames" <<<"$out" || fail "the game did not play"
grep -q "UserDefault: cannot read '$data/UserDefault.json': Is a directory" <<<"$out" || fail "the cause is not logged"
[ -d "$data/UserDefault.json.corrupt.1/left by something else" ] || fail "the folder was not kept aside whole"
grep -q '"isFirst_Install": 1' "$data/UserDefault.json" || fail "no good store was written"
echo "store_is_a_folder: played, quit normally, folder kept aside"
