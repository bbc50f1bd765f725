#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Generates every data file of the game into one folder.

Each generator module in this folder (pictures, page_icons, corner, children, skeletons, particles, sounds, languages, strings) has a
function generate(out_dir, manifest) that writes its files and records each one in the manifest
with add(manifest, name, description, made). The output is byte-for-byte the same on every run.

MANIFEST.json lists every file: its size, what it shows, the generator module that wrote it
("by") and, where the module says, what made it ("made": the tools and their settings, one line
a command, or the libraries that drew it).
"""
import argparse
import fcntl
import importlib
import json
import os
import sys

MODULES = ["pictures", "page_icons", "corner", "children", "skeletons", "particles", "sounds", "languages", "strings"]


def add(manifest, name, description, made=None):
    manifest[name] = (description, made)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    parser.add_argument("--only", nargs="*", default=None, help="run only these modules")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    # One generator at a time per folder: a second build started on the same folder waits for the
    # first, then writes the same bytes again.
    with open(os.path.normpath(args.out) + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        generate_all(args)


def generate_all(args):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    manifest = {}
    writers = {}
    for name in MODULES:
        if args.only and name not in args.only:
            continue
        try:
            module = importlib.import_module(name)
        except ModuleNotFoundError as e:
            if e.name == name:
                continue
            raise
        module.generate(args.out, manifest)
        for file in manifest:
            writers.setdefault(file, name + ".py")
    entries = []
    for name in sorted(manifest):
        path = os.path.join(args.out, name)
        size = os.path.getsize(path) if os.path.exists(path) else 0
        shows, made = manifest[name]
        entry = {"file": name, "bytes": size, "shows": shows, "by": writers[name]}
        if made:
            entry["made"] = made
        entries.append(entry)
    with open(os.path.join(args.out, "MANIFEST.json"), "w", encoding="utf-8") as f:
        json.dump(entries, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
