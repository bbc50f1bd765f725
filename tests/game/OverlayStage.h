// SPDX-License-Identifier: Apache-2.0
// Test stage for the animation helpers and the phase overlays: a 1024 x 768 design area with a
// running scene, frames of exactly 1/60 s, a fresh store in a temp folder and a trace recorder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/store/UserDefault.h"
#include "game/app/Globals.h"
#include "../engine/ServiceTestSupport.h"

namespace zbtest {

class OverlayStage : public ::testing::Test {
protected:
    void SetUp() override {
        game::resetGlobals();
        My_ScreenSize = engine::Size(1024, 768);
        engine::FileUtils::getInstance().setAssetRoot(ZB_BUILT_ASSETS);
        engine::FileUtils::getInstance().setWritablePath(dir.path().string());
        engine::UserDefault::reset();
        engine::seedRandom(1);
        auto* view = new engine::GLView();
        view->setFrameSize(1024, 768);
        view->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
        director = engine::Director::getInstance();
        director->setOpenGLView(view);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(kFrame);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::UserDefault::reset();
        game::resetGlobals();
    }
    static constexpr float kFrame = 1.0f / 60.0f;
    /// Runs the frames of `seconds` (rounded to whole frames).
    void wait(double seconds) {
        int n = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < n; ++i)
            director->mainLoop(kFrame);
    }
    /// The recorded events named `ev`, fields only.
    std::vector<nlohmann::json> events(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : trace.events())
            if (e["ev"] == ev) out.push_back(e["fields"]);
        return out;
    }
    /// The files of the effects started so far.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const auto& e : events("sfx.play"))
            out.push_back(e["file"]);
        return out;
    }

    TempDir dir;
    TraceRecorder trace;
    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};

} // namespace zbtest
