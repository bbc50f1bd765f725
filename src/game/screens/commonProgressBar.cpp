#include "game/screens/commonProgressBar.h"

#include "game/app/PhaseLayer.h"

bool commonProgressBar::init() {
    if (!Layer::init()) return false;
    return true;
}
void commonProgressBar::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    storeTouchLocation(touches);
}
void commonProgressBar::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    storeTouchLocation(touches);
}
void commonProgressBar::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
    storeTouchLocation(touches);
    logTouchEndWide();
}
void commonProgressBar::onBackKey() {}
void commonProgressBar::loadTimeProgressValues() {}
void commonProgressBar::increaseProgressValue() {}
void commonProgressBar::particleSet() {}
void commonProgressBar::touchON() {}
void commonProgressBar::levelChangeBefore() {}
void commonProgressBar::levelChangeAfter() {}
void commonProgressBar::levelChange() {}
game::PhaseLayer* commonProgressBar::phase() const {
    return nullptr;
}
