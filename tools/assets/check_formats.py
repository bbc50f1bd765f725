#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Checks the generated skeletons, atlases and particle descriptions for the faults the runtimes
would meet: a bone before its parent, an attachment without a region, a region outside its page,
keys out of order, an animation the screens play that a skeleton lacks, a particle texture that
is missing. Prints each fault and fails if there is one.

  check_formats.py --assets build/dev/assets
"""
import argparse
import json
import os
import plistlib
import struct
import sys

# Animations the screens play on each skeleton.
NEEDED = {
    "Boy Stand Character": ["Hii", "Finger_Up", "Right_Eb", "Left_Eb", "Up_Eb", "down_Eb", "Idle_Eb",
                            "Idle", "Ball_Catch", "Ball_Idle", "Ball_Throw", "Jump", "Hand_up_box",
                            "Idle_Lipsing"],
    "Dog_Stand Character": ["idle_without_ball", "catch_ball", "idle_with_ball", "ball_throw", "Happy"],
    "SittingCHaracter_Boy_Final": ["Idle", "Idle_Eb", "Left_Eb", "Right_Eb", "up_Eb", "Down_Eb", "Speak",
                                   "Say_yes", "say_yes_2"],
    "Sitting CHaracter_Boy_Final": ["Idle"],
    "girl_park": ["Idle", "idle", "idle_EB", "up", "Down_cross_left", "Left_side", "Right_side", "Think",
                  "cute_smile", "say_yes"],
    "Dog Sitting_CHaracter": ["Idle", "Idle_Eb", "Right", "left", "Up", "Down", "Happy"],
    "Monkey": ["swing"],
    "Box": ["Open", "Close", "Toung_Animation"],
}
PARTICLES = ["ToolCompleteParticle.plist", "PhaseCompleteParticle.plist", "Germs2.plist",
             "Vorpa_logo2.plist"]
# Particle systems that the game keeps and restarts, or that run for ever: they must stay.
KEPT = {"Germs2.plist", "Vorpa_logo2.plist"}


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def last_key(anim):
    times = [k["time"] for tl in anim.get("bones", {}).values() for keys in tl.values() for k in keys]
    times += [k["time"] for tl in anim.get("slots", {}).values() for keys in tl.values() for k in keys]
    return max(times) if times else 0.0


def check_skeleton(folder, base, faults):
    def fault(msg):
        faults.append("%s: %s" % (base, msg))

    try:
        with open(os.path.join(folder, base + ".json"), encoding="utf-8") as f:
            skel = json.load(f)
        with open(os.path.join(folder, base + ".atlas"), encoding="utf-8") as f:
            atlas = json.load(f)
    except (OSError, ValueError) as e:
        fault("cannot read: %s" % e)
        return
    page = os.path.join(folder, atlas.get("image", ""))
    if not os.path.isfile(page):
        fault("atlas page %r is missing" % atlas.get("image"))
    elif png_size(page) != (atlas["width"], atlas["height"]):
        fault("atlas page size differs from the atlas")
    for name, r in atlas["regions"].items():
        if r["x"] < 0 or r["y"] < 0 or r["x"] + r["width"] > atlas["width"] or \
                r["y"] + r["height"] > atlas["height"]:
            fault("region %s lies outside the page" % name)
    seen = set()
    for b in skel["bones"]:
        if "parent" in b and b["parent"] not in seen:
            fault("bone %s comes before its parent %s" % (b["name"], b["parent"]))
        seen.add(b["name"])
    skin = skel["skins"]["default"]
    slots = {s["name"]: s for s in skel["slots"]}
    for s in skel["slots"]:
        if s["bone"] not in seen:
            fault("slot %s is on an unknown bone" % s["name"])
        if s.get("attachment") and s["attachment"] not in skin.get(s["name"], {}):
            fault("slot %s shows an attachment it lacks" % s["name"])
    for slot, atts in skin.items():
        for att, a in atts.items():
            if a.get("region", att) not in atlas["regions"]:
                fault("attachment %s/%s has no region" % (slot, att))
    for name, anim in skel["animations"].items():
        for bone, tl in anim.get("bones", {}).items():
            if bone not in seen:
                fault("%s animates an unknown bone %s" % (name, bone))
            for kind, keys in tl.items():
                times = [k["time"] for k in keys]
                if times != sorted(times):
                    fault("%s: %s keys of %s are out of order" % (name, kind, bone))
        for slot, tl in anim.get("slots", {}).items():
            for k in tl.get("attachment", []):
                if k["name"] is not None and k["name"] not in skin.get(slot, {}):
                    fault("%s shows %s in slot %s, which lacks it" % (name, k["name"], slot))
            if slot not in slots:
                fault("%s keys an unknown slot %s" % (name, slot))
        if not name.lower().startswith("idle") and not 0.4 <= last_key(anim) <= 2.5:
            fault("%s lasts %.2f s" % (name, last_key(anim)))
    for name in NEEDED.get(base, []):
        if name not in skel["animations"]:
            fault("animation %s is missing" % name)


def check_particles(folder, name, faults):
    try:
        with open(os.path.join(folder, name), "rb") as f:
            d = plistlib.load(f)
    except (OSError, plistlib.InvalidFileException, ValueError) as e:
        faults.append("%s: cannot read: %s" % (name, e))
        return
    tex = d.get("textureFileName", "")
    if not os.path.isfile(os.path.join(folder, tex)):
        faults.append("%s: texture %r is missing" % (name, tex))
    if d.get("maxParticles", 0) <= 0 or d.get("particleLifespan", 0) <= 0:
        faults.append("%s: emits nothing" % name)
    if name in KEPT and d.get("autoRemoveOnFinish"):
        faults.append("%s: is kept by the game but removes itself" % name)
    if name not in KEPT and not (0 < d.get("duration", 0) <= 1.0 and d.get("autoRemoveOnFinish")):
        faults.append("%s: a burst must end within 1 s and remove itself" % name)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--assets", required=True)
    args = ap.parse_args()
    faults = []
    for base in sorted(NEEDED):
        check_skeleton(args.assets, base, faults)
    for name in PARTICLES:
        check_particles(args.assets, name, faults)
    for f in faults:
        print("check_formats: " + f)
    print("check_formats: %d skeletons, %d particle systems, %d faults"
          % (len(NEEDED), len(PARTICLES), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
