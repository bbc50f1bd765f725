#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Keeps the licence line at the top of every source file of the repository:

    // SPDX-License-Identifier: Apache-2.0      (or #, <!-- -->, /* */ as the language writes comments)

It goes first, or after a script's #! line. `--check` lists the files without it and fails;
without it the line is added where it is missing. Sources are the files git tracks with the
extensions below, and the shell scripts in scripts/; test fixtures are left as they are.

  tools/licence_headers.py [--check]
"""
import os
import subprocess
import sys

LINE = "SPDX-License-Identifier: Apache-2.0"
# Extension (or file name) -> the comment the line is written in.
STYLES = {
    ".cpp": "// %s", ".h": "// %s", ".java": "// %s", ".mjs": "// %s", ".js": "// %s",
    ".gradle": "// %s", ".py": "# %s", ".sh": "# %s", ".cmake": "# %s", "CMakeLists.txt": "# %s",
    ".html": "<!-- %s -->", ".css": "/* %s */",
}


def style_of(path):
    name = os.path.basename(path)
    if name in STYLES:
        return STYLES[name]
    ext = os.path.splitext(name)[1]
    if ext in STYLES:
        return STYLES[ext]
    if path.startswith("scripts/") and not ext:
        return "# %s"
    return None


# Test fixtures are inputs whose bytes and line numbers the tests read as they are.
LEFT_OUT = ("tests/fixtures/",)


def sources(root):
    listed = subprocess.run(["git", "ls-files", "-z"], cwd=root, check=True, capture_output=True).stdout
    for path in listed.decode().split("\0"):
        if path.startswith(LEFT_OUT):
            continue
        if path and style_of(path) and os.path.isfile(os.path.join(root, path)):
            yield path


def has_line(text):
    return LINE in "\n".join(text.split("\n", 3)[:3])


def with_line(text, style):
    line = style % LINE + "\n"
    if text.startswith("#!"):
        first, _, rest = text.partition("\n")
        return first + "\n" + line + rest
    if text.startswith("<!DOCTYPE") or text.startswith("<!doctype"):
        first, _, rest = text.partition("\n")
        return first + "\n" + line + rest
    return line + text


def main():
    check = "--check" in sys.argv[1:]
    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], check=True, capture_output=True,
                          text=True).stdout.strip()
    missing = []
    for path in sources(root):
        full = os.path.join(root, path)
        with open(full, encoding="utf-8") as f:
            text = f.read()
        if has_line(text):
            continue
        missing.append(path)
        if not check:
            with open(full, "w", encoding="utf-8") as f:
                f.write(with_line(text, style_of(path)))
    if check and missing:
        for path in missing:
            print("licence line missing: %s (tools/licence_headers.py adds it)" % path)
        sys.exit(1)
    if not check:
        print("licence_headers: added the line to %d files" % len(missing))


if __name__ == "__main__":
    main()
