#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The one-way rule of the layers, checked at every build: a source file under src/ may include
only the layers below its own (and its own). Includes are written from src/ ("engine/..."), so
the folder an include names is its layer. An include that runs upward or sideways fails the
build with the file, the line and the layers it may include.

usage: check_layers.py SRC_DIR STAMP
"""
import pathlib
import re
import sys

# Each layer and the layers it stands on (docs/architecture.md, "Layers").
BELOW = {
    "engine": set(),
    "skeleton": {"engine"},
    "particles": {"engine"},
    "audio": {"engine"},
    "host": {"engine"},
    "render": {"engine"},
    "game": {"engine", "audio", "host", "skeleton", "particles"},
}
BELOW["platform/shell"] = set(BELOW) | {"render"}
BELOW["platform/sdl"] = {"engine", "audio", "render"}
for shell in ("headless", "desktop", "android", "web"):
    BELOW["platform/" + shell] = BELOW["platform/shell"] | {"platform/shell", "platform/sdl"}
BELOW["platform/android"] -= {"platform/sdl"}
BELOW["platform/web"] -= {"platform/sdl"}
# The page still reads node positions for its test calls with the simulator's dump code.
BELOW["platform/web"] |= {"platform/headless"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    """The layer of a path below src/: "engine", "platform/web", ..."""
    parts = pathlib.PurePosixPath(path).parts
    if not parts:
        return None
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0] if len(parts) > 1 else None


def faults(src):
    for f in sorted(src.rglob("*")):
        if f.suffix not in (".cpp", ".h"):
            continue
        own = layer_of(f.relative_to(src).as_posix())
        if own not in BELOW:
            yield f"{f}: the folder is in no layer (tools/build/check_layers.py)"
            continue
        for n, line in enumerate(f.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = layer_of(m.group(1))
            if target is None or target == own or target in BELOW[own]:
                continue
            allowed = ", ".join(sorted(BELOW[own] | {own}))
            yield f'{f}:{n}: {own} includes "{m.group(1)}" of {target}, above or beside it ({own} may include {allowed})'


def main():
    src, stamp = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    found = list(faults(src))
    for fault in found:
        print("layers: " + fault, file=sys.stderr)
    if found:
        return 1
    stamp.write_text("")
    return 0


if __name__ == "__main__":
    sys.exit(main())
