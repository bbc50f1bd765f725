#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Compares two generated data folders byte for byte.

    compare.py [--keep DIR] DIR_A DIR_B

Every file either folder's MANIFEST.json lists, and the manifests themselves, must be present in
both and hold the same bytes. Files that no manifest lists (left from an older generator in an
incremental build) are not compared. Exit status 0 when all are the same, 1 otherwise, with one
line per differing file: its sizes and the first differing byte, for a sound also the first
differing sample (its time and both values) and how many samples differ, and the lines of the
manifest's record of the tools and settings that made it (both, when they differ). With --keep, both
copies of each differing file are kept whole under DIR/<folder name>/<file>, the folder name
being the build's (build/dev/assets is kept as "dev").
"""
import argparse
import array
import json
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import external  # noqa: E402

SOUNDS = (".mp3", ".wav")


def manifest(folder):
    """The manifest's entries by file name (empty when there is none)."""
    path = os.path.join(folder, "MANIFEST.json")
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        return {entry["file"]: entry for entry in json.load(f)}


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def samples(path, tmp):
    """The decoded 16-bit samples of a sound, its sample rate and channel count."""
    rate = float(external.run(["soxi", "-r", path], record=False).stdout)
    channels = int(external.run(["soxi", "-c", path], record=False).stdout)
    raw = os.path.join(tmp, "decoded.raw")
    external.run(["sox", "-V1", path, "-t", "raw", "-e", "signed-integer", "-b", 16, raw], record=False)
    values = array.array("h")
    with open(raw, "rb") as f:
        values.frombytes(f.read())
    if sys.byteorder != "little":
        values.byteswap()
    return values, rate, channels


def sound_difference(path_a, path_b):
    """Where two sounds' decoded samples first differ, in words."""
    with tempfile.TemporaryDirectory(prefix="zb-compare-") as tmp:
        try:
            a, rate, channels = samples(path_a, tmp)
            b, rate_b, channels_b = samples(path_b, tmp)
        except RuntimeError as e:
            return "not decoded: %s" % e
    if (rate, channels) != (rate_b, channels_b):
        return "%g Hz x %d and %g Hz x %d" % (rate, channels, rate_b, channels_b)
    frames = "%d and %d samples" % (len(a) // channels, len(b) // channels)
    first = first_difference(a, b)
    if first == min(len(a), len(b)):
        return "%s, the same up to the shorter one's end" % frames
    differing = sum(1 for x, y in zip(a, b) if x != y)
    return "%s; first differing sample %d at %.6f s: %d and %d; %d differ" % (
        frames, first // channels, first // channels / rate, a[first], b[first], differing)


def label(folder):
    """The name a folder's copies are kept under: its build's name (build/dev/assets: dev)."""
    path = os.path.abspath(folder)
    name = os.path.basename(path)
    if name == "assets":
        name = os.path.basename(os.path.dirname(path))
    return name


def keep(keep_dir, name, folders, labels):
    kept = []
    for folder, side in zip(folders, labels):
        src = os.path.join(folder, name)
        if os.path.exists(src):
            dst = os.path.join(keep_dir, side, name)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copyfile(src, dst)
            kept.append(dst)
    return kept


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--keep", metavar="DIR", help="keep both copies of each differing file here")
    parser.add_argument("folders", nargs=2, metavar="DIR")
    args = parser.parse_args()
    folders = args.folders
    manifests = [manifest(f) for f in folders]
    labels = [label(f) for f in folders]
    if labels[0] == labels[1]:
        labels = [labels[0] + "-a", labels[1] + "-b"]
    names = sorted(set(manifests[0]) | set(manifests[1]) | {"MANIFEST.json"})
    differing = 0
    for name in names:
        paths = [os.path.join(f, name) for f in folders]
        missing = [p for p in paths if not os.path.exists(p)]
        if missing:
            print('data: "%s" is missing from %s' % (name, ", ".join(missing)))
            differing += 1
            continue
        with open(paths[0], "rb") as f:
            a = f.read()
        with open(paths[1], "rb") as f:
            b = f.read()
        if a == b:
            continue
        differing += 1
        print('data: "%s" differs (%d and %d bytes, first at byte %d)' % (name, len(a), len(b),
                                                                         first_difference(a, b)))
        if name.endswith(SOUNDS):
            print("  sound: %s" % sound_difference(*paths))
        entries = [m.get(name) or {} for m in manifests]
        for side, entry in zip(labels, entries):
            shown = side == labels[0] or entry.get("made") != entries[0].get("made")
            if shown and "by" in entry:
                print("  made in %s by %s%s" % (side, entry["by"],
                                                "".join("\n    " + step for step in entry.get("made", []))))
        if args.keep:
            print("  kept: %s" % ", ".join(keep(args.keep, name, folders, labels)))
    print("data: %d files compared, %d differ" % (len(names), differing))
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
