# SPDX-License-Identifier: Apache-2.0
"""The program's icons: the page's for a phone's home screen, "icon-192.png" and "icon-512.png"
(an installed page needs both sizes as PNG), and the desktop menu's in the other sizes a desktop
theme asks for, "icon-48.png" to "icon-256.png" (the installed game takes 192 and 512 too). Each
is drawn at its own size with the pictures' own shapes: the title screen's sky, the big outlined
number three of the answers and the title screen's three cubes below it, on a rounded square.
tools/web/stage_page.py puts the page's beside the page, and the desktop install puts them all in
the icon theme, not among the game's data files.
"""
import math

from draw import Picture
from pictures import NUMBER_COLOURS, TITLE_CUBES, cube, digits

PAGE_SIZES = (192, 512)
DESKTOP_SIZES = (48, 64, 128, 256)
# The top of the title screen's sky, and its colour further down.
SKY_TOP, SKY_LOW = "#8FD3F4", "#B5E2F7"


def page_icon(size):
    u = size / 192.0
    p = Picture(size, size)
    cr = p.cr
    cr.save()
    p.rrect(0, 0, size, size, 38 * u)
    cr.clip()
    p.vgradient(0, 0, size, size, SKY_TOP, SKY_LOW)
    cr.restore()
    digits(p, 3, 96 * u, 72 * u, 92 * u, NUMBER_COLOURS[2], 110 * u)
    side = 40 * u
    for i, (_, colour, mark, _) in enumerate(TITLE_CUBES):
        x = 96 * u + (i - 1) * 48 * u - side / 2
        cube(p, math.floor(x), 128 * u, side, colour, mark, scale=u)
    return p


def generate(out_dir, manifest):
    for size in PAGE_SIZES:
        page_icon(size).save(out_dir, "icon-%d.png" % size, manifest,
                             "the page's icon on a phone's home screen: a three over three cubes")
    for size in DESKTOP_SIZES:
        page_icon(size).save(out_dir, "icon-%d.png" % size, manifest,
                             "the desktop menu's icon: a three over three cubes")
