#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Compares the trace of a way played with keys or the switch in the Java host with the trace of
the simulator playing the same way tapped (the script the Java host wrote: a tap at each press,
frames of waiting for each navigation key or scan step). Each event must come in the same order,
after the same press and at the same time after it. Then checks that the way did what it was
for: each value given with --stored was stored, and the last screen is the one --ends-on names.

usage: same_trace.py JNI_TRACE SIM_TRACE SCRIPT [--stored KEY=VALUE ...] [--ends-on SCENE]
"""
import argparse
import json
import sys

FRAME = 1 / 60


def read_trace(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def presses(script):
    """(frame, what) of each tap of the script, in order; a tap's finger is down for one frame
    and up for the next, as a key's press."""
    out, frame = [], 0
    with open(script, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "frames":
                frame += int(words[1])
            elif words[0] == "tapnode":
                out.append((frame, "the press on " + words[1]))
                frame += 2
    return out


def game_events(trace):
    """The game's events of a trace, the Java host's or the simulator's. Left out: the lines the
    JNI glue logs about itself and its host ("host: ..."; its start report, which the simulator
    writes on standard error, and the exceptions of the test host, whose sendScreen throws and
    which lacks showMore on purpose; run.sh checks those lines apart), the lines the runtime
    writes about the keys themselves (each key, its press and where the highlight goes: the
    tapped way has none, or with scanning on a scan of its own), and the "found" mark of that
    missing method, which the simulator's host answers."""
    out = []
    for e in trace:
        if e.get("ev") == "log" and e.get("text", "").startswith("host: "):
            continue
        if e.get("ev") in ("key", "switch", "press", "highlight"):
            continue
        if e.get("ev") == "host":
            e = {k: v for k, v in e.items() if k != "found"}
        out.append(e)
    return out


def after_press(events, taps):
    """Each event as (the press before it, its time after that press, the event without its
    time); events before the first press count from the launch."""
    out, i = [], -1
    for e in events:
        frame = round(e["t"] / FRAME)
        while i + 1 < len(taps) and taps[i + 1][0] <= frame:
            i += 1
        since = "the launch" if i < 0 else taps[i][1]
        offset = round(e["t"] - (0 if i < 0 else taps[i][0] * FRAME), 3)
        out.append((since, offset, {k: v for k, v in e.items() if k != "t"}))
    return out


def stored(events, key, value):
    want = {"true": True, "false": False}.get(value, value)
    for e in events:
        if e.get("ev") == "store.set" and e.get("key") == key:
            if e.get("value") == want or str(e.get("value")) == value:
                return True
    return False


def main():
    p = argparse.ArgumentParser()
    p.add_argument("jni")
    p.add_argument("sim")
    p.add_argument("script")
    p.add_argument("--stored", action="append", default=[])
    p.add_argument("--ends-on")
    a = p.parse_args()

    taps = presses(a.script)
    jni = game_events(read_trace(a.jni))
    sim = game_events(read_trace(a.sim))
    mine, theirs = after_press(jni, taps), after_press(sim, taps)
    faults = []
    for i, (m, t) in enumerate(zip(mine, theirs)):
        if m != t:
            faults.append(f"event {i}: the Java host has {m[2]} {m[1]} s after {m[0]}, "
                          f"the tapped way {t[2]} {t[1]} s after {t[0]}")
            break
    if not faults and len(mine) != len(theirs):
        longer, name = (mine, "the Java host") if len(mine) > len(theirs) else (theirs, "the tapped way")
        extra = longer[min(len(mine), len(theirs))]
        faults.append(f"{name} has {abs(len(mine) - len(theirs))} events more, the first {extra[2]} "
                      f"{extra[1]} s after {extra[0]}")
    for kv in a.stored:
        key, _, value = kv.partition("=")
        if not stored(jni, key, value):
            faults.append(f"{key} was never stored as {value}")
    scenes = [e["name"] for e in jni if e.get("ev") == "scene"]
    if a.ends_on and (not scenes or scenes[-1] != a.ends_on):
        faults.append(f"the way ends on {scenes[-1] if scenes else 'no screen'}, not on {a.ends_on}")
    for f in faults:
        print("jni: FAILED: " + f)
    if not faults:
        print(f"jni: {len(mine)} events after {len(taps)} presses, each as the tapped way's")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
