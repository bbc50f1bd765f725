// SPDX-License-Identifier: Apache-2.0
// Phase 1 played like a child through the simulator: the openings, the throw, counting the
// fallen pins, the answer buttons, the round end with its progress step, the home button and
// the back key, and a storm of random taps that must never crash or count a pin twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/effects/CountWithMe.h"
#include "game/effects/HintAnimation.h"
#include "game/phases/phase1/Phase_1.h"
#include "platform/headless/Simulator.h"
#include "game/SimStart.h"
#include "../Timeline.h"

namespace {

using Json = nlohmann::json;

/// A Phase 1 round in the simulator, built with a chosen hint stage and pinned random draws.
class Phase1Sim {
public:
    struct Setup {
        int firstTimeHint = 2;
        int playScore = 0;
        int storedProgress = 0;
        /// boyCount, dogCount, pin colour c1, c2, wrong numbers a, b (raw draws; index = v % n).
        std::vector<uint32_t> draws;
        uint32_t seed = 1;
        /// The count after a second wrong answer (the grown-ups' switch).
        bool countWithMe = true;
    };

    explicit Phase1Sim(const Setup& setup) {
        headless::Options options;
        options.seed = setup.seed;
        // Not a first run, so launch keeps the stored progress.
        options.sets = {{isFirst_Install, "1"},
                        {DoneValOfPhase1, std::to_string(setup.storedProgress)},
                        {CountWithMe::kSwitchKey, setup.countWithMe ? "true" : "false"}};
        sim = std::make_unique<headless::Simulator>(options);
        zbtest::startOrThrow(*sim);
        First_Time_Hint = setup.firstTimeHint;
        Play_Score = setup.playScore;
        engine::injectRandom(setup.draws);
        engine::Director::getInstance()->replaceScene(Phase_1::scene());
        sim->frames(1);
        start = sim->time();
    }

    Phase_1* phase() const { return dynamic_cast<Phase_1*>(sim->findNode("Phase_1")); }

    /// Waits until `seconds` after the round was built.
    void waitUntil(double seconds) {
        const double left = start + seconds - sim->time();
        if (left > 0) sim->wait(left);
    }

    /// Times (since the round was built) at which `file` started playing.
    std::vector<double> played(const std::string& file) const {
        std::vector<double> times;
        for (const Json& e : sim->events("sfx.play"))
            if (e["file"] == file) times.push_back(e["t"].get<double>() - start);
        return times;
    }

    /// Times of the skeleton calls that set `name` on `node`.
    std::vector<double> animSet(const std::string& node, const std::string& name) const {
        std::vector<double> times;
        for (const Json& e : sim->events("anim"))
            if (e["node"] == node && e["op"] == "set" && e["name"] == name)
                times.push_back(e["t"].get<double>() - start);
        return times;
    }

    /// The number voices "1.mp3".."6.mp3" in the order they were spoken.
    std::vector<int> numberVoices() const {
        std::vector<int> out;
        for (const Json& e : sim->events("sfx.play")) {
            const std::string f = e["file"];
            if (f.size() == 5 && f.substr(1) == ".mp3" && f[0] >= '1' && f[0] <= '6')
                out.push_back(f[0] - '0');
        }
        return out;
    }

    /// Scene replacements asked for since the round was built.
    std::vector<Json> transitions() const { return transitionsSince(start); }
    std::vector<Json> transitionsSince(double since) const {
        std::vector<Json> out;
        for (const Json& e : sim->events("transition"))
            if (e["t"].get<double>() > since + 0.001) out.push_back(e);
        return out;
    }

    bool tapNode(const std::string& name) { return sim->tapNode(name); }

    bool visible(const std::string& name) const {
        engine::Node* n = sim->findNode(name);
        return n && n->isVisible();
    }

    std::unique_ptr<headless::Simulator> sim;
    double start = 0;
};

// Draws that give boyCount 1, dogCount 3 (total 4), dog pins colour 1, boy pins colour 2,
// wrong numbers 1 and 2.
const std::vector<uint32_t> kDog3Boy1 = {0, 2, 0, 1, 0, 1};
// boyCount 2, dogCount 1 (total 3), colours 1 and 1 -> redrawn to 3, wrong numbers 3 -> 4, then 5.
const std::vector<uint32_t> kDog1Boy2 = {1, 0, 0, 0, 2, 2, 3, 4};

const char* const kInstruction = "Ph1_INSTRUCTION VOCAL BEFORE PLAYING .mp3";

TEST(Phase1Opening, FirstPlayVoiceFingerAndTimedThrow) {
    Phase1Sim s({.firstTimeHint = 0, .draws = kDog3Boy1});
    EXPECT_EQ(s.played(kInstruction).size(), 1u);
    EXPECT_TRUE(s.played("LET'S PLAY AGAIN .mp3").empty());

    // The boy greets and raises his finger; the finger and sparkles show from 1.7 s to 2.9 s.
    EXPECT_EQ(s.animSet("boy", "Hii").size(), 1u);
    s.waitUntil(1.6);
    EXPECT_FALSE(s.visible("fingerSprite"));
    s.waitUntil(1.8);
    EXPECT_TRUE(s.visible("fingerSprite"));
    EXPECT_TRUE(s.visible("sparkles[4]"));
    s.waitUntil(3.0);
    EXPECT_FALSE(s.visible("fingerSprite"));
    EXPECT_FALSE(s.visible("sparkles[0]"));

    s.waitUntil(12.9);
    EXPECT_TRUE(s.animSet("dog", "ball_throw").empty());
    s.waitUntil(13.1);
    ASSERT_EQ(s.animSet("dog", "ball_throw").size(), 1u);
    EXPECT_NEAR(s.animSet("dog", "ball_throw")[0], 13.0, 0.02);
    EXPECT_EQ(First_Time_Hint, 1);
    // The ball-throw sound 1 s and 3 s into the throw; the dog's pins fall 2 s in, the boy's 3.4 s.
    s.waitUntil(18.0);
    std::vector<double> throws = s.played("Ph1_ball throw.mp3");
    ASSERT_EQ(throws.size(), 2u);
    EXPECT_NEAR(throws[0], 14.0, 0.02);
    EXPECT_NEAR(throws[1], 16.0, 0.02);
    EXPECT_FLOAT_EQ(s.phase()->dogPins[2]->getRotation(), 90);
    EXPECT_FLOAT_EQ(s.phase()->boyPins[0]->getRotation(), 90);
    EXPECT_FLOAT_EQ(s.phase()->boyPins[1]->getRotation(), 0);
    // Three dog pins fell: the count prompt is started three times at the same moment.
    std::vector<double> prompts = s.played("Ph1_TIME TO COUNT.mp3");
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_NEAR(prompts[0], 17.0, 0.02);
    EXPECT_DOUBLE_EQ(prompts[0], prompts[2]);
}

TEST(Phase1Opening, FirstPlayTapThrowsAtOnceAndEndsTheVoice) {
    Phase1Sim s({.firstTimeHint = 0, .draws = kDog3Boy1});
    const unsigned voice = s.phase()->voiceId;
    // Touch input is off while the curtain is up (3 s): an early tap does nothing.
    s.waitUntil(1.0);
    s.sim->tap(900, 400);
    EXPECT_TRUE(s.animSet("dog", "ball_throw").empty());
    EXPECT_EQ(First_Time_Hint, 0);

    s.waitUntil(5.0);
    s.sim->tap(900, 400);
    ASSERT_EQ(s.animSet("dog", "ball_throw").size(), 1u);
    EXPECT_NEAR(s.animSet("dog", "ball_throw")[0], 5.0, 0.05);
    EXPECT_EQ(First_Time_Hint, 1);
    bool stopped = false;
    for (const Json& e : s.sim->events("sfx.stop"))
        stopped |= e["id"] == voice;
    EXPECT_TRUE(stopped);

    // The timed throw is gone: nothing more is thrown at 13 s.
    s.waitUntil(14.0);
    EXPECT_EQ(s.animSet("dog", "ball_throw").size(), 1u);
    EXPECT_EQ(s.played("Ph1_ball throw.mp3").size(), 2u);
}

TEST(Phase1Opening, LaterRoundSaysLetsPlayAgainAndThrowsAtFour) {
    Phase1Sim s({.firstTimeHint = 2, .draws = kDog3Boy1});
    EXPECT_EQ(s.played("LET'S PLAY AGAIN .mp3").size(), 1u);
    EXPECT_TRUE(s.played(kInstruction).empty());
    EXPECT_EQ(s.animSet("boy", "Idle").size(), 1u);
    s.waitUntil(2.0);
    EXPECT_FALSE(s.visible("fingerSprite"));
    s.waitUntil(3.9);
    EXPECT_TRUE(s.animSet("dog", "ball_throw").empty());
    s.waitUntil(4.1);
    ASSERT_EQ(s.animSet("dog", "ball_throw").size(), 1u);
    EXPECT_NEAR(s.animSet("dog", "ball_throw")[0], 4.0, 0.02);
}

TEST(Phase1Scene, RandomDrawsGiveDistinctColoursAndWrongNumbers) {
    // Colours 1,1 -> the second is redrawn; wrong numbers avoid the total and each other.
    Phase1Sim s({.draws = kDog1Boy2});
    Phase_1* p = s.phase();
    EXPECT_EQ(p->boyCount, 2);
    EXPECT_EQ(p->dogCount, 1);
    EXPECT_EQ(p->dogPins[0]->getImageFile(), "Ph1_Bowling-pin_Stroke_1.png");
    EXPECT_EQ(p->dogPins[2]->getImageFile(), "Ph1_Bowling-pin_Stroke_1.png");
    EXPECT_EQ(p->boyPins[1]->getImageFile(), "Ph1_Bowling-pin_Stroke_3.png");
    EXPECT_EQ(p->rightNumber->getImageFile(), "Number_3.png");
    EXPECT_EQ(p->wrongNumberA->getImageFile(), "Number_4.png");
    EXPECT_EQ(p->wrongNumberB->getImageFile(), "Number_5.png");

    // Over many seeds: the rules hold for every draw.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        Phase1Sim r({.seed = seed});
        Phase_1* q = r.phase();
        const std::string right = q->rightNumber->getImageFile();
        EXPECT_EQ(right, "Number_" + std::to_string(q->dogCount + q->boyCount) + ".png");
        EXPECT_NE(q->wrongNumberA->getImageFile(), right);
        EXPECT_NE(q->wrongNumberB->getImageFile(), right);
        EXPECT_NE(q->wrongNumberA->getImageFile(), q->wrongNumberB->getImageFile());
        EXPECT_NE(q->dogPins[0]->getImageFile(), q->boyPins[0]->getImageFile());
    }
}

TEST(Phase1Scene, LayoutOfTheRoomOnTabletAndTallPhone) {
    // Position, z-order and visibility of the scene's nodes as the dump shows them, once the
    // opening animations have settled; a tall phone shifts the play area right by 44.
    struct Node {
        const char* name;
        float x, y;
        int z;
        bool visible;
        const char* image;
        bool shifted = true;
    } nodes[] = {
        {"helpMonkey", 90, 768, 0, true, "Help_Monkey.png", false},
        {"scoreFrame", 536, 768, 0, true, "Scoore-Frame_Wall.png"},
        {"dogPlatform", 220, 254, 0, true, "Ph1_Dog-Platform.png"},
        {"boyPlatform", 791, 261, 0, true, "Ph1_Boy-Platform.png"},
        {"fingerSprite", 657, 560, 3, false, nullptr},
        {"sparkles[3]", 621, 569, 3, false, nullptr},
        {"boyBall", 742, 462, 1, false, "Ph1_Ball-1.png"},
        {"dogBall", 220, 479, 1, false, "Ph1_Ball-1.png"},
        {"dogPinFallShadows[1]", 192, 110, 1, false, "Ph1_Falling-Shadow.png"},
        {"dogPinShadows[2]", 300, 98, 1, true, "Ph1_Shadow.png"},
        {"dogPins[0]", 101, 180, 2, true, "Ph1_Bowling-pin_Stroke_1.png"},
        {"boyPinFallShadows[2]", 936, 170, 1, false, "Ph1_Falling-Shadow.png"},
        {"boyPinShadows[0]", 730, 111, 1, true, "Ph1_Shadow.png"},
        {"boyPins[1]", 833, 147, 2, true, "Ph1_Bowling-pin_Stroke_2.png"},
        {"wrongButtonA", 450, -1500, 10, true, "Number_Button.png"},
        {"rightButton", 580, -1500, 10, true, "Number_Button.png"},
        {"rightNumber", 450, -1500, 10, true, "Number_4.png"},
        {"wrongNumberB", 720, -1500, 10, true, "Number_2.png"},
        {"dogShadow", 264, 358, 0, true, "Ph1_Dog_Dhadow.png"},
        {"dog", 173, 347, 0, true, nullptr},
        {"boy", 737, 331, 0, true, nullptr},
    };
    for (bool tall : {false, true}) {
        headless::Options options;
        if (tall) options.windowWidth = 1136, options.windowHeight = 640;
        headless::Simulator sim(options);
        ASSERT_TRUE(zbtest::started(sim));
        First_Time_Hint = 2;
        sim.rand(kDog3Boy1);
        engine::Director::getInstance()->replaceScene(Phase_1::scene());
        sim.wait(2.5);
        const float inset = tall ? 44 : 0;
        for (const Node& n : nodes) {
            Json d = sim.dump(n.name);
            ASSERT_FALSE(d.is_null()) << n.name;
            EXPECT_FLOAT_EQ(d["x"].get<float>(), n.x + (n.shifted ? inset : 0)) << n.name << " tall " << tall;
            EXPECT_FLOAT_EQ(d["y"].get<float>(), n.y) << n.name;
            EXPECT_EQ(d["z"], n.z) << n.name;
            EXPECT_EQ(d["visible"], n.visible) << n.name;
            if (n.image) {
                EXPECT_EQ(d["image"], n.image) << n.name;
            }
        }
        // Grown and spun into view; the board hangs behind the monkey; the home button waits.
        EXPECT_FLOAT_EQ(sim.dump("scoreFrame")["sx"].get<float>(), 1.0f);
        EXPECT_FLOAT_EQ(sim.dump("dogPins[2]")["sx"].get<float>(), 1.0f);
        EXPECT_EQ(sim.dump("helpMonkey/helpBoard")["z"], -1);
        EXPECT_EQ(sim.dump("background")["image"], tall ? "Ph1_I-Phone-Size.png" : "Ph1_I-Pad-Size.png");
        EXPECT_EQ(sim.dump("levelMenu")["z"], 10000);
        EXPECT_EQ(sim.dump("levelButton")["tag"], 1001);
        EXPECT_EQ(sim.dump("levelButton")["enabled"], true);
    }
}

/// Waits until every fallen pin lies still (a later round's throw at 4 s, the boy's pins at 7.4 s).
void waitForFallenPins(Phase1Sim& s) {
    s.waitUntil(8.2);
}

TEST(Phase1Counting, AnyOrderSpeaksOneToNAndButtonsRiseAfterTheLast) {
    Phase1Sim s({.draws = kDog3Boy1});
    waitForFallenPins(s);
    const char* order[] = {"boyPins[0]", "dogPins[2]", "dogPins[0]", "dogPins[1]"};
    for (const char* pin : order) {
        ASSERT_TRUE(s.tapNode(pin)) << pin;
        s.sim->wait(0.3);
    }
    EXPECT_EQ(s.numberVoices(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(s.phase()->countedPins, 4);
    for (bool counted : {s.phase()->pinCounted[0], s.phase()->pinCounted[1], s.phase()->pinCounted[2],
                         s.phase()->pinCounted[3]})
        EXPECT_TRUE(counted);
    EXPECT_FALSE(s.phase()->pinCounted[4]);

    // The buttons are asked for 0.1 s after the fourth pin's touch.
    std::vector<double> fourth;
    for (const Json& e : s.sim->events("sfx.play"))
        if (e["file"] == "4.mp3") fourth.push_back(e["t"].get<double>() - s.start);
    std::vector<double> click = s.played("Ph1_CLICK ON THE RIGHT NUMBER .mp3");
    ASSERT_EQ(click.size(), 1u);
    ASSERT_EQ(fourth.size(), 1u);
    EXPECT_NEAR(click[0] - fourth[0], 0.1, 0.02);
    s.sim->wait(1.0);
    EXPECT_FLOAT_EQ(s.phase()->rightButton->getPositionX(), 600);
    EXPECT_FLOAT_EQ(s.phase()->rightButton->getPositionY(), 80);
    EXPECT_FLOAT_EQ(s.phase()->wrongButtonA->getPositionX(), 450);
    EXPECT_LT(s.phase()->wrongButtonB->getPositionY(), 0);
}

TEST(Phase1Counting, FallingPinAndCountedPinAreNotCounted) {
    Phase1Sim s({.draws = kDog3Boy1});
    // The dog's pins start falling 2 s into the throw (at 6 s) and lie still at 6.5 s.
    s.waitUntil(6.2);
    ASSERT_LT(s.phase()->dogPins[0]->getRotation(), 90);
    ASSERT_TRUE(s.tapNode("dogPins[0]"));
    EXPECT_TRUE(s.numberVoices().empty());
    EXPECT_FALSE(s.phase()->pinCounted[0]);

    s.waitUntil(6.8);
    ASSERT_TRUE(s.tapNode("dogPins[0]"));
    EXPECT_EQ(s.numberVoices(), (std::vector<int>{1}));
    // Tapped again where it now lies in the score frame, and again on the way: silent.
    s.sim->wait(0.2);
    ASSERT_TRUE(s.tapNode("dogPins[0]"));
    s.sim->wait(0.5);
    ASSERT_TRUE(s.tapNode("dogPins[0]"));
    EXPECT_EQ(s.numberVoices(), (std::vector<int>{1}));
    EXPECT_EQ(s.phase()->countedPins, 1);
    // A pin that never fell is never counted.
    ASSERT_TRUE(s.tapNode("boyPins[2]"));
    s.waitUntil(9.0);
    ASSERT_TRUE(s.tapNode("boyPins[2]"));
    EXPECT_EQ(s.phase()->countedPins, 1);
}

TEST(Phase1Board, TapThrowsEarlyThenAsksForHintsWithALock) {
    Phase1Sim s({.draws = kDog3Boy1});
    s.waitUntil(3.2);
    ASSERT_TRUE(s.tapNode("helpBoard"));
    ASSERT_EQ(s.animSet("dog", "ball_throw").size(), 1u);
    const double thrown = s.animSet("dog", "ball_throw")[0];
    EXPECT_NEAR(thrown, 3.2, 0.05);
    // The tap throw keeps the boy's pose and lets his pins fall after 3.0 s.
    s.waitUntil(thrown + 2.9);
    EXPECT_FLOAT_EQ(s.phase()->boyPins[0]->getRotation(), 0);
    s.waitUntil(thrown + 3.6);
    EXPECT_FLOAT_EQ(s.phase()->boyPins[0]->getRotation(), 90);
    bool cleared = false;
    for (const Json& e : s.sim->events("anim"))
        cleared |= e["node"] == "boy" && e["op"] == "clear";
    EXPECT_FALSE(cleared);
    // The timed throw at 4 s was cancelled.
    s.waitUntil(6.0);
    EXPECT_EQ(s.animSet("dog", "ball_throw").size(), 1u);

    auto hints = [&] { return s.played("Ph1_HINT 1.mp3").size() + s.played("Ph1_HINT 2.mp3").size(); };
    ASSERT_TRUE(s.tapNode("helpBoard"));
    const double asked = s.sim->time() - s.start;
    s.sim->wait(1.0);
    EXPECT_EQ(hints(), 1u);
    EXPECT_GT(s.phase()->helpMonkey->getNumberOfRunningActions(), 0u);
    // Locked for 5.5 s.
    ASSERT_TRUE(s.tapNode("helpBoard"));
    s.waitUntil(asked + 5.3);
    ASSERT_TRUE(s.tapNode("helpBoard"));
    s.sim->wait(1.0);
    EXPECT_EQ(hints(), 1u);
    s.waitUntil(asked + 5.7);
    ASSERT_TRUE(s.tapNode("helpBoard"));
    s.sim->wait(1.0);
    EXPECT_EQ(hints(), 2u);
    EXPECT_EQ(s.phase()->helpMonkey->getNumberOfRunningActions(), 1u);
}

TEST(Phase1Counting, FirstRoundPulsesFallenPinsAndRingsTheLastOfEachSide) {
    struct Case {
        int firstTimeHint;
        bool hints;
    } cases[] = {{1, true}, {2, false}};
    for (const Case& c : cases) {
        Phase1Sim s({.firstTimeHint = c.firstTimeHint, .draws = kDog3Boy1});
        waitForFallenPins(s);
        Phase_1* p = s.phase();
        auto* dogRing = dynamic_cast<HintAnimation*>(s.sim->findNode("hintLayers[0]"))->ring;
        auto* boyRing = dynamic_cast<HintAnimation*>(s.sim->findNode("hintLayers[1]"))->ring;
        EXPECT_EQ(p->dogPins[2]->getNumberOfRunningActions() > 0, c.hints) << c.firstTimeHint;
        EXPECT_EQ(p->boyPins[1]->getNumberOfRunningActions(), 0u);
        if (!c.hints) {
            EXPECT_GT(dogRing->getPositionX(), 2000);
            continue;
        }
        EXPECT_EQ(dogRing->getPosition(), p->dogPins[2]->getPosition());
        EXPECT_EQ(boyRing->getPosition(), p->boyPins[0]->getPosition());
        // Counting a dog pin hides the dog side's ring only; the pin stops pulsing and hops.
        ASSERT_TRUE(s.tapNode("dogPins[1]"));
        EXPECT_GT(dogRing->getPositionX(), 2000);
        EXPECT_EQ(boyRing->getPosition(), p->boyPins[0]->getPosition());
        s.sim->wait(0.6);
        EXPECT_EQ(p->dogPins[1]->getPosition(), engine::Vec2(449, 231));
        EXPECT_EQ(p->dogPinFallShadows[1]->getPosition(), engine::Vec2(449, 215));
        EXPECT_EQ(p->dogPins[1]->getNumberOfRunningActions(), 0u);
    }
}

/// Counts every fallen pin of the round and waits for the buttons to stand still.
void countAll(Phase1Sim& s) {
    waitForFallenPins(s);
    Phase_1* p = s.phase();
    for (int i = 0; i < p->dogCount; ++i)
        ASSERT_TRUE(s.tapNode("dogPins[" + std::to_string(i) + "]"));
    for (int i = 0; i < p->boyCount; ++i)
        ASSERT_TRUE(s.tapNode("boyPins[" + std::to_string(i) + "]"));
    ASSERT_EQ(p->countedPins, p->dogCount + p->boyCount);
    s.sim->wait(1.2);
}

TEST(Phase1Answers, StoredProgressChoosesTwoOrThreeButtons) {
    struct Case {
        int stored;
        float rightX;
        bool threeButtons;
    } cases[] = {{0, 600, false}, {3, 600, false}, {4, 500, true}, {9, 500, true}};
    for (const Case& c : cases) {
        Phase1Sim s({.storedProgress = c.stored, .draws = kDog3Boy1});
        countAll(s);
        Phase_1* p = s.phase();
        EXPECT_FLOAT_EQ(p->rightButton->getPositionX(), c.rightX) << c.stored;
        EXPECT_FLOAT_EQ(p->rightNumber->getPositionX(), c.rightX) << c.stored;
        EXPECT_FLOAT_EQ(p->rightButton->getPositionY(), 80) << c.stored;
        EXPECT_FLOAT_EQ(p->wrongButtonA->getPositionX(), c.threeButtons ? 338 : 450) << c.stored;
        EXPECT_FLOAT_EQ(p->wrongNumberA->getPositionX(), c.threeButtons ? 338 : 450) << c.stored;
        EXPECT_FLOAT_EQ(p->wrongNumberA->getPositionY(), 80) << c.stored;
        EXPECT_EQ(p->wrongButtonB->getPositionY() > 0, c.threeButtons) << c.stored;
        if (c.threeButtons) {
            EXPECT_FLOAT_EQ(p->wrongButtonB->getPositionX(), 664) << c.stored;
            EXPECT_FLOAT_EQ(p->wrongNumberB->getPositionX(), 664) << c.stored;
            EXPECT_FLOAT_EQ(p->wrongNumberB->getPositionY(), 80) << c.stored;
        }
    }
}

// On the first round the hand blinks under the right number: the right-hand place of two, the
// middle of three.
TEST(Phase1Answers, FirstRoundBlinksTheHandUnderTheRightNumber) {
    struct Case {
        int stored;
        engine::Vec2 hand;
    } cases[] = {{0, {627, 48}}, {4, {535, 48}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        Phase1Sim s({.firstTimeHint = 1, .storedProgress = c.stored, .draws = kDog3Boy1});
        countAll(s);
        engine::Node* hand = nullptr;
        for (engine::Node* child : s.sim->findNode("hintLayers[2]")->getChildren())
            if (child->getPositionX() < 2000) hand = child;
        ASSERT_NE(hand, nullptr);
        EXPECT_FLOAT_EQ(hand->getPositionX(), c.hand.x);
        EXPECT_FLOAT_EQ(hand->getPositionY(), c.hand.y);
    }
}

TEST(Phase1Answers, WrongTapsWobbleAndAreRepeatableRightTapCelebratesOnce) {
    Phase1Sim s({.storedProgress = 4, .draws = kDog3Boy1, .countWithMe = false});
    countAll(s);
    ASSERT_TRUE(s.tapNode("wrongButtonA"));
    EXPECT_EQ(s.played("Ph1_wrong tap.mp3").size(), 1u);
    EXPECT_GT(s.phase()->wrongButtonA->getNumberOfRunningActions(), 0u);
    // Ignored while it wobbles.
    ASSERT_TRUE(s.tapNode("wrongButtonA"));
    EXPECT_EQ(s.played("Ph1_wrong tap.mp3").size(), 1u);
    s.sim->wait(1.1);
    ASSERT_TRUE(s.tapNode("wrongButtonB"));
    EXPECT_EQ(s.played("Ph1_wrong tap.mp3").size(), 2u);
    s.sim->wait(0.6);
    EXPECT_FLOAT_EQ(s.phase()->wrongButtonB->getPositionX(), 664);
    EXPECT_FLOAT_EQ(s.phase()->wrongButtonB->getPositionY(), 80);
    EXPECT_TRUE(s.transitions().empty());

    const size_t voicesBefore = s.numberVoices().size();
    ASSERT_TRUE(s.tapNode("rightNumber"));
    EXPECT_EQ(s.numberVoices().size(), voicesBefore + 1);
    EXPECT_EQ(s.numberVoices().back(), 4);
    EXPECT_EQ(First_Time_Hint, 2);
    // The number now sits in the score frame: tapping it there must not celebrate again.
    s.sim->wait(1.6);
    ASSERT_TRUE(s.tapNode("rightNumber"));
    EXPECT_EQ(s.numberVoices().size(), voicesBefore + 1);
    EXPECT_EQ(s.played("Ph1_CLICK ON THE RIGHT NUMBER .mp3").size(), 1u);
}

TEST(Phase1RoundEnd, ThreeRightRoundsStepTheProgressOnce) {
    Phase1Sim s({.firstTimeHint = 1, .draws = kDog3Boy1});
    const double firstStart = s.start;
    std::vector<double> rightTaps;
    for (int round = 0; round < 3; ++round) {
        if (round > 0) {
            // The next round is a fresh scene; its clock starts when it is on stage.
            s.start = s.sim->time();
        }
        countAll(s);
        rightTaps.push_back(s.sim->time());
        ASSERT_TRUE(s.tapNode("rightNumber")) << round;
        s.sim->wait(round < 2 ? 3.1 : 7.9);
    }
    std::vector<Json> transitions = s.transitionsSince(firstStart);
    ASSERT_EQ(transitions.size(), 3u);
    const double delays[] = {3.0, 3.0, 7.8};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(transitions[i]["kind"], "none") << i;
        EXPECT_NEAR(transitions[i]["t"].get<double>() - rightTaps[i], delays[i], 0.05) << i;
    }
    int stored = 0;
    for (const Json& e : s.sim->events("store.set"))
        if (e["key"] == DoneValOfPhase1) {
            ++stored;
            EXPECT_EQ(e["value"], 1);
        }
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(Play_Score, 0);
    EXPECT_EQ(First_Time_Hint, 2);
    ASSERT_NE(s.phase(), nullptr);
    EXPECT_EQ(s.played("LET'S PLAY AGAIN .mp3").size(), 4u);
}

TEST(Phase1Leaving, BackKeyAndHomeButtonWaitTwoSeconds) {
    for (bool useBack : {true, false}) {
        Phase1Sim s({.draws = kDog3Boy1});
        s.waitUntil(1.5);
        if (useBack)
            s.sim->back();
        else
            ASSERT_TRUE(s.tapNode("levelButton"));
        EXPECT_TRUE(s.transitions().empty()) << useBack;
        s.waitUntil(2.2);
        if (useBack)
            s.sim->back();
        else
            ASSERT_TRUE(s.tapNode("levelButton"));
        std::vector<Json> transitions = s.transitions();
        ASSERT_EQ(transitions.size(), 1u) << useBack;
        EXPECT_EQ(transitions[0]["kind"], "RoundFade");
        EXPECT_EQ(transitions[0]["to"], "Level_screen");
        // A second press during the fade starts nothing more, and the round's timers are gone.
        s.sim->back();
        s.sim->wait(3.0);
        EXPECT_EQ(s.transitions().size(), 1u) << useBack;
        EXPECT_TRUE(s.animSet("dog", "ball_throw").empty()) << useBack;
    }
}

TEST(Phase1BadInput, RandomTapsNeverCrashOrCountTwice) {
    // Taps anywhere and on the phase's own nodes, in bursts and pauses, across several rounds
    // and their scene changes. Each round's "count no" lines must run 1, 2, ... without a repeat.
    std::mt19937 rng(20240601);
    const char* targets[] = {"dogPins[0]", "dogPins[1]",  "dogPins[2]",   "boyPins[0]",   "boyPins[1]",
                             "boyPins[2]", "rightNumber", "wrongButtonA", "wrongButtonB", "helpBoard"};
    Phase1Sim s({.firstTimeHint = 0, .storedProgress = 4, .seed = 7});
    for (int step = 0; step < 1500; ++step) {
        const int what = static_cast<int>(rng() % 10);
        if (what < 4) {
            s.sim->tap(static_cast<float>(rng() % 1024), static_cast<float>(rng() % 768));
        } else if (what < 8) {
            s.sim->tapNode(targets[rng() % 10]); // may be off screen or missing: fine
        } else if (what == 8) {
            s.sim->down(static_cast<float>(rng() % 1024), static_cast<float>(rng() % 768));
            s.sim->move(static_cast<float>(rng() % 1024), static_cast<float>(rng() % 768));
            s.sim->up(static_cast<float>(rng() % 1024), static_cast<float>(rng() % 768));
        } else {
            s.sim->wait(static_cast<double>(rng() % 100) / 100.0);
        }
        // The home button and the next-phase arrow lead away: come back for more rounds.
        engine::Director* director = engine::Director::getInstance();
        ASSERT_NE(director->getRunningScene(), nullptr);
        if (!director->isInTransition() && !s.phase()) {
            s.sim->wait(0.5);
            if (!director->isInTransition() && !s.phase()) {
                director->replaceScene(Phase_1::scene());
                s.sim->frames(1);
            }
        }
    }
    int expected = 1, rounds = 0;
    for (const Json& e : s.sim->trace()) {
        if (e["ev"] == "scene" && e["name"] == "Phase_1") expected = 1, ++rounds;
        if (e["ev"] != "log") continue;
        const std::string text = e["text"];
        if (text.rfind("count no: ", 0) != 0) continue;
        EXPECT_EQ(text, "count no: " + std::to_string(expected)) << "round " << rounds;
        ++expected;
        EXPECT_LE(expected - 1, 6);
    }
    EXPECT_GE(rounds, 3);
}

} // namespace

namespace {

TEST(Phase1Scenario, TheReplayableRoundPlaysToTheNextRound) {
    std::ifstream in(std::string(ZB_TEST_FIXTURES) + "/../scenarios/phase1_round.sim");
    ASSERT_TRUE(in.good());
    std::stringstream script;
    script << in.rdbuf();

    headless::Options options;
    options.start = "Phase_1";
    headless::Simulator sim(options);
    ASSERT_TRUE(zbtest::started(sim));
    Phase_1* first = dynamic_cast<Phase_1*>(sim.findNode("Phase_1"));
    ASSERT_NE(first, nullptr);
    const int total = first->dogCount + first->boyCount;
    std::string error;
    ASSERT_TRUE(sim.runScript(script.str(), &error)) << error;

    std::vector<int> counted;
    for (const nlohmann::json& e : sim.events("log")) {
        const std::string text = e["text"];
        if (text.rfind("count no: ", 0) == 0) counted.push_back(std::stoi(text.substr(10)));
    }
    std::vector<int> expected(total);
    for (int i = 0; i < total; ++i)
        expected[i] = i + 1;
    EXPECT_EQ(counted, expected);
    std::vector<nlohmann::json> scenes = sim.events("scene");
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(scenes.back()["name"], "Phase_1");
    EXPECT_EQ(First_Time_Hint, 2);
    EXPECT_EQ(Play_Score, 1);
}

} // namespace

namespace {

// A Phase 1 round's answers, event by event: the end of a round without a progress step (the
// next round 3 s later) and of the third right round, whose step comes at once and whose next
// round waits 4.8 s more; and a wrong answer. The praise after a right answer comes 0.9 s after
// it, the encouragement after a wrong one 0.5 s after the tap, each only when the draw that
// gates it is 0 (one time in five); the next draw picks the line.
TEST(Phase1Timeline, ARoundsEndWithAndWithoutAStepAndAWrongAnswer) {
    struct Case {
        const char* name;
        int playScore;
        const char* tap;
        std::vector<uint32_t> draws; // the next random draws from the tap on
        double seconds;
        std::vector<zbtest::TimelineEvent> expected;
    } cases[] = {
        {"no step, no praise (the gate's draw 1)",
         0,
         "rightNumber",
         {1},
         3.2,
         {
             {0.000, "store LearnPhase1_HighestStep=0"},
             {0.000, "store LearnPhase1_Rounds=1"},
             {0.000, "store LearnPhase1_FirstTry=1"},
             {0.000, "store LearnPhase1_LargestNumber=4"},
             {0.000, "store LearnPhase1_LastDay=20260105"},
             {0.000, "anim dog Happy"},
             {0.000, "anim dog Happy"},
             {0.000, "anim dog idle_without_ball"},
             {0.000, "anim boy Jump"},
             {0.000, "anim boy Jump"},
             {0.000, "sound Ph1_kid hooray.mp3"},
             {0.000, "anim boy Left_Eb"},
             {0.000, "anim boy Idle"},
             {0.000, "sound 4.mp3"},
             {0.500, "sound Ph1_dog.mp3"},
             {1.767, "sound Ph1_dog.mp3"},
             {1.883, "sound Ph1_kid hooray.mp3"},
             {3.000, "sound Curtain UP.mp3"},
             {3.000, "sound LET'S PLAY AGAIN .mp3"},
             {3.000, "anim dog idle_without_ball"},
             {3.000, "anim dog idle_without_ball"},
             {3.000, "anim dog catch_ball"},
             {3.000, "anim dog idle_with_ball"},
             {3.000, "anim boy Idle"},
             {3.000, "anim boy Idle"},
             {3.000, "anim boy Ball_Catch"},
             {3.000, "anim boy Ball_Idle"},
             {3.000, "transition Phase_1"},
             {3.000, "scene Phase_1"},
         }},
        {"step, praise (the gate's draw 0, the line 3)",
         2,
         "rightNumber",
         {0, 3},
         8.0,
         {
             {0.000, "store LearnPhase1_HighestStep=0"},
             {0.000, "store LearnPhase1_Rounds=1"},
             {0.000, "store LearnPhase1_FirstTry=1"},
             {0.000, "store LearnPhase1_LargestNumber=4"},
             {0.000, "store LearnPhase1_LastDay=20260105"},
             {0.000, "anim dog Happy"},
             {0.000, "anim dog Happy"},
             {0.000, "anim dog idle_without_ball"},
             {0.000, "anim boy Jump"},
             {0.000, "anim boy Jump"},
             {0.000, "sound Ph1_kid hooray.mp3"},
             {0.000, "anim boy Left_Eb"},
             {0.000, "anim boy Idle"},
             {0.000, "sound 4.mp3"},
             {0.500, "sound Ph1_dog.mp3"},
             {0.900, "sound Ph1_VERY CLEVER .mp3"},
             {1.767, "sound Ph1_dog.mp3"},
             {1.883, "sound Ph1_kid hooray.mp3"},
             {3.000, "store LearnPhase1_HighestStep=1"},
             {3.000, "store DoneValOfPhase1=1"},
             {3.000, "touch off"},
             {3.000, "back key off"},
             {4.500, "sound PARTICLE.mp3"},
             {7.000, "touch on"},
             {7.800, "sound Curtain UP.mp3"},
             {7.800, "sound LET'S PLAY AGAIN .mp3"},
             {7.800, "anim dog idle_without_ball"},
             {7.800, "anim dog idle_without_ball"},
             {7.800, "anim dog catch_ball"},
             {7.800, "anim dog idle_with_ball"},
             {7.800, "anim boy Idle"},
             {7.800, "anim boy Idle"},
             {7.800, "anim boy Ball_Catch"},
             {7.800, "anim boy Ball_Idle"},
             {7.800, "transition Phase_1"},
             {7.800, "scene Phase_1"},
         }},
        {"wrong, encouragement (the gate's draw 0, the line 2)",
         0,
         "wrongButtonA",
         {0, 2},
         2.0,
         {
             {0.000, "sound Ph1_wrong tap.mp3"},
             {0.500, "sound Ph1_THAT'S INCORRECT .mp3"},
             {0.867, "anim boy Up_Eb"}, // the boy's glance every 3 s goes on
             {0.867, "sound Ph1_EYE ROTATE.mp3"},
             {0.867, "anim boy Idle"},
         }},
        {"wrong, no encouragement (the gate's draw 4)",
         0,
         "wrongButtonA",
         {4},
         2.0,
         {
             {0.000, "sound Ph1_wrong tap.mp3"},
             {0.867, "anim boy Up_Eb"},
             {0.867, "sound Ph1_EYE ROTATE.mp3"},
             {0.867, "anim boy Idle"},
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Phase1Sim s({.firstTimeHint = 2, .playScore = c.playScore, .draws = kDog3Boy1});
        countAll(s);
        zbtest::TimelineRecorder timeline(*s.sim, s.phase());
        engine::injectRandom(c.draws);
        ASSERT_TRUE(s.tapNode(c.tap));
        auto got = timeline.run(c.seconds);
        zbtest::expectTimeline(got, c.expected);
    }
}

} // namespace

namespace {

// The feedback voices after an answer: one time in five (the first draw 0), the second draw
// picks the line from its table.
TEST(Phase1Answers, FeedbackVoicesFollowTheirTablesOneTimeInFive) {
    const std::vector<std::string> praise = {"Ph1_WOW YOU CORRECT .mp3",
                                             "Ph1_SUPERB .mp3",
                                             "Ph1_ROCKING .mp3",
                                             "Ph1_VERY CLEVER .mp3",
                                             "Ph1_YOU GOT THE SCORE THAT'S WONDERFUL.mp3",
                                             "Ph1_YOU KNOW IT .mp3",
                                             "Ph1_EXCELLENT .mp3",
                                             "Ph1_GOOD JOB .mp3"};
    const std::vector<std::string> encouragement = {
        "Ph1_IT'S WRONG .mp3",        "Ph1_NO.mp3",
        "Ph1_THAT'S INCORRECT .mp3",  "Ph1_TRY AGAIN .mp3",
        "Ph1_A AW THAT'S WRONG .mp3", "Ph1_THAT IS NOT CORRECT .mp3"};
    Phase1Sim s({.firstTimeHint = 2, .draws = kDog3Boy1});
    Phase_1* p = s.phase();
    auto voiceFor = [&](void (Phase_1::*feedback)(), std::vector<uint32_t> draws) {
        size_t from = s.sim->trace().size();
        engine::injectRandom(std::move(draws));
        (p->*feedback)();
        std::vector<std::string> out;
        for (size_t i = from; i < s.sim->trace().size(); ++i)
            if (s.sim->trace()[i]["ev"] == "sfx.play") out.push_back(s.sim->trace()[i]["file"]);
        return out;
    };
    for (uint32_t i = 0; i < praise.size(); ++i)
        EXPECT_EQ(voiceFor(&Phase_1::appration_for_righ_no, {0, i}), std::vector<std::string>{praise[i]})
            << i;
    for (uint32_t i = 0; i < encouragement.size(); ++i)
        EXPECT_EQ(voiceFor(&Phase_1::appration_for_wrong_no, {0, i}),
                  std::vector<std::string>{encouragement[i]})
            << i;
    for (uint32_t gate = 1; gate < 5; ++gate) {
        EXPECT_TRUE(voiceFor(&Phase_1::appration_for_righ_no, {gate}).empty()) << gate;
        EXPECT_TRUE(voiceFor(&Phase_1::appration_for_wrong_no, {gate}).empty()) << gate;
    }
    engine::seedRandom(1);
}

} // namespace
