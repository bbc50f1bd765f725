// SPDX-License-Identifier: Apache-2.0
// The sound action and the entry effects, run on a live stage frame by frame.
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/app/Layout.h"
#include "game/effects/EntryEffects.h"
#include "game/effects/SoundAction.h"
#include "../OverlayStage.h"

namespace {

using engine::Vec2;

// The tests put sprites or menus on a live scene, start a sound action or an entry effect on them,
// and step the stage clock to chosen moments. At each moment they compare recorded play and stop
// events, position, scale or the number of running actions with what is due by then. Events pile
// up through a test until the trace is cleared, so a count covers all that happened since then.
// Most waits end just before or just after a boundary, which pins down when something happens as
// well as that it happens.
class EffectsTest : public zbtest::OverlayStage {
protected:
    engine::Sprite* addSprite(Vec2 at) {
        auto* s = engine::Sprite::create("Setting_Mic_On.png");
        s->setPosition(at);
        scene->addChild(s);
        return s;
    }
};

TEST_F(EffectsTest, SoundStopsWhenItsTimeIsUpOrItsNodeStopsEarly) {
    auto* node = addSprite(Vec2(0, 0));
    auto* sound = SoundAction::create("Ph1_ball throw.mp3", 1.0f);
    // The id stays 0 until the action starts and a play event gives it one.
    EXPECT_EQ(sound->getID(), 0u);
    node->runAction(engine::Sequence::create(sound, engine::DelayTime::create(1.0f)));
    wait(0.5);
    ASSERT_EQ(sounds(), std::vector<std::string>{"Ph1_ball throw.mp3"});
    unsigned id = events("sfx.play")[0]["id"];
    EXPECT_EQ(sound->getID(), id);
    EXPECT_TRUE(events("sfx.stop").empty());
    // Only 0.5 s of the sound's 1 s has passed, so this stop event can come only from the node
    // being stopped.
    node->stopAllActions();
    ASSERT_EQ(events("sfx.stop").size(), 1u);
    EXPECT_EQ(events("sfx.stop")[0]["id"], id);

    // Run to its end: stopped exactly once, after its own duration.
    trace.clear();
    // The checks fall at 0.3, 0.4 and 0.9 s around an end at 0.36 s. The last one catches a second
    // stop sent after the action has finished.
    node->runAction(SoundAction::create("Ph1_ball throw.mp3", 0.36f));
    wait(0.3);
    EXPECT_TRUE(events("sfx.stop").empty());
    wait(0.1);
    EXPECT_EQ(events("sfx.stop").size(), 1u);
    wait(0.5);
    EXPECT_EQ(events("sfx.stop").size(), 1u);
}

TEST_F(EffectsTest, RepeatedSoundReplacesItsIdAndCopiesStartFresh) {
    auto* node = addSprite(Vec2(0, 0));
    auto* sound = SoundAction::create("Ph1_ball throw.mp3", 0.36f);
    engine::RefPtr<SoundAction> keep(sound); // outlives the repeat that holds it
    // Two rounds of 0.36 s: at 0.5 s the first has ended with its stop and the second is 0.14 s
    // in, so the one action object now holds the second play's id.
    node->runAction(engine::Repeat::create(sound, 2));
    wait(0.5);
    auto plays = events("sfx.play");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(sound->getID(), plays[1]["id"]);
    ASSERT_EQ(events("sfx.stop").size(), 1u);
    EXPECT_EQ(events("sfx.stop")[0]["id"], plays[0]["id"]);
    // The stop must carry the second id. Had the action kept the first one, the sound now playing
    // would never be stopped.
    node->stopAllActions();
    EXPECT_EQ(events("sfx.stop").back()["id"], plays[1]["id"]);

    // The original holds a non-zero id by now, so an id of 0 shows that neither copy takes over a
    // sound it did not start.
    for (SoundAction* copy : {sound->clone(), sound->reverse()}) {
        EXPECT_NE(copy, sound);
        EXPECT_EQ(copy->getFileName(), "Ph1_ball throw.mp3");
        EXPECT_FLOAT_EQ(copy->getDuration(), 0.36f);
        EXPECT_EQ(copy->getID(), 0u);
    }
}

TEST_F(EffectsTest, ShakeTwiceStartsAgainFromWhereTheFirstLeftIt) {
    auto* s = addSprite(Vec2(100, 200));
    EntryEffects::EntryAction(s, 1.0f, Shake);
    // Frames of one move's length walk the path one target per frame.
    director->mainLoop(0.045f); // half-way into the second move of the first shake
    Vec2 mid = s->getPosition();
    EXPECT_NE(mid, Vec2(100, 200));
    // This call comes while the sprite is displaced. The first shake must be replaced, not joined,
    // or two actions would move the same sprite.
    EntryEffects::EntryAction(s, 1.0f, Shake);
    EXPECT_EQ(s->getNumberOfRunningActions(), 1u);
    director->mainLoop(0.03f);
    director->mainLoop(0.03f); // at the second target of the new path
    // The offset of -4 is measured from mid, not from (100, 200), so the new path is built on the
    // position at the time of the call.
    EXPECT_NEAR(s->getPositionX(), mid.x, 1e-3);
    EXPECT_NEAR(s->getPositionY(), mid.y - 4, 1e-3);
    wait(0.5);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    // The sprite comes to rest at mid, so the displacement left by the interrupted shake remains.
    EXPECT_NEAR(s->getPositionX(), mid.x, 1e-3);
    EXPECT_NEAR(s->getPositionY(), mid.y, 1e-3);
}

// Each total follows from the duration: a pulse takes 0.1 s of delay plus two motions of 0.1 s,
// making 0.3 s, while Jelly takes five times 0.2 s, making 1 s, and adds nothing for its delay.
TEST_F(EffectsTest, PulsesAndJellyTakeTheirTimeAndEndAtDesignScale) {
    struct Case {
        ActionEffects effect;
        float duration, delay, total, extreme;
        bool xOnly; // the extreme is reached on x only
    } cases[] = {{PressPulse, 0.1f, 0.1f, 0.3f, 0.8f, false},
                 {SwellPulse, 0.1f, 0.1f, 0.3f, 1.1f, false},
                 {Jelly, 0.2f, 0.5f /* ignored */, 1.0f, 1.2f, true}};
    for (const auto& c : cases) {
        auto* s = addSprite(Vec2(10, 10));
        // Starting at 0.5 shows that the peak and the final scale are set from the design scale
        // and not from the sprite's own scale.
        s->setScale(0.5f);
        EntryEffects::EntryAction(s, c.duration, c.delay, c.effect);
        // The first motion peaks one duration after the delay (Jelly has none).
        float peakAt = (c.effect == Jelly ? 0 : c.delay) + c.duration;
        wait(peakAt);
        EXPECT_NEAR(s->getScaleX(), c.extreme * designScale(), 1e-3) << c.effect;
        if (c.xOnly) {
            EXPECT_NEAR(s->getScaleY(), designScale(), 1e-3);
        }
        // This stops two frames short of the total, and the next wait ends one frame past it, so
        // the end is fixed to within a few frames.
        wait(c.total - peakAt - 2 * kFrame);
        EXPECT_EQ(s->getNumberOfRunningActions(), 1u) << c.effect << " ended early";
        wait(3 * kFrame);
        EXPECT_EQ(s->getNumberOfRunningActions(), 0u) << c.effect;
        EXPECT_FLOAT_EQ(s->getScaleX(), designScale());
        EXPECT_FLOAT_EQ(s->getScaleY(), designScale());
    }
}

// A slide shifts the sprite by 768 vertically or 1024 horizontally: from (300, 400), the top is
// 400 + 768 = 1168 and the left is 300 - 1024 = -724. Entries end at the position the sprite had
// before the call, and exits start from it.
TEST_F(EffectsTest, SlidesStartOffScreenAndEndWhereTheyAim) {
    struct Case {
        ActionEffects effect;
        Vec2 atCall, atEnd;
    } cases[] = {
        {EnterFromTop, {300, 1168}, {300, 400}},  {EnterFromBottom, {300, -368}, {300, 400}},
        {EnterFromLeft, {-724, 400}, {300, 400}}, {EnterFromRight, {1324, 400}, {300, 400}},
        {ExitToTop, {300, 400}, {300, 1168}},     {ExitToBottom, {300, 400}, {300, -368}},
        {ExitToLeft, {300, 400}, {-724, 400}},    {ExitToRight, {300, 400}, {1324, 400}},
    };
    for (const auto& c : cases) {
        auto* s = addSprite(Vec2(300, 400));
        EntryEffects::EntryAction(s, 0.5f, 1.0f, c.effect);
        // An entry jumps to its off-screen start during the call itself, before the delay, so the
        // sprite is not seen at its resting place first.
        EXPECT_EQ(s->getPosition(), c.atCall) << c.effect;
        wait(0.95);
        EXPECT_EQ(s->getPosition(), c.atCall) << c.effect << " moved during its delay";
        // The clock reaches 1.55 s, just past the 1 s delay plus the 0.5 s slide.
        wait(0.6);
        EXPECT_NEAR(s->getPositionX(), c.atEnd.x, 1e-2) << c.effect;
        EXPECT_NEAR(s->getPositionY(), c.atEnd.y, 1e-2) << c.effect;
    }
    // The short form slides at once.
    auto* s = addSprite(Vec2(300, 400));
    EntryEffects::EntryAction(s, EnterFromLeft);
    wait(kFrame);
    EXPECT_EQ(s->getPosition(), Vec2(300, 400));
}

TEST_F(EffectsTest, ValuesOutsideTheTableDoNothing) {
    auto* s = addSprite(Vec2(5, 6));
    auto* item = engine::MenuItemImage::create("Setting_next.png", "Setting_next.png", nullptr);
    auto* menu = engine::Menu::create(item);
    scene->addChild(menu);
    // Each value goes through three call forms and three kinds of target, so every one of these
    // paths has to ignore it.
    for (int v : {12, 13, 1000, -1}) {
        EntryEffects::EntryAction(s, 1.0f, 0.5f, static_cast<ActionEffects>(v));
        EntryEffects::EntryAction(item, static_cast<ActionEffects>(v));
        EntryEffects::EntryAction(menu, 1.0f, static_cast<ActionEffects>(v));
    }
    EXPECT_EQ(s->getNumberOfRunningActions() + item->getNumberOfRunningActions() +
                  menu->getNumberOfRunningActions(),
              0u);
    // Position is checked as well because an entry slide moves its target at the call, which a
    // count of actions would not show.
    EXPECT_EQ(s->getPosition(), Vec2(5, 6));
    // Menu items and menus take the same effects.
    EntryEffects::EntryAction(item, 0.2f, Jelly);
    EntryEffects::EntryAction(menu, 0.2f, 0.0f, Shake);
    EXPECT_EQ(item->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(menu->getNumberOfRunningActions(), 1u);
}

} // namespace
