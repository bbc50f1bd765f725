# SPDX-License-Identifier: Apache-2.0
"""Drawing helpers shared by the picture, skeleton and particle generators.

Everything is drawn with cairo in a flat style: solid fills from one palette and a dark outline.
Text goes through Pango so that every script of the language table (Arabic joining, Devanagari
clusters, CJK) is shaped correctly. cairo writes PNGs without timestamps, so the same drawing
gives the same bytes on every run.
"""
import math
import os

import cairo
import gi

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
from gi.repository import Pango, PangoCairo  # noqa: E402

from generate import add  # noqa: E402

# For the manifest: the libraries every picture is drawn with.
DRAWN_WITH = "cairo %s, Pango %s" % (cairo.cairo_version_string(), Pango.version_string())

# A palette that stays distinct for the common forms of colour blindness (after Okabe and Ito),
# plus a few light tones for backgrounds. Where things must be told apart, a shape or pattern is
# added as well, so that hue is never the only cue.
ORANGE = "#E69F00"
SKY = "#56B4E9"
GREEN = "#009E73"
YELLOW = "#F0E442"
BLUE = "#0072B2"
VERMILION = "#D55E00"
PURPLE = "#CC79A7"
INK = "#2B2340"
WHITE = "#FFFFFF"
CREAM = "#FFF6DC"
GRASS = "#7CC653"
GRASS_DARK = "#4E9A3A"
SKIN = "#F6C9A0"
SKIN_DARK = "#D99A6C"
BROWN = "#9A6236"
BROWN_DARK = "#6B3F1F"
WOOD = "#D9A066"
PINK = "#F7A8C4"
LILAC = "#B9A3E3"
GREY = "#9AA5B1"

OUTLINE = 4.0


def rgba(colour, alpha=1.0):
    """Turns '#RRGGBB' (or a tuple) into an (r, g, b, a) tuple of floats."""
    if isinstance(colour, tuple):
        return colour if len(colour) == 4 else colour + (alpha,)
    c = colour.lstrip("#")
    return (int(c[0:2], 16) / 255, int(c[2:4], 16) / 255, int(c[4:6], 16) / 255, alpha)


def mix(a, b, t):
    """A colour between a and b (t = 0 gives a)."""
    ca, cb = rgba(a), rgba(b)
    return tuple(ca[i] + (cb[i] - ca[i]) * t for i in range(4))


def darker(colour, t=0.35):
    return mix(colour, "#000000", t)


def lighter(colour, t=0.4):
    return mix(colour, "#FFFFFF", t)


class Picture:
    """A transparent canvas of w x h pixels; y grows downwards as in the PNG."""

    def __init__(self, w, h):
        self.w, self.h = int(w), int(h)
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.w, self.h)
        self.cr = cairo.Context(self.surface)
        self.cr.set_line_join(cairo.LINE_JOIN_ROUND)
        self.cr.set_line_cap(cairo.LINE_CAP_ROUND)

    # -- paths ---------------------------------------------------------------------------------
    def rrect(self, x, y, w, h, r):
        cr = self.cr
        r = max(0.0, min(r, w / 2, h / 2))
        cr.new_sub_path()
        cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
        cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
        cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
        cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
        cr.close_path()

    def ellipse(self, cx, cy, rx, ry):
        cr = self.cr
        cr.save()
        cr.translate(cx, cy)
        cr.scale(max(rx, 0.01), max(ry, 0.01))
        cr.new_sub_path()
        cr.arc(0, 0, 1, 0, 2 * math.pi)
        cr.restore()

    def circle(self, cx, cy, r):
        self.ellipse(cx, cy, r, r)

    def poly(self, pts, close=True):
        cr = self.cr
        cr.new_sub_path()
        cr.move_to(*pts[0])
        for p in pts[1:]:
            cr.line_to(*p)
        if close:
            cr.close_path()

    def star(self, cx, cy, r_out, r_in, points=5, rot=-90):
        pts = []
        for i in range(points * 2):
            r = r_out if i % 2 == 0 else r_in
            a = math.radians(rot + i * 180 / points)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.poly(pts)

    def heart(self, cx, cy, s):
        cr = self.cr
        cr.new_sub_path()
        cr.move_to(cx, cy + s * 0.9)
        cr.curve_to(cx - s * 1.3, cy + s * 0.0, cx - s * 0.8, cy - s * 1.0, cx, cy - s * 0.4)
        cr.curve_to(cx + s * 0.8, cy - s * 1.0, cx + s * 1.3, cy + s * 0.0, cx, cy + s * 0.9)
        cr.close_path()

    def cloud(self, cx, cy, w, h):
        """A puffy cloud made of overlapping circles, centred on (cx, cy)."""
        puffs = [(-0.32, 0.12, 0.28), (-0.1, -0.12, 0.36), (0.2, -0.05, 0.32), (0.36, 0.14, 0.24),
                 (0.0, 0.18, 0.3)]
        for px, py, pr in puffs:
            self.ellipse(cx + px * w, cy + py * h, pr * w, pr * h * 1.6)

    # -- painting ------------------------------------------------------------------------------
    def fill(self, colour, outline=INK, width=OUTLINE, alpha=1.0):
        """Fills the current path and strokes it with the outline colour (None: no outline)."""
        cr = self.cr
        cr.set_source_rgba(*rgba(colour, alpha))
        if outline is None:
            cr.fill()
            return
        cr.fill_preserve()
        cr.set_source_rgba(*rgba(outline))
        cr.set_line_width(width)
        cr.stroke()

    def blob(self, colour, outline=INK, width=OUTLINE, alpha=1.0):
        """Fills overlapping sub-paths as one shape: a doubled outline under the fill, so the
        outline shows only around the union (clouds, bubbles)."""
        cr = self.cr
        cr.set_source_rgba(*rgba(outline))
        cr.set_line_width(width * 2)
        cr.stroke_preserve()
        cr.set_source_rgba(*rgba(colour, alpha))
        cr.fill()

    def stroke(self, colour=INK, width=OUTLINE):
        self.cr.set_source_rgba(*rgba(colour))
        self.cr.set_line_width(width)
        self.cr.stroke()

    def vgradient(self, x, y, w, h, top, bottom):
        g = cairo.LinearGradient(0, y, 0, y + h)
        g.add_color_stop_rgba(0, *rgba(top))
        g.add_color_stop_rgba(1, *rgba(bottom))
        self.cr.rectangle(x, y, w, h)
        self.cr.set_source(g)
        self.cr.fill()

    def bands(self, x, y, w, h, colours):
        """Horizontal flat bands from top to bottom (palette-friendly sky or wall)."""
        n = len(colours)
        for i, c in enumerate(colours):
            y0 = y + h * i / n
            self.cr.rectangle(x, math.floor(y0), w, math.ceil(h / n) + 1)
            self.cr.set_source_rgba(*rgba(c))
            self.cr.fill()

    def text(self, s, cx, cy, size, colour=WHITE, outline=INK, width=None, font="DejaVu Sans",
             bold=True, max_w=None, rotate=0.0):
        """Draws s centred on (cx, cy); shrinks the size until it fits max_w."""
        cr = self.cr
        while True:
            layout = PangoCairo.create_layout(cr)
            desc = Pango.FontDescription.from_string(
                "%s %s %d" % (font, "Bold" if bold else "", max(4, int(size))))
            layout.set_font_description(desc)
            layout.set_text(s, -1)
            ink, logical = layout.get_pixel_extents()
            if max_w is None or ink.width <= max_w or size <= 6:
                break
            size *= 0.92
        cr.save()
        cr.translate(cx, cy)
        cr.rotate(math.radians(rotate))
        cr.move_to(-ink.x - ink.width / 2, -ink.y - ink.height / 2)
        PangoCairo.layout_path(cr, layout)
        if outline is not None:
            cr.set_source_rgba(*rgba(outline))
            cr.set_line_width(width if width is not None else max(2.0, size * 0.14))
            cr.stroke_preserve()
        cr.set_source_rgba(*rgba(colour))
        cr.fill()
        cr.restore()
        return ink.width, ink.height

    def save(self, out_dir, name, manifest, shows):
        path = os.path.join(out_dir, name)
        self.surface.flush()
        self.surface.write_to_png(path)
        add(manifest, name, "%dx%d: %s" % (self.w, self.h, shows), made=[DRAWN_WITH])


def shadow_picture(w, h, cx, cy, rx, ry, alpha=0.28):
    """A soft contact shadow: an ellipse of dark ink at (cx, cy) inside a w x h canvas."""
    p = Picture(w, h)
    for i in range(4):
        k = 1.0 - i * 0.12
        p.ellipse(cx, cy, rx * k, ry * k)
        p.fill(INK, outline=None, alpha=alpha * 0.35)
    return p


def pack(sizes, page_w=1024, pad=2):
    """Shelf packing of named rectangles. sizes: {name: (w, h)}; returns ({name: (x, y)}, w, h).

    Rectangles are placed tallest first (ties by name), so the layout is the same on every run.
    """
    order = sorted(sizes, key=lambda n: (-sizes[n][1], n))
    x = y = shelf = 0
    placed = {}
    used_w = 0
    for n in order:
        w, h = sizes[n]
        if x + w + pad > page_w:
            x, y, shelf = 0, y + shelf + pad, 0
        placed[n] = (x + pad, y + pad)
        x += w + pad
        shelf = max(shelf, h)
        used_w = max(used_w, x + pad)
    total_h = y + shelf + 2 * pad
    return placed, used_w, total_h
