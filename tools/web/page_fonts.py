#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The page's own fonts: the faces the desktop game resolves for its captions, each cut down to
the characters the game's strings ("MultiLanguage.plist", every language) and its run-time
numbers and dates use, as WOFF2 (pyftsubset from fonttools, with python3-brotli), each font's
licence beside it. The page draws its captions with them and no other font, so a browser
without Devanagari, Arabic or CJK fonts still shows every caption, and as the other shells do.

    page_fonts.py ASSETS OUT      # writes OUT/fonts/*.woff2, OUT/fonts/*.txt and OUT/fonts.json

fonts.json lists the faces in the order a caption tries them: {"faces": [{"family", "file",
"licence"}...]}. The Chinese, Japanese and Korean faces are the CJK font's own faces for each
language, with that language's characters only.
"""
import json
import os
import plistlib
import shutil
import subprocess
import sys

# The translations' order in "MultiLanguage.plist".
LANGUAGES = ["zh", "fr", "de", "es", "ru", "ko", "ja", "nl", "ar", "hi", "en"]
NOTO = "/usr/share/fonts/truetype/noto/"
CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
NOTO_LICENCE = "/usr/share/doc/fonts-noto-core/copyright"
CJK_LICENCE = "/usr/share/doc/fonts-noto-cjk/copyright"
DEJAVU_LICENCE = "/usr/share/doc/fonts-dejavu-core/copyright"
# Numbers, dates ("2026-01-05"), signs and anything else in ASCII the game may write at run time.
ASCII = "".join(chr(c) for c in range(0x20, 0x7F))


def script(c):
    o = ord(c)
    if 0x0600 <= o <= 0x06FF or 0x0750 <= o <= 0x077F or 0xFB50 <= o <= 0xFEFF:
        return "arabic"
    if 0x0900 <= o <= 0x097F or 0x200C <= o <= 0x200D:
        return "devanagari"
    if 0x1100 <= o <= 0x11FF or 0x2E80 <= o <= 0x9FFF or 0xAC00 <= o <= 0xD7AF or 0xF900 <= o <= 0xFAFF or \
            0xFF00 <= o <= 0xFFEF:
        return "cjk"
    return "latin"


# family, source file, face number, licence, and which characters: a script of every language,
# or the CJK characters of one language.
FACES = [
    ("Zumbalo Latin", NOTO + "NotoSans-Bold.ttf", 0, NOTO_LICENCE, ("latin", None)),
    ("Zumbalo Arabic", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, DEJAVU_LICENCE, ("arabic", None)),
    ("Zumbalo Devanagari", NOTO + "NotoSansDevanagari-Bold.ttf", 0, NOTO_LICENCE, ("devanagari", None)),
    ("Zumbalo CJK SC", CJK, 2, CJK_LICENCE, ("cjk", "zh")),
    ("Zumbalo CJK JP", CJK, 0, CJK_LICENCE, ("cjk", "ja")),
    ("Zumbalo CJK KR", CJK, 1, CJK_LICENCE, ("cjk", "ko")),
]


def characters(assets):
    """The characters of every translation, by language."""
    with open(os.path.join(assets, "MultiLanguage.plist"), "rb") as f:
        table = plistlib.load(f)
    by_language = {code: set() for code in LANGUAGES}
    for translations in table.values():
        for code, text in zip(LANGUAGES, translations):
            by_language[code].update(text)
    return by_language


def wanted(by_language, which):
    kind, language = which
    pool = by_language[language] if language else set().union(*by_language.values())
    chars = {c for c in pool if script(c) == kind}
    if kind == "latin":
        chars |= set(ASCII)
    return "".join(sorted(chars))


def file_name(family):
    return family.lower().replace("zumbalo ", "").replace(" ", "-") + ".woff2"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    assets, out = sys.argv[1], sys.argv[2]
    folder = os.path.join(out, "fonts")
    os.makedirs(folder, exist_ok=True)
    by_language = characters(assets)
    faces = []
    for family, source, number, licence, which in FACES:
        name = file_name(family)
        text = wanted(by_language, which)
        # Every layout feature is kept: Arabic joins and Devanagari conjuncts are substitutions
        # that reach glyphs of their own.
        subprocess.run(["pyftsubset", source, "--font-number=%d" % number, "--text=" + text,
                        "--layout-features=*", "--drop-tables+=FFTM", "--flavor=woff2", "--output-file=" + os.path.join(folder, name)],
                       check=True)
        licence_name = os.path.basename(os.path.dirname(licence)) + ".txt"
        shutil.copyfile(licence, os.path.join(folder, licence_name))
        faces.append({"family": family, "file": "fonts/" + name, "licence": "fonts/" + licence_name})
    with open(os.path.join(out, "fonts.json"), "w", encoding="utf-8") as f:
        json.dump({"faces": faces}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
