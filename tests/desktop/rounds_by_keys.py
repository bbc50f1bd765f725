#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""A child plays the real desktop game with the keys alone or with one switch: from the title
screen through a round of Phase 1, Phase 2 and Phase 3 and back to the title, by real X key
events (xdotool) into the game's window on the virtual X server it runs under (xvfb-run). The
game writes its trace (--trace); the same play is then tapped in the simulator, a finger at the
point and in the frame of each press, and the two traces must hold the same game events in the
same order, each at the same time after the press before it.

  --input keys    the arrow keys move the highlight onto each thing, Enter taps it;
  --input switch  switch scanning is on (the child's store), the ring steps by itself every
                  second and Space, the one switch, taps what it is on.

The desktop's frames are as long as the real time between them, and the game's timing follows
them: a character's idle poses, each begun in the frame the last one ended, run about 10 ms a
second behind 1/60 s frames, and after some seconds in a phase one of their random draws would
come on the other side of the round's own. So the simulator plays the desktop's own frames (its
trace names each one; the simulator's `frame S`), and both games draw the same numbers.

What to tap next the driver asks of the simulator: the desktop's play so far, tapped, then the
keys' probe of what is listed now and of where the keyboard's highlight goes (onto the thing to
tap next, once it is listed). The game itself is only watched through its trace.

usage: rounds_by_keys.py --game BIN --sim BIN --input keys|switch --work DIR
"""
import argparse
import datetime
import json
import pathlib
import shutil
import subprocess
import sys
import time

FRAME = 1 / 60  # the simulator's frame, which its down and up commands run
# The simulator runs the desktop's frames but for the two of each tap, which its down and up run
# at 1/60 s each (their difference is carried into the next frames): what happens in those two
# frames is as much earlier as they were longer on the desktop (compare() allows for it), and a
# timer due within them can fire a frame apart, at most one of the desktop's (1/15 s when it
# stalls, the runtime's clamp); and the trace rounds to a millisecond.
TOLERANCE = 1 / 15 + 0.002
INPUTS = ("key", "switch", "press", "highlight", "frame")
# The desktop shell's own log lines: its start and end, and its console copy of each host call
# (which the trace has as a `host` event, as the simulator's).
SHELL_LINES = ("desktop: ", "host: ")
SCAN_TENTHS = 10


class Failure(Exception):
    pass


def read_trace(path):
    if not path.exists():
        return []
    with open(path) as f:
        return [json.loads(line) for line in f if line.endswith("\n")]


def game_events(trace):
    """The trace without the input lines and the desktop shell's own log lines."""
    return [e for e in trace if e["ev"] not in INPUTS
            and not (e["ev"] == "log" and e.get("text", "").startswith(SHELL_LINES))]


def described(e):
    return json.dumps({k: v for k, v in e.items() if k != "t"}, sort_keys=True)


class Simulator:
    """Runs the simulator on the same store, seed, date and start as the desktop game."""

    def __init__(self, a, store, date):
        self.a, self.store, self.date = a, store, date
        self.runs = 0

    def run(self, lines, store=None):
        self.runs += 1
        data = self.a.work / "sim-data"
        shutil.rmtree(data, ignore_errors=True)
        if store or self.store:
            shutil.copytree(store or self.store, data)
        trace = self.a.work / "sim-trace.jsonl"
        subprocess.run([self.a.sim, "--seed", "1", "--start", "Main_screen", "--data-dir", str(data),
                        "--date", self.date, "--trace", str(trace), "-"],
                       input="\n".join(lines) + "\n", text=True, check=True, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return read_trace(trace)


def clamped(dt):
    return min(max(dt, 0.0), 1 / 15)  # as the runtime takes a frame


def tap_script(events, key_after_last_tap=False):
    """The desktop's play as the simulator's script, tapped: each desktop frame as `frame S`, and
    each press as a finger's down and up at its point. A press's finger is down for one frame and
    lifts before the next; the simulator's down and up each run their frame at 1/60 s, so those
    two frames' difference is carried into the frame after them and every other frame ends at
    the desktop's time. Also each tap: the simulator's time of it, its press line, and how much
    longer than the simulator's its two frames were on the desktop.
    `key_after_last_tap` shows the keys' highlight once the last tap is done (a key's frame
    taken from the next one)."""
    lines, taps = [], []
    now = carry = 0.0
    presses = sum(e["ev"] == "press" for e in events)
    held = None  # the press whose finger is down, and the frames it has had
    for e in events:
        if e["ev"] == "press":
            lines.append(f"down {e['x']} {e['y']}")
            taps.append((now, e, 0.0))
            held = [e, 0]
        elif e["ev"] == "frame":
            dt = clamped(e["dt"])
            if held:
                held[1] += 1
                taps[-1] = (taps[-1][0], taps[-1][1], taps[-1][2] + dt - FRAME)
                if held[1] == 2:
                    lines.append(f"up {held[0]['x']} {held[0]['y']}")
                    held = None
                    if key_after_last_tap and len(taps) == presses:
                        lines.append("key right")
                        carry -= FRAME
                        now += FRAME
                carry += dt - FRAME
                now += FRAME
            else:
                length = clamped(dt + carry)  # what a frame cannot take goes on to the next
                lines.append(f"frame {length!r}")
                now += length
                carry += dt - length
    return lines, taps


class Desktop:
    """The desktop game in its window, driven by X key events and watched through its trace."""

    def __init__(self, a, store):
        self.trace_path = a.work / "desktop-trace.jsonl"
        self.trace_path.unlink(missing_ok=True)
        args = [a.game, "--seed", "1", "--start", "Main_screen", "--window", "1024x768",
                "--data-dir", str(store), "--trace", str(self.trace_path)]
        self.log = open(a.work / "desktop.log", "w")
        self.proc = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT)
        window = subprocess.run(["xdotool", "search", "--sync", "--name", "^Zumbalo$"], capture_output=True,
                                text=True, timeout=30).stdout.split()
        if not window:
            raise Failure("the game's window did not open")
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True, timeout=30)
        self.events = []
        self.read_at = time.monotonic()
        self.wait_for(lambda e: e["ev"] == "scene" and e["name"] == "Main_screen", 30, "the title screen")

    def follow(self):
        if self.proc.poll() is not None:
            raise Failure(f"the game ended (status {self.proc.returncode}); see desktop.log")
        trace = read_trace(self.trace_path)
        if len(trace) > len(self.events):
            self.events = trace
            self.read_at = time.monotonic()

    def wait_for(self, match, seconds, what, since=0):
        """The first event from index `since` that `match` takes, waiting up to `seconds`."""
        end = time.monotonic() + seconds
        while True:
            self.follow()
            for e in self.events[since:]:
                if match(e):
                    return e
            if time.monotonic() > end:
                raise Failure(f"waited {seconds} s for {what}")
            time.sleep(0.01)

    def sleep(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.follow()
            time.sleep(0.02)

    def key(self, name):
        """Sends the key and returns the game's line for it."""
        since = len(self.events)
        subprocess.run(["xdotool", "key", name], check=True, timeout=10)
        return self.wait_for(lambda e: e["ev"] == "key", 5, f"the game to take {name}", since)

    def highlight(self):
        on = [e for e in self.events if e["ev"] in ("highlight", "key")]
        return (on[-1].get("on", on[-1].get("highlight")) if on else None) or None

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()  # SDL takes it as the window closing
            self.proc.wait(timeout=30)
        self.log.close()
        self.events = read_trace(self.trace_path)


class Child:
    """Plays the journey: each step waits, asks what to tap and taps it with the input."""

    def __init__(self, a, desktop, sim):
        self.a, self.desktop, self.sim = a, desktop, sim
        self.presses = 0

    def listed(self):
        """What the keys list now, in the order Right goes."""
        keys = [e["highlight"] for e in self.ask(["key right"] * 24) if e["ev"] == "key"][-24:]
        if not keys or not keys[0]:
            return []
        return keys[:keys.index(keys[0], 1)] if keys[0] in keys[1:] else keys

    def likely(self):
        """The thing to tap next: the keyboard's highlight, shown since the last tap, is handed
        to it when it is first listed."""
        on = [e["on"] for e in self.ask([], key_after_last_tap=True) if e["ev"] == "highlight"]
        return on[-1] if on else ""

    def ask(self, probe, key_after_last_tap=False):
        """The simulator's trace of the desktop's play so far, tapped, then `probe`; without
        scanning, so that the keys' highlight starts on the thing to tap next."""
        self.desktop.follow()
        lines, _ = tap_script(self.desktop.events, key_after_last_tap)
        return self.sim.run(lines + probe, self.a.work / "no-store")

    def tap(self, target, cycle):
        """Taps `target`; false when the input could not reach it (the list has changed since it
        was asked: a pile's first shown block is another once more blocks have come up)."""
        since = len(self.desktop.events)
        if self.a.input == "keys":
            if not self.navigate(target, cycle):
                return False
            # The ring waits on a thing still on its way in (the title's play button as it
            # arrives) and Enter takes nothing there: a child presses again a moment later.
            end = time.monotonic() + 5
            while True:
                pressed = len(self.desktop.events)
                self.desktop.key("Return")
                if any(e["ev"] == "press" for e in self.desktop.events[pressed:]):
                    break
                if time.monotonic() > end or self.desktop.highlight() != target:
                    return False
                self.desktop.sleep(0.2)
        else:
            try:
                self.desktop.wait_for(lambda e: e["ev"] == "highlight" and e["on"] == target,
                                      2 * len(cycle) + 2, f"the scan to reach {target}", since)
            except Failure:
                return False
            self.desktop.key("space")
        press = self.desktop.wait_for(lambda e: e["ev"] == "press", 5, f"the press on {target}", since)
        if press["on"] != target:
            raise Failure(f"the press went to {press['on']}, not {target}")
        self.presses += 1
        print(f"  t {press['t']:7.3f}  tapped {target}", flush=True)
        return True

    def navigate(self, target, cycle):
        """The arrows toward the target the shorter way round the list; things that move (a
        rolling pin) can change their places in it, so after a round's worth of presses Right
        alone goes on, which reaches every thing."""
        n = len(cycle)
        for pressed in range(4 * n + 4):
            on = self.desktop.highlight()
            if on == target:
                return True
            key = "Right"  # the first key shows the highlight
            if pressed < n and on in cycle and target in cycle:
                right = (cycle.index(target) - cycle.index(on)) % n
                key = "Right" if right <= n - right else "Left"
            self.desktop.key(key)
        return self.desktop.highlight() == target

    def step(self, wait, pick, seconds=20):
        """After `wait` s, taps what `pick(listed)` names, asking again until it names one the
        input reaches."""
        self.desktop.sleep(wait)
        end = time.monotonic() + seconds
        while True:
            cycle = self.listed()
            target = pick(cycle)
            if target and self.tap(target, cycle):
                return target
            if time.monotonic() > end:
                raise Failure(f"nothing to tap after {seconds} s (listed {cycle}; wanted {target})")
            self.desktop.sleep(0.25)

    def answer(self, wait, *parts):
        """After `wait` s, taps the thing to tap next once it is one whose name has a part."""
        return self.step(wait, lambda cycle: next((n for n in [self.likely()] if n in cycle and
                                                   any(p in n for p in parts)), None))

    def each(self, wait, part, first_wait):
        """Taps every listed thing whose name has `part`, `wait` s apart, until none is left."""
        done = []
        pick = lambda cycle: next((n for n in cycle if part in n and n not in done), None)
        done.append(self.step(first_wait, pick))
        while True:
            self.desktop.sleep(wait)
            if not pick(self.listed()):
                return done
            done.append(self.step(0, pick))

    def round_end(self, phase):
        key = f"LearnPhase{phase}_Rounds"
        self.desktop.wait_for(lambda e: e["ev"] == "store.set" and e["key"] == key, 40, f"the end of the Phase {phase} round")
        print(f"  Phase {phase}'s round ended", flush=True)

    def play(self):
        named = lambda name: lambda cycle: name if name in cycle else None
        # Each step's wait is the least a child waits there; the step then waits on until what it
        # taps is listed.
        self.step(0.5, named("playButton"))
        self.step(0.5, named("level1Button"))
        # Phase 1: the throw, every fallen pin (once the throw has rolled), the number.
        self.step(1, named("helpBoard"))
        self.each(0.3, "Pins[", 4.5)
        self.answer(1, "rightNumber")
        self.round_end(1)
        self.step(0.5, named("nextButton"))
        # Phase 2: each pile, the total.
        self.each(0.5, "Blocks[", 3)
        self.answer(1, "answerButtons[")
        self.round_end(2)
        self.step(0.5, named("nextButton"))
        # Phase 3: each group of the asked kind off the rug (the next once the last has landed),
        # the sum.
        self.each(1.6, "Items[", 3)
        self.answer(1, "answerButtons[")
        self.round_end(3)
        self.step(0.5, named("levelButton"))
        self.step(0.5, named("backButton"))
        self.desktop.wait_for(lambda e: e["ev"] == "scene" and e["name"] == "Main_screen", 10, "the title again",
                              len(self.desktop.events))
        self.desktop.sleep(1)


def compare(desktop_trace, taps, sim_trace, cutoff):
    """The same game events up to `cutoff` (desktop time), each at the same time after the press
    before it, in the same order but for events within TOLERANCE of each other: two things due
    at nearly one moment can fall into one frame on the one side and into two on the other (see
    TOLERANCE), and the order within a frame is the scheduler's."""
    ours = [e for e in game_events(desktop_trace) if e["t"] <= cutoff]
    theirs = game_events(sim_trace)
    presses = []  # (index of the first game event after the press, desktop time, simulator time)
    for i, e in enumerate(desktop_trace):
        if e["ev"] == "press":
            presses.append((len(game_events(desktop_trace[:i])), e["t"], taps[len(presses)][0],
                            taps[len(presses)][2]))

    def after_press(i):
        before = [p for p in presses if p[0] <= i]
        return before[-1][1:] if before else (0, 0, 0)

    left = list(range(len(theirs)))  # the simulator's events not matched yet, in order
    worst, swapped = 0.0, 0
    for i, d in enumerate(ours):
        if not left:
            raise Failure(f"the simulator's trace ends before the desktop's event {i}: {described(d)}")
        first = theirs[left[0]]
        near = [j for j in left if theirs[j]["t"] <= first["t"] + TOLERANCE]
        match = next((j for j in near if described(theirs[j]) == described(d)), None)
        if match is None:
            raise Failure(f"event {i} differs:\n  desktop   {json.dumps(d)}\n  simulator {json.dumps(first)}")
        swapped += match != left[0]
        left.remove(match)
        at_d, at_s, longer = after_press(i)
        off = abs((d["t"] - at_d) - (theirs[match]["t"] - at_s))
        worst = max(worst, off)
        if off > TOLERANCE + max(longer, 0):
            raise Failure(f"event {i} comes {d['t'] - at_d:.3f} s after its press on the desktop, "
                          f"{theirs[match]['t'] - at_s:.3f} s in the simulator: {described(d)}")
    if left:
        # The simulator's next event must be one the desktop had after the cutoff too.
        at_d, at_s, _ = after_press(len(ours))
        nxt = theirs[left[0]]
        if nxt["t"] - at_s < cutoff - at_d - TOLERANCE:
            raise Failure(f"the simulator has an event the desktop has not: {described(nxt)}")
    return len(ours), worst, swapped


def prepared_store(a):
    """The child's store: scanning on, a step a second, for the switch."""
    store = a.work / "store"
    shutil.rmtree(store, ignore_errors=True)
    (store / "children" / "1").mkdir(parents=True)
    if a.input == "switch":
        (store / "children" / "1" / "UserDefault.json").write_text(
            json.dumps({"SwitchScanTenths": SCAN_TENTHS, "SwitchScanning": True}, indent=2) + "\n")
    return store


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--sim", required=True)
    ap.add_argument("--input", choices=("keys", "switch"), required=True)
    ap.add_argument("--work", required=True, type=pathlib.Path)
    a = ap.parse_args()
    a.work.mkdir(parents=True, exist_ok=True)
    shutil.rmtree(a.work / "no-store", ignore_errors=True)
    (a.work / "no-store").mkdir()
    store = prepared_store(a)
    date = datetime.date.today().isoformat()
    sim = Simulator(a, store, date)
    played = a.work / "desktop-store"
    shutil.rmtree(played, ignore_errors=True)
    shutil.copytree(store, played)
    started = time.monotonic()
    desktop = Desktop(a, played)
    child = Child(a, desktop, sim)
    try:
        child.play()
    except Failure as f:
        desktop.close()
        print(f"rounds_by_keys ({a.input}): {f}")
        return 1
    desktop.close()
    if datetime.date.today().isoformat() != date:
        print("rounds_by_keys: the date changed during the run; run it again")
        return 1
    # The traces are compared up to a second before the desktop's end: the simulator's run goes
    # on to the end, so that an event the two clocks put a frame apart is in both.
    cutoff = desktop.events[-1]["t"] - 1
    lines, taps = tap_script(desktop.events)
    sim_trace = sim.run(lines + ["frames 6"], store)
    try:
        events, worst, swapped = compare(desktop.events, taps, sim_trace, cutoff)
    except Failure as f:
        print(f"rounds_by_keys ({a.input}): {f}")
        return 1
    print(f"rounds_by_keys ({a.input}): {child.presses} presses, {events} game events alike, each within "
          f"{worst * 1000:.0f} ms of the simulator's time after its press ({swapped} a frame out of order); "
          f"{time.monotonic() - started:.0f} s, {sim.runs} simulator runs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
