// SPDX-License-Identifier: Apache-2.0
#include "game/effects/EntryEffects.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "game/app/Layout.h"

// Turns an effect value into engine actions and starts them on a node. Every overload ends in
// run(), and the shorter forms pass 0 for the times they leave out. run() takes the node's present
// position as its place of rest, works out how far one screen is, and builds the slide, pulse,
// shake or wobble from that. Nothing is kept between calls, and only the shake stops actions
// already running, so a slide should begin while the node is at rest.
void EntryEffects::EntryAction(engine::Sprite* node, float duration, float delay, ActionEffects effect) {
    run(node, duration, delay, effect);
}
void EntryEffects::EntryAction(engine::Sprite* node, float duration, ActionEffects effect) {
    run(node, duration, 0, effect);
}
void EntryEffects::EntryAction(engine::Sprite* node, ActionEffects effect) {
    run(node, 0, 0, effect);
}
void EntryEffects::EntryAction(engine::MenuItem* node, float duration, float delay, ActionEffects effect) {
    run(node, duration, delay, effect);
}
void EntryEffects::EntryAction(engine::MenuItem* node, float duration, ActionEffects effect) {
    run(node, duration, 0, effect);
}
void EntryEffects::EntryAction(engine::MenuItem* node, ActionEffects effect) {
    run(node, 0, 0, effect);
}
void EntryEffects::EntryAction(engine::Menu* node, float duration, float delay, ActionEffects effect) {
    run(node, duration, delay, effect);
}
void EntryEffects::EntryAction(engine::Menu* node, float duration, ActionEffects effect) {
    run(node, duration, 0, effect);
}
void EntryEffects::EntryAction(engine::Menu* node, ActionEffects effect) {
    run(node, 0, 0, effect);
}

void EntryEffects::run(engine::Node* node, float duration, float delay, ActionEffects effect) {
    using namespace engine;
    // Values outside the table (also negative ones seen as unsigned) are ignored.
    if (node == nullptr || static_cast<unsigned>(effect) >= 12u) return;

    // Slides and the shake are measured from this point. After an exit the node stands one screen
    // away, so it must be put back before an entry, or the entry would end off screen.
    const Vec2 p0 = node->getPosition();
    const float w = My_ScreenSize.width, h = My_ScreenSize.height;
    // One screen width and height in design units: the design width or height, scaled.
    const float screenW = designX(w < h ? 768.0f : 1024.0f);
    // A landscape screen counts as 1024 by 768 design units and a portrait one as 768 by 1024; a
    // square one takes 1024 both ways.
    const float screenH = designY(w > h ? 768.0f : 1024.0f);
    const float s = designScale();

    auto slideIn = [&](Vec2 offset) {
        // The jump off screen happens at once, before the delay, so the node is out of sight while
        // it waits.
        node->setPosition(p0 + offset);
        node->runAction(Sequence::create(DelayTime::create(delay),
                                         EaseElasticOut::create(MoveTo::create(duration, p0), 1.0f)));
    };
    auto slideOut = [&](Vec2 offset) {
        node->runAction(Sequence::create(DelayTime::create(delay),
                                         EaseBackIn::create(MoveTo::create(duration, p0 + offset))));
    };
    // Both steps use the design scale, not the scale the node had, so this suits nodes that rest
    // at that scale. With s = 0.5 a factor of 0.8 goes to 0.4 and back to 0.5, taking twice the
    // duration.
    auto pulse = [&](float factor) {
        node->runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(duration, factor * s),
                                         ScaleTo::create(duration, s)));
    };

    switch (effect) {
    case EnterFromTop:
        slideIn(Vec2(0, screenH));
        break;
    case EnterFromBottom:
        slideIn(Vec2(0, -screenH));
        break;
    case EnterFromLeft:
        slideIn(Vec2(-screenW, 0));
        break;
    case EnterFromRight:
        slideIn(Vec2(screenW, 0));
        break;
    case ExitToTop:
        slideOut(Vec2(0, screenH));
        break;
    case ExitToBottom:
        slideOut(Vec2(0, -screenH));
        break;
    case ExitToLeft:
        slideOut(Vec2(-screenW, 0));
        break;
    case ExitToRight:
        slideOut(Vec2(screenW, 0));
        break;
    case PressPulse:
        pulse(0.8f);
        break;
    case SwellPulse:
        pulse(1.1f);
        break;
    case Shake: {
        // The moves below go to absolute points around p0, so another movement still running would
        // pull against them.
        node->stopAllActions();
        const Vec2 upRight(designX(3), designY(3)), down4(0, -designY(4)), down5(0, -designY(5)),
            left(-designX(5), 0), lift(designX(3), h / 1024.0f);
        // Each offset is taken from p0, not from the one before, so errors do not add up, and the
        // closing zero brings the node back to rest. Sixteen moves of 0.03 seconds last 0.48
        // seconds.
        const Vec2 path[16] = {upRight, down4, left,    lift,    upRight, down5, left,    upRight,
                               down4,   left,  upRight, upRight, down4,   left,  upRight, Vec2(0, 0)};
        std::vector<FiniteTimeAction*> steps{DelayTime::create(delay)};
        for (const Vec2& offset : path)
            steps.push_back(MoveTo::create(0.03f, p0 + offset));
        node->runAction(Sequence::create(steps));
        break;
    }
    case Jelly:
        // Width and height take turns at 1.2 times the design scale; the fifth step evens them
        // out, so the wobble lasts five times the duration.
        node->runAction(
            Sequence::create(ScaleTo::create(duration, 1.2f * s, s), ScaleTo::create(duration, s, 1.2f * s),
                             ScaleTo::create(duration, 1.2f * s, s), ScaleTo::create(duration, s, 1.2f * s),
                             ScaleTo::create(duration, s, s)));
        break;
    }
}
