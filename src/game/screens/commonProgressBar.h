// SPDX-License-Identifier: Apache-2.0
// The progress layer every phase carries: the phase's stored progress bar with its step
// celebration, the curtain that rises and falls, and the change to the following phase.
#pragma once

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/app/ScreenLayer.h"

namespace game {
class PhaseLayer;
}
namespace particles {
class ParticleSystem;
}

class commonProgressBar : public game::ScreenLayer {
public:
    ZB_SCREEN_FACTORY(commonProgressBar)
    bool init() override;
    /// Stops all sound effects.
    void onBackKey() override;

    /// Reads the current phase's stored count and shows it on the bar.
    void loadTimeProgressValues();
    /// Takes one progress step: the bar flies to the middle, advances, bursts and comes back;
    /// the new count is stored at once. Nothing happens past the ninth step.
    void increaseProgressValue();
    /// Takes the step `seconds` from now (the timer "increaseProgressValue").
    void stepAfter(float seconds);
    /// When the phase leaves: a step still waiting for its timer is stored now (write and
    /// flush), without its animation.
    void storePendingStep();
    /// Timer call-back: shows the step's particle burst with its sound.
    void particleSet();
    /// Timer call-back: gives input back to the phase.
    void touchON();
    /// Raises the curtain.
    void levelChangeBefore();
    /// Lowers the curtain and changes phase 3 s later.
    void levelChangeAfter();
    /// Timer call-back: replaces the scene with the following phase when isNextLvl is set.
    void levelChange();
    /// Moves the bar's home left as far as its right end stands past the design area (a tall
    /// phone's inset pushes it there); elsewhere the bar stays where it is.
    void keepBarInView();
    /// Rests the bar at `home` (this layer's space) instead of the top-right corner, for a phase
    /// whose own pictures fill that corner.
    void restBarAt(engine::Vec2 home);

    /// The bar ("Progress-Bar.png").
    engine::Sprite* barSprite = nullptr;
    /// The indicator on the bar ("Indicator.png").
    engine::Sprite* indicatorSprite = nullptr;
    /// The green fill over the bar.
    engine::ProgressTimer* fillTimer = nullptr;
    /// The step burst ("Germs2.plist").
    particles::ParticleSystem* stepParticles = nullptr;
    /// The full-screen curtain.
    engine::Sprite* curtainSprite = nullptr;
    /// Where the bar rests between steps, in this layer's space.
    engine::Vec2 barHome;
    /// Where the curtain covers the screen.
    engine::Vec2 curtainHome;
    /// Fill percentage of the current step.
    float fillPercent = 0;
    /// Indicator x of the current step, in the bar's space.
    float indicatorX = 0;
    /// Completed steps of this phase, 0..9.
    int stepCount = 0;
    /// Particle x of the current step, in layer pixels.
    int particleX = 0;

private:
    /// Moves stepCount and the step members on by one step; false past the ninth step.
    bool advanceStep();
    /// Writes stepCount under the current phase's key and flushes the store.
    void storeStepCount();
    /// The parent phase when cur_level is 1, 2 or 3; else null (the layer leaves it alone).
    game::PhaseLayer* phase() const;
};
