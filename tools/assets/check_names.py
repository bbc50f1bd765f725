#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Checks that every data file the game asks for by name exists in the built asset folder.

Names are the string literals of the C++ sources that end in .png, .json, .atlas, .plist or .mp3
(--src), or the quoted file names of a design document (--doc). A name holding a printf number
("Number_%d.png") stands for every member of its range, which the table PATTERNS gives; a
pattern that the table lacks is an error, so that the table grows with the code. A voice line
(listed in the built "VoiceLines.json") must also be in every language's folder (languages.py).

  check_names.py --src src --assets build/dev/assets
  check_names.py --doc design.md --assets build/dev/assets
"""
import argparse
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from languages import LANGUAGES, VOICE_LIST  # noqa: E402

EXTENSIONS = ("png", "json", "atlas", "plist", "mp3")
# printf-style patterns and the numbers the game fills in.
PATTERNS = {
    "Language_%d.png": range(0, 11),
    "Level_Screen_Lvl%d.png": range(1, 4),
    "Number_%d.png": range(1, 16),
    "Ph1_%d.png": range(2, 25),
    "Ph1_Bowling-pin_Stroke_%d.png": range(1, 5),
    "Ph1_image_%d.png": range(1, 9),
    "Ph2_Block-%d.png": range(1, 6),
    "Tital_Ek_%d.png": range(1, 3),
    "Tital_Mulvet_%d.png": range(1, 6),
    "Tital_Plimsa_%d.png": range(1, 9),
    "ph3_Item%d.png": range(1, 10),
    "child_%d.png": range(1, 31),
    "ph3_Item%d_shadow.png": range(1, 3),
    "sound_%d.mp3": range(1, 16),
    "%d.mp3": range(1, 7),
    "random_sound%d.mp3": range(1, 6),
}
# Files the program writes itself at run time (the shared screen picture, the key-value store).
WRITTEN_AT_RUN_TIME = {"Image_Save.png", "UserDefault.json"}

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*\.(?:%s))"' % "|".join(EXTENSIONS))
PRINTF = re.compile(r"%[-+ 0#]*\d*(?:\.\d+)?[diu]")


def names_in_text(text):
    return set(LITERAL.findall(text))


def names_in_sources(src):
    found = {}
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for f in sorted(files):
            if f.endswith((".cpp", ".h", ".hpp", ".cc")):
                path = os.path.join(root, f)
                with open(path, encoding="utf-8", errors="replace") as fh:
                    for name in names_in_text(fh.read()):
                        found.setdefault(name, path)
    return found


def expand(names):
    """Returns (files, problems, notes): every concrete file name, the patterns without a range,
    and the names that cannot be checked at all."""
    files, problems, notes = {}, [], []
    for name, where in sorted(names.items()):
        if "%s" in name:
            notes.append("%s (in %s): a %%s pattern is not checked" % (name, where))
            continue
        if PRINTF.search(name):
            key = PRINTF.sub("%d", name)
            if key not in PATTERNS:
                problems.append("%s (in %s): add its range to PATTERNS in %s"
                                % (name, where, os.path.relpath(__file__)))
                continue
            for n in PATTERNS[key]:
                files.setdefault(PRINTF.sub(lambda m: m.group(0) % n, name, count=1), where)
            continue
        files.setdefault(name.replace('\\"', '"'), where)
    return files, problems, notes


def with_languages(files, assets):
    """Adds each language's copy of every voice line the game names."""
    path = os.path.join(assets, VOICE_LIST)
    if not os.path.isfile(path):
        return files
    with open(path, encoding="utf-8") as fh:
        voice_lines = set(json.load(fh))
    out = dict(files)
    for name, where in files.items():
        if name in voice_lines:
            for code, *_ in LANGUAGES:
                out.setdefault("%s/%s" % (code, name), where)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    parser.add_argument("--src", help="C++ source folder to scan")
    parser.add_argument("--doc", help="a design document whose quoted file names to check")
    parser.add_argument("--assets", required=True, help="the built asset folder")
    args = parser.parse_args()
    names = {}
    if args.src:
        names.update(names_in_sources(args.src))
    if args.doc:
        with open(args.doc, encoding="utf-8") as fh:
            for name in names_in_text(fh.read()):
                names.setdefault(name, args.doc)
    if not args.src and not args.doc:
        parser.error("give --src, --doc or both")
    files, problems, notes = expand(names)
    for name in sorted(WRITTEN_AT_RUN_TIME):
        files.pop(name, None)
    files = with_languages(files, args.assets)
    missing = sorted(n for n in files if not os.path.isfile(os.path.join(args.assets, n)))
    for n in missing:
        problems.append("missing: %s (named in %s)" % (n, files[n]))
    print("check_names: %d names, %d files checked in %s" % (len(names), len(files), args.assets))
    for p in notes + problems:
        print("check_names: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
