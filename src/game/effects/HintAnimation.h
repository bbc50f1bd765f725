// SPDX-License-Identifier: Apache-2.0
// A transparent overlay with a pointing hand and a pulsing ring that show a child where to tap.
#pragma once

#include "engine/scene/Sprite.h"
#include "game/app/ScreenLayer.h"

class HintAnimation : public game::ScreenLayer {
public:
    ZB_SCREEN_FACTORY(HintAnimation)
    bool init() override;

    /// After `delay` the hand moves from (fromX, fromY) to (toX, toY) and back, `repeatCount`
    /// times, each way in `moveSeconds`.
    void TwoWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int repeatCount,
                             int moveSeconds);
    /// Stops the hand and puts it out of sight.
    void HideHint();
    /// The hand blinks at `point`, invisible (scale 0) until `delay` has passed.
    void BlinkHint(engine::Vec2 point, float delay);
    /// The ring throbs at `point` from `delay` on.
    void RoundHint(engine::Vec2 point, float delay);
    /// Stops the ring and puts it out of sight.
    void HideRoundHint();

    /// The pointing hand ("Indication_Hand.png").
    engine::Sprite* hand = nullptr;
    /// The pulsing ring ("round-indication.png").
    engine::Sprite* ring = nullptr;
};
