#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Checks that the data files do not depend on the C library's random numbers.

    check_random.py --against DIR --work DIR [--keep DIR]

Runs the whole data generator (generate.py) into WORK/assets with another sequence of rand() and
random() (other_rand.c) preloaded into every program it runs, and compares every file with those
of a normal run in the --against folder (compare.py; differing files are kept under --keep).

The other sequence reaches the generator itself through LD_PRELOAD, and every program it starts
through PATH: WORK/path holds a stand-in for each program on PATH that runs the real one with
other_rand.so appended to whatever the caller preloads, as a library the machine preloads for
every process (/etc/ld.so.preload) would be, without changing the machine.
"""
import argparse
import os
import shlex
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The build runs the generator with Debian's python3 (it carries the cairo and Pango bindings).
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable

STAND_IN = """#!/bin/sh
# Runs the program of this name from the original PATH with another rand() preloaded after the
# caller's own preloads.
real=$(PATH=%(path)s command -v "${0##*/}") || exit 127
LD_PRELOAD="${LD_PRELOAD:+$LD_PRELOAD:}%(library)s"
export LD_PRELOAD
exec "$real" "$@"
"""


def build_library(work):
    library = os.path.join(work, "other_rand.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", library, os.path.join(HERE, "other_rand.c")],
                   check=True)
    return library


def stand_ins(work, library, path):
    """A folder with a stand-in for every program on `path`; returns it."""
    folder = os.path.join(work, "path")
    os.makedirs(folder)
    script = os.path.join(work, "stand-in")
    with open(script, "w") as f:
        f.write(STAND_IN % {"path": shlex.quote(path), "library": shlex.quote(library)})
    os.chmod(script, 0o755)
    for directory in path.split(os.pathsep):
        if not os.path.isdir(directory):
            continue
        for name in os.listdir(directory):
            link = os.path.join(folder, name)
            program = os.path.join(directory, name)
            if not os.path.lexists(link) and os.path.isfile(program) and os.access(program, os.X_OK):
                os.symlink(script, link)
    return folder


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--against", required=True, help="the data files of a normal run")
    parser.add_argument("--work", required=True, help="a folder for this run (emptied first)")
    parser.add_argument("--keep", help="where compare.py keeps the files that differ")
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    work = os.path.abspath(args.work)
    library = build_library(work)
    path = os.environ.get("PATH", "/usr/bin:/bin")
    env = dict(os.environ)
    env["LD_PRELOAD"] = ":".join(p for p in (env.get("LD_PRELOAD"), library) if p)
    env["PATH"] = stand_ins(work, library, path) + os.pathsep + path
    out = os.path.join(work, "assets")
    print("data: generating with another C library random sequence into %s" % out, flush=True)
    subprocess.run([PYTHON, os.path.join(HERE, "generate.py"), "--out", out], env=env, check=True)
    compare = [sys.executable, os.path.join(HERE, "compare.py")]
    if args.keep:
        compare += ["--keep", args.keep]
    return subprocess.run(compare + [args.against, out]).returncode


if __name__ == "__main__":
    sys.exit(main())
