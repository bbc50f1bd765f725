#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Packs the staged page (build/web) into one zip for a school's web server.

The zip holds one folder, zumbalo-page-<version>/, with the page's files as the build staged
them and a README.md: the hosting section of docs/web.md and the version. Entries are sorted
and carry one fixed date, so the same page gives the same zip.

  zip_page.py --page build/web --readme docs/web.md --version 1.0.0 --out page.zip
"""
import argparse
import os
import sys
import zipfile

HOSTING_HEADING = "## Hosting the page"
# The date every entry carries (zip dates start in 1980).
FIXED_DATE = (2027, 1, 1, 0, 0, 0)


def hosting_section(doc_path):
    """The section of the page's documentation that tells how to host it, heading included."""
    with open(doc_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    start = next((i for i, line in enumerate(lines) if line.startswith(HOSTING_HEADING)), None)
    if start is None:
        sys.exit("zip_page: %s has no section '%s'" % (doc_path, HOSTING_HEADING))
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("## ")), len(lines))
    return "\n".join(lines[start:end]).strip() + "\n"


def add(archive, name, data):
    info = zipfile.ZipInfo(name, FIXED_DATE)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.external_attr = 0o644 << 16
    archive.writestr(info, data)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--page", required=True, help="the staged page folder")
    ap.add_argument("--readme", required=True, help="the page's documentation (docs/web.md)")
    ap.add_argument("--version", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    top = "zumbalo-page-%s/" % args.version
    readme = "# Zumbalo %s: the page\n\n%s" % (args.version, hosting_section(args.readme))
    files = []
    for folder, _, names in os.walk(args.page):
        for name in names:
            path = os.path.join(folder, name)
            files.append(os.path.relpath(path, args.page).replace(os.sep, "/"))
    if "index.html" not in files:
        sys.exit("zip_page: %s holds no staged page (no index.html)" % args.page)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    tmp = args.out + ".part"
    with zipfile.ZipFile(tmp, "w") as archive:
        add(archive, top + "README.md", readme.encode("utf-8"))
        for rel in sorted(files):
            with open(os.path.join(args.page, rel), "rb") as f:
                add(archive, top + rel, f.read())
    os.replace(tmp, args.out)


if __name__ == "__main__":
    main()
