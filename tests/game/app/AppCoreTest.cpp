// SPDX-License-Identifier: Apache-2.0
// The application core without a running game: layout names, window classification, the
// host's banner request and its hand-over between threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "game/app/AppEntry.h"
#include "game/app/GameApp.h"
#include "game/app/Globals.h"
#include "game/app/Layout.h"
#include "game/app/ScreenLayer.h"
#include "../../engine/ServiceTestSupport.h"

namespace {

// Scope guard for tests that touch the game's globals: they are reset on entry, so nothing is
// inherited, and again on exit, so nothing leaks. The Director goes first on the way out, the same
// order as in BannerTest::TearDown.
struct Reset {
    Reset() { game::resetGlobals(); }
    ~Reset() {
        engine::Director::destroyInstance();
        game::resetGlobals();
    }
};

TEST(Layout, FactorsFollowTheDesignSize) {
    Reset reset;
    struct Case {
        float w, h, expected;
    } cases[] = {{1024, 768, 1.0f}, {768, 1024, 1.0f}, {2048, 1536, 2.0f}};
    for (const auto& c : cases) {
        // The layout functions work from this global alone, so no view is needed. 768 x 1024 must
        // give 1.0 on both axes, which holds only if the design size turns with the orientation.
        My_ScreenSize = engine::Size(c.w, c.h);
        EXPECT_FLOAT_EQ(designScaleX(), c.expected) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(designScaleY(), c.expected) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(designScale(), c.expected) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(designX(512), 512 * c.expected);
    }
}

// Both sides must match exactly: 1136 x 641 is one unit off and is not tall. The 44 inset belongs
// to landscape only, so 640 x 1136 is tall with an inset of 0.
TEST(GameApp, TallPhonesAreRecognisedByExactSize) {
    struct Case {
        float w, h;
        bool tall;
        int inset;
    } cases[] = {{1136, 640, true, 44}, {568, 320, true, 44},   {2208, 1242, true, 44}, {640, 1136, true, 0},
                 {1280, 800, false, 0}, {2048, 1536, false, 0}, {1136, 641, false, 0}};
    for (const auto& c : cases) {
        // Made anew for each case, so a tall result can't carry over into the next size.
        Reset reset;
        GameApp::classifyWindow(c.w, c.h);
        EXPECT_EQ(isIphone5, c.tall) << c.w << "x" << c.h;
        EXPECT_EQ(I5_Width, c.inset) << c.w << "x" << c.h;
    }
}

// The request is the leading integer plus one; one that would scale the screen outside (0, 1] of
// its height is refused where it arrives and the earlier request (full height) stays.
TEST(HostBridge, BannerTextGivesItsLeadingIntegerPlusOne) {
    zbtest::TraceRecorder trace;
    struct Case {
        const char* text;
        float pixels; // what ScalePixels holds afterwards
        bool pending; // IsScaleWithAnimation afterwards
        const char* log;
    } cases[] = {
        {"99", 100, true, "99 View Scale"},
        {"-51", -50, true, "-51 View Scale"},
        {"abc", 1, true, "0 View Scale"},
        {"", 1, true, "0 View Scale"},
        {"12px", 13, true, "12 View Scale"},
        {"-101", -100, true, "-101 View Scale"},
        {"99999999999", 100, false,
         "ScaleMyView: request 2147483647 refused: the screen height would be 2.14748e+07 times the full "
         "height"},
        {"100", 100, false,
         "ScaleMyView: request 100 refused: the screen height would be 1.01 times the full height"},
        {"-102", 100, false,
         "ScaleMyView: request -102 refused: the screen height would be 1.01 times the full height"},
        {"-1", 100, false,
         "ScaleMyView: request -1 refused: the screen height would be 0 times the full height"},
    };
    // "-51" becomes -50, half the height, and is accepted; "-102" becomes -101, a height of 1.01,
    // and is refused. Text without a leading number counts as 0 and so requests 1. The oversized
    // number is held at 2147483647, and adding one must not wrap to a negative value.
    for (const auto& c : cases) {
        Reset reset;
        trace.clear();
        game::nativeScaleMyView(c.text);
        EXPECT_FLOAT_EQ(ScalePixels, c.pixels) << c.text;
        EXPECT_EQ(IsScaleWithAnimation, c.pending) << c.text;
        // Stops the test here if nothing was logged, since the next line indexes the first entry.
        ASSERT_EQ(trace.logs().size(), 1u);
        EXPECT_EQ(trace.logs()[0], c.log);
    }
}

// A screen layer on a 1024 x 768 design area, running, so its actions step.
class BannerTest : public ::testing::Test {
protected:
    // Frame and design sizes are equal, so one design unit is one pixel and the expected edges can
    // be written as plain numbers. The view has to be in place before the scene runs.
    void SetUp() override {
        game::resetGlobals();
        auto* view = new engine::GLView();
        view->setFrameSize(1024, 768);
        view->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
        engine::Director::getInstance()->setOpenGLView(view);
        scene = engine::Scene::create();
        layer = game::createScreen<game::ScreenLayer>("Screen");
        scene->addChild(layer);
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        game::resetGlobals();
    }
    // Polls for a request before stepping the Director, so a request set beforehand is picked up
    // in the first frame.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            layer->ScaleMyView();
            engine::Director::getInstance()->mainLoop(1.0f / 60);
        }
    }
    engine::Scene* scene = nullptr;
    game::ScreenLayer* layer = nullptr;
};

// The sign picks the edge that stays put and the magnitude is the percentage kept: 90 holds the
// top at 768, -90 holds the bottom at 0, and both leave 768 * 0.9 = 691.2 units.
TEST_F(BannerTest, RequestShrinksOverHalfASecondKeepingTheRightEdge) {
    struct Case {
        float pixels, anchorY, topOrBottom;
    } cases[] = {{90, 1, 768}, {-90, 0, 0}};
    for (const auto& c : cases) {
        // The previous case leaves the layer at 0.9, so each starts again from full height.
        layer->setScaleY(1);
        ScalePixels = c.pixels;
        IsScaleWithAnimation = true;
        frames(1);
        EXPECT_FALSE(IsScaleWithAnimation);
        // With the frame above this makes 31 steps of 1/60 s, about 0.517 s, just past the half
        // second.
        frames(30);
        EXPECT_FLOAT_EQ(layer->getScaleY(), 0.9f);
        EXPECT_FLOAT_EQ(layer->getAnchorPoint().y, c.anchorY);
        engine::Rect box = layer->getBoundingBox();
        EXPECT_NEAR(c.anchorY == 1 ? box.getMaxY() : box.getMinY(), c.topOrBottom, 1e-3);
        EXPECT_NEAR(box.size.height, 768 * 0.9f, 1e-2);
    }
}

TEST_F(BannerTest, InitAppliesAtOnceAndSplashUsesTheIntegerPart) {
    ScalePixels = 90;
    layer->ScaleMyView_Init();
    EXPECT_FLOAT_EQ(layer->getScaleY(), 0.9f);
    EXPECT_FALSE(IsScaleWithAnimation);

    layer->setScaleY(1);
    // The fraction is dropped: -90.6 counts as -90 and gives 0.9, not 0.906.
    ScalePixels = -90.6f;
    IsScaleWithAnimation = true;
    layer->ScaleMyViewTopAds();
    frames(31);
    EXPECT_FLOAT_EQ(layer->getScaleY(), 0.9f);
    EXPECT_FLOAT_EQ(layer->getAnchorPoint().y, 0);
}

TEST(HostBridge, BannerRequestsFromAnotherThreadAreNeverTorn) {
    Reset reset;
    // The host thread posts requests whose value is tied to the text; the game thread takes
    // each flag it sees and must always read a value that was posted with a flag.
    std::atomic<bool> done{false};
    // The two texts turn into 90 and -50, the only values the reading loop may see.
    std::thread host([&] {
        for (int i = 0; i < 20000; ++i)
            game::nativeScaleMyView(std::to_string(i % 2 ? 89 : -51));
        // Set after the last post, so a reader that sees it also sees that post's flag.
        done = true;
    });
    engine::setLogEcho(false);
    int seen = 0;
    // Checking the flag as well as done keeps the loop going until the final request has been
    // taken.
    while (!done || IsScaleWithAnimation) {
        // Testing and clearing in one step, before the value is read, means a request posted in
        // between raises the flag again instead of being lost.
        if (IsScaleWithAnimation.exchange(false)) {
            float v = ScalePixels;
            EXPECT_TRUE(v == 90.0f || v == -50.0f) << v;
            ++seen;
        }
    }
    host.join();
    engine::setLogEcho(true);
    // Posts can overwrite each other before they are taken, so the count may be far below 20000;
    // only the last one is sure to be seen.
    EXPECT_GT(seen, 0);
}

} // namespace
