// SPDX-License-Identifier: Apache-2.0
#include "game/effects/ParticleSetup.h"

#include "audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "game/app/Layout.h"
#include "particles/ParticleSystem.h"

// Plays a particle burst with its sound when a one-shot timer runs out. ResetParticle() overwrites
// the stored kind and point at once, and ResetTimer() reads them only when it fires, so the last
// request before that decides what is shown. Each burst is a new child, placed high above the
// layer's other content.
bool ParticleSetup::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}
void ParticleSetup::ResetParticle(bool complete, engine::Vec2 point, float delay) {
    phaseComplete = complete;
    burstPoint = point;
    // A burst already pending keeps its timer and first delay: one burst, at the latest point.
    scheduleOnce([this](float) { ResetTimer(); }, delay, "ResetTimer");
}

void ParticleSetup::ResetTimer() {
    particles::ParticleSystem* burst = nullptr;
    if (phaseComplete) {
        audio::engine().playEffect("PARTICLE.mp3", false);
        burst = particles::ParticleSystem::create("PhaseCompleteParticle.plist");
        burst->setScaleX(designScaleX());
        burst->setScaleY(designScaleY());
        burst->setPosition(burstPoint);
        burst->setPositionType(particles::ParticleSystem::PositionType::Grouped);
    } else {
        audio::engine().playEffect("PARTICLE 1.mp3", false);
        burst = particles::ParticleSystem::create("ToolCompleteParticle.plist");
        burst->setPosition(burstPoint);
        // Gives a whole end size from 10 to 15, so small bursts differ a little from one another.
        burst->setEndSize(static_cast<float>(engine::randomIndex(6) + 10));
        burst->setScaleX(designScaleX());
        burst->setScaleY(designScaleY());
    }
    burst->setName("burst");
    addChild(burst, 10000);
    burst->resetSystem();
}
