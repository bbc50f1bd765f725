#!/usr/bin/env python3
"""Compares two generated data folders byte for byte.

    compare.py DIR_A DIR_B

Every file either folder's MANIFEST.json lists, and the manifests themselves, must be present in
both and hold the same bytes. Files that no manifest lists (left from an older generator in an
incremental build) are not compared. Exit status 0 when all are the same, 1 otherwise, with one
line per differing file.
"""
import json
import os
import sys


def listed(folder):
    with open(os.path.join(folder, "MANIFEST.json"), encoding="utf-8") as f:
        return {entry["file"] for entry in json.load(f)}


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    a_dir, b_dir = sys.argv[1], sys.argv[2]
    names = sorted(listed(a_dir) | listed(b_dir) | {"MANIFEST.json"})
    differing = 0
    for name in names:
        paths = [os.path.join(a_dir, name), os.path.join(b_dir, name)]
        missing = [p for p in paths if not os.path.exists(p)]
        if missing:
            print('data: "%s" is missing from %s' % (name, ", ".join(missing)))
            differing += 1
            continue
        with open(paths[0], "rb") as f:
            a = f.read()
        with open(paths[1], "rb") as f:
            b = f.read()
        if a != b:
            print('data: "%s" differs (%d and %d bytes, first at byte %d)' % (name, len(a), len(b),
                                                                         first_difference(a, b)))
            differing += 1
    print("data: %d files compared, %d differ" % (len(names), differing))
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
