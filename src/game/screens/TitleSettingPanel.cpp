// SPDX-License-Identifier: Apache-2.0
// The title screen's settings panel: the gear fans out the music switch, the sound-effects
// switch and the share button beside it and the grown-ups' lock under it, and folds them back;
// share saves a picture of the title screen for the host's share sheet (past the parental gate
// when the build asks for it).
#include <cmath>

#include "audio/AudioEngine.h"
#include "game/app/NodeNames.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/store/UserDefault.h"
#include "game/app/Globals.h"
#include "game/app/Layout.h"
#include "game/bridge/demoClass.h"
#include "game/screens/Main_screen.h"

namespace {
constexpr int kGearTag = 1000;
constexpr int kMusicTag = 1002;
constexpr int kEffectsTag = 1003;
constexpr int kShareTag = 1004;
constexpr int kLockTag = 1005;

const char* musicImage() {
    return music == 1 ? "Setting_Sound_On.png" : "Setting_Sound_Off.png";
}
const char* effectsImage() {
    return sfx == 1 ? "Setting_Mic_On.png" : "Setting_Mic_Of.png";
}
} // namespace

engine::Vec2 Main_screen::panelHome() {
    return engine::Vec2(designX(80), designY(420));
}

void Main_screen::create_SettingPanel() {
    auto tapped = [this](engine::Ref* sender) { ActionOnSettingPanel(sender); };
    auto make = [&](const char* image, int tag, const char* name) {
        engine::MenuItemImage* item = engine::MenuItemImage::create(image, image, tapped);
        item->setName(name);
        item->setScale(designScale());
        item->setTag(tag);
        item->setPosition(panelHome());
        return item;
    };
    musicButton = make("Setting_Sound_On.png", kMusicTag, "musicButton");
    effectsButton = make("Setting_Mic_On.png", kEffectsTag, "effectsButton");
    shareButton = make("Setting_Share.png", kShareTag, "shareButton");
    lockButton = make("Gate_Lock.png", kLockTag, "lockButton");
    settingsButton = make("Setting_Setting.png", kGearTag, "settingsButton");

    panelMenu = engine::Menu::create(musicButton, effectsButton, shareButton, lockButton, settingsButton);
    ZB_NAME(panelMenu);
    panelMenu->setPosition(0, 0);
    addChild(panelMenu, 10);
    panelMenu->setPosition(designX(0), designY(270));

    musicButton->setNormalImage(musicImage());
    musicButton->setSelectedImage(musicImage());
    effectsButton->setNormalImage(effectsImage());
    effectsButton->setSelectedImage(effectsImage());

    DisabledPanel();
    panelOpen = 0;
}

void Main_screen::EnabledPanel() {
    for (engine::MenuItemImage* b : {musicButton, effectsButton, shareButton, lockButton})
        b->setEnabled(true);
}

void Main_screen::DisabledPanel() {
    for (engine::MenuItemImage* b : {musicButton, effectsButton, shareButton, lockButton})
        b->setEnabled(false);
}

void Main_screen::HideSettingPanel() {
    for (engine::MenuItemImage* b : {settingsButton, musicButton, effectsButton, shareButton, lockButton})
        b->setVisible(false);
}

void Main_screen::ShowSettingPanel() {
    for (engine::MenuItemImage* b : {settingsButton, musicButton, effectsButton, shareButton, lockButton})
        b->setVisible(true);
}

void Main_screen::click() {
    if (clickSoundId != 0) audio::engine().stopEffect(clickSoundId);
    clickSoundId = audio::engine().playEffect("Other button.mp3", false);
}

void Main_screen::ActionOnSettingPanel(engine::Ref* button) {
    if (isMultiLanguagePopupOpen || grownUpsLayer) return;
    auto* item = dynamic_cast<engine::MenuItemImage*>(button);
    if (!item) return;
    engine::MenuItemImage* fan[] = {musicButton, effectsButton, shareButton};

    switch (item->getTag()) {
    case kGearTag:
        if (panelOpen == 0) {
            click();
            panelOpen = 1;
            DisabledPanel();
            unschedule("EnabledPanel");
            scheduleOnce([this](float) { EnabledPanel(); }, 1.0f, "EnabledPanel");
            engine::Vec2 gear = settingsButton->getPosition();
            for (int i = 1; i <= 3; ++i) {
                engine::MenuItemImage* b = fan[i - 1];
                float w = b->getBoundingBox().size.width;
                b->stopAllActions();
                b->runAction(engine::EaseBackOut::create(engine::MoveTo::create(
                    1.0f, engine::Vec2(gear.x + static_cast<float>(i) * (w + 15), gear.y))));
            }
            // The lock goes under the gear, away from the row of the three.
            float h = lockButton->getBoundingBox().size.height;
            lockButton->stopAllActions();
            lockButton->runAction(engine::EaseBackOut::create(
                engine::MoveTo::create(1.0f, engine::Vec2(gear.x, gear.y - (h + 15)))));
        } else {
            unschedule("EnabledPanel");
            click();
            panelOpen = 0;
            for (engine::MenuItemImage* b : {musicButton, effectsButton, shareButton, lockButton}) {
                b->stopAllActions();
                b->setEnabled(false);
                b->runAction(engine::MoveTo::create(1.0f, panelHome()));
            }
        }
        break;
    case kMusicTag:
        click();
        if (music == 1) {
            music = 0;
            audio::engine().setBackgroundMusicVolume(0);
        } else {
            music = 1;
            audio::engine().setBackgroundMusicVolume(1.0f);
        }
        musicButton->setNormalImage(musicImage());
        break;
    case kEffectsTag: {
        click();
        engine::UserDefault& store = engine::UserDefault::getInstance();
        if (sfx == 1) {
            sfx = 0;
            audio::engine().setEffectsVolume(0);
        } else {
            sfx = 1;
            audio::engine().setEffectsVolume(1.0f);
        }
        store.setIntegerForKey("sound_UI", sfx);
        store.flush();
        effectsButton->setNormalImage(effectsImage());
        break;
    }
    case kShareTag:
        shareScreen();
        break;
    case kLockTag:
        click();
        openParentalGate([this] { openGrownUpsCorner(); });
        break;
    default:
        break;
    }
}

void Main_screen::shareScreen() {
    DisabledPanel();
    scheduleOnce([this](float) { EnabledPanel(); }, 2.0f, "EnabledPanel");
    audio::engine().playEffect("Other button.mp3", false);
    if (shareBehindParentalGate)
        openParentalGate([this] { sharePicture(); });
    else
        sharePicture();
}

void Main_screen::sharePicture() {
    // The picture is drawn from the textures already on show, and the texture cache is left as
    // it is: emptied, it would hand out new textures for pictures asked for again, which the
    // renderer would decode and upload beside the copies it still holds for the screen.
    engine::RenderTexture* target = engine::RenderTexture::create(1024, 768);
    target->setPosition(512, 384);

    // The picture shows the whole title screen at full height, without the panel.
    setScaleY(1.0f);
    HideSettingPanel();
    target->begin();
    target->visitNode(engine::Director::getInstance()->getRunningScene());
    target->end();
    setScaleY(std::fabs(static_cast<float>(ScalePixels)) / 100);

    const bool saved = target->saveToFile("Image_Save.png");
    ShowSettingPanel();
    // The host shares the saved file: without one there is nothing to share.
    if (!saved) {
        engine::log("Image_Save.png could not be written; nothing to share");
        return;
    }
    engine::log("Image Captured Successfully");
    demoClass::Open_Share_Sheet();
}
