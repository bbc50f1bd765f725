# SPDX-License-Identifier: Apache-2.0
"""The translated strings file "MultiLanguage.plist".

Each key is the English phrase; its value is an array of eleven strings, entry i in the language
whose index is i: 0 Chinese (Simplified), 1 French, 2 German, 3 Spanish, 4 Russian, 5 Korean,
6 Japanese, 7 Dutch, 8 Arabic, 9 Hindi, 10 English.
"""
import os
from xml.sax.saxutils import escape

import corner
from generate import add


def _add_up_to(n):
    return [
        f"{n}以内的加法",
        f"Additions jusqu'à {n}",
        f"Addieren bis {n}",
        f"Sumar hasta {n}",
        f"Сложение до {n}",
        f"{n}까지 더하기",
        f"{n}までのたしざん",
        f"Optellen tot {n}",
        f"الجمع حتى {n}",
        f"{n} तक जोड़ो",
        f"Add up to {n}",
    ]


PHRASES = {f"Add up to {n}": _add_up_to(n) for n in (6, 10, 15)}
PHRASES.update(corner.PHRASES)


def plist_text(phrases):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
    ]
    for key in sorted(phrases):
        lines.append(f"\t<key>{escape(key)}</key>")
        lines.append("\t<array>")
        for text in phrases[key]:
            lines.append(f"\t\t<string>{escape(text)}</string>")
        lines.append("\t</array>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def generate(out_dir, manifest):
    assert all(len(v) == 11 for v in PHRASES.values())
    with open(os.path.join(out_dir, "MultiLanguage.plist"), "w", encoding="utf-8") as f:
        f.write(plist_text(PHRASES))
    add(manifest, "MultiLanguage.plist", "the captions of the level screen, the parental gate and the grown-ups' corner in the eleven languages")
