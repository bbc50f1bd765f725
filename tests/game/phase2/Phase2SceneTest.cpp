// SPDX-License-Identifier: Apache-2.0
// Phase 2's scene: the opening, the characters' animations and the ways out of the phase.
#include "Phase2Support.h"

#include "engine/scene/Menu.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

using namespace p2test;

// The "set" animation events of one character, as "name/loop" strings.
std::vector<std::string> animationsOf(const Simulator& sim, const std::string& who, double from = 0) {
    // Events keep their order, so the first entry is the first animation set at or after `from`. A
    // test passes the time of its own action to leave out what the character did before.
    std::vector<std::string> out;
    for (const json& e : sim.events("anim"))
        if (e["node"] == who && e["op"] == "set" && e["t"].get<double>() >= from)
            out.push_back(e["name"].get<std::string>() + (e["loop"].get<bool>() ? "/loop" : "/once"));
    return out;
}

// One visit is checked at growing times: the waits add up to 2.1, 3.1, 6.0 and 9.2 s. The back key
// and the level button open after 2 s, but touch stays off until both voice lines are over.
// voiceId is 1 once the first line has started and 0 again at the end.
TEST(Phase2Scene, OpeningVoicesTheBoyTalksAndTouchComesBack) {
    Visit v;
    Phase_2* p = v.phase();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(cur_level, 2);
    EXPECT_FALSE(p->isTouchEnabled());
    EXPECT_FALSE(p->isBackKeyEnabled());
    EXPECT_FALSE(p->levelButton->isEnabled());
    EXPECT_TRUE(p->noMistake);
    EXPECT_EQ(p->difficulty, 0);

    v.sim.wait(2.1);
    EXPECT_TRUE(p->isBackKeyEnabled());
    EXPECT_TRUE(p->levelButton->isEnabled());

    v.sim.wait(1.0); // 3.1 s: the two opening lines
    std::vector<std::string> s = v.sounds();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back(), "Ph02_IT'S TIME TO PLAY WITH MIKE'S BUILDING BLOCKS .mp3");
    EXPECT_EQ(p->voiceId, 1);
    v.sim.wait(2.9);
    EXPECT_EQ(v.sounds().back(), "PH2_LET'S START THE GAME NOW.mp3");
    // The boy talks during the second line.
    EXPECT_EQ(animationsOf(v.sim, "boy", 5.8).front(), "Speak/loop");

    v.sim.wait(3.2); // 9.2 s
    EXPECT_TRUE(p->isTouchEnabled());
    EXPECT_EQ(p->voiceId, 0);
}

TEST(Phase2Scene, TheDogPicksAFreshIdleEverySecond) {
    Visit v;
    // The draws are scripted after the visit has started, so the start cannot use them up. The dog
    // takes one each second: 1 gives Idle_Eb and 0 gives Idle. The 0.5 s limit below leaves out
    // the animation set at the start.
    v.sim.rand({1, 0, 1});
    v.sim.wait(3.05);
    std::vector<std::string> dog = animationsOf(v.sim, "dog", 0.5);
    ASSERT_GE(dog.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(dog.begin(), dog.begin() + 3),
              (std::vector<std::string>{"Idle_Eb/once", "Idle/once", "Idle_Eb/once"}));
}

TEST(Phase2Scene, LooksAndHappyAnimationsFollowTheirRequests) {
    Visit v;
    Phase_2* p = v.phase();
    struct Case {
        // Pointers to members let a row name both the method and the request field it reads. The
        // request works once: the call sets it back to 0.
        void (Phase_2::*call)();
        int Phase_2::*request;
        int value;
        const char* who;
        std::string animation;
        const char* sound; // "" when none
        double hold;       // back to idle after this
    } cases[] = {
        {&Phase_2::Idal_Lookat, &Phase_2::boyRequest, 3, "boy", "Down_Eb/once", "PH2_EYE ROTATE 01.mp3", 3},
        {&Phase_2::girl_Idal_Lookat, &Phase_2::girlRequest, 6, "girl", "Think/once", "", 2},
        {&Phase_2::girl_Idal_Lookat, &Phase_2::girlRequest, 4, "girl", "Left_side/once", "PH2_EYE ROTATE.mp3",
         2},
        {&Phase_2::dog_Idal_Lookat, &Phase_2::dogRequest, 4, "dog", "left/once", "", 2},
        {&Phase_2::Happy_Animation, &Phase_2::boyRequest, 3, "boy", "say_yes_2/once", "Ph2_BOY LAUGH.mp3", 2},
        {&Phase_2::girl_Happy_Animation, &Phase_2::girlRequest, 2, "girl", "say_yes/once", "", 3},
        {&Phase_2::girl_Happy_Animation, &Phase_2::girlRequest, 1, "girl", "cute_smile/once",
         "Ph2_GIRL LAUGH.mp3", 2},
    };
    v.sim.wait(8); // past the boy's talk of the opening
    for (const Case& c : cases) {
        // The longest hold is 3 s, so the character of the row before is back to idle by now.
        v.sim.wait(4);
        // The 5 ms margin is less than a frame, so an animation set at this very moment counts in
        // spite of rounding, while one from the frame before does not.
        const double t0 = v.sim.time() - 0.005;
        const size_t soundsBefore = v.sounds().size();
        p->*c.request = c.value;
        (p->*c.call)();
        EXPECT_EQ(p->*c.request, 0) << c.animation;
        v.sim.frames(1);
        EXPECT_EQ(animationsOf(v.sim, c.who, t0).at(0), c.animation);
        const std::vector<std::string> s = v.sounds();
        // The search starts behind the sounds of earlier rows, so only one started by this call
        // counts.
        const bool played = std::find(s.begin() + soundsBefore, s.end(), std::string(c.sound)) != s.end();
        EXPECT_EQ(played, *c.sound != 0) << c.animation;
        // With a hold of 3 s, about 2.9 s after the call there must still be one animation, and
        // 0.2 s later the idle one must have followed.
        v.sim.wait(c.hold - 0.1);
        EXPECT_EQ(animationsOf(v.sim, c.who, t0).size(), 1u) << c.animation << " held too short";
        v.sim.wait(0.2);
        EXPECT_GE(animationsOf(v.sim, c.who, t0).size(), 2u) << c.animation << " not back to idle";
    }
}

TEST(Phase2Scene, TallPhoneShiftsTheLayerAndItsCorners) {
    Options o = phaseOptions();
    o.windowWidth = 1136;
    o.windowHeight = 640;
    Visit v(o);
    Phase_2* p = v.phase();
    // The places below are worked out with 44, so another width ends the test here. Corners on the
    // left take the layer's shift back, 76 - 44 = 32, while the right one moves out further, 917 +
    // 44 = 961.
    ASSERT_EQ(I5_Width, 44);
    EXPECT_FLOAT_EQ(p->getPositionX(), 44);
    EXPECT_FLOAT_EQ(p->helpMonkey->getPositionX(), 76 - 44);
    EXPECT_FLOAT_EQ(p->flowerLeft->getPositionX(), 111 - 44);
    EXPECT_FLOAT_EQ(p->flowerRight->getPositionX(), 917 + 44);
    EXPECT_EQ(p->background->getImageFile(), "Ph2_I Phone Size.png");
    EXPECT_FLOAT_EQ(p->background->getScaleX(), 1);
}

TEST(Phase2Scene, BackKeyWaitsTwoSecondsThenLeavesQuietly) {
    Visit v;
    v.sim.wait(1.5);
    v.sim.back();
    EXPECT_NE(v.phase(), nullptr);
    EXPECT_TRUE(v.sim.events("transition").size() == 1); // only the start's own
    // The first press at 1.5 s had no effect; this wait brings the visit to 2.5 s, past the two
    // seconds.
    v.sim.wait(1.0);
    const size_t before = v.sim.events("sfx.play").size();
    v.sim.back();
    // Leaving turns the key off at once, before the 1.5 s fade has ended.
    EXPECT_FALSE(v.phase()->isBackKeyEnabled());
    EXPECT_FALSE(v.sim.events("sfx.stopAll").empty());
    EXPECT_EQ(v.sim.events("sfx.play").size(), before) << "the back key plays no sound";
    const std::vector<json> fades = v.sim.events("transition");
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_EQ(fades[1]["to"], "Level_screen");
    EXPECT_FLOAT_EQ(fades[1]["duration"].get<float>(), 1.5f);
    v.sim.wait(2);
    EXPECT_EQ(v.sim.events("scene").back()["name"], "Level_screen");
}

TEST(Phase2Scene, LevelButtonLeavesWithAClick) {
    Visit v;
    v.sim.wait(1.0);
    v.sim.tapNode("levelButton");
    EXPECT_EQ(v.sim.events("transition").size(), 1u) << "disabled for the first 2 s";
    // The first tap came at 1.0 s; this one comes at 2.2 s, when the button is enabled.
    v.sim.wait(1.2);
    v.sim.tapNode("levelButton");
    EXPECT_EQ(v.sounds().back(), "Other button.mp3");
    ASSERT_EQ(v.sim.events("transition").size(), 2u);
    EXPECT_EQ(v.sim.events("transition")[1]["to"], "Level_screen");
}

} // namespace
