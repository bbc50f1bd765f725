// SPDX-License-Identifier: Apache-2.0
// The progress layer and the in-game settings panel on a small stand-in phase: stored
// progress, steps with their celebration, the curtain and the change to the following phase.
#include "engine/scene/TouchDispatcher.h"
#include "game/app/Layout.h"
#include "game/app/PhaseLayer.h"
#include "particles/ParticleSystem.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/commonProgressBar.h"
#include "../OverlayStage.h"
#include "../ScopedScreen.h"
#include "game/app/Children.h"

namespace {

using engine::Vec2;

/// The level the next TestPhase is built for.
int g_buildLevel = 1;

/// A phase reduced to what the overlays need: it sets cur_level and adds the panel and the
/// progress layer the way the phases do.
class TestPhase : public game::PhaseLayer {
public:
    ZB_SCREEN_FACTORY(TestPhase)
    bool init() override {
        if (!Layer::init()) return false;
        // Set before the panel and the progress layer are built, because both belong to the phase
        // that cur_level names while they are created.
        cur_level = g_buildLevel;
        setTouchEnabled(true);
        setBackKeyEnabled(true);
        panel = SettingPanel::create();
        addChild(panel, 1000);
        panel->cornerLayout = 0;
        panel->ReAlignPanel();
        // Phase 1 has no phase before it and phase 3 none after it, so the arrow that would lead
        // nowhere is hidden.
        if (cur_level == 1) panel->prevButton->setVisible(false);
        if (cur_level == 3) panel->nextButton->setVisible(false);
        panel->Hide_Buttons();
        progress = commonProgressBar::create();
        // The panel sits at 1000, so the progress layer is drawn below it in phases 1 and 2 (500)
        // and above it in phase 3 (1100).
        addChild(progress, cur_level == 3 ? 1100 : 500);
        // Comes last: the layer is already a child of this phase and `progress` is set, so
        // getProgressLayer() answers from here on.
        progress->levelChangeBefore();
        return true;
    }
    commonProgressBar* getProgressLayer() const override { return progress; }
    engine::Node* nextRightTap() const override { return nullptr; }
    SettingPanel* panel = nullptr;
    commonProgressBar* progress = nullptr;
};

// Fixture that builds a TestPhase on the running scene and keeps it in `phase`. Tests either call
// enter(), which drops the events of the build, or build the phase by hand when those events or an
// unusual stored value matter.
class PhaseOverlaysTest : public zbtest::OverlayStage {
protected:
    /// Stand-ins for the following phases while the test runs; the real ones come back after.
    static std::function<engine::Scene*()> testPhaseAt(int level) {
        // The level is captured by value and written to g_buildLevel only when the screen is asked
        // for, so registering phases 2 and 3 does not disturb the level of the phase under test.
        return [level] {
            g_buildLevel = level;
            return TestPhase::scene();
        };
    }
    zbtest::ScopedScreen phase2{"Phase_2", testPhaseAt(2)};
    zbtest::ScopedScreen phase3{"Phase_3", testPhaseAt(3)};
    /// Builds a phase at `level` with `stored` under its key, as the running scene.
    TestPhase* enter(int level, int stored = 0) {
        // Indexed by level - 1, so `level` must be 1, 2 or 3.
        const char* keys[] = {DoneValOfPhase1, DoneValOfPhase2, DoneValOfPhase3};
        game::childStore().setIntegerForKey(keys[level - 1], stored);
        g_buildLevel = level;
        phase = TestPhase::create();
        scene->addChild(phase);
        // One frame lets the new phase start; clearing the trace then drops the events of the
        // build, such as the curtain sound, so tests see only what they cause themselves.
        wait(kFrame);
        trace.clear();
        return phase;
    }
    int stored(int level) {
        const char* keys[] = {DoneValOfPhase1, DoneValOfPhase2, DoneValOfPhase3};
        // The default of -100 tells a missing key apart from a stored 0.
        return game::childStore().getIntegerForKey(keys[level - 1], -100);
    }
    engine::Node* runningPhase() const {
        engine::Scene* s = director->getRunningScene();
        return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
    }
    /// A tap at a design point (y up).
    void tapAt(Vec2 p) {
        // Touches arrive with y pointing down on a 768 high area, so design y 650 is sent as 118.
        // Both calls use touch id 1, which makes them one tap.
        director->getTouchDispatcher()->handleTouches(engine::TouchPhase::Began, {{1, Vec2(p.x, 768 - p.y)}});
        director->getTouchDispatcher()->handleTouches(engine::TouchPhase::Ended, {{1, Vec2(p.x, 768 - p.y)}});
    }
    commonProgressBar* bar() const { return phase->progress; }
    TestPhase* phase = nullptr;
};

// A negative count is treated as 0, so a step from -3 stores 1 and not -2. Counts above 9 also
// show an empty bar, but there the step is refused and the stored value stays as it was, as it
// does at 9.
TEST_F(PhaseOverlaysTest, StoredProgressShowsOnTheBarAndBadValuesShowItEmpty) {
    struct Case {
        int stored;
        float indicatorX, fill;
        int afterStep; // stored after one more step; -100 when the step is refused
    } cases[] = {{0, 13, 0, 1},     {5, 253, 55, 6},        {9, 448, 98, -100},         {-3, 13, 0, 1},
                 {10, 13, 0, -100}, {1000000, 13, 0, -100}, {-2147483647 - 1, 13, 0, 1}};
    for (const auto& c : cases) {
        enter(1, c.stored);
        EXPECT_EQ(bar()->indicatorSprite->getPosition(), Vec2(c.indicatorX, 65)) << c.stored;
        EXPECT_FLOAT_EQ(bar()->fillTimer->getPercentage(), c.fill) << c.stored;
        bar()->increaseProgressValue();
        int expect = c.afterStep == -100 ? c.stored : c.afterStep;
        EXPECT_EQ(stored(1), expect) << c.stored;
        // Taken off the scene so that the next case does not run beside this phase.
        phase->removeFromParent();
    }
    // A key written with another type reads as no progress.
    game::childStore().setBoolForKey(DoneValOfPhase2, true);
    // Built by hand, since enter() would overwrite the bool with an integer.
    g_buildLevel = 2;
    phase = TestPhase::create();
    scene->addChild(phase);
    // Longer than the half second within which phase 2 glides to its stored count, so a wrongly
    // read value would be showing by now.
    wait(0.6);
    EXPECT_EQ(bar()->stepCount, 0);
    EXPECT_FLOAT_EQ(bar()->fillTimer->getPercentage(), 0);
}

TEST_F(PhaseOverlaysTest, NineStepsFillTheBarAndTheTenthChangesNothing) {
    enter(1);
    // Entry i belongs to step i + 1, and the spacing is uneven: the fifth step gives 55, the same
    // fill that a stored 5 shows on a new bar.
    const float fills[] = {12, 24, 35, 45, 55, 65, 76, 86, 98};
    const float particles[] = {343, 391, 445, 490, 535, 587, 636, 683, 736};
    for (int i = 0; i < 9; ++i) {
        bar()->increaseProgressValue();
        EXPECT_EQ(stored(1), i + 1) << "written at once";
        EXPECT_FALSE(phase->isTouchEnabled());
        // A step holds touch input for 4 s, so the next one starts only after this one has ended.
        wait(4.0);
        EXPECT_FLOAT_EQ(bar()->fillTimer->getPercentage(), fills[i]);
        EXPECT_EQ(bar()->stepParticles->getPosition(), Vec2(particles[i], 379));
        EXPECT_TRUE(phase->isTouchEnabled());
    }
    EXPECT_EQ(sounds(), std::vector<std::string>(9, "PARTICLE.mp3"));
    EXPECT_EQ(events("store.flush").size(), 9u);
    trace.clear();
    // In phase 1 a step leaves the back key off, so it is switched on here to show that the
    // refused tenth step does not touch it.
    phase->setBackKeyEnabled(true);
    bar()->increaseProgressValue();
    EXPECT_EQ(bar()->barSprite->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(phase->isTouchEnabled());
    EXPECT_TRUE(phase->isBackKeyEnabled());
    wait(5);
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(trace.events().empty()) << trace.events().front().dump();
    EXPECT_EQ(stored(1), 9);
}

// The waits add up to checks at 1.0, 1.45, 1.55, 1.65, 2.65 and 3.75 s after the step: in the
// middle, still silent, sound and particles, fill and indicator moved, still in the middle, back
// at rest at half size.
TEST_F(PhaseOverlaysTest, StepFliesTheBarToTheMiddleAndBack) {
    enter(2);
    bar()->increaseProgressValue();
    wait(1.0);
    EXPECT_EQ(bar()->barSprite->getPosition(), Vec2(512, 384));
    EXPECT_FLOAT_EQ(bar()->barSprite->getScaleX(), 1);
    EXPECT_FLOAT_EQ(bar()->fillTimer->getPercentage(), 0);
    wait(0.45);
    EXPECT_TRUE(sounds().empty());
    wait(0.1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"PARTICLE.mp3"});
    EXPECT_TRUE(bar()->stepParticles->isVisible());
    EXPECT_EQ(bar()->stepParticles->getPosition(), Vec2(343, 379));
    wait(0.1);
    EXPECT_FLOAT_EQ(bar()->fillTimer->getPercentage(), 12);
    EXPECT_EQ(bar()->indicatorSprite->getPosition(), Vec2(58, 65));
    wait(1.0);
    EXPECT_EQ(bar()->barSprite->getPosition(), Vec2(512, 384)); // still in the middle at 2.65 s
    wait(1.1);
    EXPECT_EQ(bar()->barSprite->getPosition(), Vec2(894, 727));
    EXPECT_FLOAT_EQ(bar()->barSprite->getScaleX(), 0.5f);
}

// enter() has already run one frame, so in phases 2 and 3 the indicator must be strictly between
// 13 (empty) and 253 (five steps), and must arrive by about 0.5 s.
TEST_F(PhaseOverlaysTest, StoredCountGlidesInPhasesTwoAndThreeAndIsThereAtOnceInPhaseOne) {
    for (int level : {1, 2, 3}) {
        enter(level, 5);
        float x = bar()->indicatorSprite->getPositionX();
        if (level == 1) {
            EXPECT_EQ(x, 253);
        } else {
            EXPECT_GT(x, 13) << level;
            EXPECT_LT(x, 253) << level;
            wait(0.2);
            EXPECT_LT(bar()->fillTimer->getPercentage(), 55);
            wait(0.3);
        }
        EXPECT_EQ(bar()->indicatorSprite->getPositionX(), 253) << level;
        EXPECT_FLOAT_EQ(bar()->fillTimer->getPercentage(), 55) << level;
        phase->removeFromParent();
    }
}

// Each step falls before the curtain would give touch back, and its own 4 s end later. In phase 1
// the step at 1.0 s must keep input off past 3.0 s and return it at 5.0 s; in phase 2 the times
// are 5.0, 8.0 and 9.0 s.
TEST_F(PhaseOverlaysTest, StepCancelsThePendingTouchOnOfTheCurtain) {
    struct Case {
        int level;
        double stepAt, curtainTouchOn;
        bool backKeyBack;
    } cases[] = {{1, 1.0, 3.0, false}, {2, 5.0, 8.0, true}, {3, 6.0, 8.0, true}};
    for (const auto& c : cases) {
        enter(c.level);
        double t = 0; // seconds since the phase entered the stage
        // Takes a time on the case's clock and waits only for the difference, so the targets must
        // not go backwards.
        auto advanceTo = [&](double to) {
            wait(to - t);
            t = to;
        };
        advanceTo(c.stepAt);
        EXPECT_FALSE(phase->isTouchEnabled());
        bar()->increaseProgressValue();
        EXPECT_FALSE(phase->isBackKeyEnabled());
        advanceTo(c.curtainTouchOn + 0.1);
        EXPECT_FALSE(phase->isTouchEnabled()) << c.level << ": the curtain's timer gave input back";
        advanceTo(c.stepAt + 4.0 - 0.05);
        EXPECT_FALSE(phase->isTouchEnabled()) << c.level;
        advanceTo(c.stepAt + 4.0 + 0.05);
        EXPECT_TRUE(phase->isTouchEnabled()) << c.level;
        EXPECT_EQ(phase->isBackKeyEnabled(), c.backKeyBack) << c.level;
        phase->removeFromParent();
    }
}

TEST_F(PhaseOverlaysTest, CurtainRisesOverThreeSecondsOrIsUpAtOnceOnAPhaseOneRebuild) {
    struct Case {
        int level, firstTimeHint;
        bool rises;
        double touchOn;
    } cases[] = {{1, 0, true, 3.0}, {1, 1, false, 3.0}, {2, 2, true, 8.0}, {3, 0, true, 8.0}};
    for (const auto& c : cases) {
        First_Time_Hint = c.firstTimeHint;
        // Cleared before the build, unlike in enter(), because the curtain sound is already played
        // while the phase is being built.
        trace.clear();
        g_buildLevel = c.level;
        phase = TestPhase::create();
        scene->addChild(phase);
        EXPECT_EQ(sounds(), std::vector<std::string>{"Curtain UP.mp3"});
        EXPECT_FALSE(phase->isTouchEnabled());
        Vec2 home = bar()->curtainHome, up = home + Vec2(0, 1500);
        EXPECT_EQ(home, Vec2(512, 99));
        EXPECT_EQ(bar()->curtainSprite->getPosition(), c.rises ? home : up) << c.level;
        // Halfway through the 3 s rise, the curtain has covered 750 of its 1500 points.
        wait(1.5);
        if (c.rises) {
            EXPECT_NEAR(bar()->curtainSprite->getPositionY(), 99 + 750, 1);
        }
        wait(1.4);
        EXPECT_FALSE(phase->isTouchEnabled());
        wait(0.2);
        EXPECT_EQ(bar()->curtainSprite->getPosition(), up);
        EXPECT_EQ(phase->isTouchEnabled(), c.touchOn == 3.0) << c.level;
        // 3.1 s have passed, so this ends 0.1 s after touch is due: phase 2 waits 5.0 s more and
        // reaches 8.1 s, phase 1 waits practically nothing.
        wait(c.touchOn - 3.1 + 0.1);
        EXPECT_TRUE(phase->isTouchEnabled()) << c.level;
        phase->removeFromParent();
    }
}

// The layer moves right by 44 and the curtain's home moves left by 44, so 468 in the layer is
// still 512 in the design area. The globals must be set before enter(), as the layout is made
// during the build.
TEST_F(PhaseOverlaysTest, TallPhoneCurtainAndInset) {
    isIphone5 = true;
    I5_Width = 44;
    enter(2);
    EXPECT_EQ(bar()->curtainHome, Vec2(512 - 44, 384 - 275));
    EXPECT_EQ(bar()->getPositionX(), 44);
    EXPECT_EQ(phase->panel->panelMenu->getPosition(), Vec2(-150 - 44, -650));
}

TEST_F(PhaseOverlaysTest, NextArrowLowersTheCurtainThenTheNextPhaseStarts) {
    struct Case {
        int level;
        int nextLevel; // 0: no following phase
    } cases[] = {{1, 2}, {2, 3}};
    for (const auto& c : cases) {
        // Any value but 0 would do: it shows that the tap resets the hint stage.
        First_Time_Hint = 2;
        enter(c.level);
        engine::Scene* before = director->getRunningScene();
        wait(3.1); // curtain up, input back
        // A timer that does nothing, there to show that leaving the phase removes its schedules.
        phase->schedule([](float) {}, 1.0f, "idle");
        const Vec2 arrow(971, 650);
        tapAt(arrow);
        EXPECT_EQ(First_Time_Hint, 0);
        EXPECT_TRUE(isNextLvl);
        EXPECT_FALSE(phase->isScheduled("idle"));
        EXPECT_EQ(sounds(), (std::vector<std::string>{"Other button.mp3", "Curtain Down.mp3"}));
        EXPECT_FALSE(phase->isTouchEnabled());
        EXPECT_FALSE(phase->isBackKeyEnabled()) << "the old phase takes no back key";
        wait(1.0);
        tapAt(arrow); // a second tap while the curtain falls
        EXPECT_EQ(sounds().size(), 2u);
        // 2.9 s after the tap the old scene still runs; the next wait passes 3 s, when the change
        // must have happened.
        wait(1.9);
        EXPECT_EQ(director->getRunningScene(), before);
        wait(0.2);
        engine::Node* next = runningPhase();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(director->getRunningScene(), before);
        EXPECT_EQ(next->getName(), "TestPhase");
        EXPECT_EQ(cur_level, c.nextLevel);
        EXPECT_EQ(events("sfx.play").back()["file"], "Curtain UP.mp3");
        // Start the next case on a plain running scene again.
        scene = engine::Scene::create();
        // enter() adds to `scene`, so that must be the running scene again before the next case.
        director->replaceScene(scene);
        wait(kFrame);
        isNextLvl = false;
    }
}

TEST_F(PhaseOverlaysTest, PanelLeavesOnlyTheNextArrowInReach) {
    enter(1);
    SettingPanel* p = phase->panel;
    EXPECT_EQ(p->cornerLayout, 0);
    for (engine::MenuItemImage* b :
         {p->settingsButton, p->menuButton, p->effectsButton, p->musicButton, p->shareButton, p->prevButton})
        EXPECT_EQ(b->getPosition(), Vec2(100000000, 100000000)) << b->getName();
    // A position inside the panel's menu. With the menu at (-150, -650) it lands on (971, 650),
    // the point the tests tap.
    EXPECT_EQ(p->nextButton->getPosition(), Vec2(1121, 1300));
    EXPECT_EQ(p->nextButton->getTag(), 1006);
    EXPECT_FALSE(p->prevButton->isVisible());
    EXPECT_FALSE(p->menuButton->isEnabled());
    p->cornerLayout = 1;
    p->ReAlignPanel();
    EXPECT_EQ(p->panelMenu->getPosition(), Vec2(780, 10));
    phase->removeFromParent();

    // Phase 3: nothing of the panel is visible or touchable.
    enter(3);
    // Phase 3 gives touch back at 8 s. Waiting past that makes the silence below prove that no
    // arrow is there, and not just that input was off.
    wait(8.1);
    isNextLvl = false;
    tapAt(Vec2(971, 650));
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(isNextLvl);
}

TEST_F(PhaseOverlaysTest, WithoutACurrentPhaseNothingIsStoredOrSwitched) {
    // Level 0 stands for no current phase. enter() cannot build it, because it has no storage key.
    g_buildLevel = 0;
    phase = TestPhase::create();
    scene->addChild(phase);
    phase->setTouchEnabled(true);
    wait(kFrame);
    trace.clear();
    bar()->increaseProgressValue();
    bar()->levelChangeAfter();
    // Outlasts the 4 s of a step, the 3 s of a falling curtain and the 8 s touch delay, so any
    // late effect of the two calls would show.
    wait(9);
    EXPECT_TRUE(phase->isTouchEnabled());
    EXPECT_TRUE(events("store.set").empty());
    EXPECT_EQ(runningPhase(), phase);
}

} // namespace
