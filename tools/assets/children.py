# SPDX-License-Identifier: Apache-2.0
"""The children's pictures: thirty animal faces, one for each child on a device, and the buttons
of the pickers.

A child who cannot read finds their own picture, so each animal differs from the others by its
shape (ears, horns, trunk, beak, mane, stripes or spots), never by colour alone: a colour-blind
child tells them apart too. Each face sits on a round badge in the game's flat style, 160 x 160
pixels (the pickers show them at 120 design units, the title screen's button at 100). Picture n is
"child_n.png"; the order is the one a new child is given a picture in.

The buttons: add a child (a plus), remove one (a minus), the ring round the chosen child, and the
picker's page arrows, drawn like the other round buttons.
"""
import math

from draw import (BLUE, BROWN, BROWN_DARK, CREAM, GREEN, GREY, INK, LILAC, ORANGE, PINK, PURPLE,
                  SKY, VERMILION, WHITE, WOOD, YELLOW, Picture, darker, lighter)
from pictures import Out, round_button, symbol

SIZE = 160
C = SIZE / 2
BADGES = [SKY, "#FFE08A", "#B8E6C9", LILAC, "#FFC9A8", "#CFE3F7"]


def eyes(p, dx=16, y=76, r=7, cx=C):
    for x in (cx - dx, cx + dx):
        p.circle(x, y, r)
        p.fill(INK, None)
        p.circle(x + r * 0.35, y - r * 0.35, r * 0.35)
        p.fill(WHITE, None)


def smile(p, y=100, r=10, cx=C, width=3):
    p.cr.new_sub_path()
    p.cr.arc(cx, y, r, 0.25 * math.pi, 0.75 * math.pi)
    p.stroke(INK, width)


def nose(p, y=92, w=8, h=6, cx=C, colour=INK):
    p.ellipse(cx, y, w, h)
    p.fill(colour, None)


def head(p, colour, rx=46, ry=42, cy=86):
    p.ellipse(C, cy, rx, ry)
    p.fill(colour, INK, 4)


def muzzle(p, colour, y=98, rx=22, ry=15):
    p.ellipse(C, y, rx, ry)
    p.fill(colour, INK, 3)


def round_ears(p, colour, inner=None, dx=36, y=50, r=15):
    for x in (C - dx, C + dx):
        p.circle(x, y, r)
        p.fill(colour, INK, 4)
        if inner:
            p.circle(x, y, r * 0.55)
            p.fill(inner, None)


def pointed_ears(p, colour, inner=None, dx=30, y=52, h=34, w=18):
    for s in (-1, 1):
        base = C + s * dx
        p.poly([(base - w, y + 10), (base + s * 6, y - h), (base + w, y + 10)])
        p.fill(colour, INK, 4)
        if inner:
            p.poly([(base - w * 0.5, y + 6), (base + s * 4, y - h * 0.6), (base + w * 0.5, y + 6)])
            p.fill(inner, None)


def whiskers(p, y=98):
    for s in (-1, 1):
        for k in (-6, 0, 6):
            p.cr.move_to(C + s * 18, y + k * 0.5)
            p.cr.line_to(C + s * 42, y + k * 1.4)
        p.stroke(INK, 2)


def stripes(p, colour, ys=(54, 66), dx=0):
    for i, y in enumerate(ys):
        p.poly([(C - 8 + dx, y - 8), (C + 8 + dx, y - 8), (C + 2 + dx, y + 6), (C - 2 + dx, y + 6)])
        p.fill(colour, None)


# -- the animals --------------------------------------------------------------------------------
def cat(p):
    pointed_ears(p, ORANGE, PINK)
    head(p, ORANGE)
    stripes(p, darker(ORANGE, 0.3))
    eyes(p)
    nose(p, 92, 6, 4, colour=PINK)
    smile(p, 96, 8)
    whiskers(p)


def dog(p):
    head(p, WOOD)
    for s in (-1, 1):  # floppy ears hang down beside the head
        p.ellipse(C + s * 44, 86, 14, 30)
        p.fill(BROWN, INK, 4)
    muzzle(p, CREAM, 102, 24, 16)
    eyes(p, 17, 76)
    nose(p, 96, 9, 6)
    smile(p, 104, 8)


def rabbit(p):
    for s in (-1, 1):
        p.ellipse(C + s * 18, 34, 11, 32)
        p.fill(WHITE, INK, 4)
        p.ellipse(C + s * 18, 36, 5, 22)
        p.fill(PINK, None)
    head(p, WHITE, 42, 38, 94)
    eyes(p, 15, 88)
    nose(p, 102, 5, 4, colour=PINK)
    p.rrect(C - 7, 108, 14, 10, 2)  # front teeth
    p.fill(WHITE, INK, 2)


def bear(p):
    round_ears(p, BROWN, WOOD)
    head(p, BROWN)
    muzzle(p, WOOD)
    eyes(p)
    nose(p, 93, 8, 6)
    smile(p, 99, 7)


def panda(p):
    round_ears(p, INK)
    head(p, WHITE)
    for s in (-1, 1):  # the patches round the eyes
        p.ellipse(C + s * 17, 78, 12, 14)
        p.fill(INK, None)
    eyes(p, 17, 78, 5)
    nose(p, 96, 7, 5)
    smile(p, 101, 6)


def fox(p):
    pointed_ears(p, VERMILION, INK, dx=32, h=36)
    p.poly([(C - 48, 76), (C, 40), (C + 48, 76), (C, 126)])
    p.fill(VERMILION, INK, 4)
    p.poly([(C - 40, 86), (C, 92), (C + 40, 86), (C, 126)])
    p.fill(WHITE, None)
    eyes(p, 16, 78, 6)
    nose(p, 120, 6, 5)


def lion(p):
    for i in range(14):  # the mane: rounded points all round
        a = i * 2 * math.pi / 14
        p.circle(C + 52 * math.cos(a), 86 + 50 * math.sin(a), 16)
        p.fill(ORANGE, INK, 3)
    head(p, YELLOW, 40, 38)
    muzzle(p, CREAM, 100, 18, 12)
    eyes(p, 14, 78, 6)
    nose(p, 94, 7, 5)
    smile(p, 102, 6)


def tiger(p):
    round_ears(p, ORANGE, WHITE, dx=34, y=52, r=13)
    head(p, ORANGE, 48, 42)
    for s in (-1, 1):  # side stripes
        for k in range(3):
            y = 74 + k * 13
            p.poly([(C + s * 48, y), (C + s * 30, y + 4), (C + s * 48, y + 7)])
            p.fill(INK, None)
    stripes(p, INK, (52, 64))
    muzzle(p, WHITE, 100, 22, 13)
    eyes(p, 17, 76, 6)
    nose(p, 94, 7, 5, colour=PINK)


def mouse(p):
    round_ears(p, GREY, PINK, dx=38, y=50, r=24)
    head(p, GREY, 38, 36, 92)
    eyes(p, 13, 86, 6)
    nose(p, 104, 6, 5, colour=PINK)
    whiskers(p, 104)


def pig(p):
    pointed_ears(p, PINK, darker(PINK, 0.2), dx=30, y=56, h=22)
    head(p, PINK)
    p.ellipse(C, 96, 18, 13)  # the snout with its nostrils
    p.fill(lighter(PINK, 0.3), INK, 3)
    for x in (C - 6, C + 6):
        p.ellipse(x, 96, 3, 5)
        p.fill(INK, None)
    eyes(p, 18, 74, 6)


def cow(p):
    for s in (-1, 1):  # horns
        p.poly([(C + s * 22, 50), (C + s * 40, 26), (C + s * 34, 52)])
        p.fill(CREAM, INK, 3)
        p.ellipse(C + s * 50, 66, 16, 9)  # ears to the side
        p.fill(WHITE, INK, 3)
    head(p, WHITE, 40, 44)
    p.ellipse(C - 18, 64, 14, 11)  # a patch
    p.fill(INK, None)
    muzzle(p, PINK, 110, 26, 14)
    for x in (C - 9, C + 9):
        p.ellipse(x, 110, 4, 4)
        p.fill(INK, None)
    eyes(p, 15, 80, 6)


def sheep(p):
    for i in range(12):  # woolly curls
        a = i * 2 * math.pi / 12
        p.circle(C + 44 * math.cos(a), 84 + 40 * math.sin(a), 16)
        p.fill(WHITE, INK, 3)
    p.ellipse(C, 92, 26, 32)
    p.fill(INK, None)
    for s in (-1, 1):
        p.ellipse(C + s * 34, 84, 12, 6)
        p.fill(INK, None)
    eyes(p, 10, 86, 5)
    for x in (C - 10, C + 10):
        p.circle(x, 86, 3)
        p.fill(WHITE, None)


def frog(p):
    for x in (C - 24, C + 24):  # eyes on top of the head
        p.circle(x, 58, 17)
        p.fill(GREEN, INK, 4)
    p.ellipse(C, 94, 50, 34)
    p.fill(GREEN, INK, 4)
    for x in (C - 24, C + 24):
        p.circle(x, 58, 9)
        p.fill(WHITE, None)
        p.circle(x, 58, 5)
        p.fill(INK, None)
    p.cr.new_sub_path()
    p.cr.arc(C, 88, 30, 0.15 * math.pi, 0.85 * math.pi)
    p.stroke(INK, 3)


def owl(p):
    pointed_ears(p, BROWN, None, dx=32, y=50, h=22, w=14)
    head(p, BROWN, 44, 46)
    for x in (C - 18, C + 18):  # big round eyes in white rings
        p.circle(x, 76, 16)
        p.fill(WHITE, INK, 3)
        p.circle(x, 76, 7)
        p.fill(INK, None)
    p.poly([(C - 8, 90), (C + 8, 90), (C, 106)])
    p.fill(ORANGE, INK, 3)
    for k in range(3):  # breast feathers
        p.cr.new_sub_path()
        p.cr.arc(C - 14 + k * 14, 116, 6, 0, math.pi)
        p.stroke(darker(BROWN, 0.3), 2)


def chick(p):
    for k in (-1, 0, 1):  # a tuft of feathers on top
        p.ellipse(C + k * 8, 40, 5, 12)
        p.fill(YELLOW, INK, 3)
    p.circle(C, 88, 44)
    p.fill(YELLOW, INK, 4)
    eyes(p, 16, 78, 6)
    p.poly([(C - 12, 94), (C + 12, 94), (C, 108)])
    p.fill(ORANGE, INK, 3)


def penguin(p):
    p.ellipse(C, 86, 46, 48)
    p.fill(INK, INK, 4)
    p.ellipse(C, 94, 34, 36)
    p.fill(WHITE, None)
    for x in (C - 14, C + 14):
        p.circle(x, 80, 6)
        p.fill(INK, None)
    p.ellipse(C, 98, 12, 7)
    p.fill(ORANGE, INK, 3)


def elephant(p):
    for s in (-1, 1):  # large ears
        p.ellipse(C + s * 40, 80, 26, 34)
        p.fill(GREY, INK, 4)
        p.ellipse(C + s * 40, 80, 15, 22)
        p.fill(PINK, None)
    head(p, GREY, 34, 36, 78)
    p.cr.move_to(C, 96)  # the trunk, curling up at its end
    p.cr.curve_to(C, 130, C + 30, 134, C + 30, 116)
    p.stroke(INK, 22)
    p.cr.move_to(C, 96)
    p.cr.curve_to(C, 130, C + 30, 134, C + 30, 116)
    p.stroke(GREY, 15)
    eyes(p, 15, 72, 5)


def monkey(p):
    for x in (C - 46, C + 46):
        p.circle(x, 86, 15)
        p.fill(BROWN, INK, 4)
        p.circle(x, 86, 8)
        p.fill("#F1C89B", None)
    head(p, BROWN, 42, 42)
    p.ellipse(C - 13, 78, 15, 17)  # the pale face: two eye rounds and a mouth round
    p.ellipse(C + 13, 78, 15, 17)
    p.ellipse(C, 102, 25, 16)
    p.fill("#F1C89B", None)
    eyes(p, 13, 78, 6)
    smile(p, 100, 10)


def koala(p):
    for x in (C - 42, C + 42):  # fluffy round ears
        p.circle(x, 62, 22)
        p.fill(GREY, INK, 4)
        p.circle(x, 62, 12)
        p.fill(WHITE, None)
    head(p, GREY, 40, 38, 92)
    p.ellipse(C, 96, 11, 16)  # the large dark nose
    p.fill(INK, None)
    eyes(p, 20, 82, 5)


def giraffe(p):
    for s in (-1, 1):  # ossicones with round tips
        p.rrect(C + s * 14 - 4, 22, 8, 28, 4)
        p.fill(YELLOW, INK, 3)
        p.circle(C + s * 14, 22, 7)
        p.fill(BROWN, INK, 3)
        p.ellipse(C + s * 38, 56, 14, 7)
        p.fill(YELLOW, INK, 3)
    p.ellipse(C, 84, 32, 44)
    p.fill(YELLOW, INK, 4)
    for x, y, r in ((C - 16, 58, 7), (C + 18, 64, 6), (C - 20, 90, 5), (C + 20, 92, 6)):
        p.circle(x, y, r)
        p.fill(BROWN, None)
    muzzle(p, WOOD, 110, 24, 16)
    for x in (C - 8, C + 8):
        p.circle(x, 108, 3)
        p.fill(INK, None)
    eyes(p, 14, 74, 6)


def zebra(p):
    for s in (-1, 1):
        p.poly([(C + s * 14, 52), (C + s * 26, 20), (C + s * 34, 54)])
        p.fill(WHITE, INK, 4)
    p.poly([(C - 10, 44), (C + 10, 44), (C + 6, 28), (C - 6, 28)])  # the mane's tuft
    p.fill(INK, None)
    p.ellipse(C, 84, 30, 46)
    p.fill(WHITE, INK, 4)
    for k in range(4):  # stripes across the face
        y = 54 + k * 12
        for s in (-1, 1):
            p.poly([(C + s * 30, y), (C + s * 10, y + 3), (C + s * 30, y + 7)])
            p.fill(INK, None)
    muzzle(p, GREY, 114, 22, 14)
    eyes(p, 14, 70, 5)


def horse(p):
    for s in (-1, 1):
        p.poly([(C + s * 12, 50), (C + s * 20, 22), (C + s * 30, 52)])
        p.fill(BROWN, INK, 4)
    p.ellipse(C, 84, 30, 46)
    p.fill(BROWN, INK, 4)
    for k in range(4):  # the mane falls over the forehead
        p.ellipse(C - 10 + k * 7, 46 + k * 3, 7, 13)
        p.fill(BROWN_DARK, None)
    muzzle(p, WOOD, 114, 22, 14)
    for x in (C - 8, C + 8):
        p.ellipse(x, 114, 3, 4)
        p.fill(INK, None)
    p.ellipse(C, 70, 5, 9)  # the blaze
    p.fill(WHITE, None)
    eyes(p, 16, 74, 5)


def raccoon(p):
    pointed_ears(p, GREY, INK, dx=30, y=52, h=24)
    head(p, GREY, 48, 40)
    p.poly([(C - 44, 76), (C - 8, 68), (C, 82), (C + 8, 68), (C + 44, 76), (C + 30, 90), (C, 86),
            (C - 30, 90)])  # the mask
    p.fill(INK, None)
    muzzle(p, WHITE, 102, 18, 12)
    eyes(p, 18, 78, 5)
    nose(p, 96, 6, 4)


def hedgehog(p):
    spikes = []
    for i in range(19):  # spines all round but the face
        a = math.pi * (0.85 + i * 1.3 / 18)
        r = 58 if i % 2 == 0 else 40
        spikes.append((C + r * math.cos(a), 88 + r * math.sin(a)))
    p.poly(spikes)
    p.fill(BROWN_DARK, INK, 3)
    p.ellipse(C + 8, 96, 34, 28)
    p.fill(WOOD, INK, 4)
    eyes(p, 12, 90, 5, cx=C + 10)
    nose(p, 100, 6, 5, cx=C + 40)


def deer(p):
    for s in (-1, 1):  # antlers, branched
        p.cr.move_to(C + s * 16, 50)
        p.cr.line_to(C + s * 30, 18)
        p.cr.move_to(C + s * 24, 34)
        p.cr.line_to(C + s * 40, 30)
        p.cr.move_to(C + s * 28, 24)
        p.cr.line_to(C + s * 20, 12)
        p.stroke(BROWN_DARK, 6)
        p.ellipse(C + s * 40, 62, 15, 8)
        p.fill(WOOD, INK, 3)
    p.ellipse(C, 88, 32, 40)
    p.fill(WOOD, INK, 4)
    muzzle(p, CREAM, 112, 18, 12)
    nose(p, 108, 6, 4)
    eyes(p, 14, 80, 6)
    for x, y in ((C - 6, 60), (C + 8, 64)):
        p.circle(x, y, 3)
        p.fill(CREAM, None)


def duck(p):
    p.circle(C, 80, 42)
    p.fill(WHITE, INK, 4)
    p.ellipse(C, 104, 30, 12)  # a wide flat bill
    p.fill(ORANGE, INK, 4)
    p.cr.move_to(C - 26, 104)
    p.cr.line_to(C + 26, 104)
    p.stroke(darker(ORANGE, 0.4), 2)
    eyes(p, 16, 72, 6)
    p.ellipse(C, 40, 8, 6)  # a curl on top
    p.fill(WHITE, INK, 3)


def hippo(p):
    round_ears(p, LILAC, PINK, dx=28, y=44, r=10)
    for x in (C - 20, C + 20):  # eyes on bumps
        p.circle(x, 56, 14)
        p.fill(LILAC, INK, 4)
    p.ellipse(C, 96, 50, 36)  # the broad head with its nostrils
    p.fill(LILAC, INK, 4)
    eyes(p, 20, 56, 5)
    for x in (C - 16, C + 16):
        p.ellipse(x, 90, 5, 7)
        p.fill(INK, None)
    for x in (C - 24, C + 24):  # tusks
        p.rrect(x - 4, 114, 8, 12, 3)
        p.fill(WHITE, INK, 2)


def crocodile(p):
    p.rrect(C - 56, 76, 112, 40, 18)  # the long snout with its teeth
    p.fill(GREEN, INK, 4)
    for k in range(7):
        x = C - 42 + k * 14
        p.poly([(x - 5, 116), (x + 5, 116), (x, 126)])
        p.fill(WHITE, INK, 2)
    for x in (C - 22, C + 22):
        p.circle(x, 66, 16)
        p.fill(GREEN, INK, 4)
        p.circle(x, 64, 7)
        p.fill(YELLOW, None)
        p.rrect(x - 2, 58, 4, 12, 2)
        p.fill(INK, None)
    for x in (C + 38, C + 46):
        p.circle(x, 86, 3)
        p.fill(INK, None)
    for k in range(4):  # scales
        p.circle(C - 30 + k * 20, 96, 4)
        p.fill(darker(GREEN, 0.3), None)


def bee(p):
    for s in (-1, 1):  # wings and feelers
        p.ellipse(C + s * 40, 44, 22, 16)
        p.fill(WHITE, INK, 3, alpha=0.9)
        p.cr.move_to(C + s * 10, 50)
        p.cr.line_to(C + s * 20, 22)
        p.stroke(INK, 3)
        p.circle(C + s * 20, 22, 5)
        p.fill(INK, None)
    p.circle(C, 88, 40)
    p.fill(YELLOW, INK, 4)
    for y in (60, 114):  # stripes across the round body
        p.cr.save()
        p.circle(C, 88, 38)
        p.cr.clip()
        p.cr.rectangle(C - 50, y - 7, 100, 14)
        p.fill(INK, None)
        p.cr.restore()
    eyes(p, 14, 82, 6)
    smile(p, 94, 8)


def ladybird(p):
    p.circle(C, 92, 44)
    p.fill(VERMILION, INK, 4)
    p.cr.move_to(C, 52)
    p.cr.line_to(C, 136)
    p.stroke(INK, 4)
    for x, y, r in ((C - 22, 82, 8), (C + 22, 82, 8), (C - 26, 108, 7), (C + 26, 108, 7),
                    (C - 12, 124, 5), (C + 12, 124, 5)):
        p.circle(x, y, r)
        p.fill(INK, None)
    p.ellipse(C, 52, 26, 18)  # the head, with eyes and feelers
    p.fill(INK, INK, 3)
    for s in (-1, 1):
        p.circle(C + s * 10, 48, 5)
        p.fill(WHITE, None)
        p.cr.move_to(C + s * 12, 38)
        p.cr.line_to(C + s * 24, 20)
        p.stroke(INK, 3)


ANIMALS = [("cat", cat), ("dog", dog), ("rabbit", rabbit), ("bear", bear), ("panda", panda),
           ("fox", fox), ("lion", lion), ("tiger", tiger), ("mouse", mouse), ("pig", pig),
           ("cow", cow), ("sheep", sheep), ("frog", frog), ("owl", owl), ("chick", chick),
           ("penguin", penguin), ("elephant", elephant), ("monkey", monkey), ("koala", koala),
           ("giraffe", giraffe), ("zebra", zebra), ("horse", horse), ("raccoon", raccoon),
           ("hedgehog", hedgehog), ("deer", deer), ("duck", duck), ("hippo", hippo),
           ("crocodile", crocodile), ("bee", bee), ("ladybird", ladybird)]
assert len(ANIMALS) == 30


def child_picture(n, draw):
    p = Picture(SIZE, SIZE)
    badge = BADGES[(n - 1) % len(BADGES)]
    p.circle(C, C + 3, C - 5)
    p.fill(darker(badge, 0.3), None)
    p.circle(C, C, C - 5)
    p.fill(badge, INK, 5)
    p.cr.save()
    p.circle(C, C, C - 8)
    p.cr.clip()
    draw(p)
    p.cr.restore()
    return p


def buttons(out):
    for name, face, kind in (("Child_Add.png", GREEN, "plus"), ("Child_Remove.png", VERMILION, "minus")):
        p = Picture(96, 100)
        round_button(p, 48, 48, 42, face)
        if kind == "plus":
            symbol(p, "plus", 48, 48, 22)
        else:
            p.rrect(26, 40, 44, 16, 6)
            p.fill(WHITE, INK, 3)
        out(name, p, "round button: %s a child" % ("add" if kind == "plus" else "remove"))
    p = Picture(176, 176)
    p.circle(88, 88, 80)
    p.stroke(INK, 12)
    p.circle(88, 88, 80)
    p.stroke(YELLOW, 7)
    out("Child_Ring.png", p, "the ring round the chosen child's picture")
    for name, points in (("Child_Next.png", 1), ("Child_Prev.png", -1)):
        p = Picture(96, 100)
        round_button(p, 48, 48, 42, BLUE)
        p.poly([(48 - points * 14, 28), (48 + points * 18, 48), (48 - points * 14, 68)])
        p.fill(WHITE, INK, 3)
        out(name, p, "round button: the %s page of children" % ("next" if points > 0 else "previous"))


def generate(out_dir, manifest):
    out = Out(out_dir, manifest)
    for n, (animal, draw) in enumerate(ANIMALS, start=1):
        out("child_%d.png" % n, child_picture(n, draw), "a child's picture: a %s on a round badge" % animal)
    buttons(out)
