// SPDX-License-Identifier: Apache-2.0
// The game's scene change: a round opening that closes on the centre and opens again.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "engine/transitions/TransitionScene.h"

/// A mask with a round opening scales from 17 to 1 over the first half, the scenes swap while
/// it covers the screen, and it scales back to 17 over the second half.
class RoundFadeTransition : public engine::TransitionScene {
public:
    /// `color` is accepted for the usual transition signature and not used.
    static RoundFadeTransition* create(float duration, engine::Scene* scene,
                                       const engine::Color3B& color = engine::Color3B{0, 0, 0});
    void onEnter() override;
    void onExit() override;
    const char* getKind() const override { return "RoundFade"; }
    const char* getDescriptionType() const override { return "RoundFadeTransition"; }

    /// The mask picture (a black field with a round transparent opening).
    static constexpr const char* kMaskImage = "RoundFadeMask.png";

private:
    engine::Sprite* m_mask = nullptr;
};
