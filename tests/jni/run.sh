#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Plays the game in a Java VM through the test copy of the JNI library under -Xcheck:jni, once
# reading the data files from the asset folder and once through the host's asset method, and
# compares its frames with the simulator's shots of the same frames; then starts it once more as
# a host that never calls nativeSetPaths. Last, it plays a round of each phase from the title
# with keys alone and with one switch, each traced against the same way tapped in the
# simulator. Any JNI warning the VM prints fails the run.
# Usage: run.sh LIBRARY ASSETS ANALYTICS_ID SIMULATOR  (ZB_JNI_KEEP=DIR keeps the pictures, and
# the traces of a way that failed)
set -uo pipefail
lib=$1 assets=$2 analytics=$3 sim=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/classes" "$work/shots"
javac -Xlint:all -Werror -d "$work/classes" $(find "$here/java" -name '*.java') || exit 1

# The simulator's pictures of the frames the Java host compares (the same seed, 1/60 s frames).
cat >"$work/shots.sim" <<SIM
frames 150
shot $work/shots/title.png
frames 90
tap 357 178
frames 150
shot $work/shots/level.png
surface
frames 30
shot $work/shots/level-after-loss.png
frames 30
shot $work/shots/level-after-resize.png
pause
resume
frames 1
back
frames 240
tap 80 690
frames 70
tap 389 690
dump
SIM
"$sim" --seed 1 --assets "$assets" --trace "$work/trace.jsonl" "$work/shots.sim" || { echo "jni: the simulator failed"; exit 1; }
# The share's parental gate asks for four digits in words: where to tap them, in order.
python3 - "$work/trace.jsonl" >"$work/shots/gate.txt" <<'PY' || { echo "jni: no parental gate in the simulator's run"; exit 1; }
import json, sys
words = "zero one two three four five six seven eight nine".split()
tree = [json.loads(l) for l in open(sys.argv[1]) if '"ev":"dump"' in l][-1]["tree"]
nodes = {}
def walk(n):
    nodes[n.get("name", "")] = n
    for c in n.get("children", []):
        walk(c)
walk(tree)
for i in range(4):
    digit = words.index(nodes["answerWords[%d]" % i]["text"].strip().lower())
    x, y, w, h = nodes["keys[%d]" % digit]["box"]
    print(x + w / 2, y + h / 2)
PY

# A Java run's output holds no JNI warning, and every host lookup is one the library lists and
# the test host has (but the deliberately missing showMore, which goes through the bridge's
# unlisted-class path and logs nothing here).
vm_output_clean() {
  local clean=0
  if grep -q "WARNING" "$1"; then
    echo "jni: the VM printed JNI warnings"
    clean=1
  fi
  if grep -E "is not among the host methods|has no static method|has no native method|host: no class" "$1"; then
    echo "jni: a host method the library looks up is unlisted or missing"
    clean=1
  fi
  return $clean
}

status=0
for mode in folder assets nopaths; do
  mkdir -p "$work/$mode/data" "$work/$mode/pictures" "$work/$mode/tmp"
  echo "== $mode"
  # A host without nativeSetPaths gets a temporary folder: made under this run's folder.
  TMPDIR="$work/$mode/tmp" java -Djava.awt.headless=true -Xcheck:jni -cp "$work/classes" org.zumbalo.test.JniHostTest \
    "$lib" "$assets" "$work/$mode/data" "$analytics" "$work/shots" "$work/$mode/pictures" "$mode" \
    >"$work/out" 2>&1
  run=$?
  cat "$work/out"
  vm_output_clean "$work/out" || run=1
  if [ -n "${ZB_JNI_KEEP:-}" ]; then
    mkdir -p "$ZB_JNI_KEEP" && cp -r "$work/shots" "$work/$mode/pictures" "$ZB_JNI_KEEP/" && echo "jni: pictures kept in $ZB_JNI_KEEP"
  fi
  [ $run -eq 0 ] || status=1
done

# A child's way from the title through a round of each phase and back, with the D-pad and Enter
# alone, and with one switch (Space) once a grown-up has turned scanning on in the grown-ups'
# corner by keys: the Java host writes the game's trace and the same way as a script of taps,
# which the simulator plays; the two traces must agree event by event, each at the same time
# after its press (same_trace.py).
rounds="--stored LearnPhase1_Rounds=1 --stored LearnPhase2_Rounds=1 --stored LearnPhase3_Rounds=1 --ends-on Main_screen"
for way in keys switch; do
  dir=$work/way-$way
  mkdir -p "$dir/data"
  echo "== $way"
  java -Djava.awt.headless=true -Xcheck:jni -cp "$work/classes" org.zumbalo.test.KeyRounds \
    "$lib" "$assets" "$dir/data" "$way" "$dir/jni.jsonl" "$dir/taps.sim" >"$dir/out" 2>&1
  run=$?
  grep -E "^(jni|FAILED):" "$dir/out"
  vm_output_clean "$dir/out" || run=1
  if [ $run -eq 0 ]; then
    "$sim" --seed 1 --assets "$assets" --trace "$dir/sim.jsonl" "$dir/taps.sim" >/dev/null 2>&1 || {
      echo "jni: the simulator failed on the tapped way"
      run=1
    }
  fi
  if [ $run -eq 0 ]; then
    extra=""
    [ "$way" = switch ] && extra="--stored SwitchScanning=true --stored SwitchScanTenths=10"
    python3 "$here/same_trace.py" "$dir/jni.jsonl" "$dir/sim.jsonl" "$dir/taps.sim" $rounds $extra || run=1
  fi
  if [ $run -ne 0 ]; then
    tail -n 40 "$dir/out"
    if [ -n "${ZB_JNI_KEEP:-}" ]; then
      mkdir -p "$ZB_JNI_KEEP" && cp -r "$dir" "$ZB_JNI_KEEP/" && echo "jni: the traces kept in $ZB_JNI_KEEP"
    fi
    status=1
  fi
done
exit $status
