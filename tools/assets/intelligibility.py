#!/usr/bin/python3
# SPDX-License-Identifier: Apache-2.0
"""How well a speech recogniser understands the English voice lines of a data folder.

A child who cannot read hears every number, instruction and praise line; a recogniser trained on
adults' speech stands in for that ear. Each English voice line (sounds.VOICES) is converted to
16 kHz mono 16-bit with sox in repeatable mode without dither (dither alone moves the figures by a
few points), then recognised by pocketsphinx with its US English model twice:

- grammar: any sequence of the words the game's lines use, from a dictionary of those words
  (the title word added);
- language model: the model's own language model and dictionary (the title word added).

Word errors are the substitutions, deletions and insertions against the line's words, over the
line's word count, reported per line, per kind of line and overall in both modes.

    intelligibility.py DIR                the report of DIR's English voice lines
    intelligibility.py DIR --check        the report, then exit 1 when a goal is missed
    intelligibility.py DIR --json         the figures as one JSON object (scripts/bench reads it)

Runs with Debian's python3 and its python3-pocketsphinx (the 0.1.15 interface) and
pocketsphinx-en-us (scripts/setup installs both).
"""
import argparse
import json
import os
import re
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sounds  # noqa: E402

MODEL_DIR = "/usr/share/pocketsphinx/model/en-us"
ACOUSTIC_MODEL = os.path.join(MODEL_DIR, "en-us")
LANGUAGE_MODEL = os.path.join(MODEL_DIR, "en-us.lm.bin")
DICTIONARY = os.path.join(MODEL_DIR, "cmudict-en-us.dict")
# The title word is no English word: both ways of saying it ("zoom-" and "zum-").
EXTRA_WORDS = {"zumbalo": ["Z UW M B AA L OW", "Z AH M B AA L OW"]}
SAMPLE_RATE = 16000

# The goals the English voices are held to: word errors in each mode at most this share, and at
# least this many of the numbers 1..15 recognised exactly with the grammar.
MAX_WORD_ERRORS = 0.40
MIN_NUMBERS_EXACT = 11

MODES = ("grammar", "lm")
MODE_TITLES = {"grammar": "grammar", "lm": "language model"}
KINDS = ("numbers", "counting", "instructions", "praise", "cheers")
KIND_TITLES = {
    "numbers": "numbers 1-15",
    "counting": "counting 1-6",
    "instructions": "instructions",
    "praise": "praise and encouragement",
    "cheers": "title, cheers and laughs",
}
# The praise and encouragement lines shared by the three phases.
PRAISE = {
    "Ph1_WOW YOU CORRECT .mp3", "Ph1_YOU GOT THE SCORE THAT'S WONDERFUL.mp3", "Ph1_GOOD JOB .mp3",
    "Ph1_VERY CLEVER .mp3", "Ph1_EXCELLENT .mp3", "Ph1_SUPERB .mp3", "Ph1_INTELLIGENT .mp3",
    "Ph1_ROCKING .mp3", "Ph1_YOU KNOW IT .mp3", "Ph1_A AW THAT'S WRONG .mp3", "Ph1_NO.mp3",
    "Ph1_IT'S WRONG .mp3", "Ph1_TRY AGAIN .mp3", "Ph1_THAT'S INCORRECT .mp3",
    "Ph1_THAT IS NOT CORRECT .mp3",
}


def kind_of(name, speaker):
    if re.fullmatch(r"sound_\d+\.mp3", name):
        return "numbers"
    if re.fullmatch(r"\d\.mp3", name):
        return "counting"
    if name in PRAISE:
        return "praise"
    if speaker != "narrator":
        return "cheers"
    return "instructions"


def words(text):
    """The words of a line as the recogniser spells them: lower case, apostrophes kept."""
    return re.findall(r"[a-z]+(?:'[a-z]+)?", text.lower())


def english_lines():
    """(file name, words, kind) of every English voice line, in the generator's order."""
    return [(name, words(text), kind_of(name, speaker)) for name, text, speaker in sounds.VOICES]


def word_errors(reference, hypothesis):
    """Substitutions + deletions + insertions turning the reference into the hypothesis."""
    previous = list(range(len(hypothesis) + 1))
    for i, ref in enumerate(reference, 1):
        current = [i]
        for j, hyp in enumerate(hypothesis, 1):
            current.append(min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (ref != hyp)))
        previous = current
    return previous[-1]


# --------------------------------------------------------------------------------------------
# Recognition.
# --------------------------------------------------------------------------------------------

def pronunciations(vocabulary):
    """Dictionary lines ("word PHONES", alternates as "word(2) PHONES") of the given words."""
    wanted = set(vocabulary)
    found = {}
    with open(DICTIONARY, encoding="utf-8") as f:
        for line in f:
            head, _, phones = line.strip().partition(" ")
            if head.split("(")[0] in wanted:
                found.setdefault(head.split("(")[0], []).append("%s %s" % (head, phones.strip()))
    for word, variants in EXTRA_WORDS.items():
        if word in wanted:
            found[word] = ["%s%s %s" % (word, "(%d)" % i if i > 1 else "", phones)
                           for i, phones in enumerate(variants, 1)]
    missing = wanted - set(found)
    if missing:
        raise RuntimeError("intelligibility: no pronunciation of %s in %s" % (", ".join(sorted(missing)), DICTIONARY))
    return [entry for word in sorted(found) for entry in found[word]]


def write_grammar(folder, vocabulary):
    """A finite-state grammar that takes any non-empty sequence of the words, and its
    dictionary; returns (grammar path, dictionary path)."""
    vocabulary = sorted(vocabulary)
    dictionary = os.path.join(folder, "lines.dict")
    with open(dictionary, "w", encoding="utf-8") as f:
        f.write("\n".join(pronunciations(vocabulary)) + "\n")
    grammar = os.path.join(folder, "lines.fsg")
    p = 1.0 / len(vocabulary)
    with open(grammar, "w", encoding="utf-8") as f:
        f.write("FSG_BEGIN lines\nNUM_STATES 2\nSTART_STATE 0\nFINAL_STATE 1\n")
        for state in (0, 1):
            for word in vocabulary:
                f.write("TRANSITION %d 1 %.6f %s\n" % (state, p, word))
        f.write("FSG_END\n")
    return grammar, dictionary


def require_recogniser():
    """Fails with a clear message when the recogniser or its model is missing."""
    try:
        import pocketsphinx  # noqa: F401
    except ImportError:
        raise RuntimeError("intelligibility: no pocketsphinx module in %s; run it with Debian's python3 "
                           "and python3-pocketsphinx (scripts/setup installs it)" % sys.executable) from None
    for path in (ACOUSTIC_MODEL, LANGUAGE_MODEL, DICTIONARY):
        if not os.path.exists(path):
            raise RuntimeError("intelligibility: no %s (scripts/setup installs pocketsphinx-en-us)" % path)


def decoder(mode, grammar, dictionary):
    from pocketsphinx import Decoder

    config = Decoder.default_config()
    config.set_string("-hmm", ACOUSTIC_MODEL)
    config.set_string("-logfn", os.devnull)
    if mode == "grammar":
        config.set_string("-dict", dictionary)
        config.set_string("-fsg", grammar)
    else:
        config.set_string("-dict", DICTIONARY)
        config.set_string("-lm", LANGUAGE_MODEL)
    result = Decoder(config)
    if mode == "lm":
        for word, variants in EXTRA_WORDS.items():
            for i, phones in enumerate(variants, 1):
                result.add_word(word if i == 1 else "%s(%d)" % (word, i), phones, i == len(variants))
    return result


def to_raw(mp3, raw):
    """16 kHz mono 16-bit samples, converted the same way every run."""
    sounds.sox(mp3, "-t", "raw", "-r", SAMPLE_RATE, "-c", 1, "-b", 16, "-e", "signed-integer", raw)
    with open(raw, "rb") as f:
        return f.read()


def recognise(job):
    """{mode: recognised words} of each of the given files."""
    paths, grammar, dictionary = job
    decoders = {mode: decoder(mode, grammar, dictionary) for mode in MODES}
    out = []
    with tempfile.TemporaryDirectory(prefix="zb-hear-") as tmp:
        for path in paths:
            samples = to_raw(path, os.path.join(tmp, "line.raw"))
            heard = {}
            for mode, d in decoders.items():
                d.start_utt()
                d.process_raw(samples, False, True)
                d.end_utt()
                hyp = d.hyp()
                heard[mode] = words(hyp.hypstr) if hyp is not None else []
            out.append(heard)
    return out


def measure(folder, workers=4):
    """One result per English voice line: name, kind, words, and per mode the words heard and
    the word errors."""
    require_recogniser()
    lines = english_lines()
    missing = [name for name, _, _ in lines if not os.path.exists(os.path.join(folder, name))]
    if missing:
        raise RuntimeError("intelligibility: %s lacks %s" % (folder, ", ".join(missing)))
    vocabulary = {w for _, ws, _ in lines for w in ws}
    with tempfile.TemporaryDirectory(prefix="zb-grammar-") as tmp:
        grammar, dictionary = write_grammar(tmp, vocabulary)
        paths = [os.path.join(folder, name) for name, _, _ in lines]
        chunks = [paths[i::workers] for i in range(workers)]
        with ProcessPoolExecutor(max_workers=workers) as pool:
            parts = list(pool.map(recognise, [(c, grammar, dictionary) for c in chunks]))
    heard = {}
    for chunk, part in zip(chunks, parts):
        heard.update(zip(chunk, part))
    results = []
    for name, ref, kind in lines:
        entry = {"name": name, "kind": kind, "words": ref}
        for mode in MODES:
            hyp = heard[os.path.join(folder, name)][mode]
            entry[mode] = {"heard": hyp, "errors": word_errors(ref, hyp)}
        results.append(entry)
    return results


# --------------------------------------------------------------------------------------------
# Report.
# --------------------------------------------------------------------------------------------

def summary(results):
    """Per kind and overall ("all"): lines, words, and per mode the errors and lines heard
    exactly."""
    groups = {kind: [r for r in results if r["kind"] == kind] for kind in KINDS}
    groups["all"] = results
    out = {}
    for group, members in groups.items():
        entry = {"lines": len(members), "words": sum(len(r["words"]) for r in members)}
        for mode in MODES:
            entry[mode] = {"errors": sum(r[mode]["errors"] for r in members),
                           "exact": sum(1 for r in members if r[mode]["errors"] == 0)}
        out[group] = entry
    return out


def share(errors, count):
    return 100.0 * errors / count if count else 0.0


def goals(totals):
    """The goals missed, as sentences (empty when all are met)."""
    missed = []
    for mode in MODES:
        rate = totals["all"][mode]["errors"] / totals["all"]["words"]
        if rate > MAX_WORD_ERRORS:
            missed.append("word errors with the %s are %.0f %%, allowed %.0f %%"
                          % (MODE_TITLES[mode], 100 * rate, 100 * MAX_WORD_ERRORS))
    exact = totals["numbers"]["grammar"]["exact"]
    if exact < MIN_NUMBERS_EXACT:
        missed.append("%d of the numbers 1-15 recognised exactly with the grammar, %d wanted"
                      % (exact, MIN_NUMBERS_EXACT))
    return missed


def report(results, out=sys.stdout):
    print("%-62s %-6s  %s" % ("line", "errors", "heard (grammar | language model)"), file=out)
    for r in results:
        print("%-62s %2d %2d / %d  %s | %s" % (
            r["name"][:62], r["grammar"]["errors"], r["lm"]["errors"], len(r["words"]),
            " ".join(r["grammar"]["heard"]) or "-", " ".join(r["lm"]["heard"]) or "-"), file=out)
    totals = summary(results)
    print("", file=out)
    print("| kind of line | lines | words | word errors, grammar / language model | lines exact, grammar / language model |", file=out)
    print("|---|---|---|---|---|", file=out)
    for group in KINDS + ("all",):
        t = totals[group]
        print("| %s | %d | %d | %.0f %% / %.0f %% | %d / %d |" % (
            KIND_TITLES.get(group, "all English voice lines"), t["lines"], t["words"],
            share(t["grammar"]["errors"], t["words"]), share(t["lm"]["errors"], t["words"]),
            t["grammar"]["exact"], t["lm"]["exact"]), file=out)
    return totals


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", help="a data folder (build/<preset>/assets)")
    parser.add_argument("--check", action="store_true", help="exit 1 when a goal is missed")
    parser.add_argument("--json", action="store_true", help="print JSON instead of the tables")
    parser.add_argument("--jobs", type=int, default=4, help="recognisers run side by side (default 4)")
    args = parser.parse_args()
    results = measure(args.folder, args.jobs)
    totals = summary(results)
    if args.json:
        print(json.dumps({"summary": totals, "lines": results, "max_word_errors": MAX_WORD_ERRORS,
                          "min_numbers_exact": MIN_NUMBERS_EXACT}))
    else:
        report(results)
    missed = goals(totals)
    if args.check:
        for sentence in missed:
            print("FAIL %s" % sentence)
        print("%d passed, %d failed" % (3 - len(missed), len(missed)))
    sys.exit(1 if args.check and missed else 0)


if __name__ == "__main__":
    main()
