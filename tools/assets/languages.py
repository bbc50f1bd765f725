#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The voice lines in the game's other ten languages.

Each language has one translation table, voices/<code>.md beside this file: for every voice line
of the English game (sounds.VOICES) the English words, the line as a child reads it in that
language's script, the form given to the voice when it differs (pinyin with tone numbers for
Chinese, kana for Japanese, full vowel marks for Arabic) and what the line means in English when
that differs from the English line. The numbers 1..6 of Phase 1's counting speak the words of
sound_1..sound_6.

Every line is spoken by espeak-ng in its language's voice, shaped and encoded exactly as the
English voices are (sounds.speak_line), and written to <out>/<code>/<the English file name>. A
line that would run past its limit (sounds.LIMITS) is spoken faster, up to sounds.MAX_PACE, with
less silence around it where it needs the room; a line that still does not fit stops the
generator, naming it, so that its translation is shortened: speech is never cut.

    generate(out_dir, manifest)      called by generate.py (after sounds)
    languages.py --out DIR           writes the language folders and "VoiceLines.json" alone
    languages.py --check DIR         checks every language folder: every line present, within
                                     its limit, audible, spoken at most at sounds.MAX_PACE (as
                                     DIR's manifest records); no line switches to English inside
                                     the voice; all languages together within SIZE_BUDGET
    languages.py --table CODE        prints one language's parsed table
"""
import argparse
import json
import os
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import external  # noqa: E402
import sounds  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TABLES = os.path.join(HERE, "voices")
# The list of voice lines the game reads to tell a voice line from a shared effect.
VOICE_LIST = "VoiceLines.json"
# All languages' voices together.
SIZE_BUDGET = 12_000_000

# --------------------------------------------------------------------------------------------
# Languages: two-letter code (the folder), LanguageID, name, espeak-ng voice.
# --------------------------------------------------------------------------------------------

LANGUAGES = [
    ("zh", 0, "Chinese (Simplified)", "cmn-latn-pinyin"),
    ("fr", 1, "French", "fr-fr"),
    ("de", 2, "German", "de"),
    ("es", 3, "Spanish", "es"),
    ("ru", 4, "Russian", "ru"),
    ("ko", 5, "Korean", "ko"),
    ("ja", 6, "Japanese", "ja"),
    ("nl", 7, "Dutch", "nl"),
    ("ar", 8, "Arabic", "ar"),
    ("hi", 9, "Hindi", "hi"),
]

# Speaker: (espeak-ng variant or None, words a minute, pitch 0..99). The narrator and the title
# speak in the language's voice as espeak-ng ships it: its variants, breathy or buzzing, are
# harder to make out (a speech recogniser on the English lines: word errors 60 % against 75 %,
# numbers recognised 7 against 1 of 15). The children keep variants: on their short cheers the
# variants are as clear as the plain voice at a high pitch (the plain voice shifted up into a
# child's range, as the English children are, is less clear), and they keep the boy and the girl
# two speakers of their own.
SPEAKERS = {
    "narrator": (None, 150, 50),
    "boy": ("m3", 165, 85),
    "girl": ("f4", 165, 90),
    "title": (None, 130, 70),
}
# Per language, words-a-minute factors where espeak-ng's pace differs from English.
PACE = {
    "zh": 0.9,
    "ja": 0.9,
    "ko": 0.95,
}

COLUMNS = ("file", "English", "written", "spoken", "meaning")


def language(code):
    for entry in LANGUAGES:
        if entry[0] == code:
            return entry
    raise KeyError(code)


def speaker(code, role):
    """The sounds.Speaker of one role (narrator, boy, girl, title) in one language."""
    variant, wpm, pitch = SPEAKERS[role]
    voice = language(code)[3] + ("+" + variant if variant else "")
    return sounds.Speaker("espeak-ng", voice, int(wpm * PACE.get(code, 1.0)), pitch)


# --------------------------------------------------------------------------------------------
# Tables.
# --------------------------------------------------------------------------------------------

def english_lines():
    """{file name: (English words, speaker)} of every voice line."""
    return {name: (text, speaker) for name, text, speaker in sounds.VOICES}


def parse_table(code):
    """Rows of voices/<code>.md: {file name: {column: text}}; raises on a malformed table."""
    path = os.path.join(TABLES, code + ".md")
    rows = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line.startswith("|"):
                continue
            cells = [c.strip() for c in line.strip("|").split("|")]
            if cells[0] in ("file", "") or set(cells[0]) <= set("-: "):
                continue
            if len(cells) != len(COLUMNS):
                raise ValueError("%s:%d: %d columns, expected %d" % (path, number, len(cells), len(COLUMNS)))
            row = dict(zip(COLUMNS, cells))
            name = row["file"].strip("`")
            if name in rows:
                raise ValueError("%s:%d: %s is listed twice" % (path, number, name))
            if not row["written"]:
                raise ValueError("%s:%d: %s has no translation" % (path, number, name))
            row["spoken"] = row["spoken"] or row["written"]
            rows[name] = row
    return rows


def lines(code):
    """{file name: (words given to the voice, speaker, row)} of every voice line in a language;
    raises naming the table when a line is missing, extra or its English words are out of date."""
    english = english_lines()
    rows = parse_table(code)
    # Phase 1 counts with the words of the numbers of Phases 2 and 3.
    for n in range(1, 7):
        source = rows.get("sound_%d.mp3" % n)
        if source is not None and "%d.mp3" % n not in rows:
            rows["%d.mp3" % n] = dict(source, file="%d.mp3" % n, English=english["%d.mp3" % n][0])
    problems = []
    for name in sorted(set(english) - set(rows)):
        problems.append("no line for %s" % name)
    for name in sorted(set(rows) - set(english)):
        problems.append("%s is no voice line of the game" % name)
    for name in sorted(set(rows) & set(english)):
        if rows[name]["English"] != english[name][0]:
            problems.append('%s: English is "%s", the table says "%s"' % (name, english[name][0], rows[name]["English"]))
    if problems:
        raise ValueError("voices/%s.md: %s" % (code, "; ".join(problems)))
    return {name: (rows[name]["spoken"], english[name][1], rows[name]) for name in english}


# --------------------------------------------------------------------------------------------
# Making one line.
# --------------------------------------------------------------------------------------------

def build(job):
    """Makes one line; returns (code, name, words a minute, seconds of speech, the commands that
    made it)."""
    code, name, text, role, out_dir = job
    with tempfile.TemporaryDirectory(prefix="zb-voice-") as tmp, external.recording({tmp: ""}) as steps:
        try:
            wpm, length = sounds.speak_line(name, text, speaker(code, role), os.path.join(out_dir, code, name), tmp)
        except sounds.TooLong as e:
            raise sounds.TooLong("%s/%s; shorten its line in voices/%s.md" % (code, e, code)) from None
    return code, name, wpm, length, steps


def jobs(out_dir, codes):
    out = []
    for code in codes:
        for name, (text, speaker, _) in sorted(lines(code).items()):
            out.append((code, name, text, speaker, out_dir))
    return out


def write_voice_list(out_dir):
    names = sorted(english_lines())
    with open(os.path.join(out_dir, VOICE_LIST), "w", encoding="utf-8") as f:
        json.dump(names, f, indent=1, ensure_ascii=False)
        f.write("\n")


def generate(out_dir, manifest, codes=None):
    sounds.require_tools()
    from generate import add

    codes = codes or [entry[0] for entry in LANGUAGES]
    write_voice_list(out_dir)
    add(manifest, VOICE_LIST, "the names of the voice lines, spoken in every language")
    for code in codes:
        os.makedirs(os.path.join(out_dir, code), exist_ok=True)
    todo = jobs(out_dir, codes)
    with ProcessPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = list(pool.map(build, todo, chunksize=4))
    if os.environ.get("ZB_SOUNDS_VERBOSE"):
        for code, name, wpm, length, _ in results:
            print("%s/%s: %d words a minute (pace %.2f), %.2f s of speech"
                  % (code, name, wpm, wpm / sounds.BASE_WPM, length), file=sys.stderr)
    for (code, name, text, _, _), result in zip(todo, results):
        add(manifest, "%s/%s" % (code, name), 'spoken in %s: "%s"' % (language(code)[2], text), result[-1])


# --------------------------------------------------------------------------------------------
# Checks of written files and of the tables.
# --------------------------------------------------------------------------------------------

def english_switches(code, text):
    """The phoneme string espeak-ng makes of a line when it switches to English inside it, else
    None."""
    voice = speaker(code, "narrator").voice
    phonemes = external.run(["espeak-ng", "-q", "-x", "-v", voice, text], record=False).stdout
    return phonemes.strip() if "(en)" in phonemes else None


def check_language(job):
    """{"code/name": [problems]} of every voice line of one language."""
    code, folder = job
    found = {}
    for name, (text, _, _) in sorted(lines(code).items()):
        problems = sounds.check_one(name, os.path.join(folder, code))
        switched = english_switches(code, text)
        if switched:
            problems.append('the voice reads "%s" partly as English: %s' % (text, switched))
        found["%s/%s" % (code, name)] = problems
    return found


def check(folder):
    sounds.require_tools()
    codes = [entry[0] for entry in LANGUAGES]
    with ProcessPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = list(pool.map(check_language, [(code, folder) for code in codes]))
    files = {}
    for found in results:
        files.update(found)
    paces = sounds.recorded_paces(folder)
    if paces is None:
        print("languages: no MANIFEST.json in %s, so the paces are not checked" % folder)
    for path, problems in files.items():
        problems += sounds.pace_problems(paces, path)
    failed = 0
    for path, problems in sorted(files.items()):
        if problems:
            failed += 1
            print('FAIL "%s": %s' % (path, "; ".join(problems)))
    total = sum(os.path.getsize(os.path.join(folder, path)) for path in files
                if os.path.exists(os.path.join(folder, path)))
    print("languages: %d languages, %d voice lines, %.2f MB" % (len(codes), len(files), total / 1e6))
    if total > SIZE_BUDGET:
        failed += 1
        print("FAIL the voices of all languages take %.2f MB, allowed %.2f MB" % (total / 1e6, SIZE_BUDGET / 1e6))
    print("%d passed, %d failed" % (len(files) + 1 - failed, failed))
    return failed == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--out", help="write the language folders into this folder")
    group.add_argument("--check", metavar="DIR", help="check the language folders written into DIR")
    group.add_argument("--table", metavar="CODE", help="print one language's table as parsed")
    parser.add_argument("--only", nargs="*", help="with --out: only these languages")
    args = parser.parse_args()
    if args.check:
        sys.exit(0 if check(args.check) else 1)
    if args.table:
        for name, (text, speaker, row) in sorted(lines(args.table).items()):
            print("%s\t%s\t%s" % (name, speaker, text))
        return
    os.makedirs(args.out, exist_ok=True)
    manifest = {}
    try:
        generate(args.out, manifest, args.only)
    except sounds.TooLong as e:
        sys.exit("languages: %s" % e)
    print("languages: %d files written to %s" % (len(manifest), args.out))


if __name__ == "__main__":
    main()
