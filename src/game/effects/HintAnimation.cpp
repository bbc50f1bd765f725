// SPDX-License-Identifier: Apache-2.0
#include "game/effects/HintAnimation.h"
#include "game/app/NodeNames.h"

#include "engine/actions/Actions.h"
#include "game/app/Layout.h"

namespace {
/// Where a hidden hand or ring waits at creation: far off screen.
const engine::Vec2 kParked(1000000, 1000000);
/// Where HideHint and HideRoundHint put them.
const engine::Vec2 kHidden(10000, 100000);

/// Every operation starts from a still, upright sprite.
void settle(engine::Sprite* s) {
    // The blink and the throb repeat forever, so without this stop a new hint would run on top of
    // the old one.
    s->stopAllActions();
    s->setRotation(0);
}
} // namespace

bool HintAnimation::init() {
    if (!Layer::init()) return false;
    // Touches only record the point; the phase beneath still gets every one.
    setTouchEnabled(true);

    hand = engine::Sprite::create("Indication_Hand.png");
    ZB_NAME(hand);
    hand->setScale(designScale());
    hand->setPosition(kParked);
    addChild(hand);
    // Opacity 0 keeps the hand unseen when TwoWayHintAnimation places it at its start point before
    // the delay is over.
    hand->setOpacity(0);

    ring = engine::Sprite::create("round-indication.png");
    ZB_NAME(ring);
    ring->setScale(designScale());
    ring->setPosition(kParked);
    addChild(ring);
    ring->setOpacity(0);
    return true;
}
void HintAnimation::TwoWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY,
                                        int repeatCount, int moveSeconds) {
    using namespace engine;
    settle(hand);
    hand->setVisible(true);
    hand->setPosition(fromX, fromY);
    auto* there = MoveTo::create(static_cast<float>(moveSeconds), Vec2(toX, toY));
    auto* back = MoveTo::create(static_cast<float>(moveSeconds), Vec2(fromX, fromY));
    // Zero and negative counts become 0; a plain cast would turn -1 into a huge number of repeats.
    unsigned times = repeatCount > 0 ? static_cast<unsigned>(repeatCount) : 0u;
    // The fade of length 0 shows the hand at once when the delay ends. One round trip takes twice
    // moveSeconds: 3 repeats of 2 seconds each way last 12 seconds, and the hand then rests at its
    // start point.
    hand->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(0),
                                     Repeat::create(Sequence::create(there, back), times)));
}

void HintAnimation::HideHint() {
    settle(hand);
    hand->setPosition(kHidden);
    hand->setOpacity(0);
}

void HintAnimation::BlinkHint(engine::Vec2 point, float delay) {
    using namespace engine;
    settle(hand);
    hand->setScale(0);
    // Invisible at scale 0 until the delay is over, blinking all the while.
    hand->runAction(
        Sequence::create(DelayTime::create(delay), ScaleTo::create(0, designScaleX(), designScaleY())));
    hand->setVisible(true);
    hand->setPosition(point);
    // One blink lasts 1.5 seconds and starts at once, not after the delay. With a delay of 2
    // seconds the hand appears half a second into its second blink, fully opaque.
    hand->runAction(RepeatForever::create(Sequence::create(FadeIn::create(0.5f), DelayTime::create(0.5f),
                                                           FadeOut::create(0.3f), DelayTime::create(0.2f))));
}

void HintAnimation::RoundHint(engine::Vec2 point, float delay) {
    using namespace engine;
    settle(ring);
    ring->setScale(0);
    ring->setLocalZOrder(100000);
    const float s = designScale();
    // The throb below also changes the scale from the start, so during the delay it is opacity 0
    // that hides the ring, as init() and HideRoundHint() leave it.
    ring->runAction(
        Sequence::create(DelayTime::create(delay), FadeTo::create(0.01f, 255), ScaleTo::create(0, 0.8f * s)));
    ring->setVisible(true);
    ring->setPosition(point);
    // One throb takes 1.02 seconds, shrinking to 0.3 and growing back to 0.8 of the design scale.
    ring->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 0.3f * s), DelayTime::create(0.01f),
                                               ScaleTo::create(0.5f, 0.8f * s), DelayTime::create(0.01f))));
}

void HintAnimation::HideRoundHint() {
    settle(ring);
    ring->setPosition(kHidden);
    // RoundHint() relies on this zero to keep the ring unseen until its delay has passed.
    ring->setOpacity(0);
}
