// SPDX-License-Identifier: Apache-2.0
// Test helpers for the scene graph: a director with a 1024 x 768 exact-fit view and a running
// scene, frames of exactly 1/60 s, touches in window points, and nodes that report their life.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TouchDispatcher.h"

namespace zbtest {

/// The frame length the simulator uses.
constexpr float kFrame = 1.0f / 60.0f;

/// A node that counts its stage events and notes its destruction.
class ProbeNode : public engine::Node {
public:
    static ProbeNode* create(bool* destroyed = nullptr) {
        auto* n = new ProbeNode();
        n->m_destroyed = destroyed;
        n->autorelease();
        return n;
    }
    ~ProbeNode() override {
        if (m_destroyed) *m_destroyed = true;
    }
    void onEnter() override {
        ++enters;
        Node::onEnter();
    }
    void onExit() override {
        ++exits;
        Node::onExit();
    }
    int enters = 0, exits = 0;

private:
    bool* m_destroyed = nullptr;
};

/// A layer that records what it receives: touch phases with their design points, back keys.
class RecordingLayer : public engine::Layer {
public:
    static RecordingLayer* create(const std::string& name = "layer") {
        auto* l = new RecordingLayer();
        l->init();
        l->setName(name);
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    void onTouchesBegan(const std::vector<engine::Touch*>& t) override { note("began", t); }
    void onTouchesMoved(const std::vector<engine::Touch*>& t) override { note("moved", t); }
    void onTouchesEnded(const std::vector<engine::Touch*>& t) override { note("ended", t); }
    void onTouchesCancelled(const std::vector<engine::Touch*>& t) override { note("cancelled", t); }
    void onBackKey() override { ++backKeys; }

    std::vector<std::string> phases;
    std::vector<engine::Vec2> points;
    int backKeys = 0;
    /// Runs inside the began handler (a touch handler, before the frame's scheduler step).
    std::function<void()> onBegan;

private:
    void note(const char* phase, const std::vector<engine::Touch*>& touches) {
        phases.emplace_back(phase);
        for (engine::Touch* t : touches)
            points.push_back(t->getLocation());
        if (phase == std::string("began") && onBegan) onBegan();
    }
};

/// A fresh director with a running empty scene; destroyed after each test.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogEcho(false);
        director = engine::Director::getInstance();
        setView(1024, 768);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        engine::AutoreleasePool::getInstance().drain();
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::setLogEcho(true);
    }
    /// A window of w x h pixels showing the 1024 x 768 design area by exact fit.
    void setView(float w, float h) {
        auto* view = new engine::GLView();
        view->setFrameSize(w, h);
        view->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
        director->setOpenGLView(view);
    }
    /// Runs n frames of dt seconds each.
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            director->mainLoop(dt);
    }
    /// The director's frame counter (1 in the first frame's scheduler step).
    unsigned long frameNo() const { return director->getTotalFrames(); }
    /// One touch phase of finger `id` at a window point.
    void touch(engine::TouchPhase phase, float x, float y, int id = 1) {
        director->getTouchDispatcher()->handleTouches(phase, {{id, engine::Vec2(x, y)}});
    }
    /// A tap: began and ended at the same window point.
    void tap(float x, float y) {
        touch(engine::TouchPhase::Began, x, y);
        touch(engine::TouchPhase::Ended, x, y);
    }
    /// A plain node added to the running scene.
    engine::Node* addNode() {
        auto* n = engine::Node::create();
        scene->addChild(n);
        return n;
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};

} // namespace zbtest
