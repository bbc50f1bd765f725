# SPDX-License-Identifier: Apache-2.0
"""The characters as skeletons of parts: the boy (standing and sitting), the larger sitting boy in
the title's corner, the girl, the dog (standing and sitting), the monkey and the toy box.

Each character is a Rig: bones, slots with their attachments (each part is drawn with cairo into
its own region of the character's atlas page) and animations. The rig writes "X.json" (the
skeleton), "X.atlas" (the regions) and "X.png" (the page). Units are pixels at load scale 1; y is
up and the root is between the feet. Angles are in degrees, counter-clockwise (y up).
"""
import json
import math
import os

from draw import (BLUE, BROWN, BROWN_DARK, GREEN, INK, ORANGE, PINK, PURPLE, SKIN,
                  SKIN_DARK, VERMILION, WHITE, WOOD, YELLOW, Picture, darker, pack)
from generate import add


class Rig:
    def __init__(self, name, shows):
        self.name, self.shows = name, shows
        self.bones = [{"name": "root"}]
        self.slots = []
        self.skin = {}
        self.parts = {}
        self.anims = {}

    def bone(self, name, parent, x=0.0, y=0.0, rotation=0.0):
        b = {"name": name, "parent": parent, "x": round(x, 2), "y": round(y, 2)}
        if rotation:
            b["rotation"] = rotation
        self.bones.append(b)

    def part(self, slot, bone, att, pic, x=0.0, y=0.0, shown=True, rotation=0.0):
        """Adds attachment att (drawn in pic) to slot on bone, centred at (x, y) of the bone."""
        if slot not in self.skin:
            self.slots.append({"name": slot, "bone": bone, "attachment": None})
            self.skin[slot] = {}
        if shown:
            next(s for s in self.slots if s["name"] == slot)["attachment"] = att
        a = {"x": round(x, 2), "y": round(y, 2), "width": pic.w, "height": pic.h}
        if rotation:
            a["rotation"] = rotation
        self.skin[slot][att] = a
        self.parts[att] = pic

    def anim(self, name, bones=None, slots=None):
        out = {}
        if bones:
            out["bones"] = {}
            for b, tl in sorted(bones.items()):
                o = {}
                for kind, keys in sorted(tl.items()):
                    o[kind] = [key(kind, k) for k in sorted(keys, key=lambda k: k[0])]
                out["bones"][b] = o
        if slots:
            out["slots"] = {}
            for s, keys in sorted(slots.items()):
                out["slots"][s] = {"attachment": [{"time": t, "name": n} for t, n in keys]}
        self.anims[name] = out

    def write(self, out_dir, manifest):
        sizes = {n: (p.w, p.h) for n, p in self.parts.items()}
        placed, pw, ph = pack(sizes, page_w=512)
        page = Picture(pw, ph)
        regions = {}
        for n in sorted(placed):
            x, y = placed[n]
            page.cr.set_source_surface(self.parts[n].surface, x, y)
            page.cr.paint()
            regions[n] = {"x": x, "y": y, "width": sizes[n][0], "height": sizes[n][1]}
        page.save(out_dir, self.name + ".png", manifest, "atlas page of %s" % self.shows)
        atlas = {"image": self.name + ".png", "width": pw, "height": ph, "regions": regions}
        dump(os.path.join(out_dir, self.name + ".atlas"), atlas)
        add(manifest, self.name + ".atlas", "atlas of %s: %d regions" % (self.shows, len(regions)))
        skel = {"bones": self.bones, "slots": self.slots, "skins": {"default": self.skin},
                "animations": self.anims}
        dump(os.path.join(out_dir, self.name + ".json"), skel)
        add(manifest, self.name + ".json", "skeleton of %s; animations: %s"
            % (self.shows, ", ".join(sorted(self.anims))))


def key(kind, k):
    t = round(k[0], 3)
    if kind == "rotate":
        d = {"time": t, "angle": k[1]}
        rest = k[2:]
    else:
        d = {"time": t, "x": k[1], "y": k[2]}
        rest = k[3:]
    if rest:
        d["curve"] = rest[0]
    return d


def dump(path, obj):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=1, sort_keys=True, ensure_ascii=False)
        f.write("\n")


# ---------------------------------------------------------------------------------------------
# Motions shared by the characters
# ---------------------------------------------------------------------------------------------
def merge(*parts):
    """Merges timeline dictionaries {bone: {kind: keys}} into one."""
    out = {}
    for p in parts:
        for b, tl in p.items():
            for kind, keys in tl.items():
                out.setdefault(b, {}).setdefault(kind, []).extend(keys)
    return out


def breathe(T, bone="body", amount=0.03):
    return {bone: {"scale": [(0, 1, 1), (T / 2, 1, 1 + amount), (T, 1, 1)]}}


def look(dx, dy, T, bone="pupils"):
    return {bone: {"translate": [(0, 0, 0), (0.2, dx, dy), (T - 0.25, dx, dy), (T, 0, 0)]}}


def tilt(a, T, bone="head"):
    return {bone: {"rotate": [(0, 0), (0.25, a), (T - 0.25, a), (T, 0)]}}


def raise_brows(T, h=6, bone="brows"):
    return {bone: {"translate": [(0, 0, 0), (0.15, 0, h), (T - 0.2, 0, h), (T, 0, 0)]}}


def nod(T, times=2, depth=8, bone="head"):
    keys = [(0, 0, 0)]
    step = T / (times * 2)
    for i in range(times):
        keys += [(step * (2 * i + 1), 0, -depth), (step * (2 * i + 2), 0, 0)]
    return {bone: {"translate": keys}}


def blink(t, slot="lids"):
    return {slot: [(t, "lids"), (round(t + 0.14, 3), None)]}


def talk(T, slot="mouth", step=0.16, open_="mouth_open", closed="mouth_smile"):
    keys, t, i = [], 0.0, 0
    while t < T - 0.01:
        keys.append((round(t, 3), open_ if i % 2 == 0 else closed))
        t += step
        i += 1
    keys.append((round(T, 3), closed))
    return {slot: keys}


def hop(T, h=60, bone="root"):
    return {bone: {"translate": [(0, 0, 0), (T * 0.15, 0, -8), (T * 0.45, 0, h), (T * 0.75, 0, 0),
                                 (T * 0.85, 0, -5), (T, 0, 0)]}}


# ---------------------------------------------------------------------------------------------
# Children
# ---------------------------------------------------------------------------------------------
class Look:
    def __init__(self, shirt, pants, hair, girl=False, skin=SKIN):
        self.shirt, self.pants, self.hair, self.girl, self.skin = shirt, pants, hair, girl, skin


def scaled(w, h, s):
    p = Picture(math.ceil(w * s), math.ceil(h * s))
    p.cr.scale(s, s)
    return p


def kid_head(lk, s):
    p = scaled(116, 112, s)
    if lk.girl:
        p.ellipse(58, 50, 54, 50)
        p.fill(lk.hair, INK, 4)
    for x in (8, 108):
        p.circle(x, 60, 10)
        p.fill(lk.skin, INK, 3)
    p.ellipse(58, 62, 48, 46)
    p.fill(lk.skin, INK, 4)
    # hair on top
    p.cr.new_sub_path()
    p.cr.move_to(10, 56)
    p.cr.curve_to(8, 10, 108, 10, 106, 56)
    p.cr.curve_to(90, 30, 70, 38, 58, 26)
    p.cr.curve_to(46, 40, 26, 30, 10, 56)
    p.cr.close_path()
    p.fill(lk.hair, INK, 3.5)
    for x in (40, 76):  # eye whites
        p.ellipse(x, 62, 12, 14)
        p.fill(WHITE, INK, 2.5)
    p.ellipse(58, 78, 5, 4)
    p.fill(darker(lk.skin, 0.2), None)
    for x in (28, 88):
        p.ellipse(x, 84, 8, 5)
        p.fill(PINK, None, alpha=0.7)
    if lk.girl:
        p.star(96, 24, 12, 6, points=5)
        p.fill(VERMILION, INK, 2.5)
    return p


def pupils(s, spread=36, r=6):
    p = scaled(spread + 2 * r + 6, 2 * r + 6, s)
    for x in (r + 3, r + 3 + spread):
        p.circle(x, r + 3, r)
        p.fill(INK, None)
        p.circle(x - 2, r + 1, 2)
        p.fill(WHITE, None)
    return p


def lids(colour, s, spread=36):
    p = scaled(spread + 34, 34, s)
    for x in (17, 17 + spread):
        p.ellipse(x, 17, 14, 16)
        p.fill(colour, None)
        p.cr.arc(x, 14, 11, 0.2, math.pi - 0.2)
        p.stroke(INK, 3)
    return p


def brows(colour, s, spread=36):
    p = scaled(spread + 30, 14, s)
    for x in (15, 15 + spread):
        p.rrect(x - 11, 3, 22, 7, 3.5)
        p.fill(darker(colour, 0.2), None)
    return p


def mouth(kind, s):
    p = scaled(40, 26, s)
    if kind == "mouth_smile":
        p.cr.arc(20, 6, 12, 0.35, math.pi - 0.35)
        p.stroke(INK, 3.5)
    elif kind == "mouth_open":
        p.ellipse(20, 13, 9, 9)
        p.fill("#A8323E", INK, 3)
    else:  # laugh
        p.cr.move_to(4, 6)
        p.cr.curve_to(8, 30, 32, 30, 36, 6)
        p.cr.close_path()
        p.fill("#A8323E", INK, 3)
        p.ellipse(20, 18, 8, 4)
        p.fill(PINK, None)
    return p


def kid_torso(lk, s, sitting):
    p = scaled(90, 100, s)
    if lk.girl:
        p.poly([(28, 6), (62, 6), (86, 96), (4, 96)])
        p.fill(lk.shirt, INK, 4)
        for i in range(4):
            p.circle(22 + i * 16, 80, 4)
            p.fill(WHITE, None)
    else:
        p.rrect(8, 4, 74, 92, 22)
        p.fill(lk.shirt, INK, 4)
        p.star(45, 46, 16, 7)
        p.fill(YELLOW, INK, 2.5)
    p.rrect(34, 0, 22, 10, 4)
    p.fill(lk.skin, INK, 2.5)
    return p


def kid_arm(lk, s, point=False):
    p = scaled(30, 90, s)
    p.rrect(3, 3, 24, 58, 12)
    p.fill(lk.shirt, INK, 3)
    p.rrect(5, 50, 20, 22, 9)
    p.fill(lk.skin, INK, 3)
    if point:
        p.rrect(10, 64, 10, 24, 5)
        p.fill(lk.skin, INK, 2.5)
    else:
        p.circle(15, 74, 11)
        p.fill(lk.skin, INK, 3)
    return p


def kid_legs_stand(lk, s):
    p = scaled(76, 100, s)
    for x in (6, 40):
        p.rrect(x, 2, 30, 78, 10)
        p.fill(lk.pants if not lk.girl else lk.skin, INK, 3.5)
        p.rrect(x - 4, 78, 38, 20, 9)
        p.fill(VERMILION if not lk.girl else PURPLE, INK, 3.5)
    return p


def kid_legs_sit(lk, s):
    p = scaled(154, 60, s)
    p.rrect(8, 6, 138, 36, 18)
    p.fill(lk.pants if not lk.girl else lk.skin, INK, 4)
    for x in (10, 112):
        p.rrect(x, 32, 32, 24, 10)
        p.fill(VERMILION if not lk.girl else PURPLE, INK, 3.5)
    return p


def small_ball(s, colour=VERMILION):
    p = scaled(50, 50, s)
    p.circle(25, 25, 22)
    p.fill(colour, None)
    p.cr.save()
    p.circle(25, 25, 22)
    p.cr.clip()
    p.cr.rectangle(0, 19, 50, 12)
    p.fill(YELLOW, None)
    p.cr.restore()
    p.circle(25, 25, 22)
    p.stroke(INK, 3)
    return p


def kid(name, shows, lk, sitting, s=1.0, offset=0.0):
    """A child. Standing: feet at the root. Sitting: the seat at the root. offset moves the body
    to the right of the root (the corner boy sits with the root at his left)."""
    r = Rig(name, shows)
    hip_y = (40 if sitting else 92) * s
    r.bone("hip", "root", offset * s, 0)
    r.bone("body", "hip", 0, hip_y)
    r.bone("head", "body", 0, 96 * s)
    r.bone("pupils", "head", 0, 42 * s)
    r.bone("brows", "head", 0, 64 * s)
    r.bone("arm_l", "body", -44 * s, 84 * s)
    r.bone("arm_r", "body", 44 * s, 84 * s)
    r.bone("ball", "hip", 5 * s, 131 * s)
    if lk.girl:
        r.bone("tail_l", "head", -56 * s, 60 * s)
        r.bone("tail_r", "head", 56 * s, 60 * s)
    if sitting:
        r.part("legs", "hip", "legs", kid_legs_sit(lk, s), 0, 26 * s)
    else:
        r.part("legs", "hip", "legs", kid_legs_stand(lk, s), 0, 50 * s)
    if lk.girl:
        for side, x in (("tail_l", -1), ("tail_r", 1)):
            t = scaled(34, 60, s)
            t.ellipse(17, 32, 14, 26)
            t.fill(lk.hair, INK, 3.5)
            t.circle(17, 8, 7)
            t.fill(VERMILION, INK, 2.5)
            r.part(side, side, side, t, x * 6 * s, -22 * s)
    r.part("torso", "body", "torso", kid_torso(lk, s, sitting), 0, 46 * s)
    rest = 14 if sitting else 0
    r.part("arm_l", "arm_l", "arm_l", kid_arm(lk, s), 0, -38 * s, rotation=0)
    r.part("arm_r", "arm_r", "arm_r", kid_arm(lk, s), 0, -38 * s)
    r.part("arm_r", "arm_r", "arm_r_point", kid_arm(lk, s, point=True), 0, -38 * s, shown=False)
    r.part("ball", "ball", "ball", small_ball(s), 0, 0, shown=False)
    r.part("head", "head", "head", kid_head(lk, s), 0, 48 * s)
    r.part("pupils", "pupils", "pupils", pupils(s), 0, 0)
    r.part("lids", "head", "lids", lids(lk.skin, s), 0, 42 * s, shown=False)
    r.part("brows", "brows", "brows", brows(lk.hair, s), 0, 0)
    for m in ("mouth_smile", "mouth_open", "mouth_laugh"):
        r.part("mouth", "head", m, mouth(m, s), 0, 24 * s, shown=(m == "mouth_smile"))
    if sitting:
        # Hands rest on the knees in the setup pose.
        for b in r.bones:
            if b["name"] == "arm_l":
                b["rotation"] = -rest
            if b["name"] == "arm_r":
                b["rotation"] = rest
    return r


def kid_common(r, s, girl=False):
    """Idles, eye rolls and glances that all children share (names follow each skeleton)."""
    sway = {}
    if girl:
        sway = {"tail_l": {"rotate": [(0, 0), (0.6, 8), (1.2, -6), (1.8, 0)]},
                "tail_r": {"rotate": [(0, 0), (0.6, -8), (1.2, 6), (1.8, 0)]}}
    idle = merge(breathe(2.4), {"head": {"rotate": [(0, 0), (0.8, 3), (1.8, -3), (2.4, 0)]}}, sway)
    return {
        "idle": (idle, blink(1.7)),
        "eb": (merge(raise_brows(1.2, 7 * s), breathe(1.2)), blink(0.9)),
        "left": (merge(look(-9 * s, 0, 1.0), tilt(5, 1.0)), {}),
        "right": (merge(look(9 * s, 0, 1.0), tilt(-5, 1.0)), {}),
        "up": (merge(look(0, 6 * s, 1.2), raise_brows(1.2, 6 * s)), {}),
        "down": (merge(look(0, -6 * s, 1.2), nod(1.2, 1, 5 * s)), {}),
        "downleft": (merge(look(-7 * s, -6 * s, 1.5), tilt(6, 1.5)), {}),
        "talk": (breathe(1.2), talk(1.2)),
        "yes": (nod(1.2, 2, 8 * s), {"mouth": [(0, "mouth_smile")]}),
        "laugh": (merge(nod(1.3, 3, 5 * s), sway), {"mouth": [(0, "mouth_laugh"), (1.3, "mouth_smile")]}),
        "wave": ({"arm_r": {"rotate": [(0, 0), (0.3, 150), (0.5, 125), (0.7, 150), (0.9, 125),
                                       (1.1, 150), (1.5, 0)]}},
                 {"mouth": [(0, "mouth_open"), (1.5, "mouth_smile")]}),
    }


def add_anims(r, table):
    for name, (bones, slots) in table.items():
        r.anim(name, bones, slots)


def boy_stand():
    lk = Look(BLUE, ORANGE, BROWN_DARK)
    r = kid("Boy Stand Character", "the boy, standing", lk, sitting=False)
    c = kid_common(r, 1.0)
    hold = {"arm_l": {"rotate": [(0, 35)]}, "arm_r": {"rotate": [(0, -35)]}}
    add_anims(r, {
        "Idle": c["idle"], "Idle_Eb": c["eb"], "Left_Eb": c["left"], "Right_Eb": c["right"],
        "Up_Eb": c["up"], "down_Eb": c["down"], "Hii": c["wave"], "Idle_Lipsing": (breathe(2.0), talk(2.0)),
        "Finger_Up": ({"arm_r": {"rotate": [(0, 0), (0.3, 165), (0.6, 155), (0.9, 165), (1.2, 155),
                                            (1.5, 0)]}},
                      {"arm_r": [(0, "arm_r_point"), (1.5, "arm_r")],
                       "mouth": [(0, "mouth_open"), (1.5, "mouth_smile")]}),
        "Ball_Catch": ({"arm_l": {"rotate": [(0, 0), (0.3, 35)]}, "arm_r": {"rotate": [(0, 0), (0.3, -35)]},
                        "ball": {"translate": [(0, 0, 120), (0.35, 0, 0), (0.45, 0, -6), (0.8, 0, 0)]}},
                       {"ball": [(0, "ball")], "mouth": [(0, "mouth_open"), (0.8, "mouth_smile")]}),
        "Ball_Idle": (merge(hold, breathe(1.6), {"ball": {"translate": [(0, 0, 0), (0.8, 0, 3), (1.6, 0, 0)]}}),
                      {"ball": [(0, "ball")]}),
        "Ball_Throw": ({"arm_l": {"rotate": [(0, 35), (0.6, -150), (1.5, 20)]},
                        "arm_r": {"rotate": [(0, -35), (0.6, 150), (1.5, -20)]},
                        "ball": {"translate": [(0, 0, 0), (0.6, 0, 130), (1.5, 0, -130)]},
                        "body": {"rotate": [(0, 0), (0.6, 0), (1.2, -6), (1.6, 0)]}},
                       {"ball": [(0, "ball"), (1.52, None)], "mouth": [(0, "mouth_open"), (1.6, "mouth_smile")]}),
        "Jump": (merge(hop(1.0, 70), {"arm_l": {"rotate": [(0, 0), (0.45, -140), (0.9, 0)]},
                                      "arm_r": {"rotate": [(0, 0), (0.45, 140), (0.9, 0)]}}),
                 {"mouth": [(0, "mouth_laugh"), (1.0, "mouth_smile")]}),
        "Hand_up_box": (merge({"arm_r": {"rotate": [(0, 0), (0.4, 100), (1.0, 100), (1.4, 0)]}},
                              look(9, 3, 1.4)), {"mouth": [(0, "mouth_open"), (1.4, "mouth_smile")]}),
    })
    return r


def boy_sit(name, shows, lk, s, offset, full):
    r = kid(name, shows, lk, sitting=True, s=s, offset=offset)
    c = kid_common(r, s)
    table = {"Idle": c["idle"], "Hii": c["wave"]}
    if full:
        table.update({"Idle_Eb": c["eb"], "Left_Eb": c["left"], "Right_Eb": c["right"],
                      "up_Eb": c["up"], "Down_Eb": c["down"], "Speak": c["talk"],
                      "Say_yes": c["yes"], "say_yes_2": c["laugh"]})
    add_anims(r, table)
    return r


def girl():
    lk = Look(PINK, PURPLE, ORANGE, girl=True)
    s = 1.5
    r = kid("girl_park", "the girl, sitting", lk, sitting=True, s=s)
    c = kid_common(r, s, girl=True)
    add_anims(r, {
        "Idle": c["idle"], "idle": c["idle"], "idle_EB": c["eb"], "up": c["up"],
        "Down_cross_left": c["downleft"],
        "Left_side": (merge(look(-9 * s, 0, 1.4), tilt(8, 1.4)), {}),
        "Right_side": (merge(look(9 * s, 0, 1.4), tilt(-8, 1.4)), {}),
        "Think": (merge({"arm_r": {"rotate": [(0, 0), (0.4, -150), (1.6, -150), (2.0, 0)]}},
                        look(5 * s, 6 * s, 2.0), tilt(6, 2.0)), {}),
        "cute_smile": (merge(tilt(10, 1.0), {"tail_l": {"rotate": [(0, 0), (0.3, 14), (0.6, -8), (1.0, 0)]},
                                             "tail_r": {"rotate": [(0, 0), (0.3, -14), (0.6, 8), (1.0, 0)]}}),
                       {"mouth": [(0, "mouth_laugh"), (1.0, "mouth_smile")]}),
        "say_yes": c["yes"],
    })
    return r


# ---------------------------------------------------------------------------------------------
# Dogs
# ---------------------------------------------------------------------------------------------
DOG = "#E8A65D"
DOG_LIGHT = "#FBE3C2"


def dog_head(s):
    p = scaled(120, 104, s)
    p.ellipse(60, 50, 52, 46)
    p.fill(DOG, INK, 4)
    p.ellipse(60, 72, 30, 24)
    p.fill(DOG_LIGHT, INK, 3)
    for x in (40, 80):
        p.ellipse(x, 44, 12, 13)
        p.fill(WHITE, INK, 2.5)
    p.ellipse(60, 62, 11, 8)
    p.fill(INK, None)
    p.cr.move_to(60, 70)
    p.cr.line_to(60, 78)
    p.stroke(INK, 3)
    p.cr.arc(52, 78, 8, 0.2, math.pi - 0.6)
    p.stroke(INK, 3)
    p.cr.arc(68, 78, 8, 0.6, math.pi - 0.2)
    p.stroke(INK, 3)
    p.ellipse(82, 22, 12, 9)
    p.fill(BROWN, None)
    return p


def dog_ear(s):
    p = scaled(34, 66, s)
    p.ellipse(17, 33, 14, 30)
    p.fill(BROWN, INK, 3.5)
    return p


def dog_tongue(s):
    p = scaled(24, 30, s)
    p.rrect(3, 3, 18, 24, 9)
    p.fill("#F07C8A", INK, 2.5)
    return p


def dog_body(s, standing):
    p = scaled(110, 120, s)
    p.ellipse(55, 66, 48, 52)
    p.fill(DOG, INK, 4)
    p.ellipse(55, 74, 28, 36)
    p.fill(DOG_LIGHT, None)
    p.rrect(28, 6, 54, 14, 7)
    p.fill(VERMILION, INK, 3)
    p.circle(55, 24, 7)
    p.fill(YELLOW, INK, 2)
    return p


def dog_leg(s):
    p = scaled(30, 56, s)
    p.rrect(4, 3, 22, 46, 10)
    p.fill(DOG, INK, 3)
    p.ellipse(15, 48, 13, 7)
    p.fill(DOG_LIGHT, INK, 3)
    return p


def dog_tail(s):
    p = scaled(30, 70, s)
    p.cr.move_to(15, 66)
    p.cr.curve_to(2, 40, 26, 24, 14, 6)
    p.stroke(INK, 14)
    p.cr.move_to(15, 66)
    p.cr.curve_to(2, 40, 26, 24, 14, 6)
    p.stroke(DOG, 8)
    return p


def dog(name, shows, standing):
    r = Rig(name, shows)
    s = 1.0
    body_y = 96 if standing else 70
    r.bone("body", "root", 0, body_y)
    r.bone("head", "body", 0, 56)
    r.bone("pupils", "head", 0, 50)
    r.bone("brows", "head", 0, 68)
    r.bone("ear_l", "head", -44, 70)
    r.bone("ear_r", "head", 44, 70)
    r.bone("tail", "body", 36, -30)
    r.bone("paw_l", "body", -30, 30 if standing else 8)
    r.bone("paw_r", "body", 30, 30 if standing else 8)
    r.bone("ball", "root", 47, 132)
    r.part("tail", "tail", "tail", dog_tail(s), 8, 30)
    if standing:
        for x in (-22, 22):
            side = "leg_l" if x < 0 else "leg_r"
            r.part(side, "root", side, dog_leg(s), x, 28)
    else:
        hind = scaled(150, 44, s)
        hind.ellipse(75, 26, 70, 18)
        hind.fill(DOG, INK, 4)
        r.part("hind", "root", "hind", hind, 0, 20)
    r.part("body", "body", "body", dog_body(s, standing), 0, 4)
    r.part("ball", "ball", "ball", small_ball(s, BLUE), 0, 0, shown=False)
    for side in ("paw_l", "paw_r"):
        r.part(side, side, side, dog_leg(s), 0, -22)
    for side in ("ear_l", "ear_r"):
        r.part(side, side, side, dog_ear(s), 0, -24)
    r.part("head", "head", "head", dog_head(s), 0, 42)
    r.part("pupils", "pupils", "pupils", pupils(s, spread=40, r=6), 0, 0)
    r.part("lids", "head", "lids", lids(DOG, s, spread=40), 0, 50, shown=False)
    br = scaled(70, 12, s)
    for x in (15, 55):
        br.rrect(x - 10, 3, 20, 6, 3)
        br.fill(BROWN_DARK, None)
    r.part("brows", "brows", "brows", br, 0, 0)
    r.part("tongue", "head", "tongue", dog_tongue(s), 0, 12, shown=False)
    wag = {"tail": {"rotate": [(0, -12), (0.25, 14), (0.5, -12), (0.75, 14), (1.0, -12)]}}
    fast_wag = {"tail": {"rotate": [(i * 0.12, -20 if i % 2 == 0 else 22) for i in range(9)]}}
    ears = {"ear_l": {"rotate": [(0, 0), (0.2, -14), (0.5, 0)]},
            "ear_r": {"rotate": [(0, 0), (0.2, 14), (0.5, 0)]}}
    idle = merge(breathe(2.0), wag, {"tail": {"rotate": [(1.25, 14), (1.5, -12), (1.75, 14), (2.0, -12)]}})
    happy = (merge(hop(1.2, 40), fast_wag, ears), {"tongue": [(0, "tongue"), (1.2, None)]})
    if standing:
        hold = {"paw_l": {"rotate": [(0, -40)]}, "paw_r": {"rotate": [(0, 40)]}}
        r.anim("idle_without_ball", idle, blink(1.4))
        r.anim("catch_ball", {"paw_l": {"rotate": [(0, 0), (0.3, -40)]}, "paw_r": {"rotate": [(0, 0), (0.3, 40)]},
                              "ball": {"translate": [(0, 0, 110), (0.35, 0, 0), (0.45, 0, -5), (0.8, 0, 0)]}},
               {"ball": [(0, "ball")], "tongue": [(0.4, "tongue"), (0.8, None)]})
        r.anim("idle_with_ball", merge(hold, breathe(1.6), wag), {"ball": [(0, "ball")]})
        r.anim("ball_throw", {"paw_l": {"rotate": [(0, -40), (0.6, -160), (1.3, -30)]},
                              "paw_r": {"rotate": [(0, 40), (0.6, 160), (1.3, 30)]},
                              "ball": {"translate": [(0, 0, 0), (0.6, 0, 70), (1.3, 0, -79)]}},
               {"ball": [(0, "ball"), (1.35, None)]})
        r.anim("Happy", *happy)
    else:
        r.anim("Idle", idle, blink(1.5))
        r.anim("Idle_Eb", merge(raise_brows(1.0, 6), ears), blink(0.7))
        r.anim("Right", merge(look(9, 0, 1.0), tilt(-10, 1.0)))
        r.anim("left", merge(look(-9, 0, 1.0), tilt(10, 1.0)))
        r.anim("Up", merge(look(0, 6, 1.0), {"head": {"translate": [(0, 0, 0), (0.25, 0, 6), (0.75, 0, 6), (1.0, 0, 0)]}}))
        r.anim("Down", merge(look(0, -6, 1.0), nod(1.0, 1, 8)))
        r.anim("Happy", *happy)
    return r


# ---------------------------------------------------------------------------------------------
# Monkey and toy box
# ---------------------------------------------------------------------------------------------
def monkey():
    r = Rig("Monkey", "the swinging monkey")
    r.bone("swing", "root", 0, 250)
    r.bone("body", "swing", 0, -170)
    r.bone("tail", "body", 22, -30)
    vine = Picture(14, 130)
    vine.rrect(3, 0, 8, 130, 4)
    vine.fill("#4E9A3A", INK, 2.5)
    for y in (30, 80):
        vine.ellipse(7, y, 6, 3)
        vine.fill("#7CC653", None)
    r.part("vine", "swing", "vine", vine, 0, -40)
    tail = Picture(40, 70)
    tail.cr.move_to(6, 4)
    tail.cr.curve_to(40, 20, 0, 50, 30, 66)
    tail.stroke(INK, 11)
    tail.cr.move_to(6, 4)
    tail.cr.curve_to(40, 20, 0, 50, 30, 66)
    tail.stroke(BROWN, 6)
    r.part("tail", "tail", "tail", tail, 16, -30)
    arms = Picture(70, 80)
    for x in (14, 56):
        arms.rrect(x - 8, 6, 16, 70, 8)
        arms.fill(BROWN, INK, 3)
        arms.circle(x, 10, 9)
        arms.fill(BROWN, INK, 3)
    r.part("arms", "swing", "arms", arms, 0, -110)
    body = Picture(80, 130)
    body.ellipse(40, 92, 30, 34)
    body.fill(BROWN, INK, 4)
    body.ellipse(40, 98, 18, 22)
    body.fill("#F1C89B", None)
    body.circle(40, 40, 30)
    body.fill(BROWN, INK, 4)
    for x in (8, 72):
        body.circle(x, 40, 9)
        body.fill("#F1C89B", INK, 3)
    body.ellipse(40, 48, 22, 18)
    body.fill("#F1C89B", INK, 3)
    for x in (31, 49):
        body.circle(x, 36, 5)
        body.fill(INK, None)
    body.cr.arc(40, 50, 8, 0.3, math.pi - 0.3)
    body.stroke(INK, 3)
    for x in (22, 58):
        body.ellipse(x, 124, 10, 6)
        body.fill(BROWN, INK, 3)
    r.part("body", "body", "body", body, 0, 20)
    r.anim("swing", {"swing": {"rotate": [(0, -16), (1.2, 16), (2.4, -16)]},
                     "body": {"rotate": [(0, 6), (1.2, -6), (2.4, 6)]},
                     "tail": {"rotate": [(0, -10), (0.6, 12), (1.2, -10), (1.8, 12), (2.4, -10)]}})
    return r


def box():
    """The toy box sits above and to the right of its root, clear of the rug and the counting row."""
    r = Rig("Box", "the toy box with a face")
    bx, by, w, h = 140, 168, 180, 90
    r.bone("body", "root", bx, by)
    r.bone("lid", "body", -w / 2, h)
    r.bone("tongue", "body", 0, h - 8)
    r.bone("eyes", "body", 0, 56)
    tongue = Picture(36, 44)
    tongue.rrect(3, 3, 30, 38, 14)
    tongue.fill("#F07C8A", INK, 3)
    tongue.cr.move_to(18, 10)
    tongue.cr.line_to(18, 28)
    tongue.stroke(darker("#F07C8A", 0.3), 2.5)
    r.part("tongue", "tongue", "tongue", tongue, 0, -16, shown=False)
    inside = Picture(w - 10, 26)
    inside.rrect(2, 2, w - 14, 22, 8)
    inside.fill(BROWN_DARK, INK, 3)
    r.part("inside", "body", "inside", inside, 0, h - 4)
    chest = Picture(w, h)
    chest.rrect(3, 3, w - 6, h - 6, 12)
    chest.fill(WOOD, INK, 4)
    for x in (24, w - 24):
        chest.cr.rectangle(x - 6, 3, 12, h - 6)
        chest.fill(ORANGE, INK, 2.5)
    chest.cr.arc(w / 2, 58, 16, 0.3, math.pi - 0.3)
    chest.stroke(INK, 4)
    for x in (60, w - 60):
        chest.ellipse(x, 64, 7, 4)
        chest.fill(PINK, None)
    r.part("chest", "body", "chest", chest, 0, h / 2)
    eyes = Picture(80, 24)
    for x in (16, 64):
        eyes.ellipse(x, 12, 10, 10)
        eyes.fill(WHITE, INK, 2.5)
        eyes.circle(x, 13, 5)
        eyes.fill(INK, None)
    r.part("eyes", "eyes", "eyes", eyes, 0, 0)
    lid = Picture(w + 10, 30)
    lid.rrect(3, 3, w + 4, 24, 10)
    lid.fill(VERMILION, INK, 4)
    for i in range(4):
        lid.star(30 + i * 44, 15, 8, 3.5)
        lid.fill(YELLOW, None)
    r.part("lid", "lid", "lid", lid, (w + 10) / 2 - 5, 12)
    r.anim("Open", {"lid": {"rotate": [(0, 0), (0.35, 80), (0.45, 72), (0.6, 76)]},
                    "eyes": {"scale": [(0, 1, 1), (0.3, 1.15, 1.15), (0.6, 1.1, 1.1)]}})
    r.anim("Close", {"lid": {"rotate": [(0, 76), (0.35, 0), (0.42, 6), (0.5, 0)]},
                     "eyes": {"scale": [(0, 1.1, 1.1), (0.5, 1, 1)]}})
    r.anim("Toung_Animation", {"tongue": {"scale": [(0, 1, 0.1), (0.2, 1, 1), (0.4, 0.9, 0.7), (0.6, 1, 1),
                                                     (0.8, 0.9, 0.7), (1.0, 1, 0.1)]},
                               "body": {"scale": [(0, 1, 1), (0.2, 1.04, 0.97), (0.5, 1, 1)]}},
           {"tongue": [(0, "tongue"), (1.0, None)]})
    return r


def generate(out_dir, manifest):
    rigs = [
        boy_stand(),
        boy_sit("SittingCHaracter_Boy_Final", "the boy, sitting", Look(BLUE, ORANGE, BROWN_DARK), 1.0, 0, True),
        boy_sit("Sitting CHaracter_Boy_Final", "the larger sitting boy in the corner",
                Look(GREEN, BLUE, "#3B2A20", skin=SKIN_DARK), 1.3, 110, False),
        girl(),
        dog("Dog_Stand Character", "the dog, standing on its hind legs", True),
        dog("Dog Sitting_CHaracter", "the dog, sitting", False),
        monkey(),
        box(),
    ]
    for r in rigs:
        r.write(out_dir, manifest)

