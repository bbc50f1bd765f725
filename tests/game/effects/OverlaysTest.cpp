// SPDX-License-Identifier: Apache-2.0
// The hint overlay and the celebration bursts, run on a live stage.
#include "engine/scene/TouchDispatcher.h"
#include "game/app/Layout.h"
#include "game/effects/HintAnimation.h"
#include "game/effects/ParticleSetup.h"
#include "particles/ParticleSystem.h"
#include "../OverlayStage.h"

namespace {

using engine::Vec2;

// Both fixtures add one effect layer to a live scene, let a frame pass, and then call the layer
// and read its nodes as time is stepped. The hint layer reuses a single hand and a single ring, so
// each new hint has to clear what the last one left on them. The particle layer instead gains a
// child for each burst, and a call made while a burst is pending changes that burst rather than
// adding another.
class HintTest : public zbtest::OverlayStage {
protected:
    // The base set-up has to come first, since the layer is added to the scene it provides.
    void SetUp() override {
        OverlayStage::SetUp();
        hint = HintAnimation::create();
        scene->addChild(hint, 15);
        wait(kFrame);
    }
    HintAnimation* hint = nullptr;
};

TEST_F(HintTest, StartsHiddenAndNeverTakesATouch) {
    for (engine::Sprite* s : {hint->hand, hint->ring}) {
        EXPECT_EQ(s->getOpacity(), 0);
        EXPECT_EQ(s->getPosition(), Vec2(1000000, 1000000));
        EXPECT_EQ(s->getParent(), hint);
    }
    EXPECT_TRUE(hint->isTouchEnabled());
    auto* beneath = HintAnimation::create(); // stands for the phase under the overlay
    scene->addChild(beneath, 0);
    wait(kFrame);
    // Touch y runs down and layer y runs up: 768 - 700 = 68. Both layers must record the point,
    // which shows that the overlay at order 15 does not swallow a touch meant for the one at 0.
    director->getTouchDispatcher()->handleTouches(engine::TouchPhase::Began, {{1, Vec2(100, 700)}});
    EXPECT_EQ(hint->touchLocation, Vec2(100, 68));
    EXPECT_EQ(beneath->touchLocation, Vec2(100, 68));
}

TEST_F(HintTest, BlinkIsInvisibleForItsDelayThenBlinksAtDesignSize) {
    hint->BlinkHint(Vec2(300, 200), 1.5f);
    EXPECT_EQ(hint->hand->getPosition(), Vec2(300, 200));
    // Opacity does not wait for the delay, so the zero scale is what keeps the hand unseen until
    // 1.5 s.
    wait(0.5); // fully faded in, but still at scale 0
    EXPECT_EQ(hint->hand->getOpacity(), 255);
    EXPECT_FLOAT_EQ(hint->hand->getScaleX(), 0);
    wait(0.95);
    EXPECT_FLOAT_EQ(hint->hand->getScaleX(), 0);
    wait(0.1);
    EXPECT_FLOAT_EQ(hint->hand->getScaleX(), designScaleX());
    EXPECT_FLOAT_EQ(hint->hand->getScaleY(), designScaleY());
    // One blink every 1.5 s, for ever: faded out 1.3..1.5 s into each period.
    wait(3.0 - 1.55 + 1.4);
    // The clock is at 4.4 s, which is 1.4 s into the period that began at 3.0 s. The next check,
    // at 5.0 s, is 0.5 s into the following period.
    EXPECT_EQ(hint->hand->getOpacity(), 0);
    wait(0.6);
    EXPECT_EQ(hint->hand->getOpacity(), 255);
}

TEST_F(HintTest, NewHintReplacesTheRunningOneAndHideParksTheHand) {
    hint->TwoWayHintAnimation(1.0f, 100, 100, 500, 100, 100, 1);
    wait(1.5);
    // After a delay of 1 s the hand is half-way through a 1 s move from x 100 to x 500, hence 300.
    EXPECT_NEAR(hint->hand->getPositionX(), 300, 1);
    // The tilt stands for state left by an earlier hint, which the next one must reset.
    hint->hand->setRotation(30);
    hint->BlinkHint(Vec2(700, 300), 0);
    EXPECT_EQ(hint->hand->getRotation(), 0);
    wait(1.0);
    EXPECT_EQ(hint->hand->getPosition(), Vec2(700, 300)); // the old motion is gone
    hint->HideHint();
    EXPECT_EQ(hint->hand->getNumberOfRunningActions(), 0u);
    // Hiding moves the hand far off the stage as well as making it transparent.
    EXPECT_EQ(hint->hand->getPosition(), Vec2(10000, 100000));
    EXPECT_EQ(hint->hand->getOpacity(), 0);
    // Back and forth: at the far point after one move, home after two, still running after 200 s.
    hint->TwoWayHintAnimation(1.5f, 100, 100, 500, 300, 100, 1);
    wait(2.5);
    EXPECT_NEAR(hint->hand->getPositionX(), 500, 1e-3);
    EXPECT_EQ(hint->hand->getOpacity(), 255);
    wait(1.0);
    EXPECT_NEAR(hint->hand->getPositionX(), 100, 1e-3);
    // The clock goes to 201.4 s and then 201.6 s, either side of the end at 1.5 s of delay plus
    // 200 s of motion.
    wait(197.9);
    EXPECT_EQ(hint->hand->getNumberOfRunningActions(), 1u);
    wait(0.2);
    EXPECT_EQ(hint->hand->getNumberOfRunningActions(), 0u);
}

TEST_F(HintTest, RingThrobsFromItsDelayAndMovesToTheNewPoint) {
    hint->RoundHint(Vec2(200, 200), 1.0f);
    EXPECT_EQ(hint->ring->getLocalZOrder(), 100000);
    wait(0.9);
    EXPECT_EQ(hint->ring->getOpacity(), 0);
    wait(0.2);
    EXPECT_EQ(hint->ring->getOpacity(), 255);
    // Between 0.3 and 0.8 of the design size from here on.
    float lo = 10, hi = 0;
    // Scale is sampled once a frame, so the exact extremes can fall between samples; the 0.02
    // tolerance allows for that. The starting values of lo and hi lie outside the range, so the
    // first sample replaces both.
    for (int i = 0; i < 120; ++i) {
        wait(kFrame);
        lo = std::min(lo, hint->ring->getScaleX());
        hi = std::max(hi, hint->ring->getScaleX());
    }
    EXPECT_NEAR(lo, 0.3f * designScale(), 0.02f);
    EXPECT_NEAR(hi, 0.8f * designScale(), 0.02f);
    hint->RoundHint(Vec2(600, 400), 0);
    // The ring moves during the call, with no frame in between.
    EXPECT_EQ(hint->ring->getPosition(), Vec2(600, 400));
    hint->HideRoundHint();
    EXPECT_EQ(hint->ring->getPosition(), Vec2(10000, 100000));
    EXPECT_EQ(hint->ring->getOpacity(), 0);
    EXPECT_EQ(hint->ring->getNumberOfRunningActions(), 0u);
}

// Gives each test an empty particle layer, whose children are then read as the bursts fired so
// far.
class ParticleTest : public zbtest::OverlayStage {
protected:
    void SetUp() override {
        OverlayStage::SetUp();
        layer = ParticleSetup::create();
        scene->addChild(layer, 20);
        wait(kFrame);
    }
    // The cast is unchecked and relies on the layer having only particle systems as children.
    // Tests also take the last entry as the newest burst.
    std::vector<particles::ParticleSystem*> bursts() const {
        std::vector<particles::ParticleSystem*> out;
        for (engine::Node* n : layer->getChildren())
            out.push_back(static_cast<particles::ParticleSystem*>(n));
        return out;
    }
    ParticleSetup* layer = nullptr;
};

TEST_F(ParticleTest, TwoCallsCloseTogetherGiveOneBurstAtTheSecondPointOnTheFirstTime) {
    layer->ResetParticle(false, Vec2(100, 100), 0.1f);
    wait(0.05);
    layer->ResetParticle(false, Vec2(400, 300), 0.1f);
    // At 0.09 s nothing has fired, and at 0.11 s the burst is there. The first call's 0.1 s
    // therefore still counts, as the second call alone would be due at 0.15 s.
    wait(0.04);
    EXPECT_TRUE(bursts().empty());
    wait(0.02);
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_EQ(bursts()[0]->getPosition(), Vec2(400, 300));
    EXPECT_EQ(bursts()[0]->getLocalZOrder(), 10000);
    EXPECT_EQ(sounds(), std::vector<std::string>{"PARTICLE 1.mp3"});
    // Runs well past 0.15 s, where a second timer would have added another burst.
    wait(0.5);
    EXPECT_EQ(bursts().size(), 1u);
    // Once fired, the next call schedules a new burst; bursts accumulate.
    layer->ResetParticle(true, Vec2(50, 60), 0.1f);
    wait(0.15);
    ASSERT_EQ(bursts().size(), 2u);
    EXPECT_EQ(sounds().back(), "PARTICLE.mp3");
    auto* big = bursts()[1];
    EXPECT_EQ(big->getPosition(), Vec2(50, 60));
    EXPECT_FLOAT_EQ(big->getScaleX(), designScaleX());
}

// The end size is 10 plus the draw modulo 6: 5 gives 15, 6 wraps round to 10, and 4000000003
// leaves 1 and gives 11. That last draw does not fit a signed 32-bit integer, so it also checks
// that the index is worked out unsigned.
TEST_F(ParticleTest, SmallBurstEndSizeIsTenToFifteenByTheRandomIndex) {
    struct Case {
        uint32_t draw;
        float size;
    } cases[] = {{0, 10}, {5, 15}, {6, 10}, {4000000003u, 11}};
    for (const auto& c : cases) {
        // The draw is queued before the call so that it is ready whenever the burst asks for it.
        engine::injectRandom({c.draw});
        layer->ResetParticle(false, Vec2(1, 2), 0.1f);
        wait(0.12);
        EXPECT_FLOAT_EQ(bursts().back()->getEndSize(), c.size) << c.draw;
    }
    EXPECT_EQ(events("particles").size(), 4u);
    EXPECT_EQ(events("particles")[0]["file"], "ToolCompleteParticle.plist");
}

} // namespace
