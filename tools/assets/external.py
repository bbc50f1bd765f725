# SPDX-License-Identifier: Apache-2.0
"""Runs the programs the data generators call (espeak-ng, sox, lame, any speech or sound tool).

Every generator runs its tools through run() here, so that what a tool writes depends only on its
arguments and its input files:

- Each tool runs in one fixed environment (TOOL_ENV): the caller's PATH and nothing else of theirs.
  Variables such as SOX_OPTS (extra sox options), LAMEOPT (extra lame options), ESPEAK_DATA_PATH
  (another voice data folder) or the locale would otherwise change the bytes written.
- Each tool gets the C library's rand(), random(), srand() and srandom() from fixed_rand.c, built
  once for each version of it and preloaded first: speech tools draw noise from that process-wide
  sequence (espeak-ng about 14,000 values for one line of a breathy voice variant, flite about
  20,000), so anything that moved it (another library preloaded by the machine, a seed from the
  clock, a few values drawn before the speech) would change the samples. The substitute comes
  first among the preloaded libraries, ahead of any the machine preloads, so its functions are
  the ones the tool calls.
- The commands that make a file can be recorded (recording()) for the data manifest.
"""
import contextlib
import hashlib
import os
import re
import shutil
import stat
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIXED_RAND_SOURCE = os.path.join(HERE, "fixed_rand.c")
TOOL_ENV = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C.UTF-8", "TZ": "UTC"}
# What the dynamic loader prints when it cannot preload a library (and runs the tool without it).
PRELOAD_FAILED = "cannot be preloaded"
# The first dotted number in what a tool's --version prints ("LAME 64bits version 3.100").
VERSION = re.compile(r"\d+\.\d+(\.\d+)?")

_fixed_rand = None  # path of the built substitute, once this process or its parent has found it
_recorded = None  # the commands run since recording() began, or None
_versions = {}


def require(tools):
    """Fails with a clear message when a tool is missing; finds the rand substitute (building it
    when needed) and each tool's version before the caller starts its worker processes, which
    inherit both."""
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        raise RuntimeError("missing tools %s (scripts/setup installs them)" % ", ".join(missing))
    fixed_rand_library()
    for tool in tools:
        tool_version(tool)


def fixed_rand_library():
    """Builds fixed_rand.c into a shared library, once for each version of the source: it is kept
    in a folder of this user's under the temporary folder, named by the source's hash, so that
    every run and every worker process finds it there and nothing is left to clean up."""
    global _fixed_rand
    if _fixed_rand is None:
        with open(FIXED_RAND_SOURCE, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()[:16]
        folder = os.path.join(tempfile.gettempdir(), "zb-fixed-rand-%d" % os.getuid())
        os.makedirs(folder, mode=0o700, exist_ok=True)
        status = os.lstat(folder)
        if not stat.S_ISDIR(status.st_mode) or status.st_uid != os.getuid() or status.st_mode & 0o022:
            raise RuntimeError("%s is not a folder of this user's alone; remove it" % folder)
        library = os.path.join(folder, "fixed_rand-%s.so" % digest)
        if not os.path.exists(library):
            _build(library)
        _fixed_rand = library
    return _fixed_rand


def _build(library):
    """Compiles the substitute under a name of its own and puts it in place whole, so that runs
    building it at once each find a complete library."""
    compiler = shutil.which("cc") or shutil.which("gcc")
    if compiler is None:
        raise RuntimeError("no C compiler (cc) to build %s (scripts/setup installs one)" % FIXED_RAND_SOURCE)
    fd, part = tempfile.mkstemp(prefix=".", suffix=".part", dir=os.path.dirname(library))
    os.close(fd)
    try:
        result = subprocess.run([compiler, "-shared", "-fPIC", "-O2", "-o", part, FIXED_RAND_SOURCE],
                                capture_output=True, text=True, env=TOOL_ENV)
        if result.returncode != 0:
            raise RuntimeError("building %s failed: %s" % (FIXED_RAND_SOURCE, result.stderr.strip()))
        os.replace(part, library)
    finally:
        if os.path.exists(part):
            os.remove(part)


def run(args, record=True):
    """Runs a tool and returns its result (stdout and stderr as text); raises when it fails. A
    recorded run counts as one of the steps that made the file being made."""
    args = [str(a) for a in args]
    env = dict(TOOL_ENV, LD_PRELOAD=fixed_rand_library())
    result = subprocess.run(args, capture_output=True, text=True, env=env)
    if result.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (args[0], result.returncode, result.stderr.strip()))
    if PRELOAD_FAILED in result.stderr:
        raise RuntimeError("%s ran without the fixed random numbers: %s" % (args[0], result.stderr.strip()))
    if record and _recorded is not None:
        _recorded.append(args)
    return result


@contextlib.contextmanager
def recording(names):
    """Collects the commands run inside the block, for the manifest: yields a list that ends up
    holding one line per command, each starting with the tool's name and version. Paths are shown
    by the keys of `names` (a path or folder to the name shown for it), so that the lines are the
    same on every build."""
    global _recorded
    outer, _recorded = _recorded, []
    steps = []
    try:
        yield steps
        for args in _recorded:
            steps.append(" ".join([tool_version(args[0])] + [_shown(a, names) for a in args[1:]]))
    finally:
        _recorded = outer


def _shown(arg, names):
    for path, name in names.items():
        if arg == path:
            return name
        if arg.startswith(path + os.sep):
            return os.path.join(name, arg[len(path) + 1:])
    if arg == "" or any(c.isspace() or c in "'\"" for c in arg):
        return "'%s'" % arg.replace("'", "'\\''")
    return arg


def tool_version(tool):
    """The tool's name and its version as it states it ("sox 14.4.2"), once a run."""
    if tool not in _versions:
        result = subprocess.run([tool, "--version"], capture_output=True, text=True, env=TOOL_ENV)
        found = VERSION.search(result.stdout + result.stderr)
        _versions[tool] = "%s %s" % (tool, found.group(0)) if found else tool
    return _versions[tool]
