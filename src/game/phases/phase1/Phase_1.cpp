// SPDX-License-Identifier: Apache-2.0
// Phase 1's scene: construction, the room and its props, the two characters with their opening
// and idle animations, the first-play finger, the home button and the back key.
#include "game/phases/phase1/Phase_1.h"

#include "audio/AudioEngine.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/FileNames.h"
#include "game/app/Globals.h"
#include "game/app/Layout.h"
#include "game/app/NodeNames.h"
#include "game/app/EasierRounds.h"
#include "game/effects/CountWithMe.h"
#include "game/effects/HintAnimation.h"
#include "game/effects/ParticleSetup.h"
#include "game/effects/SoundAction.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/commonProgressBar.h"
#include "skeleton/SkeletonAnimation.h"

using namespace engine;

namespace {} // namespace

// Maps a design x to the screen and adds the I5_Width shift. Props, pins, buttons and characters
// placed through it keep their distances from each other; y values take no such shift.
float Phase_1::xI(float x) {
    return designX(x) + static_cast<float>(I5_Width);
}

bool Phase_1::init() {
    if (!Layer::init()) return false;
    touchEndLine = TouchEndLine::Short;
    announcePhase(1, "Zumbalo_Phase_1");

    setBackKeyEnabled(false);
    setTouchEnabled(true);
    scheduleStartKeyBack(2.0f);

    settingPanel = SettingPanel::create();
    ZB_NAME(settingPanel);
    addChild(settingPanel, 100);
    settingPanel->cornerLayout = 0;
    settingPanel->ReAlignPanel();
    if (settingPanel->prevButton) settingPanel->prevButton->setVisible(false);
    // Added to the position the panel has after ReAlignPanel(), so the shift has to follow that
    // call.
    settingPanel->setPositionX(settingPanel->getPositionX() + static_cast<float>(I5_Width));
    settingPanel->Hide_Buttons();

    // Each count is 1 to 3, so the total is 2 to 6. Both must be drawn before Set_Background(),
    // which picks the number images from their sum.
    boyCount = randomIndex(3) + 1;
    dogCount = randomIndex(3) + 1;

    progressLayer = commonProgressBar::create();
    ZB_NAME(progressLayer);
    addChild(progressLayer, 500);
    progressLayer->setPositionX(progressLayer->getPositionX() + static_cast<float>(I5_Width));
    progressLayer->levelChangeBefore();

    // At z 15 the hints lie over the number buttons at 10 and under the particles at 50, the
    // counting hand at 99, the settings panel at 100 and the progress bar at 500.
    for (int i = 0; i < 3; ++i) {
        hintLayers[i] = HintAnimation::create();
        ZB_NAME_AT(hintLayers, i);
        addChild(hintLayers[i], 15);
    }
    countWithMe = CountWithMe::addTo(this, 99);
    game::EasierRounds::sceneBuilt();

    // The finger and sparkles can be seen from 1.7 to 2.9 seconds, and start_animation() shows
    // them only on a first play. stop_animation_finger() runs on a replay too, where they are
    // hidden already.
    scheduleOnce([this](float) { start_animation(); }, 1.7f, "start_animation");
    scheduleOnce([this](float) { stop_animation_finger(); }, 2.9f, "stop_animation_finger");

    // Zero means a first play: the spoken instruction is heard and thorow_action() waits 13
    // seconds instead of 4. Create_Animation() reads the same flag, so it must not change in
    // between, or the voice and the characters' opening would not match.
    if (First_Time_Hint == 0) {
        voiceId = audio::engine().playEffect("Ph1_INSTRUCTION VOCAL BEFORE PLAYING .mp3");
        scheduleOnce([this](float) { thorow_action(); }, 13.0f, "thorow_action");
    } else {
        audio::engine().playEffect("LET'S PLAY AGAIN .mp3");
        scheduleOnce([this](float) { thorow_action(); }, 4.0f, "thorow_action");
    }

    scheduleBannerCheck(true);

    Set_Background();
    Create_Animation();

    // The callback reads levelButton when the button is tapped, not here, so it sees the button
    // that has been built by then.
    buildHomeButton([this] { method_level(levelButton); }, levelButton, levelMenu);
    // Level_button_tap() enables the button, so this wait decides when the child can leave by it.
    scheduleOnce([this](float) { Level_button_tap(); }, 2.0f, "Level_button_tap");
    return true;
}

void Phase_1::Set_Background() {
    const float sx = designScaleX(), sy = designScaleY(), s = designScale();

    particleLayer = ParticleSetup::create();
    ZB_NAME(particleLayer);
    addChild(particleLayer, 50);

    // The first image keeps its own size and is moved by I5_Width like the props; the other is
    // scaled on each axis and stays centred without the shift.
    if (isIphone5) {
        ZB_ADD_NAMED(
            this, "Ph1_I-Phone-Size.png", background,
            Vec2(My_ScreenSize.width * 0.5f + static_cast<float>(I5_Width), My_ScreenSize.height * 0.5f), 0);
    } else {
        ZB_ADD_NAMED(this, "Ph1_I-Pad-Size.png", background,
                     Vec2(My_ScreenSize.width * 0.5f, My_ScreenSize.height * 0.5f), 0);
        background->setScale(sx, sy);
    }

    ZB_ADD_NAMED(this, "Help_Monkey.png", helpMonkey, Vec2(designX(90), designY(768)), 0);
    // The anchor is the middle of the top edge, so at design y 768 the sprite hangs down from the
    // top of the screen whatever its scale.
    helpMonkey->setAnchorPoint(Vec2(0.5f, 1));
    helpMonkey->setScale(sx, sy);

    const Size monkey = helpMonkey->getContentSize();
    // The board is a child of the monkey: its position is in the monkey's own unscaled space, it
    // moves and scales with it, and z -1 draws it behind.
    ZB_ADD_NAMED(helpMonkey, "Help_Board.png", helpBoard,
                 Vec2(monkey.width * 0.5f - sx, monkey.height * 0.5f - 65), -1);

    // The frame hangs from the top edge and spins into view once the curtain is up.
    ZB_ADD_NAMED(this, "Scoore-Frame_Wall.png", scoreFrame, Vec2(xI(536), designY(768)), 0);
    scoreFrame->setAnchorPoint(Vec2(0.5f, 1));
    scoreFrame->setScale(0);
    // The wait of 1.2 seconds and the spin of 0.8 bring the frame to full size 2 seconds after its
    // actions start. Scale 0 hides it until then.
    scoreFrame->runAction(Sequence::create(
        DelayTime::create(1.2f), Spawn::create(ScaleTo::create(0.8f, s), RotateTo::create3D(0.8f, 0, 360))));

    ZB_ADD_NAMED(this, "Ph1_Dog-Platform.png", dogPlatform, Vec2(xI(220), designY(254)), 0);
    dogPlatform->setScale(sx, sy);
    ZB_ADD_NAMED(this, "Ph1_Boy-Platform.png", boyPlatform, Vec2(xI(791), designY(261)), 0);
    boyPlatform->setScale(sx, sy);

    ZB_ADD_NAMED(this, "Ph1_2.png", fingerSprite, Vec2(xI(657), designY(560)), 3);
    fingerSprite->setScale(0.4f * sx, 0.4f * sy);
    fingerSprite->setVisible(false);
    {
        std::vector<std::string> frames;
        for (int i = 2; i <= 24; ++i)
            frames.push_back(game::fileName("Ph1_%d.png", i));
        // The 23 frames at 0.09 seconds take 2.07 seconds, and two loops 4.14, so the finger is
        // still moving throughout the time it is shown.
        fingerSprite->runAction(Animate::create(Animation::create(frames, 0.09f, 2)));
    }

    static const Vec2 sparklePoints[5] = {{657, 560}, {630, 525}, {625, 575}, {621, 569}, {668, 507}};
    static const unsigned sparkleLoops[5] = {2, 2, 1, 2, 3};
    std::vector<std::string> sparkleFrames;
    for (int i = 1; i <= 8; ++i)
        sparkleFrames.push_back(game::fileName("Ph1_image_%d.png", i));
    for (int i = 0; i < 5; ++i) {
        // All five sparkles share the same eight frames; the loop table only sets how long each
        // one keeps going, from 0.72 seconds for one loop to 2.16 for three.
        ZB_ADD_NAMED_AT(this, "Ph1_image_1.png", sparkles, i,
                        Vec2(xI(sparklePoints[i].x), designY(sparklePoints[i].y)), 3);
        sparkles[i]->setScale(0.2f * sx, 0.2f * sy);
        sparkles[i]->setVisible(false);
        sparkles[i]->runAction(Animate::create(Animation::create(sparkleFrames, 0.09f, sparkleLoops[i])));
    }

    ZB_ADD_NAMED(this, "Ph1_Ball-1.png", boyBall, Vec2(xI(742), designY(462)), 1);
    boyBall->setScale(sx, sy);
    boyBall->setVisible(false);
    ZB_ADD_NAMED(this, "Ph1_Ball-1.png", dogBall, Vec2(xI(220), designY(479)), 1);
    dogBall->setScale(sx, sy);
    dogBall->setVisible(false);

    // Both sides' pins share one colour each, and the two colours differ.
    const int c1 = randomIndex(4) + 1;
    // Drawing again until the colours differ leaves the other three equally likely.
    int c2 = randomIndex(4) + 1;
    while (c2 == c1)
        c2 = randomIndex(4) + 1;

    // One side's names, member arrays, design positions and colour. The same index in the three
    // arrays belongs to one pin and its two shadows, so the position lists must keep the same
    // order.
    struct PinSide {
        const char* pinName;
        const char* shadowName;
        const char* fallName;
        std::array<Sprite*, 3>* pins;
        std::array<Sprite*, 3>* shadows;
        std::array<Sprite*, 3>* fallShadows;
        Vec2 pinAt[3], shadowAt[3], fallAt[3];
        int colour;
    };
    const PinSide sides[2] = {
        {"dogPins",
         "dogPinShadows",
         "dogPinFallShadows",
         &dogPins,
         &dogPinShadows,
         &dogPinFallShadows,
         {{101, 180}, {192, 124}, {302, 164}},
         {{100, 114}, {192, 60}, {300, 98}},
         {{100, 165}, {192, 110}, {297, 150}},
         c1},
        {"boyPins",
         "boyPinShadows",
         "boyPinFallShadows",
         &boyPins,
         &boyPinShadows,
         &boyPinFallShadows,
         {{729, 175}, {833, 147}, {936, 183}},
         {{730, 111}, {835, 82}, {936, 119}},
         {{730, 160}, {835, 130}, {936, 170}},
         c2},
    };
    // Both sides are built by the same steps. The shadows lie at z 1, so the pins at z 2 are drawn
    // over them.
    for (const PinSide& side : sides) {
        const std::string pinImage = game::fileName("Ph1_Bowling-pin_Stroke_%d.png", side.colour);
        for (int i = 0; i < 3; ++i) {
            Sprite* fall = game::addNamed(this, "Ph1_Falling-Shadow.png", game::indexed(side.fallName, i),
                                          Vec2(xI(side.fallAt[i].x), designY(side.fallAt[i].y)), 1);
            fall->setScale(sx, sy);
            // The fallen pin's shadow is in place from the start but hidden, while the upright
            // shadow and the pin grow in.
            fall->setVisible(false);
            (*side.fallShadows)[i] = fall;

            Sprite* shadow = game::addNamed(this, "Ph1_Shadow.png", game::indexed(side.shadowName, i),
                                            Vec2(xI(side.shadowAt[i].x), designY(side.shadowAt[i].y)), 1);
            // The upright shadow grows from nothing in 0.9 seconds and its pin in 0.5. Both end at
            // the uniform design scale, unlike the fall shadow, which is scaled on each axis.
            shadow->setScale(0);
            shadow->runAction(ScaleTo::create(0.9f, s));
            (*side.shadows)[i] = shadow;

            Sprite* pin = game::addNamed(this, pinImage, game::indexed(side.pinName, i),
                                         Vec2(xI(side.pinAt[i].x), designY(side.pinAt[i].y)), 2);
            pin->setScale(0);
            pin->runAction(ScaleTo::create(0.5f, s));
            (*side.pins)[i] = pin;
        }
    }

    // Two wrong numbers 1..6, different from each other and from the total.
    const int total = dogCount + boyCount;
    // With 2 for the dog and 3 for the boy the total is 5, so a is one of 1, 2, 3, 4 and 6. If a
    // is 2, b is one of 1, 3, 4 and 6. Six numbers with two ruled out leave a choice, so the loops
    // can end.
    int a = randomIndex(6) + 1;
    while (a == total)
        a = randomIndex(6) + 1;
    int b = randomIndex(6) + 1;
    while (b == a || b == total)
        b = randomIndex(6) + 1;

    // The buttons wait below the screen until the round asks for an answer.
    const float below = designY(-1500);
    // A button and its number are separate sprites, so code that moves one on screen has to move
    // the other too.
    ZB_ADD_NAMED(this, "Number_Button.png", wrongButtonA, Vec2(xI(450), below), 10)->setScale(sx, sy);
    ZB_ADD_NAMED(this, game::fileName("Number_%d.png", a), wrongNumberA, Vec2(xI(450), below), 10)
        ->setScale(sx, sy);
    ZB_ADD_NAMED(this, "Number_Button.png", rightButton, Vec2(xI(580), below), 10)->setScale(sx, sy);
    ZB_ADD_NAMED(this, game::fileName("Number_%d.png", total), rightNumber, Vec2(xI(450), below), 10)
        ->setScale(sx, sy);
    ZB_ADD_NAMED(this, "Number_Button.png", wrongButtonB, Vec2(xI(720), below), 10)->setScale(sx, sy);
    ZB_ADD_NAMED(this, game::fileName("Number_%d.png", b), wrongNumberB, Vec2(xI(720), below), 10)
        ->setScale(sx, sy);
}

void Phase_1::Create_Animation() {
    const float sx = designScaleX(), sy = designScaleY();
    const bool firstPlay = First_Time_Hint == 0;

    // Shadows take the uniform design scale, while the characters below are scaled on each axis.
    auto shadow = [this](const char* file, const char* name, Vec2 at) {
        Sprite* s = Sprite::create(file);
        s->setName(name);
        s->setPosition(at);
        s->setScale(designScale());
        addChild(s, 0);
        return s;
    };
    auto character = [&](const char* json, const char* atlas, const char* name, Vec2 at) {
        auto* who = skeleton::SkeletonAnimation::createWithFile(json, atlas, 1);
        who->setName(name);
        who->setScale(sx, sy);
        who->setSlotsToSetupPose();
        who->setPosition(at);
        addChild(who, 0);
        return who;
    };

    dogShadow = shadow("Ph1_Dog_Dhadow.png", "dogShadow", Vec2(xI(264), designY(358)));
    dog = character("Dog_Stand Character.json", "Dog_Stand Character.atlas", "dog",
                    Vec2(xI(173), designY(347)));
    // The clips play one after another on track 0, and the looping last one goes on until
    // something replaces it. The extra idle on a first play makes catch_ball the fourth clip, as
    // Ball_Catch is for the boy; on a replay both come third.
    dog->setAnimation(0, "idle_without_ball", false);
    dog->addAnimation(0, "idle_without_ball", false);
    if (firstPlay) dog->addAnimation(0, "idle_without_ball", false);
    dog->addAnimation(0, "catch_ball", false);
    dog->addAnimation(0, "idle_with_ball", true);

    boyShadow = shadow("Ph1_Boy_Shadow.png", "boyShadow", Vec2(xI(733), designY(362)));
    boy = character("Boy Stand Character.json", "Boy Stand Character.atlas", "boy",
                    Vec2(xI(737), designY(331)));
    if (firstPlay) {
        boy->setAnimation(0, "Hii", false);
        boy->addAnimation(0, "Finger_Up", false);
        boy->addAnimation(0, "Right_Eb", false);
        boy->addAnimation(0, "Ball_Catch", false);
        // The sounds run as a sequence beside the skeleton's clips, not driven by them, so a
        // change to the clips needs new times here. The finger sound is cut at 3.39 seconds, when
        // the ball sound begins and gets half a second.
        runAction(Sequence::create(SoundAction::create("Ph1_finger sound.mp3", 3.39f),
                                   SoundAction::create("Ph1_ball fall on hand.mp3", 0.5f)));
    } else {
        boy->setAnimation(0, "Idle", false);
        boy->addAnimation(0, "Idle", false);
        boy->addAnimation(0, "Ball_Catch", false);
        boy->addAnimation(0, "Ball_Idle", true);
        // The plain wait of 3 seconds stands in the place of the finger sound, as the replay
        // opening has no finger clip.
        runAction(Sequence::create(DelayTime::create(3.0f),
                                   SoundAction::create("Ph1_ball fall on hand.mp3", 0.5f)));
    }
}

void Phase_1::start_animation() {
    // On a replay the sprites stay hidden as Set_Background() left them.
    if (First_Time_Hint != 0) return;
    fingerSprite->setVisible(true);
    for (Sprite* sparkle : sparkles)
        sparkle->setVisible(true);
}

void Phase_1::stop_animation_finger() {
    fingerSprite->setVisible(false);
    for (Sprite* sparkle : sparkles)
        sparkle->setVisible(false);
}

void Phase_1::random_animation_boy() {
    struct Glance {
        const char* animation;
        const char* sound;
    };
    static const Glance glances[5] = {{"Idle_Eb", nullptr},
                                      {"Left_Eb", "Ph1_EYE ROTATE 01.mp3"},
                                      {"Right_Eb", "Ph1_EYE ROTATE.mp3"},
                                      {"Up_Eb", "Ph1_EYE ROTATE.mp3"},
                                      {"down_Eb", "Ph1_EYE ROTATE 01.mp3"}};
    // The index runs from 0 to 4, so the bound has to follow the length of the table.
    const Glance& g = glances[randomIndex(5)];
    // The glance is queued behind the clip now playing and does not cut it off. The idle loop
    // queued after it keeps the boy moving once the glance is over.
    boy->addAnimation(0, g.animation, false);
    // Idle_Eb has a null sound and stays silent.
    if (g.sound) audio::engine().playEffect(g.sound);
    boy->addAnimation(0, "Idle", true);
}

void Phase_1::random_exp_sound_boy() {
    static const char* const voices[3] = {"Ph1_yay.mp3", "Ph1_yes.mp3", "Ph1_yipeee.mp3"};
    audio::engine().playEffect(voices[randomIndex(3)]);
}

void Phase_1::Level_button_tap() {
    levelButton->setEnabled(true);
}

void Phase_1::method_level(Ref*) {
    // The home button and the back key leave by the same call; the flag tells it which of the two
    // was used.
    leaveForLevelScreen(true);
}

void Phase_1::onBackKey() {
    leaveForLevelScreen(false);
}

void Phase_1::leaveScreen() {
    // Drops the timers still waiting, such as thorow_action(), which may be up to 13 seconds away
    // and would otherwise start the round on a screen being left.
    unscheduleAllCallbacks();
    // Ends the layer's own actions, among them the opening sound sequence, so no later step of it
    // can start a sound after the effects are stopped below.
    stopAllActions();
    audio::engine().stopAllEffects();
    // With touches and the back key off, no further input can ask to leave a second time.
    setTouchEnabled(false);
    setBackKeyEnabled(false);
}
