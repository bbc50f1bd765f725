// SPDX-License-Identifier: Apache-2.0
// A transparent overlay that plays celebration bursts (particles and a sound) shortly after
// they are asked for; one burst is pending at a time.
#pragma once

#include "game/app/ScreenLayer.h"

class ParticleSetup : public game::ScreenLayer {
public:
    ZB_SCREEN_FACTORY(ParticleSetup)
    bool init() override;

    /// Asks for one burst at `point` after `delay` seconds: the phase-complete burst when
    /// `phaseComplete`, else the small success burst. A burst already pending keeps its timer
    /// and takes the new kind and point.
    void ResetParticle(bool phaseComplete, engine::Vec2 point, float delay);
    /// Timer call-back: plays the pending burst.
    void ResetTimer();

    /// Kind of the pending burst: true the phase-complete burst, false the small one.
    bool phaseComplete = false;
    /// Where the pending burst is shown, in this layer's space.
    engine::Vec2 burstPoint;
};
