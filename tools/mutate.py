#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Checks that the game tests catch one-line faults in the rounds.

Copies the committed tree (git archive of HEAD) into a scratch folder, builds game_tests there
once, then applies each one-line change of MUTANTS on its own, rebuilds, runs the whole
game_tests binary in one process and puts the file back. A change the tests let through is a
survivor; the script prints one line per change and exits with 1 when any survived.

    tools/mutate.py                 # every change
    tools/mutate.py --only p2-,p3-  # the changes whose names start with p2- or p3-
    tools/mutate.py --keep DIR      # build in DIR and leave it there (faster reruns)
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# name, file, the text replaced (it must occur exactly once), its replacement.
MUTANTS = [
    # Phase 1
    ("p1-next-round-delay", "src/game/phases/phase1/Phase_1_Answers.cpp",
     'chanje_phase(); }, 3.0f', 'chanje_phase(); }, 2.0f'),
    ("p1-step-next-round-delay", "src/game/phases/phase1/Phase_1_Answers.cpp",
     'replace_scene(); }, 4.8f', 'replace_scene(); }, 3.8f'),
    ("p1-praise-gate", "src/game/phases/phase1/Phase_1_Answers.cpp",
     'void Phase_1::appration_for_righ_no() {\n    if (randomIndex(5) != 0) return;',
     'void Phase_1::appration_for_righ_no() {\n    if (randomIndex(5) != 1) return;'),
    ("p1-praise-delay", "src/game/phases/phase1/Phase_1_Answers.cpp",
     'appration_for_righ_no(); }, 0.9f', 'appration_for_righ_no(); }, 2.9f'),
    ("p1-encouragement-delay", "src/game/phases/phase1/Phase_1_Answers.cpp",
     'appration_for_wrong_no(); }, 0.5f', 'appration_for_wrong_no(); }, 1.5f'),
    ("p1-praise-table", "src/game/phases/phase1/Phase_1_Answers.cpp",
     '"Ph1_SUPERB .mp3",', '"Ph1_ROCKING .mp3",'),
    ("p1-encouragement-table", "src/game/phases/phase1/Phase_1_Answers.cpp",
     '"Ph1_TRY AGAIN .mp3",', '"Ph1_NO.mp3",'),
    # Phase 2
    ("p2-three-pile-streak", "src/game/phases/phase2/Phase_2_Answers.cpp",
     'dog_Idal_Lookat();\n        if (noMistake) {\n            ++correctStreak;\n            if (correctStreak == 3) {\n                correctStreak = 0;\n                progressLayer->stepAfter(2.2f);',
     'dog_Idal_Lookat();\n        if (false) {\n            ++correctStreak;\n            if (correctStreak == 3) {\n                correctStreak = 0;\n                progressLayer->stepAfter(2.2f);'),
    ("p2-three-pile-step-delay", "src/game/phases/phase2/Phase_2_Answers.cpp",
     'stepAfter(2.2f)', 'stepAfter(1.0f)'),
    ("p2-two-pile-step-delay", "src/game/phases/phase2/Phase_2_Answers.cpp",
     'stepAfter(1.0f)', 'stepAfter(2.0f)'),
    ("p2-three-pile-step-restart", "src/game/phases/phase2/Phase_2_Answers.cpp",
     'restartLevel(); }, 5.0f', 'restartLevel(); }, 2.5f'),
    ("p2-two-pile-restart", "src/game/phases/phase2/Phase_2_Answers.cpp",
     'restartLevel(); }, 4.0f', 'restartLevel(); }, 3.0f'),
    ("p2-middle-pile-voice", "src/game/phases/phase2/Phase_2_Answers.cpp",
     'middleBlocks.data(), 8, middleCount, 0.5f', 'middleBlocks.data(), 8, leftCount, 0.5f'),
    ("p2-middle-stack-timer", "src/game/phases/phase2/Phase_2_Answers.cpp",
     'middleCount, 0.5f, Vec2(3, -20)', 'middleCount, 1.0f, Vec2(3, -20)'),
    ("p2-front-pile-layout", "src/game/phases/phase2/Phase_2_Blocks.cpp",
     '{285, 438}, {229, 422}', '{285, 438}, {229, 432}'),
    ("p2-flying-number-shown", "src/game/phases/phase2/Phase_2_Answers.cpp",
     'Sequence::create(DelayTime::create(0.8f), Show::create(),', 'Sequence::create(DelayTime::create(0.8f), Hide::create(),'),
    ("p2-boards-think", "src/game/phases/phase2/Phase_2_Answers.cpp",
     'girlRequest = 6; // "Think"', 'girlRequest = 1; // "Think"'),
    ("p2-three-pile-dog-look", "src/game/phases/phase2/Phase_2_Answers.cpp",
     '        girlRequest = 3;\n        dogRequest = 4;\n        Idal_Lookat();\n        girl_Idal_Lookat();\n        dog_Idal_Lookat();\n        if (noMistake) {\n            ++correctStreak;\n            if (correctStreak == 3) {\n                correctStreak = 0;\n                progressLayer->stepAfter(2.2f);',
     '        girlRequest = 3;\n        dogRequest = 4;\n        Idal_Lookat();\n        girl_Idal_Lookat();\n        if (noMistake) {\n            ++correctStreak;\n            if (correctStreak == 3) {\n                correctStreak = 0;\n                progressLayer->stepAfter(2.2f);'),
    # Phase 3
    ("p3-box-open", "src/game/phases/phase3/Phase_3_Sums.cpp",
     'scheduleOnce([this](float) { box_open(); }, threeTerms ? 8.5f : 5.5f, "box_open");', ';'),
    ("p3-praise", "src/game/phases/phase3/Phase_3_Touch.cpp",
     'scheduleOnce([this](float) { appreciation(); }, 1.9f, "appreciation");', ';'),
    ("p3-jump-delay", "src/game/phases/phase3/Phase_3_Touch.cpp",
     'boy_jump(); }, 0.8f', 'boy_jump(); }, 3.0f'),
    ("p3-three-term-restart", "src/game/phases/phase3/Phase_3_Touch.cpp",
     'threeTerms ? 16.9f : 14.0f', 'threeTerms ? 14.0f : 14.0f'),
    ("p3-tongue-sound", "src/game/phases/phase3/Phase_3_Bubble.cpp",
     'SoundAction::create("tongue sound.mp3", 0.5f)', 'engine::DelayTime::create(0.5f)'),
    ("p3-step-delay", "src/game/phases/phase3/Phase_3_Touch.cpp",
     'progressLayer->stepAfter(7);', 'progressLayer->stepAfter(1);'),
    ("p3-three-term-digit-place", "src/game/phases/phase3/Phase_3_Touch.cpp",
     'if (threeTerms) resultDigit->setPosition(designX(877), designY(666));',
     'if (threeTerms) resultDigit->setPosition(designX(791), designY(666));'),
    ("p3-wrong-answer-dimmed", "src/game/phases/phase3/Phase_3_Touch.cpp",
     'digit->setOpacity(100);', 'digit->setOpacity(255);'),
    ("p3-other-kinds-cleared", "src/game/phases/phase3/Phase_3_Bubble.cpp",
     'if (k.things[i]) k.things[i]->setPosition(kOffScreen);', 'if (k.things[i]) k.things[i]->getPosition();'),
    ("p3-no-kind-before-bubble", "src/game/phases/phase3/Phase_3_Items.cpp",
     '    currentKind = 0;\n', '\n'),
    # Where screens and overlays meet
    ("seam-step-kept-on-leaving", "src/game/screens/commonProgressBar.cpp",
     '    if (advanceStep()) storeStepCount();', '    advanceStep();'),
    ("seam-leaving-stops-overlays", "src/game/app/PhaseLayer.cpp",
     '        if (dynamic_cast<ScreenLayer*>(child)) child->unscheduleAllCallbacks();', ''),
    ("seam-arrow-stops-round", "src/game/screens/SettingPanel.cpp",
     '    if (owner != nullptr) owner->stopRound();', ''),
    ("seam-step-touch-back", "src/game/screens/commonProgressBar.cpp",
     'scheduleOnce([this](float) { touchON(); }, 4.0f, "touchON");', 'scheduleOnce([this](float) { touchON(); }, 3.0f, "touchON");'),
]


def run(cmd, cwd, env=None, quiet=True):
    return subprocess.run(cmd, cwd=cwd, env=env, stdout=subprocess.PIPE if quiet else None,
                          stderr=subprocess.STDOUT if quiet else None, text=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", default="", help="only the changes whose name starts with one of these (comma-separated)")
    parser.add_argument("--keep", default="", help="build in this folder and keep it")
    parser.add_argument("--shards", type=int, default=3, help="game_tests processes side by side")
    parser.add_argument("--jobs", default=str(max(1, (os.cpu_count() or 2) // 2)), help="build jobs")
    args = parser.parse_args()

    repo = subprocess.run(["git", "rev-parse", "--show-toplevel"], text=True, stdout=subprocess.PIPE,
                          check=True).stdout.strip()
    work = args.keep or tempfile.mkdtemp(prefix="zb-mutants-")
    tree = os.path.join(work, "tree")
    if os.path.isdir(tree):
        shutil.rmtree(tree)
    os.makedirs(tree)
    archive = subprocess.run(["git", "archive", "HEAD"], cwd=repo, stdout=subprocess.PIPE, check=True).stdout
    subprocess.run(["tar", "-x", "-C", tree], input=archive, check=True)
    build = os.path.join(work, "build")
    assets = os.path.join(repo, "build", "dev", "assets")
    env = dict(os.environ, ZB_ASSETS=assets)

    print(f"mutate: tree copy in {tree}, build in {build}", flush=True)
    if run(["cmake", "-S", tree, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug"], cwd=work).returncode:
        sys.exit("mutate: configure failed")
    tests = os.path.join(build, "tests", "game_tests")
    # The data files are those of the tree's own dev build (the changes touch no data).
    if not os.path.exists(os.path.join(build, "assets")):
        os.symlink(assets, os.path.join(build, "assets"))

    def build_and_test():
        b = run(["ninja", "-C", build, "-j", args.jobs, "tests/game_tests"], cwd=work)
        if b.returncode:
            return "build failed", b.stdout[-2000:]
        # Every game test, in a few shards side by side (the machine is shared; each shard is
        # one process running its part of the binary).
        shards = [subprocess.Popen([tests, "--gtest_brief=1"], cwd=work, text=True, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT,
                                   env=dict(env, GTEST_TOTAL_SHARDS=str(args.shards), GTEST_SHARD_INDEX=str(i)))
                  for i in range(args.shards)]
        outputs = [p.communicate()[0] for p in shards]
        failed = [m.group(1) for out in outputs for m in re.finditer(r"^\[  FAILED  \] (\S+\.\S+)", out, re.M)]
        ok = all(p.returncode == 0 for p in shards)
        return ("pass" if ok else "fail"), sorted(set(failed)) if not ok else []

    status, detail = build_and_test()
    if status != "pass":
        print("failing:", " ".join(detail) if isinstance(detail, list) else detail)
        sys.exit("mutate: the unchanged tree does not pass its game tests")

    survivors = 0
    for name, path, old, new in MUTANTS:
        if not any(name.startswith(prefix) for prefix in args.only.split(",")):
            continue
        file = os.path.join(tree, path)
        text = open(file).read()
        if text.count(old) != 1:
            print(f"{name:32} SKIPPED: the text to change occurs {text.count(old)} times in {path}")
            survivors += 1
            continue
        open(file, "w").write(text.replace(old, new))
        started = time.time()
        try:
            status, detail = build_and_test()
        finally:
            open(file, "w").write(text)
        seconds = time.time() - started
        if status == "fail":
            shown = ", ".join(detail[:3]) + (" ..." if len(detail) > 3 else "")
            print(f"{name:32} caught by {len(detail)} test(s): {shown}  ({seconds:.0f} s)", flush=True)
        elif status == "build failed":
            print(f"{name:32} BUILD FAILED (fix the change):\n{detail}", flush=True)
            survivors += 1
        else:
            print(f"{name:32} SURVIVED: every game test passed  ({seconds:.0f} s)", flush=True)
            survivors += 1
    run(["ninja", "-C", build, "-j", args.jobs, "tests/game_tests"], cwd=work)
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    print(f"mutate: {survivors} change(s) not caught" if survivors else "mutate: every change was caught")
    sys.exit(1 if survivors else 0)


if __name__ == "__main__":
    main()
