// SPDX-License-Identifier: Apache-2.0
// Every screen and overlay at six window shapes, with each fit and in each language: what a child
// reads or taps (buttons, frames, captions, the progress bar, the characters in their first
// pose) lies inside the design area, which is what the window shows, and no two of them overlap
// unless the game names the pair as overlapping on purpose. The screens run in the simulator
// without drawing; boxes are the nodes' own, in design space.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/app/LayoutIntent.h"
#include "game/phases/phase1/Phase_1.h"
#include "game/phases/phase2/Phase_2.h"
#include "game/phases/phase3/Phase_3.h"
#include "game/screens/commonProgressBar.h"
#include "platform/headless/Simulator.h"
#include "skeleton/SkeletonAnimation.h"
#include "game/SimStart.h"

namespace {

using headless::Options;
using headless::Simulator;

struct Shape {
    int w, h;
};
constexpr Shape kShapes[] = {{1024, 768}, {1136, 640}, {2340, 1080}, {1080, 2340}, {2048, 1536}, {800, 1280}};
constexpr const char* kLanguages[] = {"en", "zh", "fr", "de", "es", "ru", "ko", "ja", "nl", "ar", "hi"};
const engine::Rect kDesignArea(0, 0, 1024, 768);

/// Sprites that are buttons, frames or the bar, by the member name their screen gives them
/// (an index in brackets is left out). Other sprites are scenery, or things to count.
constexpr const char* kReadOrTappedSprites[] = {
    "playButton",   "languageButton", "level1Button",   "level2Button",   "level3Button",
    "level1Plate",  "level2Plate",    "level3Plate",    "backButton",     "rightButton",
    "wrongButtonA", "wrongButtonB",   "answerButtons",  "scoreFrame",     "scoreFrames",
    "barSprite",    "helpMonkey",     "thoughtBubbles", "localizedTitle", "titleBacking",
};
/// Menu items that take every touch the overlay's own buttons miss: they cover the window.
constexpr const char* kTouchCatchers[] = {"backgroundButton"};

std::string memberName(const std::string& name) {
    return name.substr(0, name.find('['));
}

bool listed(const std::string& name, const auto& list) {
    return std::find(std::begin(list), std::end(list), memberName(name)) != std::end(list);
}

struct Thing {
    std::string name;
    engine::Rect box;
};

std::string pathOf(const engine::Node* node) {
    std::string path = node->getName();
    for (const engine::Node* p = node->getParent(); p && p->getParent(); p = p->getParent())
        path = p->getName() + "/" + path;
    return path;
}

engine::Rect worldBox(const engine::Node* node) {
    if (auto* skeleton = dynamic_cast<const skeleton::SkeletonAnimation*>(node))
        return node->getNodeToWorldTransform().applyToRect(skeleton->getSkeletonBounds());
    return node->getWorldBoundingBox();
}

/// What a child reads or taps in the running scene: visible, not faded out, not shrunk to
/// nothing, and not parked wholly outside the design area (things not in this round's play).
void collect(const engine::Node* node, std::vector<Thing>& out) {
    if (!node->isVisible()) return;
    const std::string& name = node->getName();
    bool thing = false;
    if (auto* label = dynamic_cast<const engine::Label*>(node)) {
        thing = !label->getString().empty();
    } else if (auto* item = dynamic_cast<const engine::MenuItem*>(node)) {
        // A disabled item takes no tap: the folded panel's buttons wait under its gear.
        thing = item->isEnabled() && !listed(name, kTouchCatchers);
    } else if (dynamic_cast<const skeleton::SkeletonAnimation*>(node)) {
        thing = true;
    } else if (dynamic_cast<const engine::Sprite*>(node)) {
        thing = listed(name, kReadOrTappedSprites);
    }
    if (thing && node->getDisplayedOpacity() > 0) {
        const engine::Rect box = worldBox(node);
        if (box.size.width > 0.5f && box.size.height > 0.5f && box.intersectsRect(kDesignArea))
            out.push_back({pathOf(node), box});
    }
    for (const engine::Node* child : node->getChildren())
        collect(child, out);
}

std::string text(const engine::Rect& r) {
    std::ostringstream s;
    s << "(" << r.getMinX() << ", " << r.getMinY() << ") - (" << r.getMaxX() << ", " << r.getMaxY() << ")";
    return s.str();
}

/// How far two boxes reach into each other (0 when they do not).
float overlapDepth(const engine::Rect& a, const engine::Rect& b) {
    const float dx = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float dy = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return std::max(0.0f, std::min(dx, dy));
}

bool inside(const engine::Rect& box) {
    constexpr float kSlack = 0.5f;
    return box.getMinX() >= -kSlack && box.getMinY() >= -kSlack && box.getMaxX() <= 1024 + kSlack &&
           box.getMaxY() <= 768 + kSlack;
}

bool nested(const std::string& a, const std::string& b) {
    return b.rfind(a + "/", 0) == 0 || a.rfind(b + "/", 0) == 0;
}

/// The last overlay that covers the window with a touch catcher, or null: what lies under it
/// can be neither tapped nor read for what it is.
const engine::Node* topOverlay(const engine::Node* node) {
    const engine::Node* top = nullptr;
    for (const engine::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (listed(child->getName(), kTouchCatchers)) top = node->getParent() ? node->getParent() : node;
        if (const engine::Node* inner = topOverlay(child)) top = inner;
    }
    return top;
}

/// The faults of the scene on show, one line each.
std::vector<std::string> layoutFaults(const engine::Node* scene) {
    std::vector<Thing> things;
    const engine::Node* overlay = topOverlay(scene);
    collect(overlay ? overlay : scene, things);
    std::vector<std::string> faults;
    for (const Thing& t : things)
        if (!inside(t.box) && !game::reachesPastTheEdgeOnPurpose(t.name))
            faults.push_back(t.name + " " + text(t.box) + " reaches outside the design area");
    for (size_t i = 0; i < things.size(); ++i)
        for (size_t j = i + 1; j < things.size(); ++j) {
            const Thing &a = things[i], &b = things[j];
            // A box less than a point deep into another only touches it.
            if (overlapDepth(a.box, b.box) < 1 || nested(a.name, b.name)) continue;
            if (game::overlapsOnPurpose(a.name, b.name)) continue;
            faults.push_back(a.name + " " + text(a.box) + " overlaps " + b.name + " " + text(b.box));
        }
    return faults;
}

// --- the views ---------------------------------------------------------------------------------

struct View {
    const char* name;
    const char* start;
    /// A stored key set before start-up (the phase's form), or none.
    const char* set;
    /// Brings the screen to the state to check, from its first frame.
    std::function<void(Simulator&)> reach;
    /// Its captions change with the language.
    bool captions;
};

void tapOrFail(Simulator& sim, const std::string& node) {
    ASSERT_TRUE(sim.tapNode(node)) << "no " << node;
}

void openTitlePanel(Simulator& sim) {
    sim.wait(2.0);
    tapOrFail(sim, "settingsButton");
    sim.wait(1.1);
}

void openGate(Simulator& sim) {
    openTitlePanel(sim);
    // The gate's question and keypad: the answer is 0, 1, 2, 3 on keys in order.
    sim.rand(std::vector<uint32_t>(13, 0));
    tapOrFail(sim, "lockButton");
    sim.wait(0.5);
}

void openCorner(Simulator& sim) {
    openGate(sim);
    for (int key = 0; key < 4; ++key)
        tapOrFail(sim, "keys[" + std::to_string(key) + "]");
    sim.wait(1.0);
}

template <class Phase> Phase* phaseOf(Simulator& sim, const char* name) {
    auto* phase = dynamic_cast<Phase*>(sim.findNode(name));
    EXPECT_NE(phase, nullptr) << name;
    return phase;
}

/// The phase with its curtain up and the round's answer buttons in place.
void phaseAnswers(Simulator& sim) {
    sim.wait(4.0);
    const std::string start = sim.options().start;
    if (start == "Phase_1") {
        if (auto* p = phaseOf<Phase_1>(sim, "Phase_1")) p->Addtion_number_come();
    } else if (start == "Phase_2") {
        if (auto* p = phaseOf<Phase_2>(sim, "Phase_2")) p->NumberBoardsdisplay();
    } else if (auto* p = phaseOf<Phase_3>(sim, "Phase_3")) {
        p->NumberBoardsdisplay();
    }
    sim.wait(2.0);
}

/// A progress step: the bar flown to the middle of the screen.
void barInTheMiddle(Simulator& sim) {
    sim.wait(4.0);
    auto* progress = dynamic_cast<commonProgressBar*>(sim.findNode("progressLayer"));
    ASSERT_NE(progress, nullptr);
    progress->increaseProgressValue();
    sim.wait(1.2);
}

const std::vector<View>& views() {
    static const std::vector<View> all = {
        {"title", "Main_screen", nullptr, [](Simulator& s) { s.wait(3.0); }, true},
        {"title_settings", "Main_screen", nullptr, openTitlePanel, true},
        {"title_languages", "Main_screen", nullptr,
         [](Simulator& s) {
             s.wait(2.0);
             tapOrFail(s, "languageButton");
             s.wait(1.0);
         },
         true},
        {"gate", "Main_screen", nullptr, openGate, true},
        {"corner", "Main_screen", nullptr, openCorner, true},
        {"level", "Level_screen", nullptr, [](Simulator& s) { s.wait(2.5); }, true},
        {"level_languages", "Level_screen", nullptr,
         [](Simulator& s) {
             s.wait(2.0);
             tapOrFail(s, "languageButton");
             s.wait(1.0);
         },
         true},
        {"phase1_two_buttons", "Phase_1", "DoneValOfPhase1=0", phaseAnswers, false},
        {"phase1_three_buttons", "Phase_1", "DoneValOfPhase1=5", phaseAnswers, false},
        {"phase1_step", "Phase_1", nullptr, barInTheMiddle, false},
        {"phase2_two_piles", "Phase_2", "DoneValOfPhase2=0", phaseAnswers, false},
        {"phase2_three_piles", "Phase_2", "DoneValOfPhase2=5", phaseAnswers, false},
        {"phase2_step", "Phase_2", nullptr, barInTheMiddle, false},
        {"phase3_two_terms", "Phase_3", "DoneValOfPhase3=0", phaseAnswers, false},
        {"phase3_three_terms", "Phase_3", "DoneValOfPhase3=5", phaseAnswers, false},
        {"phase3_step", "Phase_3", nullptr, barInTheMiddle, false},
    };
    return all;
}

struct Case {
    Shape shape;
    bool keepShape;
    const char* lang;
};

std::string describe(const Case& r) {
    return std::to_string(r.shape.w) + "x" + std::to_string(r.shape.h) +
           (r.keepShape ? " keep-shape" : " exact") + " " + r.lang;
}

/// Every shape with each fit in English; a view with captions also in every other language, at
/// a 4:3 window and a tall phone's with each fit: the design area is the same on every other
/// shape, and only a tall phone's inset moves a screen's things within it.
std::vector<Case> runsOf(const View& view) {
    std::vector<Case> runs;
    for (const Shape& shape : kShapes)
        for (bool keep : {false, true})
            for (const char* lang : kLanguages) {
                const bool english = std::string(lang) == "en";
                const bool own = (shape.w == 1024 && shape.h == 768) || (shape.w == 1136 && shape.h == 640);
                if (english || (view.captions && own)) runs.push_back({shape, keep, lang});
            }
    return runs;
}

class LayoutCheck : public ::testing::TestWithParam<size_t> {};

TEST_P(LayoutCheck, WhatAChildReadsOrTapsIsWholeAndApart) {
    const View& view = views()[GetParam()];
    for (const Case& run : runsOf(view)) {
        SCOPED_TRACE(describe(run));
        Options o{.windowWidth = run.shape.w,
                  .windowHeight = run.shape.h,
                  .keepShape = run.keepShape,
                  .lang = run.lang,
                  .start = view.start};
        if (view.set) {
            const std::string set = view.set;
            o.sets.emplace_back(set.substr(0, set.find('=')), set.substr(set.find('=') + 1));
        }
        Simulator sim(o);
        ASSERT_TRUE(zbtest::started(sim));
        view.reach(sim);
        if (::testing::Test::HasFatalFailure()) return;
        std::vector<std::string> faults = layoutFaults(sim.runningScene());
        for (const std::string& fault : faults)
            ADD_FAILURE() << view.name << ": " << fault;
    }
}

// A phase opens behind its lowered curtain: on every shape it hides the whole design area.
TEST(LayoutCheckCurtain, TheLoweredCurtainCoversTheDesignArea) {
    for (const char* phase : {"Phase_1", "Phase_2", "Phase_3"})
        for (const Shape& shape : kShapes)
            for (bool keep : {false, true}) {
                SCOPED_TRACE(std::string(phase) + " " + describe({shape, keep, "en"}));
                Simulator sim(Options{
                    .windowWidth = shape.w, .windowHeight = shape.h, .keepShape = keep, .start = phase});
                ASSERT_TRUE(zbtest::started(sim));
                sim.frames(1);
                const engine::Rect curtain =
                    sim.findNode("progressLayer/curtainSprite")->getWorldBoundingBox();
                EXPECT_LE(curtain.getMinX(), 0);
                EXPECT_LE(curtain.getMinY(), 0);
                EXPECT_GE(curtain.getMaxX(), 1024);
                EXPECT_GE(curtain.getMaxY(), 768);
            }
}

INSTANTIATE_TEST_SUITE_P(EveryView, LayoutCheck, ::testing::Range<size_t>(0, views().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(views()[info.param].name);
                         });

} // namespace
