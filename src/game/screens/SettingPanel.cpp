#include "game/screens/SettingPanel.h"

bool SettingPanel::init() {
    if (!Layer::init()) return false;
    return true;
}
void SettingPanel::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    storeTouchLocation(touches);
}
void SettingPanel::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    storeTouchLocation(touches);
}
void SettingPanel::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
    storeTouchLocation(touches);
}
void SettingPanel::ReAlignPanel() {}
void SettingPanel::Hide_Buttons() {}
void SettingPanel::ActionOnSettingPanel(engine::Ref*) {}
