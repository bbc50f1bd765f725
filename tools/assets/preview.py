#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Developer tool: draws generated assets the way the screens place them, to check them by eye.

  preview.py --assets DIR --out DIR

writes skeletons.png (every character in its setup pose and at the middle of each animation)
and one contact sheet per screen (title, level, phase1, phase2, phase3_v1..v3): the background with
its sprites at their layout positions and the tap targets' boxes outlined. It also prints every
pair of tap targets that overlap.
"""
import argparse
import json
import math
import os

import cairo

W, H = 1024, 768


class Assets:
    def __init__(self, folder):
        self.folder = folder
        self.cache = {}

    def image(self, name):
        if name not in self.cache:
            self.cache[name] = cairo.ImageSurface.create_from_png(os.path.join(self.folder, name))
        return self.cache[name]

    def size(self, name):
        im = self.image(name)
        return im.get_width(), im.get_height()


# -- skeletons -------------------------------------------------------------------------------
def sample(keys, t, fields):
    """Value of a timeline at time t (linear or stepped between keys)."""
    if t <= keys[0]["time"]:
        return [keys[0].get(f, 0) for f in fields]
    for a, b in zip(keys, keys[1:]):
        if a["time"] <= t < b["time"]:
            if a.get("curve") == "stepped":
                return [a.get(f, 0) for f in fields]
            u = (t - a["time"]) / (b["time"] - a["time"])
            return [a.get(f, 0) + (b.get(f, 0) - a.get(f, 0)) * u for f in fields]
    return [keys[-1].get(f, 0) for f in fields]


def pose(skel, anim=None, t=0.0):
    """World matrices (y up) of every bone and the attachment shown in every slot."""
    a = skel["animations"].get(anim, {}) if anim else {}
    world = {}
    for b in skel["bones"]:
        x, y = b.get("x", 0), b.get("y", 0)
        rot, sx, sy = b.get("rotation", 0), b.get("scaleX", 1), b.get("scaleY", 1)
        tl = a.get("bones", {}).get(b["name"], {})
        if "rotate" in tl:
            rot += sample(tl["rotate"], t, ["angle"])[0]
        if "translate" in tl:
            dx, dy = sample(tl["translate"], t, ["x", "y"])
            x, y = x + dx, y + dy
        if "scale" in tl:
            kx, ky = sample(tl["scale"], t, ["x", "y"])
            sx, sy = sx * kx, sy * ky
        m = cairo.Matrix()
        m.translate(x, y)
        m.rotate(math.radians(rot))
        m.scale(sx, sy)
        if "parent" in b:
            m = m.multiply(world[b["parent"]])
        world[b["name"]] = m
    shown = {}
    for s in skel["slots"]:
        att = s.get("attachment")
        keys = a.get("slots", {}).get(s["name"], {}).get("attachment")
        if keys:
            for k in keys:
                if k["time"] <= t:
                    att = k["name"]
        shown[s["name"]] = att
    return world, shown


def draw_skeleton(cr, assets, base, x, y, scale, anim=None, t=0.0):
    with open(os.path.join(assets.folder, base + ".json"), encoding="utf-8") as f:
        skel = json.load(f)
    with open(os.path.join(assets.folder, base + ".atlas"), encoding="utf-8") as f:
        atlas = json.load(f)
    page = assets.image(atlas["image"])
    world, shown = pose(skel, anim, t)
    skin = skel["skins"]["default"]
    for s in skel["slots"]:
        att = shown[s["name"]]
        if not att:
            continue
        a = skin[s["name"]][att]
        reg = atlas["regions"][a.get("region", att)]
        m = cairo.Matrix()
        m.translate(a.get("x", 0), a.get("y", 0))
        m.rotate(math.radians(a.get("rotation", 0)))
        m.scale(a.get("scaleX", 1) * a["width"] / reg["width"], a.get("scaleY", 1) * a["height"] / reg["height"])
        m = m.multiply(world[s["bone"]])
        cr.save()
        cr.translate(x, y)
        cr.scale(scale, -scale)  # y up
        cr.transform(m)
        cr.scale(1, -1)  # the region is stored y down
        cr.translate(-reg["width"] / 2, -reg["height"] / 2)
        cr.rectangle(0, 0, reg["width"], reg["height"])
        cr.clip()
        cr.set_source_surface(page, -reg["x"], -reg["y"])
        cr.paint()
        cr.restore()


def skeleton_sheet(assets, out):
    names = ["Boy Stand Character", "SittingCHaracter_Boy_Final", "Sitting CHaracter_Boy_Final",
             "girl_park", "Dog_Stand Character", "Dog Sitting_CHaracter", "Monkey", "Box"]
    cols = 9
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, cols * 200, len(names) * 220)
    cr = cairo.Context(surf)
    cr.set_source_rgb(0.9, 0.92, 0.95)
    cr.paint()
    for row, n in enumerate(names):
        with open(os.path.join(assets.folder, n + ".json"), encoding="utf-8") as f:
            anims = sorted(json.load(f)["animations"])
        scale = 0.5 if n in ("girl_park", "Sitting CHaracter_Boy_Final") else 0.65
        for col, an in enumerate([None] + anims[: cols - 1]):
            skel = json.load(open(os.path.join(assets.folder, n + ".json"), encoding="utf-8"))
            t = 0.0
            if an:
                end = max(k["time"] for tl in skel["animations"][an].get("bones", {}).values()
                          for keys in tl.values() for k in keys) if skel["animations"][an].get("bones") else 0
                t = end * 0.45
            ox = 40 if n in ("Sitting CHaracter_Boy_Final", "Box") else 100
            draw_skeleton(cr, assets, n, col * 200 + ox, row * 220 + 200, scale, an, t)
            cr.set_source_rgb(0, 0, 0)
            cr.move_to(col * 200 + 5, row * 220 + 214)
            cr.set_font_size(12)
            cr.show_text((an or "setup") + ("  " + n if col == 0 else ""))
    surf.write_to_png(os.path.join(out, "skeletons.png"))


# -- contact sheets ----------------------------------------------------------------------------
class Sheet:
    def __init__(self, assets, name):
        self.assets, self.name = assets, name
        self.surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
        self.cr = cairo.Context(self.surf)
        self.cr.set_source_rgb(1, 1, 1)
        self.cr.paint()
        self.targets = []

    def sprite(self, img, x, y, scale=1.0, anchor=(0.5, 0.5), rotation=0.0, target=None, sx=None):
        w, h = self.assets.size(img)
        cr = self.cr
        cr.save()
        cr.translate(x, H - y)
        cr.rotate(math.radians(rotation))
        cr.scale(sx if sx is not None else scale, scale)
        cr.set_source_surface(self.assets.image(img), -w * anchor[0], -h * (1 - anchor[1]))
        cr.paint()
        cr.restore()
        if target:
            c, s = abs(math.cos(math.radians(rotation))), abs(math.sin(math.radians(rotation)))
            bw, bh = (w * c + h * s) * scale, (w * s + h * c) * scale
            cx = x + (0.5 - anchor[0]) * w * scale
            cy = y + (0.5 - anchor[1]) * h * scale
            self.targets.append((target, cx - bw / 2, cy - bh / 2, bw, bh))

    def skeleton(self, base, x, y, scale, anim=None, t=0.0):
        draw_skeleton(self.cr, self.assets, base, x, H - y, scale, anim, t)

    def finish(self, out):
        cr = self.cr
        problems = []
        for i, (na, ax, ay, aw, ah) in enumerate(self.targets):
            cr.rectangle(ax, H - ay - ah, aw, ah)
            cr.set_source_rgba(1, 0, 0, 0.8)
            cr.set_line_width(1)
            cr.stroke()
            for nb, bx, by, bw, bh in self.targets[i + 1:]:
                if na.split(":")[0] == nb.split(":")[0]:
                    continue  # one group: its things may overlap
                if ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah:
                    problems.append("%s: %s overlaps %s" % (self.name, na, nb))
        self.surf.write_to_png(os.path.join(out, self.name + ".png"))
        return problems


def title(assets):
    s = Sheet(assets, "title")
    s.sprite("Bg_main1.png", 512, 384)
    s.sprite("Main_Screen_Cloud1.png", 700, 720)
    s.sprite("Main_Screen_Cloud2.png", 300, 690)
    s.sprite("Main_Screen_Bg2ipad.png", 512, 384)
    s.sprite("Main_ScreenPlay.png", 357, 102, anchor=(0.5, 0.1), target="play")
    s.sprite("Setting_Multi.png", 850, 671, anchor=(0.5, 0.1), target="language")
    s.sprite("Main_Screen_Sand_Tub.png", 712, 130)
    s.sprite("Main_Screen_Cube.png", 695, 222)
    for p in [(775, 170), (738, 153), (796, 153)]:
        s.sprite("Main_Screen_Green_Cuber.png", *p)
    for p in [(620, 180), (595, 161), (644, 157)]:
        s.sprite("Main_Screen_Red_Cube.png", *p)
    s.sprite("Main_Title_Back.png", 536, 559, target="title")
    pos = [(348, 622), (407, 642), (467, 648), (541, 651), (606, 635), (648, 652), (679, 640), (741, 673)]
    for i, p in enumerate(pos):
        s.sprite("Tital_Plimsa_%d.png" % (i + 1), *p)
    for i, p in enumerate([(531, 570), (584, 570)]):
        s.sprite("Tital_Ek_%d.png" % (i + 1), *p)
    for i, p in enumerate([(426, 528), (510, 489), (578, 498), (645, 501), (690, 540)]):
        s.sprite("Tital_Mulvet_%d.png" % (i + 1), *p)
    s.sprite("Main_Zumbalo.png", 561, 421)
    s.sprite("Main_Screen_Parachute.png", 900, 500)
    s.skeleton("Sitting CHaracter_Boy_Final", 28, 26, 0.85)
    s.skeleton("SittingCHaracter_Boy_Final", 572, 177, 0.55)
    s.skeleton("girl_park", 884, 175, 0.35)
    s.skeleton("Dog Sitting_CHaracter", 764, 203, 0.4)
    s.skeleton("Monkey", 185, 295, 1.4, "swing", 0.6)
    for i, n in enumerate(["Setting_Sound_On.png", "Setting_Mic_On.png", "Setting_Share.png"]):
        s.sprite(n, 80 + (i + 1) * 107, 690, target="panel%d" % i)
    s.sprite("Setting_Setting.png", 80, 690, target="gear")
    return s


def level(assets):
    s = Sheet(assets, "level")
    s.sprite("Level_Screen_Ipadbg.png", 512, 384)
    for i, (n, x, y, plate, px, py) in enumerate([
            ("Level_Screen_Lvl1.png", 179, 299, "Level_Screen_Txt_Back.png", 150, 30),
            ("Level_Screen_Lvl2.png", 476, 527, "Level_Screen_Txt_Back_level_2.png", 170, 70),
            ("Level_Screen_Lvl3.png", 715, 232, "Level_Screen_Txt_Back_level_3.png", 240, 30)]):
        s.sprite(n, x, y, target="level%d" % (i + 1))
        w, h = assets.size(n)
        s.sprite(plate, x - w / 2 + px, y - h / 2 + py)
    s.sprite("Setting_Back.png", 60, 705, sx=-1, target="back")
    s.sprite("Setting_Multi.png", 850, 671, anchor=(0.5, 0.1), target="language")
    return s


def phase1(assets):
    s = Sheet(assets, "phase1")
    s.sprite("Ph1_I-Pad-Size.png", 512, 384)
    s.sprite("Help_Monkey.png", 90, 768, anchor=(0.5, 1))
    mw, mh = assets.size("Help_Monkey.png")
    s.sprite("Help_Board.png", 90 - mw / 2 + mw * 0.5 - 1, 768 - mh + mh * 0.5 - 65, target="board")
    s.sprite("Help_Monkey.png", 90, 768, anchor=(0.5, 1))
    s.sprite("Scoore-Frame_Wall.png", 536, 770, anchor=(0.5, 1), target="frame")
    s.sprite("Ph1_Dog-Platform.png", 220, 254)
    s.sprite("Ph1_Boy-Platform.png", 791, 261)
    s.sprite("Ph1_Dog_Dhadow.png", 264, 358)
    s.skeleton("Dog_Stand Character", 173, 347, 1.0, "idle_with_ball", 0.1)
    s.sprite("Ph1_Boy_Shadow.png", 733, 362)
    s.skeleton("Boy Stand Character", 737, 331, 1.0, "Ball_Idle", 0.1)
    dog = [(101, 180), (192, 124), (302, 164)]
    boy = [(729, 175), (833, 147), (936, 183)]
    for i, p in enumerate(dog):
        s.sprite("Ph1_Shadow.png", *[(100, 114), (192, 60), (300, 98)][i])
        s.sprite("Ph1_Bowling-pin_Stroke_1.png", *p, rotation=90 if i == 0 else 0, target="dogpin%d" % i)
    for i, p in enumerate(boy):
        s.sprite("Ph1_Shadow.png", *[(730, 111), (835, 82), (936, 119)][i])
        s.sprite("Ph1_Bowling-pin_Stroke_2.png", *p, rotation=90 if i == 2 else 0, target="boypin%d" % i)
    for i, p in enumerate([(449, 302), (449, 231)]):
        s.sprite("Ph1_Bowling-pin_Stroke_3.png", *p, rotation=90, target="slot%d" % i)
    for i, x in enumerate((338, 500, 664)):
        s.sprite("Number_Button.png", x, 80, target="answer%d" % i)
        s.sprite("Number_%d.png" % (i + 3), x, 80)
    s.sprite("Number_4.png", 525, 659)
    s.sprite("Indication_Hand.png", 535, 48)
    s.sprite("Ph1_12.png", 657, 560, 0.4)
    s.sprite("Setting_Menu.png", 60, 70, target="home")
    s.sprite("Setting_next.png", 971, 650, target="next")
    progress(s)
    return s


def progress(s):
    s.sprite("Progress-Bar.png", 894, 727, 0.5, target="progress")
    s.sprite("Progress-Bar_Green.png", 894 - 117.5 + 117, 727 - 25 + 11, 0.5, sx=0.5 * 0.55)
    s.sprite("Indicator.png", 894 - 117.5 + 253 / 2, 727 - 25 + 65 / 2, 0.5)


def phase2(assets):
    s = Sheet(assets, "phase2")
    s.sprite("Ph2_I Pad Size.png", 512, 384)
    s.sprite("Ph02_Front-FLower_Left.png", 111, 0, anchor=(0.5, 0))
    s.sprite("Ph02_Front_Flower_Right.png", 917, 0, anchor=(0.5, 0))
    s.sprite("Ph02_Boy_Shadow.png", 258, 489)
    s.sprite("Ph02_Dog_Shadow.png", 627, 502)
    s.sprite("Ph02_Girl-_Shadow.png", 840, 496)
    s.skeleton("Dog Sitting_CHaracter", 607, 443, 0.7)
    s.skeleton("SittingCHaracter_Boy_Final", 212, 398, 1.0)
    s.skeleton("girl_park", 826, 444, 0.6)
    s.sprite("Help_Board.png", 76, 776 - assets.size("Help_Monkey.png")[1] - 16, target="monkey")
    s.sprite("Help_Monkey.png", 76, 776, anchor=(0.5, 1), target="monkey")
    s.sprite("Scoore-Frame_Wall.png", 440, 750, anchor=(0.5, 1), target="frame")
    for i, p in enumerate([(321, 441), (365, 438), (309, 422), (337, 466), (363, 422)]):
        s.sprite("Ph2_Block-1.png", *p, 0.7, target="left:%d" % i)
    for i, p in enumerate([(726, 433), (760, 415), (704, 414), (714, 393), (737, 437)]):
        s.sprite("Ph2_Block-2.png", *p, 0.7, target="right:%d" % i)
    for i, p in enumerate([(492, 446), (530, 443), (496, 433), (530, 429), (499, 468), (548, 462), (567, 426),
                           (586, 460)]):
        s.sprite("Ph2_Block-3.png", *p, 0.7, target="middle:%d" % i)
    for p in [(339, 336), (390, 330), (437, 325), (392, 380), (394, 424)]:
        s.sprite("Ph2_Block-4.png", *p)
    for p in [(582, 318), (636, 313), (585, 366), (638, 360), (615, 411)]:
        s.sprite("Ph2_Block-5.png", *p)
    for i, x in enumerate((232, 407, 587, 761)):
        s.sprite("Number_Button.png", x, 122, target="answer%d" % i)
        s.sprite("Number_%d.png" % (i + 7), x, 122)
    s.sprite("Setting_Menu.png", 60, 70, target="home")
    s.sprite("Setting_next.png", 971, 650, target="next")
    progress(s)
    return s


RUG = {  # tag: positions in variants 1a, 1b, 1c, 2, 3 (None: off-screen)
    1: [(237, 316), (237, 316), (437, 316), (237, 316), (750, 316)],
    2: [(212, 271), (212, 271), (412, 271), (212, 271), (800, 271)],
    3: [(293, 283), (293, 283), (493, 283), (293, 283), (704, 272)],
    4: [(542, 268), (542, 298), (192, 298), (783, 308), (505, 222)],
    5: [(586, 264), (586, 294), (236, 294), (492, 220), (229, 262)],
    101: [None, None, (799, 252), (715, 216), (463, 310)],
    102: [None, None, (739, 263), (709, 263), (519, 310)],
    103: [None, (799, 252), None, (769, 252), (570, 300)],
    104: [(737, 368)] * 4 + [(720, 368)],
    105: [(683, 376)] * 4 + [(670, 376)],
    106: [(711, 404)] * 4 + [(698, 404)],
    107: [(420, 226), None, None, (391, 226), (391, 226)],
    108: [(360, 224), None, None, (331, 224), (331, 224)],
    109: [(387, 254), None, None, (358, 254), (358, 254)],
    110: [(413, 206), None, None, (384, 206), (384, 206)],
    13: [(560, 392)] * 4 + [(294, 360)],
    14: [(540, 396)] * 4 + [(279, 362)],
    15: [(561, 372)] * 4 + [(297, 342)],
    16: [None, (605, 217), (605, 217), (343, 366), (605, 217)],
    17: [(334, 384), None, None, (605, 217), (627, 197)],
    18: [(343, 366), None, None, (627, 197), (600, 242)],
    19: [None] * 4 + [(487, 396)], 20: [None] * 4 + [(453, 379)],
    21: [None] * 4 + [(426, 364)], 22: [None] * 4 + [(456, 386)],
    51: [None] * 3 + [(433, 321), None], 52: [None] * 3 + [(495, 326), None],
    53: [None] * 3 + [(553, 311), None], 54: [None] * 3 + [(473, 290), None],
    55: [None] * 3 + [(530, 287), None], 56: [None] * 3 + [(875, 314), (184, 323)],
    57: [None] * 3 + [(661, 314), (587, 370)], 58: [None] * 4 + [(825, 352)],
    59: [None] * 4 + [(875, 314)],
}


def group_of(tag, variant):
    """The group a tap on the thing takes (the groups of the taking rules)."""
    three = variant >= 3
    if tag <= 5:
        return "toys123" if tag <= 3 else ("toys45" if variant < 3 else "toy%d" % tag)
    if tag >= 101:
        if tag <= 103:
            return ("blocks12" if tag < 103 else "block3") if variant < 3 else "blocks123"
        return "blocks456" if tag <= 106 else "blocks7to10"
    if tag >= 51:
        return "balls" if tag <= 55 else ("ball%d" % tag if tag <= 57 else "balls89")
    if tag <= 15:
        return "pencils123"
    if tag == 16:
        return "pencils678" if variant == 4 else "pencil6"
    if tag <= 18:
        return "pencils678" if variant == 4 else "pencils78"
    return "pencils9to12" if three else "pencilsX"


def phase3(assets, variant):
    s = Sheet(assets, "phase3_v%s" % ["1a", "1b", "1c", "2", "3"][variant])
    s.sprite("ph3_I-Pad-Size.png", 512, 384)
    three = variant >= 3
    if three:
        for x in (304, 500, 878, 690):
            s.sprite("Scoore-Frame_Wall.png", x, 744, 0.7, anchor=(0.5, 1))
        s.sprite("Plus-Sign.png", 400, 664)
        s.sprite("Plus-Sign.png", 592, 664)
        s.sprite("Equal-SIgn.png", 781, 664)
        for p in [(297, 666), (495, 666), (688, 666)]:
            s.sprite("Number_3.png", *p, 0.8)
        s.sprite("Number_9.png", 877, 666)
        buttons = [(564, 122), (400, 122), (233, 122), (728, 122)]
    else:
        for x in (304, 520, 793):
            s.sprite("Scoore-Frame_Wall.png", x, 744, 0.8, anchor=(0.5, 1))
        s.sprite("Plus-Sign.png", 409, 655)
        s.sprite("Equal-SIgn.png", 654, 655)
        for p in [(297, 656), (516, 656)]:
            s.sprite("Number_3.png", *p)
        s.sprite("Number_6.png", 791, 656)
        buttons = [(345, 122), (534, 122), (728, 122)]
    s.sprite("Boy-CHaracter_Shadow.png", 153, 229)
    s.skeleton("Boy Stand Character", 95, 145, 1.0)
    s.sprite("Dog_Shadow.png", 911, 83)
    s.skeleton("Dog Sitting_CHaracter", 886, 15, 0.8)
    s.sprite("Thinking-Bubble.png", 156, 427, anchor=(0.2, 0))
    bw, bh = assets.size("Thinking-Bubble.png")
    s.sprite("ph3_Item1.png", 156 - 0.2 * bw + bw / 2, 427 + bh / 2 + 25, 0.85)
    for tag, places in sorted(RUG.items()):
        p = places[variant]
        if p is None:
            continue
        if tag <= 5:
            img = "ph3_Item1.png"
        elif tag >= 101:
            img = "ph3_Item7.png"
        elif tag >= 51:
            img = "ph3_Ball.png"
        else:
            img = "ph3_Item%d.png" % (tag - 10) if tag <= 15 else "ph3_Item6.png"
        rot = 20 if tag == 13 else (-20 if tag == 22 and variant == 4 else 0)
        s.sprite(img, *p, rotation=rot, target="%s:%d" % (group_of(tag, variant), tag))
    for i, p in enumerate(buttons):
        s.sprite("Number_Button.png", *p, target="answer%d" % i)
        s.sprite("Number_%d.png" % (i + 4), *p)
    s.skeleton("Box", 761, 329, 1.0)
    s.sprite("Help_Monkey.png", 76, 776, anchor=(0.5, 1), target="monkey")
    s.sprite("Setting_Menu.png", 60, 70, target="home")
    progress(s)
    # The counting row at the widest, to see that the box leaves it free.
    for p in [(651, 466), (757, 466), (871, 466), (950, 466)]:
        s.sprite("ph3_Item6.png", *p)
    return s


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    assets = Assets(args.assets)
    skeleton_sheet(assets, args.out)
    problems = []
    for sheet in [title(assets), level(assets), phase1(assets), phase2(assets)] + \
            [phase3(assets, v) for v in range(5)]:
        problems += sheet.finish(args.out)
    for p in problems:
        print(p)
    print("preview: %d overlapping tap targets" % len(problems))


if __name__ == "__main__":
    main()
