// SPDX-License-Identifier: Apache-2.0
// What the child has done in each phase, kept on the device for the grown-ups' corner: the
// highest progress step reached, the rounds played and those right at the first try, the
// largest number answered right and the day last played. The title screen resets the phases'
// progress keys each time it is built, so the record keeps keys of its own (docs/store.md).
// Nothing of it is ever handed to the host.
#pragma once

#include <string>

namespace game {

class LearningRecord {
public:
    /// One phase's record; all 0 before the phase was first played.
    struct Phase {
        int highestStep = 0; ///< 0..9
        int rounds = 0;
        int firstTry = 0;
        int largestNumber = 0;
        int lastDay = 0; ///< YYYYMMDD of the engine's clock, 0 when never played
    };

    /// The stored record of `phase` (1..3); an empty record for any other phase.
    static Phase read(int phase);
    /// A round of `phase` ended with `number` answered right; `firstTry` when no wrong answer
    /// came before it. Counts the round, keeps the largest number and today's date, and writes
    /// the record at once (all values, then one flush, so the record changes as a whole).
    static void roundEnded(int phase, bool firstTry, int number);
    /// The progress bar of `phase` reached `step`: kept when it is the highest so far. Only
    /// sets the value: the progress bar stores its step and flushes right after.
    static void progressReached(int phase, int step);
    /// Forgets `phase`'s record (stores 0 under each of its keys); the other phases keep theirs.
    static void clear(int phase);
    /// The store key of one value of a phase's record ("LearnPhase2_Rounds").
    static std::string key(int phase, const char* value);
    /// The names of the record's values, as used in its keys.
    static constexpr const char* kValues[5] = {"HighestStep", "Rounds", "FirstTry", "LargestNumber",
                                               "LastDay"};

private:
    static void write(int phase, const Phase& record);
};

} // namespace game
