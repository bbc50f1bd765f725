#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The same start options through every shell this machine runs natively: the simulator, the
desktop game (on a virtual X server) and the JNI library in a Java VM. Each launches through the
shell runtime and reports the screen it started and the frames that took, in the same words;
the page runs the same table in tests/web/page_test.mjs.

usage: start_table.py --sim BIN --desktop BIN --jni LIB --assets DIR [--work DIR]
"""
import argparse
import json
import os
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
CASES = json.loads((HERE / "start_cases.json").read_text())["cases"]


def run(cmd, **kw):
    p = subprocess.run(cmd, capture_output=True, text=True, timeout=120, **kw)
    return p.stdout + p.stderr


def simulator(a, work, start):
    args = [a.sim, "--trace", os.devnull, "--assets", a.assets] + (["--start", start] if start else [])
    return run(args, input="frames 3\nquit\n")


def desktop(a, work, start):
    args = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", a.desktop, "--quit-after", "0.3",
            "--assets", a.assets, "--data-dir", str(work / "desktop")] + (["--start", start] if start else [])
    return run(args, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))


def java_host(a, work, start):
    classes = work / "classes"
    if not classes.exists():
        sources = [str(p) for p in (HERE.parent / "jni" / "java").rglob("*.java")]
        subprocess.run(["javac", "-d", str(classes)] + sources, check=True)
    args = ["java", "-Djava.awt.headless=true", "-cp", str(classes), "org.zumbalo.test.StartTable",
            os.path.abspath(a.jni), os.path.abspath(a.assets), str(work / "jni"), start]
    return run(args)


SHELLS = {"simulator": simulator, "desktop": desktop, "Java host": java_host}


def main():
    ap = argparse.ArgumentParser()
    for opt in ("--sim", "--desktop", "--jni", "--assets"):
        ap.add_argument(opt, required=True)
    a = ap.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        for case in CASES:
            for shell, launch in SHELLS.items():
                out = launch(a, work, case["start"])
                reported = [l for l in out.splitlines() if l.endswith(": " + case["report"])]
                shown = f"{shell}, start '{case['start']}'"
                if reported:
                    print(f"{shown}: {case['report']}")
                else:
                    failures.append(f"{shown}: no line '...: {case['report']}' in:\n{out}")
    for f in failures:
        print("FAILED: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
