# SPDX-License-Identifier: Apache-2.0
"""The game's still pictures: backgrounds, buttons, numbers, props and frame animations.

Sizes follow the layout the screens use (one pixel is one design unit): full-screen pictures are
1024 x 768 (1112 x 768 for tall phones), answer buttons 128 x 128, pins 44 x 100 and so on; the
notes by each group say which positions the size was chosen for.
"""
import math

from draw import (BLUE, BROWN, BROWN_DARK, CREAM, GRASS, GRASS_DARK, GREEN, GREY, INK, LILAC,
                  ORANGE, PINK, PURPLE, SKIN, SKY, VERMILION, WHITE, WOOD, YELLOW, Picture,
                  darker, lighter, shadow_picture)

W, H = 1024, 768
TALL_W = 1112

# The four pin colours and, for colour-blind players, a pattern of its own for each.
PIN_STYLES = [(VERMILION, "band"), (BLUE, "rings"), (YELLOW, "dots"), (GREEN, "stars")]
# The five block pictures of the piles: colour plus a symbol on the face.
BLOCK_STYLES = [(VERMILION, "star"), (BLUE, "circle"), (YELLOW, "triangle"), (GREEN, "heart"),
                (PURPLE, "square")]
NUMBER_COLOURS = [VERMILION, BLUE, GREEN, ORANGE, PURPLE]


class Out:
    """Collects the pictures of one run into the output folder and the manifest."""

    def __init__(self, out_dir, manifest):
        self.out_dir, self.manifest = out_dir, manifest

    def __call__(self, name, pic, shows):
        pic.save(self.out_dir, name, self.manifest, shows)


# ---------------------------------------------------------------------------------------------
# Small shapes used on many pictures
# ---------------------------------------------------------------------------------------------
def symbol(p, kind, cx, cy, s, colour=WHITE, outline=INK, width=3):
    if kind == "star":
        p.star(cx, cy, s, s * 0.45)
    elif kind == "circle":
        p.circle(cx, cy, s * 0.8)
    elif kind == "triangle":
        p.poly([(cx, cy - s), (cx + s * 0.95, cy + s * 0.75), (cx - s * 0.95, cy + s * 0.75)])
    elif kind == "heart":
        p.heart(cx, cy, s * 0.85)
    elif kind == "square":
        p.rrect(cx - s * 0.72, cy - s * 0.72, s * 1.44, s * 1.44, s * 0.2)
    elif kind == "plus":
        t = s * 0.36
        p.poly([(cx - t, cy - s), (cx + t, cy - s), (cx + t, cy - t), (cx + s, cy - t),
                (cx + s, cy + t), (cx + t, cy + t), (cx + t, cy + s), (cx - t, cy + s),
                (cx - t, cy + t), (cx - s, cy + t), (cx - s, cy - t), (cx - t, cy - t)])
    p.fill(colour, outline, width)


def round_button(p, cx, cy, r, face, ring=None):
    p.circle(cx, cy + 4, r)
    p.fill(darker(face, 0.3), None)
    p.circle(cx, cy, r)
    p.fill(face, INK, 5)
    if ring:
        p.circle(cx, cy, r * 0.8)
        p.fill(ring, None)
    p.ellipse(cx - r * 0.3, cy - r * 0.45, r * 0.35, r * 0.16)
    p.fill(lighter(face, 0.6), None, alpha=0.7)


def digits(p, n, cx, cy, size, colour, max_w):
    font = "DejaVu Sans" if n < 10 else "DejaVu Sans Condensed"
    p.text(str(n), cx, cy, size, colour=WHITE, outline=WHITE, width=size * 0.26, font=font,
           max_w=max_w)
    p.text(str(n), cx, cy, size, colour=colour, outline=INK, width=size * 0.1, font=font,
           max_w=max_w)


def grass_tufts(p, y, w, colour, step=38, seed=3):
    for i in range(int(w / step) + 1):
        x = i * step + (i * seed * 7) % 17
        p.poly([(x - 8, y), (x - 2, y - 14 - (i * 5) % 9), (x + 2, y), (x + 6, y - 10), (x + 10, y)])
        p.fill(colour, None)


def flower(p, cx, cy, r, petal, centre=YELLOW):
    for i in range(6):
        a = i * math.pi / 3
        p.circle(cx + math.cos(a) * r, cy + math.sin(a) * r, r * 0.75)
        p.fill(petal, INK, 2.5)
    p.circle(cx, cy, r * 0.7)
    p.fill(centre, INK, 2.5)


def tree(p, x, ground, h, crown):
    p.rrect(x - 18, ground - h, 36, h, 10)
    p.fill(BROWN, INK, 4)
    for dx, dy, r in [(-50, -h - 10, 62), (45, -h - 20, 58), (0, -h - 60, 70)]:
        p.circle(x + dx, ground + dy, r)
        p.fill(crown, INK, 4)


# ---------------------------------------------------------------------------------------------
# Full-screen pictures
# ---------------------------------------------------------------------------------------------
def sky(w):
    p = Picture(w, H)
    p.bands(0, 0, w, H, ["#8FD3F4", "#9BD8F5", "#A8DDF6", "#B5E2F7", "#C2E7F8", "#CFECF9"])
    cx = w - 110
    for i in range(12):
        a = i * math.pi / 6
        p.poly([(cx + math.cos(a - 0.12) * 70, 110 + math.sin(a - 0.12) * 70),
                (cx + math.cos(a) * 105, 110 + math.sin(a) * 105),
                (cx + math.cos(a + 0.12) * 70, 110 + math.sin(a + 0.12) * 70)])
        p.fill(YELLOW, None)
    p.circle(cx, 110, 62)
    p.fill(YELLOW, ORANGE, 5)
    return p


def title_foreground(w):
    """Hills, lawn and the monkey's tree; the sky above stays transparent (clouds drift behind)."""
    p = Picture(w, H)
    p.ellipse(w * 0.25, 560, w * 0.45, 200)
    p.fill("#A6DB7A", None)
    p.ellipse(w * 0.8, 575, w * 0.45, 190)
    p.fill("#94D16A", None)
    p.cr.rectangle(0, 560, w, H - 560)
    p.fill(GRASS, None)
    p.cr.rectangle(0, 700, w, H - 700)
    p.fill(GRASS_DARK, None, alpha=0.35)
    grass_tufts(p, 600, w, GRASS_DARK)
    # The monkey's tree: trunk on the left edge, a branch at design y 650 reaching x 270.
    p.poly([(0, 560), (0, 60), (70, 60), (80, 560)])
    p.fill(BROWN, INK, 4)
    p.poly([(40, 105), (285, 112), (290, 132), (40, 140)])
    p.fill(BROWN, INK, 4)
    for cx, cy, r in [(20, 30, 80), (120, 10, 70), (230, 40, 52), (60, 110, 40)]:
        p.circle(cx, cy, r)
        p.fill(GRASS_DARK, INK, 4)
    for i, x in enumerate(range(150, w - 40, 130)):
        if 260 < x < 900:
            continue
        flower(p, x, 650 + (i % 3) * 22, 9, [PINK, LILAC, WHITE][i % 3])
    return p


def playroom(w, wall=("#FFE9B8", "#FFE0A0"), floor=("#E8B77C", "#D9A066")):
    p = Picture(w, H)
    stripes = 16
    for i in range(stripes):
        p.cr.rectangle(i * w / stripes, 0, w / stripes + 1, 500)
        p.fill(wall[i % 2], None)
    # The plank runs on past both edges, so that its outline has no ends in the picture: a
    # screen's edge column is carried on beside it in a window of another shape.
    p.cr.rectangle(-4, 480, w + 8, 30)
    p.fill(WOOD, INK, 3)
    for i in range(8):
        p.cr.rectangle(0, 510 + i * 33, w, 33)
        p.fill(floor[i % 2], None)
    return p


def level_background(w):
    p = playroom(w, ("#CDEBFF", "#BFE3FF"), ("#A7D88A", "#98CF79"))
    for i, (x, y) in enumerate([(60, 120), (w - 80, 90), (w / 2, 60), (150, 420), (w - 160, 430)]):
        p.star(x, y, 26, 12)
        p.fill([YELLOW, ORANGE, PINK, WHITE, YELLOW][i], INK, 3)
    return p


def phase1_background(w):
    """A bowling room; the counting rack in the middle holds six pads where counted pins land."""
    p = playroom(w, ("#FFE3C4", "#FFD9B0"), ("#F0C28A", "#E4B37A"))
    x0 = (w - W) / 2
    # Lanes under both platforms.
    for cx in (220, 791):
        p.poly([(x0 + cx - 170, H), (x0 + cx - 120, 560), (x0 + cx + 120, 560), (x0 + cx + 170, H)])
        p.fill("#F7D9A8", INK, 3)
    # Counting rack: dog pins in the left column, boy pins in the right one.
    p.rrect(x0 + 380, H - 420, 270, 310, 24)
    p.fill("#FFF3D6", INK, 4)
    pads = [(449, 302), (449, 231), (450, 167), (566, 366), (582, 269), (584, 200)]
    for i, (x, y) in enumerate(pads):
        p.rrect(x0 + x - 58, H - y - 27, 116, 54, 14)
        p.fill(lighter(SKY, 0.55) if i < 3 else lighter(ORANGE, 0.6), INK, 2.5)
    return p


def phase2_background(w):
    """A garden: a wall for the score frame, a lawn for the blocks and the children."""
    p = Picture(w, H)
    # The sky reaches down to the plank: it shows between the lowest bricks too.
    p.bands(0, 0, w, 275, ["#9BD8F5", "#B5E2F7"])
    for row in range(8):
        y = 10 + row * 34
        off = 0 if row % 2 == 0 else 40
        for i in range(-1, int(w / 80) + 2):
            p.rrect(i * 80 + off, y, 76, 30, 5)
            p.fill("#F2C6A0" if (i + row) % 3 else "#EDB98E", None)
    p.cr.rectangle(0, 275, w, 14)
    p.fill("#D99A6C", INK, 3)
    p.cr.rectangle(0, 289, w, H - 289)
    p.fill(GRASS, None)
    p.ellipse(w / 2, 600, w * 0.48, 150)
    p.fill("#8ED064", None)
    grass_tufts(p, 330, w, GRASS_DARK, 46)
    grass_tufts(p, 740, w, GRASS_DARK, 52, 5)
    return p


def phase3_background(w):
    """A room with the rug in the middle on which the things lie."""
    p = playroom(w, ("#E3F1D8", "#D6EACA"), ("#D8B48A", "#CDA77C"))
    x0 = (w - W) / 2
    p.rrect(x0 + 130, H - 440, 790, 270, 60)
    p.fill("#F4D06F", INK, 5)
    p.rrect(x0 + 150, H - 422, 750, 234, 48)
    p.fill("#F7DC8A", darker("#F4D06F", 0.15), 3)
    for i in range(11):
        p.circle(x0 + 190 + i * 67, H - 430, 6)
        p.fill(VERMILION, None)
        p.circle(x0 + 190 + i * 67, H - 180, 6)
        p.fill(VERMILION, None)
    return p


def curtain(w, h=1344):
    """A stage curtain taller than the screen: the lower 573 rows sit below it when closed."""
    p = Picture(w, h)
    folds = 14
    for i in range(folds):
        p.cr.rectangle(i * w / folds, 0, w / folds + 1, h - 70)
        p.fill(["#C8283C", "#B01F33"][i % 2], None)
    for i in range(folds):
        x = i * w / folds + w / folds / 2
        p.cr.move_to(x, 0)
        p.cr.line_to(x, h - 70)
        p.stroke("#8E1426", 3)
    p.rrect(-10, 0, w + 20, 70, 0)
    p.fill(ORANGE, INK, 4)
    for i in range(int(w / 48) + 1):
        p.ellipse(i * 48 + 24, h - 60, 26, 34)
        p.fill(YELLOW, INK, 3)
    p.text("ZUMBALO", w / 2, 385, 110, colour=YELLOW, outline=INK, width=10)
    for k, x in enumerate((w / 2 - 330, w / 2 + 330)):
        p.star(x, 385, 50, 22)
        p.fill([YELLOW, ORANGE][k], INK, 4)
    return p


def round_fade_mask():
    """Opaque black with a round opening of radius 42 in the middle: scaled to 17 the opening
    is larger than the screen, at scale 1 the field covers all but a dot."""
    p = Picture(W, H)
    p.cr.rectangle(0, 0, W, H)
    p.cr.set_source_rgba(0, 0, 0, 1)
    p.cr.fill()
    p.cr.set_operator(0)  # CLEAR
    p.circle(W / 2, H / 2, 42)
    p.cr.fill()
    return p


def splash():
    p = Picture(W, H)
    p.bands(0, 0, W, H, ["#5B3FA8", "#6447B5", "#6D50C1", "#7659CE"])
    for i in range(18):
        a = i * math.pi / 9
        p.star(512 + math.cos(a) * 300, 330 + math.sin(a) * 230, 14, 6)
        p.fill([YELLOW, PINK, SKY][i % 3], None)
    p.circle(512, 300, 130)
    p.fill(YELLOW, INK, 8)
    p.star(512, 300, 95, 42)
    p.fill(ORANGE, INK, 6)
    p.text("QUORLIN", 512, 530, 96, colour=WHITE, outline=INK, width=10)
    p.text("games for little ones", 512, 620, 38, colour=YELLOW, outline=INK, width=5)
    return p


def popup_dim():
    p = Picture(W, H)
    p.cr.rectangle(0, 0, W, H)
    p.cr.set_source_rgba(0.1, 0.07, 0.2, 0.55)
    p.cr.fill()
    return p


def popup_box():
    """Portrait panel; the popup shows it turned by 90 degrees, 860 x 620 on the screen."""
    p = Picture(620, 860)
    p.rrect(8, 8, 604, 844, 50)
    p.fill(ORANGE, INK, 6)
    p.rrect(34, 34, 552, 792, 34)
    p.fill(CREAM, INK, 4)
    for i in range(8):
        p.star(21, 90 + i * 97, 9, 4)
        p.fill(YELLOW, None)
        p.star(599, 90 + i * 97, 9, 4)
        p.fill(YELLOW, None)
    return p


# ---------------------------------------------------------------------------------------------
# Generation
# ---------------------------------------------------------------------------------------------
def generate(out_dir, manifest):
    out = Out(out_dir, manifest)
    backgrounds(out)
    title_screen(out)
    menus(out)
    numbers_and_hints(out)
    phase1(out)
    phase2(out)
    phase3(out)


def backgrounds(out):
    out("splash_quorlin.png", splash(), "the maker's splash: a star badge and QUORLIN")
    out("Bg_main1.png", sky(W), "title sky with the sun")
    out("Main_Screen_Bg1i5.png", sky(TALL_W), "title sky, tall-phone width")
    out("Main_Screen_Bg2ipad.png", title_foreground(W),
        "title foreground: hills, lawn, the monkey's tree; transparent sky")
    out("Main_Screen_Bg2i5.png", title_foreground(TALL_W), "title foreground, tall-phone width")
    out("Level_Screen_Ipadbg.png", level_background(W), "level screen: blue playroom with stars")
    out("Level_Screen_I5bg.png", level_background(TALL_W), "level screen, tall-phone width")
    out("Ph1_I-Pad-Size.png", phase1_background(W),
        "Phase 1 room: two lanes and the counting rack with six pads")
    out("Ph1_I-Phone-Size.png", phase1_background(TALL_W), "Phase 1 room, tall-phone width")
    out("Ph2_I Pad Size.png", phase2_background(W), "Phase 2 garden: brick wall and lawn")
    out("Ph2_I Phone Size.png", phase2_background(TALL_W), "Phase 2 garden, tall-phone width")
    out("ph3_I-Pad-Size.png", phase3_background(W), "Phase 3 room with the big yellow rug")
    out("ph3_I-Phone-Size.png", phase3_background(TALL_W), "Phase 3 room, tall-phone width")
    out("Transition_I-Pad-Size-BG.png", curtain(W),
        "red stage curtain, 1344 high so it covers the screen from its home 285 below centre")
    out("Transition_I-Phone-Size-bg.png", curtain(TALL_W), "stage curtain, tall-phone width")
    out("RoundFadeMask.png", round_fade_mask(),
        "round-fade mask: opaque black with a round opening (radius 42) in the middle")
    out("Complete_PopupBg.png", popup_dim(), "popup background: the screen dimmed")
    out("PopUp_Box.png", popup_box(), "language panel (portrait; shown turned 90 degrees)")
    hello = Picture(480, 320)
    hello.rrect(4, 4, 472, 312, 30)
    hello.fill(SKY, INK, 6)
    hello.text("Hello!", 240, 160, 90, colour=YELLOW)
    out("HelloWorld.png", hello, "template scene picture: Hello!")


def cloud_picture(w, h):
    p = Picture(w, h)
    p.cloud(w / 2, h / 2 + 4, w * 0.9, h * 0.62)
    p.blob(WHITE, "#9CCBE6", 3)
    return p


LETTER_COLOURS = [VERMILION, ORANGE, YELLOW, GREEN, SKY, BLUE, PURPLE, PINK]


def letter(ch, w, h, colour):
    p = Picture(w, h)
    size = h * 0.66
    p.text(ch, w / 2 + 2, h / 2 + 3, size, colour=INK, outline=INK, width=9, max_w=w - 14)
    p.text(ch, w / 2, h / 2, size, colour=colour, outline=INK, width=5, max_w=w - 14)
    return p


TITLES = {
    "title.png": "Counting is great!",
    "Chinese(Simplified).png": "数数真棒！",
    "French.png": "Compter, c'est génial !",
    "German.png": "Zählen ist toll!",
    "Spanish.png": "¡Contar es genial!",
    "Russian.png": "Считать — здорово!",
    "Korean.png": "숫자 세기 최고!",
    "Japanese.png": "かぞえるの だいすき！",
    "Dutch.png": "Tellen is leuk!",
    "Arabic.png": "العدّ رائع!",
    "Hindi.png": "गिनती मज़ेदार है!",
}


# The title screen's three cubes: picture, colour, the mark on the face, what it shows.
TITLE_CUBES = [("Main_Screen_Cube.png", ORANGE, "star", "orange cube"),
               ("Main_Screen_Green_Cuber.png", GREEN, "circle", "green cube"),
               ("Main_Screen_Red_Cube.png", VERMILION, "triangle", "red cube")]


def cube(p, x, y, s, colour, mark, scale=1.0):
    """A title cube of side s with its top left at (x, y); scale thickens the outlines for a
    bigger drawing of the same cube."""
    p.rrect(x + 3 * scale, y + 3 * scale, s - 6 * scale, s - 6 * scale, 6 * scale)
    p.fill(colour, INK, 3 * scale)
    symbol(p, mark, x + s / 2, y + s / 2, s * 0.24, WHITE, INK, 2 * scale)


def title_screen(out):
    out("Main_Screen_Cloud1.png", cloud_picture(220, 110), "small white cloud")
    out("Main_Screen_Cloud2.png", cloud_picture(300, 140), "large white cloud")
    back = Picture(460, 170)
    back.cloud(230, 88, 430, 100)
    back.blob(CREAM, ORANGE, 5)
    out("Main_Title_Back.png", back, "cream cloud behind the title")
    for i, ch in enumerate("COUNTING"):
        out("Tital_Plimsa_%d.png" % (i + 1), letter(ch, 64, 76, LETTER_COLOURS[i]),
            "title letter %s of COUNTING" % ch)
    for i, ch in enumerate("IS"):
        out("Tital_Ek_%d.png" % (i + 1), letter(ch, 52, 62, LETTER_COLOURS[(i + 3) % 8]),
            "title letter %s of IS" % ch)
    for i, ch in enumerate("GREAT"):
        out("Tital_Mulvet_%d.png" % (i + 1), letter(ch, 66, 80, LETTER_COLOURS[(i + 4) % 8]),
            "title letter %s of GREAT" % ch)
    sub = Picture(320, 76)
    sub.rrect(4, 4, 312, 68, 30)
    sub.fill(PURPLE, INK, 4)
    sub.text("ZUMBALO", 160, 38, 50, colour=YELLOW, outline=INK, width=6, max_w=270)
    out("Main_Zumbalo.png", sub, "ZUMBALO on a purple plate, under the title")
    fonts = {"Chinese(Simplified).png": "Noto Sans CJK SC", "Japanese.png": "Noto Sans CJK JP",
             "Korean.png": "Noto Sans CJK KR", "Arabic.png": "Noto Sans Arabic",
             "Hindi.png": "Noto Sans Devanagari"}
    for name in sorted(TITLES):
        p = Picture(480, 220)
        p.cloud(240, 112, 440, 130)
        p.blob(CREAM, ORANGE, 5)
        p.text(TITLES[name], 240, 110, 64, colour=VERMILION, outline=INK, width=6,
               font=fonts.get(name, "Noto Sans"), max_w=400)
        out(name, p, "one-image title: %s" % TITLES[name])
    play = Picture(190, 190)
    round_button(play, 95, 92, 86, GREEN)
    play.poly([(70, 50), (142, 92), (70, 134)])
    play.fill(WHITE, INK, 5)
    out("Main_ScreenPlay.png", play, "big green play button with a white triangle")
    tub = Picture(340, 150)
    tub.ellipse(170, 50, 160, 38)
    tub.fill("#F3D27A", INK, 5)
    tub.poly([(12, 50), (40, 140), (300, 140), (328, 50)])
    tub.fill(SKY, INK, 5)
    tub.ellipse(170, 50, 160, 38)
    tub.fill("#F3D27A", INK, 5)
    for i in range(6):
        tub.circle(60 + i * 44, 105, 8)
        tub.fill(WHITE, None)
    out("Main_Screen_Sand_Tub.png", tub, "blue sand tub full of yellow sand")
    for name, colour, mark, shows in TITLE_CUBES:
        s = 60 if name == "Main_Screen_Cube.png" else 44
        c = Picture(s, s)
        cube(c, 0, 0, s, colour, mark)
        out(name, c, "%s with a white %s" % (shows, mark))
    chute = Picture(96, 130)
    chute.cr.move_to(6, 50)
    chute.cr.curve_to(6, -10, 90, -10, 90, 50)
    chute.cr.close_path()
    chute.fill(VERMILION, INK, 4)
    for x in (30, 66):
        chute.cr.move_to(x, 50)
        chute.cr.curve_to(x, 10, 48, 5, 48, 5)
        chute.stroke(INK, 2)
    for x in (8, 48, 88):
        chute.cr.move_to(x, 50)
        chute.cr.line_to(48, 100)
        chute.stroke(INK, 2)
    chute.rrect(34, 96, 28, 28, 5)
    chute.fill(YELLOW, INK, 3)
    out("Main_Screen_Parachute.png", chute, "red parachute carrying a yellow box")


ICON_BG = {"Setting_Setting.png": PURPLE, "Setting_Menu.png": ORANGE,
           "Setting_Sound_On.png": GREEN, "Setting_Sound_Off.png": GREY,
           "Setting_Mic_On.png": GREEN, "Setting_Mic_Of.png": GREY, "Setting_Share.png": SKY,
           "Setting_Back.png": VERMILION, "Setting_prev.png": BLUE, "Setting_next.png": BLUE,
           "Setting_Multi.png": SKY, "PopUp_Close.png": VERMILION}


def icon(name):
    p = Picture(88, 88)
    round_button(p, 44, 42, 39, ICON_BG[name])
    cx, cy = 44, 42
    if name == "Setting_Setting.png":
        for i in range(8):
            a = i * math.pi / 4
            p.rrect(cx + math.cos(a) * 22 - 6, cy + math.sin(a) * 22 - 6, 12, 12, 3)
            p.fill(WHITE, INK, 2)
        p.circle(cx, cy, 20)
        p.fill(WHITE, INK, 3)
        p.circle(cx, cy, 8)
        p.fill(PURPLE, INK, 2)
    elif name == "Setting_Menu.png":
        p.poly([(cx, cy - 22), (cx + 24, cy), (cx + 16, cy), (cx + 16, cy + 20), (cx - 16, cy + 20),
                (cx - 16, cy), (cx - 24, cy)])
        p.fill(WHITE, INK, 3)
        p.rrect(cx - 5, cy + 6, 10, 14, 2)
        p.fill(ORANGE, INK, 2)
    elif name.startswith("Setting_Sound"):
        p.ellipse(cx - 10, cy + 14, 9, 7)
        p.fill(WHITE, INK, 3)
        p.ellipse(cx + 14, cy + 9, 9, 7)
        p.fill(WHITE, INK, 3)
        p.poly([(cx - 3, cy + 14), (cx - 3, cy - 18), (cx + 21, cy - 24), (cx + 21, cy + 9),
                (cx + 17, cy + 9), (cx + 17, cy - 16), (cx + 1, cy - 11), (cx + 1, cy + 14)])
        p.fill(WHITE, INK, 2.5)
    elif name.startswith("Setting_Mic"):
        p.poly([(cx - 20, cy - 8), (cx - 8, cy - 8), (cx + 6, cy - 20), (cx + 6, cy + 20),
                (cx - 8, cy + 8), (cx - 20, cy + 8)])
        p.fill(WHITE, INK, 3)
        if name.endswith("On.png"):
            for r in (12, 20):
                p.cr.arc(cx + 6, cy, r, -0.8, 0.8)
                p.stroke(WHITE, 4)
    elif name == "Setting_Share.png":
        pts = [(cx + 14, cy - 16), (cx - 14, cy), (cx + 14, cy + 16)]
        p.poly(pts, close=False)
        p.stroke(WHITE, 5)
        for x, y in pts:
            p.circle(x, y, 7)
            p.fill(WHITE, INK, 2.5)
    elif name in ("Setting_Back.png", "Setting_next.png", "Setting_prev.png"):
        d = -1 if name == "Setting_prev.png" else 1
        p.poly([(cx - 18 * d, cy - 8), (cx + 2 * d, cy - 8), (cx + 2 * d, cy - 20), (cx + 22 * d, cy),
                (cx + 2 * d, cy + 20), (cx + 2 * d, cy + 8), (cx - 18 * d, cy + 8)])
        p.fill(WHITE, INK, 3)
    elif name == "Setting_Multi.png":
        p.circle(cx, cy, 22)
        p.fill(lighter(SKY, 0.6), INK, 3)
        p.ellipse(cx, cy, 10, 22)
        p.stroke(INK, 2.5)
        p.cr.move_to(cx - 22, cy)
        p.cr.line_to(cx + 22, cy)
        p.stroke(INK, 2.5)
        p.text("A", cx + 22, cy - 22, 16, colour=YELLOW, outline=INK, width=3)
    elif name == "PopUp_Close.png":
        for a in (45, -45):
            p.cr.save()
            p.cr.translate(cx, cy)
            p.cr.rotate(math.radians(a))
            p.rrect(-22, -6, 44, 12, 5)
            p.fill(WHITE, INK, 3)
            p.cr.restore()
    if name in ("Setting_Sound_Off.png", "Setting_Mic_Of.png"):
        p.cr.move_to(cx - 24, cy + 24)
        p.cr.line_to(cx + 24, cy - 24)
        p.stroke(VERMILION, 7)
    return p


ICON_SHOWS = {"Setting_Setting.png": "gear", "Setting_Menu.png": "house (home)",
              "Setting_Sound_On.png": "music note", "Setting_Sound_Off.png": "music note, crossed",
              "Setting_Mic_On.png": "loudspeaker with waves",
              "Setting_Mic_Of.png": "loudspeaker, crossed", "Setting_Share.png": "share",
              "Setting_Back.png": "arrow to the right (shown mirrored)",
              "Setting_prev.png": "arrow to the left", "Setting_next.png": "arrow to the right",
              "Setting_Multi.png": "globe with a letter (languages)",
              "PopUp_Close.png": "cross (close)"}

LANGUAGES = ["中文", "Français", "Deutsch", "Español", "Русский", "한국어", "日本語", "Nederlands",
             "العربية", "हिन्दी", "English"]
LANGUAGE_FONTS = {0: "Noto Sans CJK SC", 5: "Noto Sans CJK KR", 6: "Noto Sans CJK JP",
                  8: "Noto Sans Arabic", 9: "Noto Sans Devanagari"}


def menus(out):
    for name in sorted(ICON_BG):
        out(name, icon(name), "round %s button" % ICON_SHOWS[name])
    for normal, name in ((True, "CloseNormal.png"), (False, "CloseSelected.png")):
        p = Picture(40, 40)
        p.circle(20, 20, 17)
        p.fill(VERMILION if normal else darker(VERMILION), INK, 3)
        p.text("x", 20, 19, 22, colour=WHITE, outline=None)
        out(name, p, "template close button")
    for i, label in enumerate(LANGUAGES):
        p = Picture(220, 150)
        p.rrect(6, 6, 208, 138, 26)
        p.fill([SKY, YELLOW, GREEN, ORANGE, PINK, LILAC][i % 6], INK, 5)
        p.rrect(18, 18, 184, 114, 18)
        p.fill(WHITE, None, alpha=0.85)
        p.text(label, 110, 75, 48, colour=INK, outline=None, font=LANGUAGE_FONTS.get(i, "Noto Sans"),
               max_w=176)
        out("Language_%d.png" % i, p, "language button: %s" % label)
    # Level screen: three picture buttons and their caption plates.
    lvl1 = level_card(280, 280, SKY, 1)
    pin_icon(lvl1, 100, 120, VERMILION)
    pin_icon(lvl1, 150, 110, BLUE)
    pin_icon(lvl1, 200, 125, YELLOW)
    lvl1.circle(70, 190, 22)
    lvl1.fill(ORANGE, INK, 3)
    out("Level_Screen_Lvl1.png", lvl1, "Phase 1 button: bowling pins and a ball, badge 1")
    lvl2 = level_card(300, 280, GREEN, 2)
    for k, (x, y) in enumerate([(100, 190), (150, 190), (200, 190), (125, 145), (175, 145), (150, 100)]):
        style = BLOCK_STYLES[k % 5]
        lvl2.rrect(x - 24, y - 22, 48, 44, 6)
        lvl2.fill(style[0], INK, 3)
        symbol(lvl2, style[1], x, y, 10, WHITE, INK, 2)
    out("Level_Screen_Lvl2.png", lvl2, "Phase 2 button: a pyramid of blocks, badge 2")
    lvl3 = level_card(480, 280, ORANGE, 3)
    lvl3.ellipse(240, 175, 170, 60)
    lvl3.fill("#F4D06F", INK, 4)
    teddy(lvl3, 170, 150, 0.9)
    lvl3.circle(250, 165, 20)
    lvl3.fill(SKY, INK, 3)
    pencil(lvl3, 320, 170, 90, 22, VERMILION)
    out("Level_Screen_Lvl3.png", lvl3, "Phase 3 button: a teddy, a ball and a pencil on a rug, "
        "badge 3")
    for name, w, tilt in (("Level_Screen_Txt_Back.png", 270, 0),
                          ("Level_Screen_Txt_Back_level_2.png", 290, 10),
                          ("Level_Screen_Txt_Back_level_3.png", 290, 0)):
        h = 64
        side = int(w * math.cos(math.radians(tilt)) + h * math.sin(math.radians(tilt))) + 8
        tall = int(w * math.sin(math.radians(tilt)) + h * math.cos(math.radians(tilt))) + 8
        p = Picture(side, tall)
        p.cr.translate(side / 2, tall / 2)
        p.cr.rotate(math.radians(tilt))
        p.rrect(-w / 2, -h / 2, w, h, 30)
        p.fill(CREAM, INK, 4)
        out(name, p, "cream caption plate%s" % (", tilted 10 degrees" if tilt else ""))


def level_card(w, h, colour, n):
    p = Picture(w, h)
    p.rrect(6, 10, w - 12, h - 16, 36)
    p.fill(darker(colour, 0.3), None)
    p.rrect(6, 4, w - 12, h - 16, 36)
    p.fill(colour, INK, 6)
    p.rrect(22, 20, w - 44, h - 70, 26)
    p.fill(lighter(colour, 0.6), None)
    p.circle(w - 42, 40, 30)
    p.fill(YELLOW, INK, 4)
    p.text(str(n), w - 42, 40, 38, colour=INK, outline=None)
    return p


# ---------------------------------------------------------------------------------------------
# Things that appear in the phases
# ---------------------------------------------------------------------------------------------
def pin_shape(p, cx, top, w, h):
    """A bowling pin of width w and height h, its top at (cx, top)."""
    cr = p.cr
    hw = w / 2
    cr.new_sub_path()
    cr.move_to(cx, top)
    cr.curve_to(cx + hw * 0.75, top, cx + hw * 0.72, top + h * 0.25, cx + hw * 0.42, top + h * 0.34)
    cr.curve_to(cx + hw * 1.05, top + h * 0.5, cx + hw * 1.0, top + h * 0.85, cx + hw * 0.62, top + h)
    cr.line_to(cx - hw * 0.62, top + h)
    cr.curve_to(cx - hw * 1.0, top + h * 0.85, cx - hw * 1.05, top + h * 0.5, cx - hw * 0.42,
                top + h * 0.34)
    cr.curve_to(cx - hw * 0.72, top + h * 0.25, cx - hw * 0.75, top, cx, top)
    cr.close_path()


def bowling_pin(colour, pattern, w=44, h=100):
    p = Picture(w, h)
    pin_shape(p, w / 2, 3, w - 6, h - 6)
    p.fill(WHITE, None)
    p.cr.save()
    pin_shape(p, w / 2, 3, w - 6, h - 6)
    p.cr.clip()
    if pattern == "band":
        p.cr.rectangle(0, h * 0.3, w, h * 0.16)
        p.fill(colour, None)
        p.cr.rectangle(0, h * 0.55, w, h * 0.45)
        p.fill(colour, None)
    elif pattern == "rings":
        p.cr.rectangle(0, 0, w, h)
        p.fill(colour, None)
        for y in (0.3, 0.42):
            p.cr.rectangle(0, h * y, w, h * 0.05)
            p.fill(WHITE, None)
    elif pattern == "dots":
        p.cr.rectangle(0, 0, w, h)
        p.fill(colour, None)
        for x, y in [(0.5, 0.15), (0.3, 0.55), (0.7, 0.55), (0.5, 0.72), (0.3, 0.88), (0.7, 0.88)]:
            p.circle(w * x, h * y, 4.5)
            p.fill(INK, None)
    elif pattern == "stars":
        p.cr.rectangle(0, 0, w, h)
        p.fill(colour, None)
        for y in (0.18, 0.62, 0.85):
            p.star(w / 2, h * y, 10, 4.5)
            p.fill(WHITE, INK, 1.5)
    p.cr.restore()
    pin_shape(p, w / 2, 3, w - 6, h - 6)
    p.stroke(INK, 3.5)
    p.ellipse(w * 0.38, h * 0.14, 3, 6)
    p.fill(WHITE, None, alpha=0.8)
    return p


def pin_icon(p, cx, cy, colour):
    pin_shape(p, cx, cy - 50, 40, 100)
    p.fill(colour, INK, 3)


def ball(size, colour=VERMILION, stripe=YELLOW):
    p = Picture(size, size)
    c, r = size / 2, size / 2 - 3
    p.circle(c, c, r)
    p.fill(colour, None)
    p.cr.save()
    p.circle(c, c, r)
    p.cr.clip()
    p.cr.rectangle(0, c - r * 0.28, size, r * 0.56)
    p.fill(stripe, None)
    p.cr.restore()
    p.circle(c, c, r)
    p.stroke(INK, 3)
    p.ellipse(c - r * 0.35, c - r * 0.45, r * 0.25, r * 0.15)
    p.fill(WHITE, None, alpha=0.8)
    return p


def monkey_sprite():
    p = Picture(124, 170)
    brown, face = BROWN, "#F1C89B"
    p.cr.move_to(62, 0)
    p.cr.line_to(62, 30)
    p.stroke(BROWN_DARK, 6)
    for x in (34, 90):  # arms reaching up to the vine
        p.rrect(x - 8, 8, 16, 62, 8)
        p.fill(brown, INK, 3)
    p.ellipse(62, 14, 30, 9)
    p.fill(GRASS_DARK, INK, 3)
    p.ellipse(62, 118, 34, 40)
    p.fill(brown, INK, 4)
    p.ellipse(62, 124, 20, 24)
    p.fill(face, None)
    p.circle(62, 70, 32)
    p.fill(brown, INK, 4)
    for x in (27, 97):
        p.circle(x, 70, 11)
        p.fill(face, INK, 3)
    p.ellipse(62, 78, 24, 20)
    p.fill(face, INK, 3)
    for x in (52, 72):
        p.circle(x, 64, 5)
        p.fill(INK, None)
    p.cr.arc(62, 80, 9, 0.3, math.pi - 0.3)
    p.stroke(INK, 3)
    for x in (34, 90):  # hands at the bottom that hold the board
        p.circle(x, 158, 10)
        p.fill(brown, INK, 3)
    return p


def help_board():
    p = Picture(130, 90)
    p.rrect(4, 4, 122, 82, 14)
    p.fill(WOOD, INK, 4)
    p.rrect(14, 14, 102, 62, 8)
    p.fill(CREAM, None)
    p.text("?", 65, 46, 54, colour=BLUE, outline=INK, width=5)
    return p


def score_frame():
    p = Picture(200, 200)
    p.cr.move_to(100, 2)
    p.cr.line_to(40, 40)
    p.cr.move_to(100, 2)
    p.cr.line_to(160, 40)
    p.stroke(INK, 3)
    p.circle(100, 6, 5)
    p.fill(YELLOW, INK, 2)
    p.rrect(6, 34, 188, 160, 18)
    p.fill(WOOD, INK, 5)
    p.rrect(22, 50, 156, 128, 10)
    p.fill(CREAM, INK, 3)
    for x, y in ((18, 46), (182, 46), (18, 182), (182, 182)):
        p.star(x, y, 9, 4)
        p.fill(YELLOW, INK, 1.5)
    return p


def platform(w, h, colour):
    """A round pedestal whose top surface is an ellipse 40 high at the top of the picture."""
    p = Picture(w, h)
    p.cr.rectangle(6, 26, w - 12, h - 56)
    p.fill(colour, None)
    p.ellipse(w / 2, h - 30, w / 2 - 6, 24)
    p.fill(colour, INK, 4)
    p.cr.rectangle(6, 26, w - 12, h - 56)
    p.fill(colour, None)
    p.cr.move_to(6, 26)
    p.cr.line_to(6, h - 30)
    p.cr.move_to(w - 6, 26)
    p.cr.line_to(w - 6, h - 30)
    p.stroke(INK, 4)
    for i in range(5):
        p.star(30 + i * (w - 60) / 4, h / 2 + 10, 10, 4)
        p.fill(WHITE, None, alpha=0.8)
    p.ellipse(w / 2, 26, w / 2 - 6, 22)
    p.fill(lighter(colour, 0.35), INK, 4)
    return p


def finger_frame(i):
    """Frame i (2..24) of the raised-finger animation: a pointing hand with a pulsing glow."""
    p = Picture(200, 200)
    t = (i - 2) / 22.0
    glow = 60 + 30 * math.sin(t * math.pi * 4)
    for k in range(3):
        p.circle(100, 70, glow - k * 14)
        p.fill(YELLOW, None, alpha=0.18)
    for k in range(8):
        a = k * math.pi / 4 + t * math.pi
        p.star(100 + math.cos(a) * (glow + 10), 70 + math.sin(a) * (glow + 10), 9, 4)
        p.fill(WHITE, None, alpha=0.9)
    hand(p, 100, 40, 1.3)
    return p


def hand(p, tipx, tipy, s):
    """A hand with the index finger up, fingertip at (tipx, tipy)."""
    cr = p.cr
    cr.save()
    cr.translate(tipx, tipy)
    cr.scale(s, s)
    p.rrect(-9, 0, 18, 56, 9)
    p.fill(SKIN, INK, 3)
    p.rrect(-22, 36, 52, 50, 16)
    p.fill(SKIN, INK, 3)
    for x in (-8, 6, 20):
        p.cr.move_to(x + 3, 40)
        p.cr.line_to(x + 3, 56)
        p.stroke(darker(SKIN, 0.3), 2.5)
    p.rrect(-30, 44, 14, 28, 7)
    p.fill(SKIN, INK, 3)
    p.rrect(-18, 84, 40, 18, 5)
    p.fill(SKY, INK, 3)
    cr.restore()


def sparkle_frame(i):
    p = Picture(160, 160)
    t = (i - 1) / 7.0
    s = 20 + 55 * math.sin(t * math.pi)
    p.star(80, 80, s, s * 0.32, 4, rot=-90 + t * 45)
    p.fill(YELLOW, ORANGE, 3)
    p.star(80, 80, s * 0.5, s * 0.2, 4, rot=-45 + t * 45)
    p.fill(WHITE, None)
    return p


def number_button():
    p = Picture(116, 116)
    round_button(p, 58, 56, 52, YELLOW, ring=CREAM)
    return p


def numbers_and_hints(out):
    for n in range(1, 16):
        p = Picture(100, 100)
        digits(p, n, 50, 50, 84 if n < 10 else 70, NUMBER_COLOURS[(n - 1) % 5], 92)
        out("Number_%d.png" % n, p, "the number %d, big and outlined" % n)
    out("Number_Button.png", number_button(), "round yellow answer button, 116 wide")
    p = Picture(90, 110)
    hand(p, 26, 6, 1.0)
    out("Indication_Hand.png", p, "pointing hand, fingertip at the top left")
    ring = Picture(200, 200)
    for r, c in ((92, ORANGE), (80, YELLOW)):
        ring.circle(100, 100, r)
        ring.stroke(c, 12)
    ring.circle(100, 100, 98)
    ring.stroke(INK, 3)
    out("round-indication.png", ring, "orange and yellow ring")
    bar = Picture(470, 100)
    bar.rrect(4, 56, 462, 40, 20)
    bar.fill(WHITE, INK, 4)
    bar.rrect(12, 63, 446, 26, 13)
    bar.fill("#E6E0F0", None)
    for k in range(1, 10):
        x = [58, 108, 158, 208, 253, 302, 351, 399, 448][k - 1]
        bar.cr.move_to(x, 60)
        bar.cr.line_to(x, 92)
        bar.stroke(GREY, 2)
    out("Progress-Bar.png", bar, "progress track with ten steps")
    green = Picture(450, 26)
    green.rrect(0, 0, 450, 26, 13)
    green.fill(GREEN, None)
    for k in range(0, 450, 30):
        green.poly([(k, 26), (k + 12, 0), (k + 22, 0), (k + 10, 26)])
        green.fill(lighter(GREEN, 0.3), None)
    out("Progress-Bar_Green.png", green, "green striped fill of the progress bar")
    ind = Picture(44, 52)
    ind.star(22, 20, 20, 9)
    ind.fill(YELLOW, INK, 3)
    ind.poly([(14, 38), (30, 38), (22, 50)])
    ind.fill(ORANGE, INK, 2.5)
    out("Indicator.png", ind, "yellow star marker pointing down at the track")


def phase1(out):
    out("Help_Monkey.png", monkey_sprite(), "monkey hanging from a vine, hands down to hold a board")
    out("Help_Board.png", help_board(), "wooden board with a big blue question mark")
    out("Scoore-Frame_Wall.png", score_frame(), "wooden picture frame hanging from a string")
    out("Ph1_Dog-Platform.png", platform(240, 220, SKY), "blue round pedestal for the dog")
    out("Ph1_Boy-Platform.png", platform(260, 200, ORANGE), "orange round pedestal for the boy")
    for i in range(2, 25):
        out("Ph1_%d.png" % i, finger_frame(i), "raised finger with a glow, frame %d of 2..24" % i)
    for i in range(1, 9):
        out("Ph1_image_%d.png" % i, sparkle_frame(i), "sparkle, frame %d of 1..8" % i)
    out("Ph1_Ball-1.png", ball(56), "red ball with a yellow stripe")
    out("Ph1_Falling-Shadow.png", shadow_picture(120, 30, 60, 15, 56, 12), "shadow of a fallen pin")
    out("Ph1_Shadow.png", shadow_picture(64, 22, 32, 11, 28, 9), "shadow of a standing pin")
    for k, (colour, pattern) in enumerate(PIN_STYLES):
        out("Ph1_Bowling-pin_Stroke_%d.png" % (k + 1), bowling_pin(colour, pattern),
            "bowling pin, colour %d with %s" % (k + 1, pattern))
    # Shadows sit under the characters' feet although the sprites are centred elsewhere.
    out("Ph1_Dog_Dhadow.png", offset_shadow((264, 358), (218, 345), 66, 13), "dog's shadow")
    out("Ph1_Boy_Shadow.png", offset_shadow((733, 362), (737, 333), 60, 12), "boy's shadow")


def offset_shadow(sprite_pos, want, rx, ry):
    """A shadow picture centred on sprite_pos whose ellipse lands on the design point want."""
    dx, dy = want[0] - sprite_pos[0], want[1] - sprite_pos[1]
    w = int(2 * abs(dx) + 2 * rx + 8)
    h = int(2 * abs(dy) + 2 * ry + 8)
    return shadow_picture(w, h, w / 2 + dx, h / 2 - dy, rx, ry)


def block(w, h, colour, mark):
    p = Picture(w, h)
    d = 7
    p.poly([(3, d + 2), (d + 3, 3), (w - 3, 3), (w - 3, h - d - 3), (w - d - 3, h - 3), (3, h - 3)])
    p.fill(darker(colour, 0.25), INK, 3)
    p.rrect(3, d + 2, w - d - 6, h - d - 5, 5)
    p.fill(colour, INK, 3)
    symbol(p, mark, (w - d) / 2 + 1, (h + d) / 2 - 1, min(w, h) * 0.24, WHITE, INK, 2)
    return p


def phase2(out):
    for k, (colour, mark) in enumerate(BLOCK_STYLES):
        out("Ph2_Block-%d.png" % (k + 1), block(52, 48, colour, mark),
            "toy block %d with a white %s" % (k + 1, mark))
    for name, anchor_x, colours in (("Ph02_Front-FLower_Left.png", 111, (PINK, YELLOW, LILAC)),
                                    ("Ph02_Front_Flower_Right.png", 917, (LILAC, ORANGE, PINK))):
        p = Picture(170, 200)
        for i, (x, top) in enumerate([(50, 60), (90, 20), (130, 70)]):
            p.cr.move_to(85, 200)
            p.cr.curve_to(85, 150, x, 130, x, top + 20)
            p.stroke(GRASS_DARK, 6)
            p.ellipse((85 + x) / 2 + 10, 150, 16, 7)
            p.fill(GRASS, INK, 2)
        for i, (x, top) in enumerate([(50, 60), (90, 20), (130, 70)]):
            flower(p, x, top + 18, 14, colours[i])
        out(name, p, "bunch of three flowers standing on the bottom edge")
    out("Ph02_Boy_Shadow.png", offset_shadow((258, 489), (222, 402), 80, 16), "sitting boy's shadow")
    out("Ph02_Dog_Shadow.png", offset_shadow((627, 502), (607, 446), 64, 14), "sitting dog's shadow")
    out("Ph02_Girl-_Shadow.png", offset_shadow((840, 496), (826, 448), 66, 14), "girl's shadow")


def teddy(p, cx, cy, s=1.0):
    cr = p.cr
    cr.save()
    cr.translate(cx, cy)
    cr.scale(s, s)
    for x in (-16, 16):
        p.circle(x, -20, 9)
        p.fill(BROWN, INK, 2.5)
    p.ellipse(0, 14, 20, 16)
    p.fill(BROWN, INK, 2.5)
    p.circle(0, -6, 17)
    p.fill(BROWN, INK, 2.5)
    p.ellipse(0, 0, 8, 6)
    p.fill(WOOD, None)
    for x in (-6, 6):
        p.circle(x, -10, 2.5)
        p.fill(INK, None)
    p.ellipse(0, 16, 10, 8)
    p.fill(WOOD, None)
    cr.restore()


def toy_car(p, cx, cy):
    p.rrect(cx - 28, cy - 4, 56, 18, 6)
    p.fill(BLUE, INK, 3)
    p.poly([(cx - 16, cy - 4), (cx - 10, cy - 18), (cx + 10, cy - 18), (cx + 18, cy - 4)])
    p.fill(SKY, INK, 3)
    for x in (-16, 16):
        p.circle(cx + x, cy + 15, 8)
        p.fill(INK, None)
        p.circle(cx + x, cy + 15, 3)
        p.fill(GREY, None)


def pencil(p, cx, cy, length, thick, colour):
    cr = p.cr
    cr.save()
    cr.translate(cx, cy)
    body = length * 0.72
    x0 = -length / 2
    p.rrect(x0, -thick / 2, 12, thick, 4)
    p.fill(PINK, INK, 2.5)
    p.cr.rectangle(x0 + 10, -thick / 2, 6, thick)
    p.fill(GREY, INK, 2)
    p.cr.rectangle(x0 + 16, -thick / 2, body - 16, thick)
    p.fill(colour, INK, 2.5)
    p.cr.move_to(x0 + 18, 0)
    p.cr.line_to(x0 + body - 2, 0)
    p.stroke(lighter(colour, 0.35), 3)
    tip = x0 + body
    p.poly([(tip, -thick / 2), (length / 2, 0), (tip, thick / 2)])
    p.fill(WOOD, INK, 2.5)
    p.poly([(length / 2 - 8, -thick * 0.16), (length / 2, 0), (length / 2 - 8, thick * 0.16)])
    p.fill(colour, None)
    cr.restore()


def phase3(out):
    t1 = Picture(56, 56)
    teddy(t1, 28, 29, 1.18)
    out("ph3_Item1.png", t1, "toy: brown teddy bear")
    t2 = Picture(64, 56)
    toy_car(t2, 32, 30)
    out("ph3_Item2.png", t2, "toy: blue car")
    for n, colour in ((3, VERMILION), (4, BLUE), (5, GREEN), (6, ORANGE)):
        p = Picture(100, 24)
        pencil(p, 50, 12, 96, 18, colour)
        out("ph3_Item%d.png" % n, p, "pencil (%s)" % {VERMILION: "red", BLUE: "blue", GREEN: "green",
                                                      ORANGE: "orange"}[colour])
    for n, (colour, ch) in zip((7, 8, 9), ((VERMILION, "A"), (BLUE, "B"), (GREEN, "C"))):
        p = Picture(48, 48)
        d = 6
        p.poly([(3, d + 2), (d + 3, 3), (45, 3), (45, 39), (39, 45), (3, 45)])
        p.fill(darker(colour, 0.25), INK, 3)
        p.rrect(3, d + 2, 36, 36, 5)
        p.fill(colour, INK, 3)
        p.text(ch, 21, 27, 24, colour=WHITE, outline=INK, width=3)
        out("ph3_Item%d.png" % n, p, "letter block %s" % ch)
    out("ph3_Ball.png", ball(44, BLUE, YELLOW), "blue ball with a yellow stripe")
    out("ph3_Item1_shadow.png", shadow_picture(60, 18, 30, 9, 26, 7), "teddy's shadow")
    out("ph3_Item2_shadow.png", shadow_picture(64, 18, 32, 9, 28, 7), "car's shadow")
    out("ph3_Block-Shadow.png", shadow_picture(50, 16, 25, 8, 22, 6), "block's shadow")
    out("ph3_Pencil_Shadow.png", shadow_picture(96, 14, 48, 7, 44, 5), "pencil's shadow")
    out("ph3_Ball-Shadow.png", shadow_picture(44, 14, 22, 7, 19, 5), "ball's shadow")
    out("Boy-CHaracter_Shadow.png", offset_shadow((153, 229), (95, 147), 60, 12), "boy's shadow")
    out("Dog_Shadow.png", offset_shadow((911, 83), (886, 18), 76, 14), "sitting dog's shadow")
    bubble = Picture(200, 160)
    bubble.circle(14, 150, 8)
    bubble.fill(WHITE, INK, 3)
    bubble.circle(34, 128, 12)
    bubble.fill(WHITE, INK, 3)
    bubble.cloud(106, 70, 150, 96)
    bubble.blob(WHITE, INK, 3)
    out("Thinking-Bubble.png", bubble, "white thought bubble, small circles towards the lower left")
    plus = Picture(44, 44)
    symbol(plus, "plus", 22, 22, 19, ORANGE, INK, 3)
    out("Plus-Sign.png", plus, "orange plus sign")
    eq = Picture(44, 36)
    for y in (6, 21):
        eq.rrect(3, y, 38, 10, 4)
        eq.fill(BLUE, INK, 3)
    out("Equal-SIgn.png", eq, "blue equals sign")
    pile = Picture(110, 90)
    pile.ellipse(55, 78, 50, 10)
    pile.fill(INK, None, alpha=0.2)
    teddy(pile, 30, 52, 0.9)
    toy_car(pile, 76, 62)
    pile.rrect(44, 16, 26, 26, 4)
    pile.fill(GREEN, INK, 2.5)
    pile.circle(84, 30, 12)
    pile.fill(VERMILION, INK, 2.5)
    out("ph3_Object.png", pile, "a little heap of toys: teddy, car, block, ball")
