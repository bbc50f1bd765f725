// SPDX-License-Identifier: Apache-2.0
// Easier rounds after mistakes: after two rounds in a row that each had a wrong answer, a phase
// plays its next rounds in the form it uses with stored progress below 3, until a round is
// answered right at the first try. The missed rounds are counted for one visit of a phase; the
// stored progress is never changed. The grown-ups' corner turns it on (stored under
// kSwitchKey, off by default).
#pragma once

namespace game {

class EasierRounds {
public:
    static constexpr const char* kSwitchKey = "HelpEasierRounds";
    static bool switchedOn();
    static void setSwitchedOn(bool on);

    /// A visit of a phase begins: no round of it is missed yet.
    static void visitStarted();
    /// A phase that builds its scene anew for each round is built: a new visit unless the
    /// phase asked for its next round with nextRoundFollows just before.
    static void sceneBuilt();
    /// The scene about to be built is the next round of the same visit.
    static void nextRoundFollows();
    /// A round of the visit ended with its right answer; `firstTry` when no wrong answer came
    /// before it.
    static void roundEnded(bool firstTry);
    /// The next rounds are easier ones.
    static bool active();
    /// The progress a round's form is chosen by: `stored`, or at most 2 while easier rounds run.
    static int formProgress(int stored);

    /// Missed rounds in a row before easier rounds start.
    static constexpr int kMissedRounds = 2;
    /// The highest progress of the easier form.
    static constexpr int kEasierProgress = 2;
};

} // namespace game
