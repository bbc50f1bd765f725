#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Stages the page folder: the page's own files, the game (zumbalo.js, zumbalo.wasm), the page's
PNG icons (made with the data files) and every other data file packed one after another into
data.pack (one request instead of hundreds). The voices of each other language (the data
folder's subfolder <code>/) go into a pack of their own, data-<code>.pack, with its index
data-<code>.json (the pack's size and each file's name, size and place in it), which the page
fetches only for the language it speaks. Two more generated files:

- files.json: the build's name, each data file's name, size and place in data.pack, each
  language's pack and index, and the page's fonts (fonts/, made by page_fonts.py, their
  licences beside them) in the order a caption tries them;
- sw.js: the service worker, with its cache named after the build, the list of every file it
  keeps, the list of the language packs (and indexes) it keeps once the page speaks their
  language, so that a new build replaces the old cache, and the files the page fetches itself.

The build's name is a hash of every staged file's name and bytes: the same files give the same
name on every build. The folder is assembled beside the target and moved into place at the end,
so a server never sees half of a build.
"""
import argparse
import base64
import hashlib
import json
import os
import shutil
import subprocess
import sys

# The page's own files, as they are served (sw.js is made from its template).
PAGE_FILES = ["index.html", "host.js", "page.css", "manifest.webmanifest", "icon.svg"]
# The page's icons for a phone's home screen, made with the data files (tools/assets): served
# beside the page, not packed with the game's data.
PAGE_ICONS = ["icon-192.png", "icon-512.png"]
# The desktop menu's icons, also made with the data files: neither served nor packed.
DESKTOP_ICONS = ["icon-48.png", "icon-64.png", "icon-128.png", "icon-256.png"]
# What each data file shows and how it was made: for the developer, never read by the game.
DATA_MANIFEST = "MANIFEST.json"
GAME_FILES = ["zumbalo.js", "zumbalo.wasm"]
SW_TEMPLATE = "sw.js"
PACK = "data.pack"
LANGUAGE_PACK = "data-%s.pack"
LANGUAGE_INDEX = "data-%s.json"
# What host.js fetches itself on a first visit and keeps offline (the service worker does not
# fetch them again then).
# The page and its own files, loaded by the browser before any worker ran, are kept by the page
# too, read again from the browser's HTTP cache.
PAGE_FETCHES = ["./", "index.html", "page.css", "zumbalo.js", "host.js", "zumbalo.wasm", "manifest.webmanifest",
                "icon.svg", "files.json", PACK]


def copy(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copyfile(src, dst)


def write_json(path, value):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, indent=1, sort_keys=True)
        f.write("\n")


def inline_icon(page, icon):
    """Writes the page's icon into the page itself, for its tab and its loading picture: the
    browser would fetch the file once for each, and the page once more to keep it offline
    (icon.svg stays for the manifest)."""
    with open(icon, "rb") as f:
        uri = "data:image/svg+xml;base64," + base64.b64encode(f.read()).decode()
    with open(page, encoding="utf-8") as f:
        html = f.read()
    if '"icon.svg"' not in html:
        sys.exit("stage_page: index.html names no icon.svg")
    with open(page, "w", encoding="utf-8") as f:
        f.write(html.replace('"icon.svg"', '"%s"' % uri))


def write_pack(folder, path, leave=()):
    """Packs every file directly in `folder` but those named in `leave` into `path`, by name;
    the pack's size and list."""
    data = []
    offset = 0
    with open(path, "wb") as pack:
        for name in sorted(os.listdir(folder)):
            src = os.path.join(folder, name)
            if not os.path.isfile(src) or name in leave:
                continue
            with open(src, "rb") as f:
                bytes_ = f.read()
            pack.write(bytes_)
            data.append({"name": name, "offset": offset, "size": len(bytes_)})
            offset += len(bytes_)
    return offset, data


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--page", required=True, help="folder of the page's own files")
    ap.add_argument("--game", required=True, help="folder holding zumbalo.js and zumbalo.wasm")
    ap.add_argument("--assets", required=True, help="the generated data files")
    ap.add_argument("--out", required=True, help="the page folder to (re)make")
    ap.add_argument("--version", default="", help="the project's version, written into files.json")
    args = ap.parse_args()

    out = os.path.abspath(args.out)
    work = out + ".staging"
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    staged = []  # URLs relative to the page folder
    for name in PAGE_FILES:
        copy(os.path.join(args.page, name), os.path.join(work, name))
        staged.append(name)
    inline_icon(os.path.join(work, "index.html"), os.path.join(work, "icon.svg"))
    for name in GAME_FILES:
        copy(os.path.join(args.game, name), os.path.join(work, name))
        staged.append(name)
    for name in PAGE_ICONS:
        copy(os.path.join(args.assets, name), os.path.join(work, name))
        staged.append(name)
    # The page's fonts, cut down to the game's characters, with their licences.
    subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "page_fonts.py"),
                    args.assets, work], check=True)
    with open(os.path.join(work, "fonts.json"), encoding="utf-8") as f:
        fonts = json.load(f)["faces"]
    os.remove(os.path.join(work, "fonts.json"))
    for face in fonts:
        staged += [face["file"]]
    staged += sorted({face["licence"] for face in fonts})
    page_fetches = PAGE_FETCHES + [face["file"] for face in fonts]
    size, data = write_pack(args.assets, os.path.join(work, PACK), leave=PAGE_ICONS + DESKTOP_ICONS + [DATA_MANIFEST])
    staged.append(PACK)
    languages = {}
    for code in sorted(os.listdir(args.assets)):
        if not os.path.isdir(os.path.join(args.assets, code)):
            continue
        pack, index = LANGUAGE_PACK % code, LANGUAGE_INDEX % code
        lang_size, lang_data = write_pack(os.path.join(args.assets, code), os.path.join(work, pack))
        write_json(os.path.join(work, index), {"size": lang_size, "data": lang_data})
        languages[code] = {"pack": pack, "index": index}
        staged += [pack, index]

    digest = hashlib.sha256()
    for url in sorted(staged):
        digest.update(url.encode() + b"\0")
        with open(os.path.join(work, url), "rb") as f:
            digest.update(f.read())
    build = digest.hexdigest()[:16]

    write_json(os.path.join(work, "files.json"),
               {"build": build, "version": args.version, "pack": PACK, "size": size, "data": data,
                "languages": languages,
                "fonts": [{"family": face["family"], "file": face["file"]} for face in fonts]})
    staged.append("files.json")

    with open(os.path.join(args.page, SW_TEMPLATE), encoding="utf-8") as f:
        sw = f.read()
    packs = sorted(url for entry in languages.values() for url in (entry["index"], entry["pack"]))
    cached = ["./"] + sorted(url for url in staged if url not in packs)
    for key, value in (("@BUILD@", build), ("@FILES@", json.dumps(cached, indent=1)),
                       ("@LANGUAGE_PACKS@", json.dumps(packs, indent=1)),
                       ("@PAGE_FETCHES@", json.dumps(page_fetches))):
        if key not in sw:
            sys.exit("stage_page: %s has no %s" % (SW_TEMPLATE, key))
        sw = sw.replace(key, value)
    with open(os.path.join(work, "sw.js"), "w", encoding="utf-8") as f:
        f.write(sw)

    old = out + ".old"
    shutil.rmtree(old, ignore_errors=True)
    if os.path.exists(out):
        os.rename(out, old)
    os.rename(work, out)
    shutil.rmtree(old, ignore_errors=True)
    print("stage_page: build %s, %d files in %s" % (build, len(staged) + 1, out))


if __name__ == "__main__":
    main()
