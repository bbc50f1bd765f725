// SPDX-License-Identifier: Apache-2.0
// One frame's update (Director::mainLoop with no renderer) of many animated nodes and of many
// pending one-shot timers.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

/// A director showing a 1024 x 768 design area with one running scene; gone at scope end.
class Stage {
public:
    Stage() {
        setLogEcho(false);
        Director* d = Director::getInstance();
        auto* view = new GLView();
        view->setFrameSize(1024, 768);
        view->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
        d->setOpenGLView(view);
        m_scene = Scene::create();
        d->runWithScene(m_scene);
    }
    ~Stage() { Director::destroyInstance(); }
    Scene* scene() const { return m_scene; }

private:
    Scene* m_scene = nullptr;
};

void BM_FrameOfAnimatedNodes(benchmark::State& state) {
    Stage stage;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i % 1024), static_cast<float>(i % 768));
        stage.scene()->addChild(n);
        // Every step of the loop is of a different length so the nodes fall out of step.
        float d = 0.2f + 0.001f * static_cast<float>(i % 97);
        n->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(d, Vec2(30, 10)), ScaleTo::create(d, 1.5f), FadeTo::create(d, 80),
                             Spawn::create(MoveBy::create(d, Vec2(-30, -10)), ScaleTo::create(d, 1.0f),
                                           FadeTo::create(d, 255)))));
    }
    Director* director = Director::getInstance();
    director->mainLoop(kFrame);
    for (auto _ : state)
        director->mainLoop(kFrame);
    state.counters["ns_per_node"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfAnimatedNodes)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameOfPendingOneShotTimers(benchmark::State& state) {
    Stage stage;
    const auto count = static_cast<int>(state.range(0));
    int fired = 0;
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        stage.scene()->addChild(n);
        // Far enough away never to fire while measured.
        n->scheduleOnce([&fired](float) { ++fired; }, 1.0e6f + static_cast<float>(i), "once");
    }
    Director* director = Director::getInstance();
    for (auto _ : state)
        director->mainLoop(kFrame);
    benchmark::DoNotOptimize(fired);
    state.counters["ns_per_timer"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfPendingOneShotTimers)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
