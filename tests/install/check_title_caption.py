#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Checks the installed game's title-screen shots: in each language the title's caption (the
cloud's words) is drawn, as the build's own game draws it, and the two languages' words differ.

  check_title_caption.py WORK   (WORK holds installed-ja.png, installed-ar.png, reference-*.png)
"""
import os
import sys

import cairo

LANGS = ("ja", "ar")
# The cloud's caption in a 1024x768 shot, in pixels from the top left.
BOX = (320, 170, 770, 250)
# A pixel differs when a channel moves by more than this (the title's bubbles drift by the
# frame times of a real run; the words stay put).
DIFFERS = 48


def pixels(path):
    surface = cairo.ImageSurface.create_from_png(path)
    if (surface.get_width(), surface.get_height()) != (1024, 768):
        sys.exit("%s: %dx%d, not 1024x768" % (path, surface.get_width(), surface.get_height()))
    stride, data = surface.get_stride(), bytes(surface.get_data())
    x0, y0, x1, y1 = BOX
    return [tuple(data[y * stride + 4 * x: y * stride + 4 * x + 3]) for y in range(y0, y1) for x in range(x0, x1)]


def ink(box):
    """The caption's orange letters (cairo stores blue, green, red)."""
    return sum(1 for b, g, r in box if r > 170 and 50 < g < 150 and b < 90)


def differing(a, b):
    return sum(1 for p, q in zip(a, b) if max(abs(x - y) for x, y in zip(p, q)) > DIFFERS) / len(a)


def main():
    work = sys.argv[1]
    shots = {(kind, lang): pixels(os.path.join(work, "%s-%s.png" % (kind, lang)))
             for kind in ("installed", "reference") for lang in LANGS}
    failures = []
    for lang in LANGS:
        installed, reference = shots["installed", lang], shots["reference", lang]
        letters = ink(installed)
        moved = differing(installed, reference)
        print("install test: %s caption: %d letter pixels (reference %d), %.1f %% of the box differs"
              % (lang, letters, ink(reference), 100 * moved))
        if letters < 400:
            failures.append("%s: the caption has no letters (%d pixels of ink)" % (lang, letters))
        if moved > 0.05:
            failures.append("%s: the caption differs from the build's own game in %.1f %% of its box"
                            % (lang, 100 * moved))
    between = differing(shots["installed", "ja"], shots["installed", "ar"])
    if between < 0.05:
        failures.append("the Japanese and Arabic captions are the same (%.1f %% differ)" % (100 * between))
    for failure in failures:
        print("install test: " + failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
