// SPDX-License-Identifier: Apache-2.0
// Phase 3's scene: the room, the boy, the dog and the toy box, the sum line, the overlays, the
// characters' idle expressions, the instruction and feedback voices, and leaving the phase.
#include "game/phases/phase3/Phase_3.h"

#include "audio/AudioEngine.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/EasierRounds.h"
#include "game/app/Globals.h"
#include "game/app/Layout.h"
#include "game/app/NodeNames.h"
#include "game/effects/HintAnimation.h"
#include "game/effects/ParticleSetup.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/commonProgressBar.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

using engine::Vec2;

Vec2 at(float x, float y) {
    return Vec2(designX(x), designY(y));
}

// A clip and the seconds holdVoice waits before play_sound gives touch back; a replaced clip needs
// its time changed with it.
struct Voice {
    const char* file;
    float seconds;
};

// randum_voice draws its index as randomIndex(3), so a change in the number of entries needs the
// same change there; the praise, encouragement and opening tables are tied to 9, 6 and 2 in the
// same way.
constexpr Voice kInstructionVoices[] = {
    {"ph3_MIKE NEEDS ALL THE TOYS CLICK ON THE TOY WHICH MIKE NEEDS .mp3", 4.22f},
    {"ph3_CLICK ON ALL THE MATCHING TOYS TO TAKE THEM AWAY  FROM THE RUG .mp3", 3.88f},
    {"ph3_COUNT THE NUMBERS OF TOY YOU PUTTING THEM AWAY .mp3", 2.66f},
};

constexpr Voice kPraiseVoices[] = {
    {"Ph1_WOW YOU CORRECT .mp3", 3.31f}, {"Ph1_YOU GOT THE SCORE THAT'S WONDERFUL.mp3", 2.95f},
    {"Ph1_GOOD JOB .mp3", 3.02f},        {"Ph1_SUPERB .mp3", 1.2f},
    {"Ph1_VERY CLEVER .mp3", 1.2f},      {"Ph1_EXCELLENT .mp3", 1.02f},
    {"Ph1_INTELLIGENT .mp3", 1.36f},     {"Ph1_YOU KNOW IT .mp3", 1.28f},
    {"Ph1_ROCKING .mp3", 1.17f},
};

constexpr Voice kEncouragementVoices[] = {
    {"Ph1_A AW THAT'S WRONG .mp3", 2.08f}, {"Ph1_NO.mp3", 1.12f},
    {"Ph1_IT'S WRONG .mp3", 1.22f},        {"Ph1_TRY AGAIN .mp3", 1.09f},
    {"Ph1_THAT'S INCORRECT .mp3", 1.38f},  {"Ph1_THAT IS NOT CORRECT .mp3", 1.43f},
};

constexpr const char* kOpeningVoices[] = {
    "YOU NEED TO FIND OUT SANDY'S TOY IT IS UNDER THE RUG .mp3",
    "YOU NEED TO PUT ALL THE TOYS OF MIKE AWAY TO FIND OUT SANDY'S TOY .mp3",
};

skeleton::SkeletonAnimation* makeSkeleton(const char* json, const char* atlas, const char* name) {
    auto* node = skeleton::SkeletonAnimation::createWithFile(json, atlas, 1.0f);
    node->setName(name);
    node->setDebugBonesEnabled(false);
    return node;
}

} // namespace

bool Phase_3::init() {
    if (!Layer::init()) return false;

    announcePhase(3, "Zumbalo_Phase_3");

    setBackKeyEnabled(false);
    setTouchEnabled(false);
    game::EasierRounds::visitStarted();
    groupsTaken = 0;
    noMistake = true;
    hintShown = false;

    // Overlays. The panel's only useful button would lead to the next phase; there is none.
    settingPanel = SettingPanel::create();
    ZB_NAME(settingPanel);
    // Higher z lies on top: particles 100, hint 150, counting 449, panel 450, progress 1100, so
    // the progress layer covers the other overlays.
    addChild(settingPanel, 450);
    settingPanel->cornerLayout = 0;
    settingPanel->ReAlignPanel();
    if (settingPanel->nextButton) settingPanel->nextButton->setVisible(false);
    settingPanel->Hide_Buttons();

    particleLayer = ParticleSetup::create();
    ZB_NAME(particleLayer);
    addChild(particleLayer, 100);
    hintLayer = HintAnimation::create();
    ZB_NAME(hintLayer);
    addChild(hintLayer, 150);
    countWithMe = CountWithMe::addTo(this, 449);
    progressLayer = commonProgressBar::create();
    ZB_NAME(progressLayer);
    addChild(progressLayer, 1100);
    // The sum line fills the top of the room, its last frame the top-right corner: the bar
    // rests on the floor in the middle, under the answer buttons.
    progressLayer->restBarAt(at(512, 36));
    progressLayer->levelChangeBefore();

    // A stored value of 3 or more sets the difficulty to 3; a smaller one leaves it alone. It has
    // to be settled before create_items chooses the form of the first round.
    if (game::childStore().getIntegerForKey(DoneValOfPhase3) > 2) difficulty = 3;

    // The room.
    const Vec2 middle(My_ScreenSize.width / 2, My_ScreenSize.height / 2);
    if (isIphone5) {
        ZB_ADD_NAMED(this, "ph3_I-Phone-Size.png", background, middle, 0);
        // On this screen the whole layer is moved by I5_Width and the background keeps its own
        // scale. A child that must not move along has to subtract I5_Width, as helpMonkey does.
        setPositionX(getPositionX() + static_cast<float>(I5_Width));
    } else {
        ZB_ADD_NAMED(this, "ph3_I-Pad-Size.png", background, middle, 0);
        background->setScaleX(designScaleX());
        background->setScaleY(designScaleY());
    }

    // The sum line's frames, signs, buttons and total are placed for each round's form by
    // layOutSumLine.
    for (int i = 0; i < 4; ++i) {
        ZB_ADD_NAMED_AT(this, "Scoore-Frame_Wall.png", scoreFrames, i, Vec2(), 0);
        scoreFrames[i]->setAnchorPoint(Vec2(0.5f, 1));
    }

    ZB_ADD_NAMED(this, "Boy-CHaracter_Shadow.png", boyShadow, at(153, 229), 0);
    boyShadow->setScale(designScale());

    boy = makeSkeleton("Boy Stand Character.json", "Boy Stand Character.atlas", "boy");
    boy->setScale(designScale());
    boy->setPosition(at(95, 145));
    boy->setTimeScale(1);
    addChild(boy, 150);
    boy->setAnimation(0, "Idle", true);

    ZB_ADD_NAMED(this, "Dog_Shadow.png", dogShadow, at(911, 83), 0);
    dogShadow->setScale(designScale());

    dog = makeSkeleton("Dog Sitting_CHaracter.json", "Dog Sitting_CHaracter.atlas", "dog");
    dog->setScale(designScale() * 0.8f);
    dog->setPosition(at(886, 15));
    dog->setTimeScale(1);
    addChild(dog, 0);
    dog->setAnimation(0, "Idle", true);

    box = makeSkeleton("Box.json", "Box.atlas", "box");
    box->setScale(designScale());
    // Right of the rug, under the sum line's last frame and inside a tall phone's inset.
    box->setPosition(at(741, 297));
    box->setTimeScale(1);
    addChild(box, 150);

    const char* bubblePictures[4] = {"ph3_Item1.png", "ph3_Item7.png", "ph3_Item3.png", "ph3_Ball.png"};
    for (int i = 0; i < 4; ++i) {
        // All four bubbles share one place and start at scale 0; each carries its toy picture as a
        // child, so scaling one bubble up shows both.
        ZB_ADD_NAMED_AT(this, "Thinking-Bubble.png", thoughtBubbles, i, at(156, 427), 5);
        thoughtBubbles[i]->setScale(0);
        // The anchor near the lower left corner makes the bubble grow upwards and mostly to the
        // right from its place.
        thoughtBubbles[i]->setAnchorPoint(Vec2(0.2f, 0));

        engine::Size bubbleSize = thoughtBubbles[i]->getContentSize();
        ZB_ADD_NAMED_AT(thoughtBubbles[i], bubblePictures[i], bubbleToys, i,
                        Vec2(bubbleSize.width / 2, bubbleSize.height / 2 + 25), 0);
        bubbleToys[i]->setScale(0.85f);
    }

    for (int i = 0; i < 2; ++i) {
        ZB_ADD_NAMED_AT(this, "Plus-Sign.png", plusSigns, i, Vec2(), 0);
        plusSigns[i]->setScale(designScale());
    }

    ZB_ADD_NAMED(this, "Equal-SIgn.png", equalsSign, Vec2(), 0);
    equalsSign->setScale(designScale());

    for (int i = 0; i < 4; ++i) {
        ZB_ADD_NAMED_AT(this, "Number_Button.png", answerButtons, i, Vec2(), 3);
        answerButtons[i]->setScale(0);
        // A button not in use carries tag 0, so no tap can take it for an answer.
        answerButtons[i]->setTag(0);

        engine::Size buttonSize = answerButtons[i]->getContentSize();
        ZB_ADD_NAMED_AT(answerButtons[i], "Number_8.png", answerDigits, i,
                        Vec2(buttonSize.width / 2, buttonSize.height / 2), 0);
        answerDigits[i]->setScale(1);
    }

    ZB_ADD_NAMED(this, "Number_8.png", resultDigit, Vec2(), 0);
    resultDigit->setScale(designScale());
    resultDigit->setOpacity(0);

    ZB_ADD_NAMED(this, "Help_Monkey.png", helpMonkey,
                 Vec2(designX(76) - static_cast<float>(I5_Width), designY(776)), 0);
    helpMonkey->setScale(designScale());
    // With the anchor at the top, rockMonkey's turning swings the monkey from its upper edge;
    // helpBoard, its child at z -1, swings along behind it.
    helpMonkey->setAnchorPoint(Vec2(0.5f, 1));
    rockMonkey();

    ZB_ADD_NAMED(helpMonkey, "Help_Board.png", helpBoard, Vec2(62, -16), -1);
    helpBoard->setScale(1);

    const Vec2 pilePoints[4] = {at(297, 656), at(516, 656), at(791, 656), at(688, 666)};
    for (int i = 0; i < 4; ++i) {
        ZB_ADD_NAMED_AT(this, "ph3_Object.png", sumObjects, i, pilePoints[i], 150);
        sumObjects[i]->setScale(designScale());
        sumObjects[i]->setOpacity(0);
    }

    for (int i = 0; i < 3; ++i) {
        // Parked far outside the screen until a digit is put into its place in the sum line.
        ZB_ADD_NAMED_AT(this, "Number_8.png", operandDigits, i, Vec2(10000, 10000), 100);
        operandDigits[i]->setScale(designScale());
    }

    // Runs after the frames, signs, buttons and total exist, because it lays out the sum line with
    // them.
    create_items();

    // The opening voice starts at 3 s; the bubble and the idle expressions are held back to 8 s,
    // which gives it five seconds.
    scheduleOnce([this](float) { create_thinking_item(); }, 8.0f, "create_thinking_item");
    schedule([this](float) { Character_Expression(); }, 3.0f, engine::kRepeatForever, 8.0f,
             "Character_Expression");
    scheduleOnce([this](float) { view_start(); }, 3.0f, "view_start");
    scheduleStartKeyBack(2.0f);
    scheduleBannerCheck(true);

    buildHomeButton([this] { method_level(); }, levelButton, levelMenu);
    // The home button becomes usable two seconds in, through Level_button_tap.
    scheduleOnce([this](float) { Level_button_tap(); }, 2.0f, "Level_button_tap");
    return true;
}

// RotateTo takes absolute angles, so the swing stays between 5 and -5 degrees without drifting.
// The action does not end by itself: stop it before calling this again, or two of them turn the
// same sprite.
void Phase_3::rockMonkey() {
    helpMonkey->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateTo::create(1, 5), engine::RotateTo::create(1, -5))));
}

// Clearing track 0 drops the looping Idle, so the three queued animations start at once and follow
// one another. None of them loops; Character_Expression puts the looping Idle back when it next
// picks the boy. The voice does not go through holdVoice, so touch is left as it is.
void Phase_3::view_start() {
    boy->setToSetupPose();
    boy->clearTrack(0);
    boy->setTimeScale(0.7f);
    boy->addAnimation(0, "Finger_Up", false);
    boy->addAnimation(0, "Idle_Lipsing", false);
    boy->addAnimation(0, "Right_Eb", false);
    audio::engine().playEffect(kOpeningVoices[engine::randomIndex(2)]);
}

// Tosses a coin between boy and dog, then picks one of three or five expressions. The one-shot is
// queued first and the looping Idle behind it, so the character comes back to rest by itself.
void Phase_3::Character_Expression() {
    if (engine::randomIndex(2) == 0) {
        boy->setToSetupPose();
        boy->setTimeScale(1);
        switch (engine::randomIndex(3)) {
        case 0:
            boy->addAnimation(0, "Idle_Eb", false);
            break;
        case 1:
            audio::engine().playEffect("EYE ROTATE 01.mp3");
            boy->addAnimation(0, "Left_Eb", false);
            break;
        default:
            audio::engine().playEffect("EYE ROTATE.mp3");
            boy->addAnimation(0, "Right_Eb", false);
            break;
        }
        boy->addAnimation(0, "Idle", true);
    } else {
        static const char* const kDogExpressions[5] = {"Idle_Eb", "Right", "left", "Up", "Down"};
        dog->setToSetupPose();
        dog->setTimeScale(1);
        dog->addAnimation(0, kDogExpressions[engine::randomIndex(5)], false);
        dog->addAnimation(0, "Idle", true);
    }
}

void Phase_3::boy_look_expression() {
    // The idle timer is stopped so that a random expression can't cut into the look, then started
    // again under the same key. From then on it waits 2.9 s and runs every 2 s, not every 3 s as
    // init set it.
    unschedule("Character_Expression");
    boy->setToSetupPose();
    // One and a half times normal speed for a short glance; Character_Expression and boy_jump set
    // it back to 1 when they next move the boy.
    boy->setTimeScale(1.5f);
    audio::engine().playEffect("EYE ROTATE 01.mp3");
    boy->addAnimation(0, "Left_Eb", false);
    boy->addAnimation(0, "Idle", false);
    schedule([this](float) { Character_Expression(); }, 2.0f, engine::kRepeatForever, 2.9f,
             "Character_Expression");
}

void Phase_3::boy_jump() {
    boy->setToSetupPose();
    // Without this the jump would wait behind the animation already on the track.
    boy->clearTrack(0);
    boy->setTimeScale(1);
    boy->addAnimation(0, "Jump", false);
    boy->addAnimation(0, "Idle", false);
    audio::engine().playEffect(engine::randomIndex(2) == 0 ? "ph3_yipeee.mp3" : "ph3_yay.mp3");
}

// The end of the voice is timed by the given seconds, not reported by the audio engine. voiceId
// marks the voice as held until play_sound resets it.
void Phase_3::holdVoice(const char* file, float seconds) {
    voiceId = audio::engine().playEffect(file);
    scheduleOnce([this](float) { play_sound(); }, seconds, "play_sound");
}

void Phase_3::randum_voice() {
    audio::engine().stopAllEffects();
    // Touch comes back through play_sound, after 4.22, 3.88 or 2.66 s depending on the clip.
    setTouchEnabled(false);
    const Voice& v = kInstructionVoices[engine::randomIndex(3)];
    holdVoice(v.file, v.seconds);
}

// Does not turn touch off itself, but play_sound turns it on at the end, so a caller that has
// disabled touch gets it back when the praise is over, 1.02 to 3.31 s later.
void Phase_3::appreciation() {
    audio::engine().stopAllEffects();
    const Voice& v = kPraiseVoices[engine::randomIndex(9)];
    holdVoice(v.file, v.seconds);
}

// Takes the same path as appreciation, with waits of 1.09 to 2.08 s.
void Phase_3::appreciatioNegative() {
    audio::engine().stopAllEffects();
    const Voice& v = kEncouragementVoices[engine::randomIndex(6)];
    holdVoice(v.file, v.seconds);
}

void Phase_3::play_sound() {
    // 0 means that no voice is held. Without this test a repeated call would switch touch on while
    // another step keeps it off.
    if (voiceId == 0) return;
    setTouchEnabled(true);
    voiceId = 0;
}

void Phase_3::set_touch() {
    setTouchEnabled(true);
}

void Phase_3::Level_button_tap() {
    levelButton->setEnabled(true);
}

void Phase_3::method_level() {
    leaveForLevelScreen(true);
}

void Phase_3::onBackKey() {
    leaveForLevelScreen(false);
}

void Phase_3::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    storeTouchLocation(touches);
}

void Phase_3::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
    storeTouchLocation(touches);
    numberSpoken = 0;
    logTouchEnd();
}
