// SPDX-License-Identifier: Apache-2.0
// Phase 2's rounds after the answer tap, event by event: two-pile and three-pile rounds, each
// with and without a progress step, and a wrong tap of each, with the touch windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Timeline.h"
#include "Phase2Support.h"

namespace {

using zbtest::TimelineEvent;

// Runs one answered round for each case and compares what happens after the tap with a written
// list of timed events. A case picks the number of piles, whether the answer earns a progress step
// and whether the tap is wrong; play() brings a new visit to that point, records for `seconds` and
// returns the events, which the test checks against `expected`. Times count from the answer tap.
// The numbers in the lists hang on the default seed of phaseOptions: the opening round's total is
// 4 and the following three-pile round's total is 7, so another seed or an extra random draw can
// change them.
struct RoundCase {
    const char* name;
    bool threePiles;
    bool earnsStep;
    bool wrongTap;
    double seconds; // how long after the tap the timeline runs
    std::vector<TimelineEvent> expected;
};

// Builds its own visit for the case, so no streak, stored value or log passes from one case to the
// next. The steps depend on each other: touch has to be on before piles are tapped, and the boards
// have to stand before an answer can be.
std::vector<TimelineEvent> play(const RoundCase& c) {
    p2test::Visit visit(p2test::phaseOptions(c.threePiles ? 3 : 0));
    EXPECT_TRUE(visit.started);
    visit.sim.wait(p2test::kPlayable);
    if (c.threePiles) {
        // A visit's first round has two piles; stored progress 3 makes the next ones three.
        visit.playRightRound();
        // The next round is drawn about 4 s after a right tap in a two-pile round, so only after
        // this wait does the visit have three piles. This extra round is also why the three-pile
        // lists store Rounds=2 and FirstTry=2.
        visit.sim.wait(4.1);
    }
    // Three first-try answers in a row earn a step, so a streak of 2 makes the coming right tap
    // the third. The value is set after the extra round above, because that round's right answer
    // counts towards the streak as well; set earlier, the case would start from another number.
    visit.phase()->correctStreak = c.earnsStep ? 2 : 0;
    EXPECT_TRUE(visit.tapPilesAndWaitForBoards());
    // Checks that the visit has reached the kind of round the case names, since a list for three
    // piles means nothing against a two-pile round.
    EXPECT_EQ(visit.phase()->middleCount > 0, c.threePiles);
    // Recording starts once the boards stand and right before the tap. That makes the tap time 0
    // and keeps the opening voices and the sounds of the piles out of the list.
    zbtest::TimelineRecorder timeline(visit.sim, visit.phase());
    // The wrong button is the first one in play whose number is not the total. Its number is the
    // one spoken, so the wrong cases expect sound_7 where the total is 4, and sound_3 where it is
    // 7.
    visit.tapButton(c.wrongTap ? visit.wrongButton() : visit.rightButton());
    return timeline.run(c.seconds);
}

TEST(Phase2Timeline, EachKindOfRoundAfterItsAnswer) {
    // A step changes the course of a round. With two piles it is stored at 1.0 s and the
    // children's say_yes moves from 4.0 to 4.5 s; with three piles it is stored at 2.2 s and
    // say_yes moves from 2.5 to 5.0 s. In both, PARTICLE.mp3 follows the store by 1.5 s and the
    // back key stays off for 4 s, from 1.0 to 5.0 and from 2.2 to 6.2. Touch differs: it returns
    // after 0.6 s with two piles, but only together with the back key with three.
    const RoundCase cases[] = {
        {"two piles, right",
         false,
         false,
         false,
         4.5,
         {
             {0.000, "store LearnPhase2_HighestStep=0"},
             {0.000, "store LearnPhase2_Rounds=1"},
             {0.000, "store LearnPhase2_FirstTry=1"},
             {0.000, "store LearnPhase2_LargestNumber=4"},
             {0.000, "store LearnPhase2_LastDay=20260105"},
             {0.000, "anim boy Down_Eb"},
             {0.000, "sound PH2_EYE ROTATE 01.mp3"},
             {0.000, "anim girl Down_cross_left"},
             {0.000, "sound PH2_EYE ROTATE.mp3"},
             {0.000, "anim dog left"},
             {0.000, "sound tap button.mp3"},
             {0.000, "sound Blocks pop up.mp3"},
             {0.000, "sound sound_4.mp3"},
             {2.000, "sound PARTICLE 1.mp3"},
             {2.000, "anim boy Left_Eb"},
             {2.000, "sound PH2_EYE ROTATE 01.mp3"},
             {2.000, "anim girl Left_side"},
             {2.000, "sound PH2_EYE ROTATE.mp3"},
             {2.000, "anim dog Idle"},
             {3.000, "anim dog Idle"},
             {4.000, "anim girl say_yes"},
             {4.000, "anim boy Say_yes"},
             {4.000, "anim boy say_yes_2"},
             {4.000, "sound Ph2_BOY LAUGH.mp3"},
             {4.000, "anim girl cute_smile"},
             {4.000, "sound Ph2_GIRL LAUGH.mp3"},
             {4.000, "anim dog Happy"},
         }},
        {"two piles, right, step",
         false,
         true,
         false,
         5.1,
         {
             {0.000, "store LearnPhase2_HighestStep=0"},
             {0.000, "store LearnPhase2_Rounds=1"},
             {0.000, "store LearnPhase2_FirstTry=1"},
             {0.000, "store LearnPhase2_LargestNumber=4"},
             {0.000, "store LearnPhase2_LastDay=20260105"},
             {0.000, "anim boy Down_Eb"},
             {0.000, "sound PH2_EYE ROTATE 01.mp3"},
             {0.000, "anim girl Down_cross_left"},
             {0.000, "sound PH2_EYE ROTATE.mp3"},
             {0.000, "anim dog left"},
             {0.000, "sound tap button.mp3"},
             {0.000, "sound Blocks pop up.mp3"},
             {0.000, "sound sound_4.mp3"},
             {1.000, "store LearnPhase2_HighestStep=1"},
             {1.000, "store DoneValOfPhase2=1"},
             {1.000, "touch off"},
             {1.000, "back key off"},
             {1.600, "touch on"},
             {2.000, "sound PARTICLE 1.mp3"},
             {2.000, "anim boy Left_Eb"},
             {2.000, "sound PH2_EYE ROTATE 01.mp3"},
             {2.000, "anim girl Left_side"},
             {2.000, "sound PH2_EYE ROTATE.mp3"},
             {2.000, "anim dog Idle"},
             {2.500, "sound PARTICLE.mp3"},
             {3.000, "anim dog Idle"},
             {4.000, "anim boy say_yes_2"},
             {4.000, "sound Ph2_BOY LAUGH.mp3"},
             {4.000, "anim girl cute_smile"},
             {4.000, "sound Ph2_GIRL LAUGH.mp3"},
             {4.000, "anim dog Happy"},
             {4.500, "anim girl say_yes"},
             {4.500, "anim boy Say_yes"},
             {5.000, "back key on"},
         }},
        {"three piles, right",
         true,
         false,
         false,
         3.0,
         {
             {0.000, "store LearnPhase2_HighestStep=0"},
             {0.000, "store LearnPhase2_Rounds=2"},
             {0.000, "store LearnPhase2_FirstTry=2"},
             {0.000, "store LearnPhase2_LargestNumber=7"},
             {0.000, "store LearnPhase2_LastDay=20260105"},
             {0.000, "anim boy Down_Eb"},
             {0.000, "sound PH2_EYE ROTATE 01.mp3"},
             {0.000, "anim girl Down_cross_left"},
             {0.000, "sound PH2_EYE ROTATE.mp3"},
             {0.000, "anim dog left"},
             {0.000, "sound Blocks pop up.mp3"},
             {0.000, "sound sound_7.mp3"},
             {0.033, "touch off"},
             {1.000, "sound Ph1_ROCKING .mp3"},
             {2.000, "sound PARTICLE 1.mp3"},
             {2.000, "anim boy Left_Eb"},
             {2.000, "sound PH2_EYE ROTATE 01.mp3"},
             {2.000, "anim girl Left_side"},
             {2.000, "sound PH2_EYE ROTATE.mp3"},
             {2.000, "anim dog Idle"},
             {2.183, "touch on"},
             {2.500, "anim girl say_yes"},
             {2.500, "anim boy Say_yes"},
             {3.000, "anim dog Idle"},
         }},
        {"three piles, right, step",
         true,
         true,
         false,
         6.3,
         {
             {0.000, "store LearnPhase2_HighestStep=0"},
             {0.000, "store LearnPhase2_Rounds=2"},
             {0.000, "store LearnPhase2_FirstTry=2"},
             {0.000, "store LearnPhase2_LargestNumber=7"},
             {0.000, "store LearnPhase2_LastDay=20260105"},
             {0.000, "anim boy Down_Eb"},
             {0.000, "sound PH2_EYE ROTATE 01.mp3"},
             {0.000, "anim girl Down_cross_left"},
             {0.000, "sound PH2_EYE ROTATE.mp3"},
             {0.000, "anim dog left"},
             {0.000, "sound Blocks pop up.mp3"},
             {0.000, "sound sound_7.mp3"},
             {0.033, "touch off"},
             {1.000, "sound Ph1_ROCKING .mp3"},
             {1.533, "touch on"},
             {2.000, "sound PARTICLE 1.mp3"},
             {2.000, "anim boy Left_Eb"},
             {2.000, "sound PH2_EYE ROTATE 01.mp3"},
             {2.000, "anim girl Left_side"},
             {2.000, "sound PH2_EYE ROTATE.mp3"},
             {2.000, "anim dog Idle"},
             {2.200, "store LearnPhase2_HighestStep=4"},
             {2.200, "store DoneValOfPhase2=4"},
             {2.200, "touch off"},
             {2.200, "back key off"},
             {3.000, "anim dog Idle_Eb"},
             {3.700, "sound PARTICLE.mp3"},
             {4.000, "anim boy say_yes_2"},
             {4.000, "sound Ph2_BOY LAUGH.mp3"},
             {4.000, "anim girl cute_smile"},
             {4.000, "sound Ph2_GIRL LAUGH.mp3"},
             {4.000, "anim dog Happy"},
             {5.000, "anim girl say_yes"},
             {5.000, "anim boy Say_yes"},
             {6.000, "anim dog Idle_Eb"},
             {6.200, "touch on"},
             {6.200, "back key on"},
         }},
        {"two piles, wrong",
         false,
         false,
         true,
         2.0,
         {
             {0.000, "sound wrong tap.mp3"},
             {0.000, "sound sound_7.mp3"},
             {0.033, "touch off"},
             {1.000, "touch on"},
             {1.433, "anim dog Idle"},
             {1.433, "anim boy Idle_Eb"},
             {1.433, "anim girl idle_EB"},
         }},
        {"three piles, wrong",
         true,
         false,
         true,
         2.0,
         {
             {0.000, "sound wrong tap.mp3"},
             {0.000, "sound sound_3.mp3"},
             {1.000, "sound Ph1_TRY AGAIN .mp3"},
             {1.434, "anim dog Idle"},
             {1.434, "anim boy Idle_Eb"},
             {1.434, "anim girl idle_EB"},
         }},
    };
    for (const RoundCase& c : cases) {
        // Adds the case's name to each failure below, including those raised inside play().
        SCOPED_TRACE(c.name);
        auto got = play(c);
        zbtest::expectTimeline(got, c.expected);
    }
}

} // namespace
