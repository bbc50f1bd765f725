// SPDX-License-Identifier: Apache-2.0
// The level screen: the phase buttons slide in with their captions, one wobbles every three
// seconds, and a tap on one starts its phase a second later.
#include "game/screens/Level_screen.h"
#include "game/app/NodeNames.h"

#include "audio/AudioEngine.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "game/app/Globals.h"
#include "game/app/LanguageSelection.h"
#include "game/app/LanguageStrings.h"
#include "game/app/Layout.h"
#include "game/app/RoundFadeTransition.h"
#include "game/bridge/GoogleAnalytics.h"
#include "game/bridge/demoClass.h"
#include "game/effects/ParticleSetup.h"
#include "game/phases/phase1/Phase_1.h"
#include "game/phases/phase2/Phase_2.h"
#include "game/phases/phase3/Phase_3.h"
#include "game/screens/Main_screen.h"

namespace {
// Builds the whole scene in init, after which timers, touches and the back key drive it. A touch
// is tested against the back button, the language button and then the phase buttons, and the first
// hit ends the handler. cur_level carries the chosen phase from the touch to the delayed
// Replace_Screen, and likelyTapTarget reads it too. The back button and the back key both leave
// through goToTitle, but with the language popup open the key closes that instead.
const char* const kCaptionFont = "Arial Rounded Mt Bold";
const engine::Color3B kCaptionColour{89, 60, 31};

// The caption sizes of the three labels for a language.
struct CaptionSizes {
    float label1, label2, label3;
};
// These sizes replace the 35 that buildLabel starts with. Language 2 gets 27 for the first caption
// and 35 for the other two; an id without a case, such as 5, gets 35 for all three.
CaptionSizes captionSizesFor(int languageId) {
    switch (languageId) {
    case 1:
    case 3:
    case 8:
        return {25, 25, 25};
    case 2:
        return {27, 35, 35};
    case 4:
        return {30, 30, 30};
    case 7:
        return {35, 30, 30};
    default:
        return {35, 35, 35};
    }
}

// A null node counts as a miss. The test uses the bounding rectangle, so a touch on a transparent
// corner of a picture still counts as a hit.
bool holds(engine::Node* node, const engine::Vec2& p) {
    return node && node->getBoundingBox().containsPoint(p);
}
} // namespace

bool Level_screen::init() {
    if (!Layer::init()) return false;
    touchEndLine = TouchEndLine::Short;
    scheduleBannerCheck(true);
    scheduleStartKeyBack(1.5f);

    GoogleAnalytics::sendScreen("Zumbalo_Level_screen");

    isMainScreen = false;
    demoClass::ORBPromotion_ShowHomeScreenPopup(false);

    setTouchEnabled(true);
    First_Time_Hint = 0;

    particles = ParticleSetup::create();
    ZB_NAME(particles);
    // At z 100 the bursts are drawn over the buttons and the background, which are all at z 0.
    addChild(particles, 100);

    const float sx = designScaleX(), sy = designScaleY();
    if (isIphone5) {
        background = engine::Sprite::create("Level_Screen_I5bg.png");
        background->setPosition(designX(512), designY(384));
        background->setScale(1);
    } else {
        background = engine::Sprite::create("Level_Screen_Ipadbg.png");
        background->setPosition(My_ScreenSize.width * 0.5f, My_ScreenSize.height * 0.5f);
        background->setScale(sx, sy);
    }
    ZB_NAME(background);
    addChild(background, 0);

    // Each button starts outside the 1024 by 768 design area (x -250, y 1000, x 1400) and takes
    // one second to reach its place.
    level1Button = buildPhaseButton(1, {designX(-250), designY(299)}, {designX(179), designY(299)}, {150, 30},
                                    &level1Plate);
    level2Button = buildPhaseButton(2, {designX(476), designY(1000)}, {designX(476), designY(527)}, {170, 70},
                                    &level2Plate);
    level3Button = buildPhaseButton(3, {designX(1400), designY(232)}, {designX(715), designY(232)}, {240, 30},
                                    &level3Plate);

    backButton = engine::Sprite::create("Setting_Back.png");
    ZB_NAME(backButton);
    backButton->setFlippedX(true);
    backButton->setScale(designScale());
    // When isIphone5 is set, the shift of the whole layer at the end of init adds I5_Width back.
    // The subtraction here cancels that, while the language button, which adds I5_Width itself,
    // ends up shifted by it twice.
    backButton->setPosition(designX(-250) - I5_Width, designY(705));
    addChild(backButton, 0);
    backButton->runAction(engine::EaseBackInOut::create(
        engine::MoveTo::create(0.5f, engine::Vec2(designX(60) - I5_Width, designY(705)))));

    languageButton = engine::Sprite::create("Setting_Multi.png");
    ZB_NAME(languageButton);
    // Puts the pivot a tenth of the way up the picture, so the press animation shrinks the button
    // towards its lower edge, and the positions below place that point rather than the centre.
    languageButton->setAnchorPoint(engine::Vec2(0.5f, 0.1f));
    languageButton->setScale(designScale());
    languageButton->setPosition(designX(850) + I5_Width, designY(671));
    languageButton->setPosition(designX(1300) + I5_Width, designY(671));
    addChild(languageButton, 0);
    languageButton->runAction(engine::EaseBackInOut::create(
        engine::MoveTo::create(0.5f, engine::Vec2(designX(850) + I5_Width, designY(671)))));

    // The buttons must exist by now, because each label becomes a child of its button. The
    // positions repeat those given for the plates, so a caption sits on its plate and moves and
    // scales with the button.
    level1Label = buildLabel(level1Button, "Add up to 6", "level1Label", {150, 30}, 0);
    level2Label = buildLabel(level2Button, "Add up to 10", "level2Label", {170, 70}, 10);
    level3Label = buildLabel(level3Button, "Add up to 15", "level3Label", {240, 30}, 0);

    CaptionSizes sizes = captionSizesFor(LanguageID);
    level1Label->setSystemFontSize(sizes.label1);
    level2Label->setSystemFontSize(sizes.label2);
    level3Label->setSystemFontSize(sizes.label3);

    if (isIphone5) setPositionX(getPositionX() + I5_Width);

    // The first wobble must come after the one-second slide has ended: idel_effects stops all
    // actions of the button it picks, which would leave a sliding button short of its place.
    schedule([this](float) { idel_effects(); }, 3.0f, engine::kRepeatForever, 3.0f, "idel_effects");
    scheduleOnce([this](float) { show_morebutton(); }, 1.5f, "show_morebutton");
    return true;
}

// `n` must be 1 to 3, as it picks entry n - 1 of each table, and `plate` must not be null, as the
// new plate is stored through it. `platePos` is in the button's own space, since the plate is its
// child.
engine::Sprite* Level_screen::buildPhaseButton(int n, engine::Vec2 from, engine::Vec2 to,
                                               engine::Vec2 platePos, engine::Sprite** plate) {
    static const char* const images[] = {"Level_Screen_Lvl1.png", "Level_Screen_Lvl2.png",
                                         "Level_Screen_Lvl3.png"};
    static const char* const plates[] = {"Level_Screen_Txt_Back.png", "Level_Screen_Txt_Back_level_2.png",
                                         "Level_Screen_Txt_Back_level_3.png"};
    static const char* const names[] = {"level1Button", "level2Button", "level3Button"};
    static const char* const plateNames[] = {"level1Plate", "level2Plate", "level3Plate"};

    engine::Sprite* button = engine::Sprite::create(images[n - 1]);
    button->setName(names[n - 1]);
    button->setPosition(from);
    button->setScale(designScaleX(), designScaleY());
    addChild(button, 0);

    *plate = engine::Sprite::create(plates[n - 1]);
    (*plate)->setName(plateNames[n - 1]);
    (*plate)->setPosition(platePos);
    button->addChild(*plate);

    button->runAction(engine::EaseBackInOut::create(engine::MoveTo::create(1.0f, to)));
    return button;
}

engine::Label* Level_screen::buildLabel(engine::Sprite* button, const char* key, const char* name,
                                        engine::Vec2 pos, float rotation) {
    engine::Label* label = engine::Label::createWithSystemFont(OrbMultiLanguageString(key), kCaptionFont, 35);
    label->setName(name);
    label->setTextColor(kCaptionColour);
    label->setPosition(pos);
    label->setRotation(rotation);
    button->addChild(label);
    return label;
}

void Level_screen::idel_effects() {
    engine::Sprite* buttons[] = {level1Button, level2Button, level3Button};
    engine::Sprite* button = buttons[engine::randomIndex(3)];
    // Ends a wobble or press still running, so two scalings never compete. The new sequence
    // finishes at the design scale, whatever scale the old one stopped at.
    button->stopAllActions();
    button->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.2f, designScaleX() * 0.9f, designScaleY() * 0.9f),
                                 engine::ScaleTo::create(0.2f, designScaleX(), designScaleY())));
}

void Level_screen::show_morebutton() {
    demoClass::ORBPromotion_ShowMoreButton();
    demoClass::ShowFullScreenAd();
}

void Level_screen::Replace_Screen() {
    demoClass::ORBPromotion_HideMoreButton();
    engine::Scene* next = nullptr;
    switch (cur_level) {
    case 1:
        next = Phase_1::scene();
        break;
    case 2:
        next = Phase_2::scene();
        break;
    case 3:
        next = Phase_3::scene();
        break;
    default:
        // Returning here keeps a null scene from reaching replaceScene.
        return;
    }
    engine::Director::getInstance()->replaceScene(next);
}

void Level_screen::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    // Must come first: it sets touchLocation, which every test below reads.
    storeTouchLocation(touches);

    if (holds(backButton, touchLocation)) {
        // With the back key and touches off, no second input can ask for another scene change
        // while this one is under way.
        setBackKeyEnabled(false);
        setTouchEnabled(false);
        demoClass::ORBPromotion_HideMoreButton();
        audio::engine().stopAllEffects();
        audio::engine().playEffect("Other button.mp3", false);
        backButton->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, designScale() * 0.9f),
                                                       engine::ScaleTo::create(0.3f, designScale())));
        goToTitle();
        return;
    }

    if (holds(languageButton, touchLocation)) {
        // onBackKey reads this flag to choose between closing the popup and leaving the screen.
        isMultiLanguagePopupOpen = true;
        audio::engine().playEffect("Other button.mp3", false);
        languageButton->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.1f, designScale() * 0.95f),
                                     engine::ScaleTo::create(0.1f, designScale())));
        demoClass::ORBPromotion_HideMoreButton();
        languagePopup = LanguageSelection::create();
        if (languagePopup) addChild(languagePopup, 10000000);
        return;
    }

    engine::Sprite* buttons[] = {level1Button, level2Button, level3Button};
    // `n` is the phase number, so its button is at n - 1. Where two buttons overlap, the lower
    // phase wins.
    for (int n = 1; n <= 3; ++n) {
        engine::Sprite* button = buttons[n - 1];
        if (!holds(button, touchLocation)) continue;
        demoClass::ORBPromotion_HideMoreButton();
        // Stored now because Replace_Screen reads it a second later. Turning touches off below
        // keeps another tap from changing it in between.
        cur_level = n;
        setBackKeyEnabled(false);
        setTouchEnabled(false);
        button->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.2f, designScaleX() * 0.9f, designScaleY() * 0.9f),
            engine::EaseElasticOut::create(engine::ScaleTo::create(0.2f, designScaleX(), designScaleY()),
                                           1.0f)));
        engine::Vec2 p = button->getPosition();
        // The burst starts 50 design units below the button's current position, so a button tapped
        // while still sliding gets it where it is at that moment.
        particles->ResetParticle(false, engine::Vec2(p.x, p.y - designY(50)), 0.1f);
        // The press animation takes 0.4 seconds, so it is over before the scene changes.
        scheduleOnce([this](float) { Replace_Screen(); }, 1.0f, "Replace_Screen");
        return;
    }
}

// Lists the same five buttons that onTouchesBegan tests; a button added there needs adding here
// too.
void Level_screen::addTouchTargets(game::TapTargets& targets) const {
    for (engine::Node* button : {backButton, languageButton, level1Button, level2Button, level3Button})
        game::addTapTarget(targets, button);
}

engine::Node* Level_screen::likelyTapTarget() const {
    if (cur_level == 2) return level2Button;
    if (cur_level == 3) return level3Button;
    return level1Button;
}

// Looks for the pointer among the present children and compares addresses only, which works even
// if the popup has already removed itself and been destroyed.
bool Level_screen::popupIsChild() const {
    if (!languagePopup) return false;
    for (engine::Node* child : getChildren())
        if (child == languagePopup) return true;
    return false;
}

void Level_screen::onBackKey() {
    if (isMultiLanguagePopupOpen) {
        // Undoes what opening the popup changed: the more button comes back and the flag is
        // cleared, so the next back key leaves the screen.
        setTouchEnabled(true);
        demoClass::ORBPromotion_ShowMoreButton();
        isMultiLanguagePopupOpen = false;
        // The check has to run before the pointer is cleared, and it skips the removal when the
        // popup has already gone.
        if (popupIsChild()) removeChild(languagePopup);
        languagePopup = nullptr;
        return;
    }
    stopAllActions();
    audio::engine().stopAllEffects();
    goToTitle();
}

void Level_screen::goToTitle() {
    engine::Director::getInstance()->replaceScene(RoundFadeTransition::create(1.5f, Main_screen::scene()));
}
