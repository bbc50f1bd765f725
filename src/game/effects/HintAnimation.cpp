#include "game/effects/HintAnimation.h"

bool HintAnimation::init() {
    if (!Layer::init()) return false;
    return true;
}
void HintAnimation::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    storeTouchLocation(touches);
}
void HintAnimation::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    storeTouchLocation(touches);
}
void HintAnimation::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
    storeTouchLocation(touches);
}
void HintAnimation::TwoWayHintAnimation(float, float, float, float, float, int, int) {}
void HintAnimation::HideHint() {}
void HintAnimation::BlinkHint(engine::Vec2, float) {}
void HintAnimation::RoundHint(engine::Vec2, float) {}
void HintAnimation::HideRoundHint() {}
