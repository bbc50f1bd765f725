// SPDX-License-Identifier: Apache-2.0
// Phase 2's scene: construction with its overlays, the lawn and its props, the opening voices,
// the three characters' idle, look and happy animations, and the ways back to the level screen.
#include "game/phases/phase2/Phase_2.h"
#include "game/app/NodeNames.h"

#include <string>

#include "audio/AudioEngine.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/app/Layout.h"
#include "game/effects/HintAnimation.h"
#include "game/effects/ParticleSetup.h"
#include "game/effects/SoundAction.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/commonProgressBar.h"
#include "game/app/EasierRounds.h"
#include "skeleton/SkeletonAnimation.h"

using namespace engine;
using skeleton::SkeletonAnimation;

// Builds the phase's layer and keeps its three seated characters moving. init creates the
// overlays, scenery, characters and blocks, and 3 s later viewLoad starts the opening voices and
// the timers that lead into play. Each character has idle, look and happy methods that follow one
// pattern: reset the character, start a pose, and let holdThen bring the idle back. boyRequest,
// girlRequest and dogRequest carry the wanted pose into the next look or happy call, where 0
// leaves the choice to the method. A request has to be set right before that call, since going
// idle clears it.
Phase_2::~Phase_2() = default;

// The order matters: the pile hints must exist before buildScenery, which places their rings. If
// the base layer fails, nothing is built and false is returned.
bool Phase_2::init() {
    if (!Layer::init()) return false;
    touchEndLine = TouchEndLine::Wide;
    announcePhase(2, "Zumbalo_Phase_2");

    setBackKeyEnabled(false);
    setTouchEnabled(true);
    scheduleStartKeyBack(2.0f);

    particleLayer = ParticleSetup::create();
    ZB_NAME(particleLayer);
    addChild(particleLayer, 100);
    settingPanel = SettingPanel::create();
    ZB_NAME(settingPanel);
    addChild(settingPanel, 400);
    settingPanel->cornerLayout = 0;
    settingPanel->ReAlignPanel();
    settingPanel->Hide_Buttons();

    answerHint = HintAnimation::create();
    ZB_NAME(answerHint);
    addChild(answerHint, 150);
    // Order 399 keeps the counting just under the settings panel at 400, so an open panel covers
    // it.
    countWithMe = CountWithMe::addTo(this, 399);
    game::EasierRounds::visitStarted();
    leftPileHint = HintAnimation::create();
    ZB_NAME(leftPileHint);
    addChild(leftPileHint, 50);
    rightPileHint = HintAnimation::create();
    ZB_NAME(rightPileHint);
    addChild(rightPileHint, 50);

    progressLayer = commonProgressBar::create();
    ZB_NAME(progressLayer);
    // The highest order among these overlays, so the curtain covers the settings panel too.
    addChild(progressLayer, 500);

    voiceId = 0;
    hintShown = false;
    stepsThisVisit = 0;
    correctStreak = 0;
    boyRequest = 0;
    leftTapped = rightTapped = leftStacked = rightStacked = false;
    leftCount = rightCount = blockTotal = 0;
    noMistake = true;
    // Takes back the touch enabled above, so the child cannot tap into the scene while it opens.
    setTouchEnabled(false);

    scheduleOnce([this](float) { viewLoad(); }, 3.0f, "viewLoad");
    // The curtain rises for 3 s; the progress layer gives touch and the back key back at 8 s.
    progressLayer->levelChangeBefore();

    buildScenery();
    buildCharacters();
    buildBlocks();

    // The whole layer moves right by the inset, which is why buildScenery subtracts it from items
    // meant for the left edge. With an inset of 40, the monkey is placed at designX(76) - 40 and
    // shows at designX(76).
    setPositionX(getPositionX() + static_cast<float>(I5_Width));
    scheduleBannerCheck(true);

    buildHomeButton([this] { method_level(); }, levelButton, levelMenu);
    scheduleOnce([this](float) { Level_button_tap(); }, 2.0f, "Level_button_tap");
    return true;
}

void Phase_2::buildScenery() {
    const float sx = designScaleX(), sy = designScaleY(), s = designScale();
    const float inset = static_cast<float>(I5_Width);

    helpMonkey = Sprite::create("Help_Monkey.png");
    ZB_NAME(helpMonkey);
    helpMonkey->setScale(s);
    helpMonkey->setPosition(designX(76) - inset, designY(776));
    // The anchor is at the top centre, so the monkey swings like something hung up instead of
    // turning about its middle.
    helpMonkey->setAnchorPoint(Vec2(0.5f, 1));
    addChild(helpMonkey, 12);
    // RotateTo takes absolute angles, so the swing stays between 5 and -5 degrees and does not
    // drift, however long it repeats.
    helpMonkey->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(1, 5), RotateTo::create(1, -5))));
    helpBoard = Sprite::create("Help_Board.png");
    ZB_NAME(helpBoard);
    // The board is a child of the monkey and takes on its scale and swing. Giving it the design
    // scale as well would apply that scale twice.
    helpBoard->setScale(1.0f);
    helpBoard->setPosition(62, -16);
    helpMonkey->addChild(helpBoard, -1);

    // The rings mark the first round's two piles until each is tapped.
    leftPileHint->RoundHint(Vec2(designX(334), designY(447)), 1);
    rightPileHint->RoundHint(Vec2(designX(749), designY(435)), 1);

    // The wide picture is shown at its own size, while the other one is stretched by sx and sy to
    // fit the screen.
    if (isIphone5) {
        background = Sprite::create("Ph2_I Phone Size.png");
        background->setPosition(My_ScreenSize.width * 0.5f, My_ScreenSize.height * 0.5f);
    } else {
        background = Sprite::create("Ph2_I Pad Size.png");
        background->setPosition(My_ScreenSize.width * 0.5f, My_ScreenSize.height * 0.5f);
        background->setScale(sx, sy);
    }
    ZB_NAME(background);
    addChild(background, 0);

    auto flower = [&](const char* file, const char* name, float x) {
        Sprite* f = Sprite::create(file);
        f->setName(name);
        f->setPosition(x, 0);
        f->setScale(sx, sy);
        // With the anchor at the bottom centre and y at 0, the flower bends from its foot on the
        // lower edge.
        f->setAnchorPoint(Vec2(0.5f, 0));
        addChild(f, 0);
        f->runAction(
            RepeatForever::create(Sequence::create(RotateTo::create(2, 3), RotateTo::create(2, -3))));
        return f;
    };
    flowerLeft = flower("Ph02_Front-FLower_Left.png", "flowerLeft", designX(111) - inset);
    // The inset is added on this side, on top of the layer's own shift, to push the flower out
    // towards the right edge.
    flowerRight = flower("Ph02_Front_Flower_Right.png", "flowerRight", designX(917) + inset);

    auto shadow = [&](const char* file, const char* name, float x, float y) {
        Sprite* sh = Sprite::create(file);
        sh->setName(name);
        sh->setScale(sx, sy);
        sh->setPosition(x, y);
        // Shadows share order 0 with the background but are added after it, so they draw over it
        // and stay under the characters at order 1.
        addChild(sh, 0);
        return sh;
    };
    boyShadow = shadow("Ph02_Boy_Shadow.png", "boyShadow", designX(258), designY(489));
    dogShadow = shadow("Ph02_Dog_Shadow.png", "dogShadow", designX(627), designY(502));
    girlShadow = shadow("Ph02_Girl-_Shadow.png", "girlShadow", designX(840), designY(496));
}

// The looping Idle at speed 0.6 is only a starting pose: the idle method called after each
// creation replaces it and sets the speed to 1.
void Phase_2::buildCharacters() {
    auto character = [this](const char* json, const char* atlas, const char* name, float scale, float x,
                            float y) {
        SkeletonAnimation* who = SkeletonAnimation::createWithFile(json, atlas, 1.0f);
        who->setName(name);
        who->setScale(scale);
        who->setPosition(x, y);
        who->setAnimation(0, "Idle", true);
        who->setSlotsToSetupPose();
        who->setTimeScale(0.6f);
        addChild(who, 1);
        return who;
    };
    // The pointer has to be stored before the idle method runs, because that method works on the
    // member.
    dog = character("Dog Sitting_CHaracter.json", "Dog Sitting_CHaracter.atlas", "dog", designScale() * 0.7f,
                    designX(607), designY(443));
    dog_Idal_Animation();
    boy = character("SittingCHaracter_Boy_Final.json", "SittingCHaracter_Boy_Final.atlas", "boy",
                    designScale(), designX(212), designY(398));
    Idal_Animation();
    girl = character("girl_park.json", "girl_park.atlas", "girl", designScale() * 0.6f, designX(826),
                     designY(444));
    girl_Idal_Animation();
}

void Phase_2::viewLoad() {
    // The two lines are given 2.9 + 2.95 = 5.85 s, so play_sound and setTouch, both at 6 s, come
    // just after them.
    runAction(
        Sequence::create(SoundAction::create("Ph02_IT'S TIME TO PLAY WITH MIKE'S BUILDING BLOCKS .mp3", 2.9f),
                         SoundAction::create("PH2_LET'S START THE GAME NOW.mp3", 2.95f)));
    voiceId = 1; // a voice is playing until play_sound
    scheduleOnce([this](float) { play_sound(); }, 6.0f, "play_sound");
    // The boy talks during the second line.
    boyRequest = 1;
    scheduleOnce([this](float) { Happy_Animation(); }, 2.9f, "Happy_Animation");
    scheduleOnce([this](float) { setTouch(); }, 6.0f, "setTouch");
}

// --- characters ------------------------------------------------------------------------------

void Phase_2::resetCharacter(SkeletonAnimation* who) {
    // Also cancels a return to idle still pending from holdThen; otherwise the old timer would cut
    // the next pose short.
    who->stopAllActions();
    who->clearTrack(0);
    // Clearing the track leaves the bones where the last animation put them, so the setup pose is
    // restored to keep remains out of the next one.
    who->setToSetupPose();
}

// Schedules the way back to idle as an action on the character itself, not as a timer of the
// phase, so resetCharacter can cancel it together with the rest.
void Phase_2::holdThen(SkeletonAnimation* who, float seconds, void (Phase_2::*idle)()) {
    Action* hold =
        Sequence::create(DelayTime::create(seconds), CallFunc::create([this, idle] { (this->*idle)(); }));
    hold->setTag(kIdlePoseActionTag);
    who->runAction(hold);
}

// The animation loops, so no holdThen is needed: the boy idles until another method resets him.
void Phase_2::Idal_Animation() {
    resetCharacter(boy);
    boy->setTimeScale(1.0f);
    boy->setAnimation(0, "Idle_Eb", true);
    boyRequest = 0;
}

void Phase_2::girl_Idal_Animation() {
    resetCharacter(girl);
    girl->setTimeScale(1.0f);
    girl->setAnimation(0, "idle_EB", true);
    girlRequest = 0;
}

// The dog's idle does not loop. It plays one of two animations and calls itself again through
// holdThen, drawing anew each second until another method resets the dog.
void Phase_2::dog_Idal_Animation() {
    resetCharacter(dog);
    dog->setTimeScale(1.0f);
    // A fresh idle every second while nothing else moves the dog.
    dog->setAnimation(0, randomIndex(2) == 1 ? "Idle_Eb" : "Idle", false);
    holdThen(dog, 1.0f, &Phase_2::dog_Idal_Animation);
    dogRequest = 0;
}

namespace {

// One row of the look table: the animation of the boy, the girl and the dog (null where that
// character has none) and how long the character holds it before it goes back to idle.
struct LookRow {
    const char* animation[3];
    float hold;
};
// A row's index is the request minus one: request 4 reads row 3, the look to the left. The three
// columns are the character numbers 0 boy, 1 girl and 2 dog, which lookOnce receives.
constexpr LookRow kLooks[6] = {
    {{"Idle", "idle", "Idle"}, 2},
    {{"up_Eb", "up", "Up"}, 2},
    {{"Down_Eb", "Down_cross_left", "Down"}, 3},
    {{"Left_Eb", "Left_side", "left"}, 2},
    {{"Right_Eb", "Right_side", "Right"}, 2},
    {{nullptr, "Think", nullptr}, 2},
};

// The sound of the children's rolling eyes in the looks up, down, left and right (2..5), by
// character; the dog's eyes make none.
struct EyeSound {
    const char* file;
    float seconds;
};
constexpr EyeSound kEyeSounds[3] = {
    {"PH2_EYE ROTATE 01.mp3", 1.0f}, {"PH2_EYE ROTATE.mp3", 1.5f}, {nullptr, 0}};

// The look choice: the request, or 1..5 at random when there is none.
int lookChoice(int request) {
    // The random draw stops at 5 because row 6 has an animation for the girl alone; Think is
    // reached only by an explicit request of 6.
    return request != 0 ? request : randomIndex(5) + 1;
}

} // namespace

// Shared by the three look methods. The request comes in by reference, so clearing it here clears
// the character's own member and the look is not repeated by the next call.
void Phase_2::lookOnce(SkeletonAnimation* who, int& request, int character, void (Phase_2::*idle)()) {
    resetCharacter(who);
    const int choice = lookChoice(request);
    // The range is tested before the table is read, and the null test covers row 6 for the boy and
    // the dog.
    if (choice < 1 || choice > 6 || !kLooks[choice - 1].animation[character]) return;
    request = 0;
    who->setTimeScale(1.0f);
    who->setAnimation(0, kLooks[choice - 1].animation[character], false);
    const EyeSound& eyes = kEyeSounds[character];
    // Looking straight ahead (1) and thinking (6) involve no eye roll, so they stay silent.
    if (eyes.file && choice >= 2 && choice <= 5)
        who->runAction(Sequence::create(SoundAction::create(eyes.file, eyes.seconds)));
    // The hold comes from the table: 3 s for the look down, 2 s for the others.
    holdThen(who, kLooks[choice - 1].hold, idle);
}

void Phase_2::Idal_Lookat() {
    lookOnce(boy, boyRequest, 0, &Phase_2::Idal_Animation);
}

void Phase_2::girl_Idal_Lookat() {
    lookOnce(girl, girlRequest, 1, &Phase_2::girl_Idal_Animation);
}

void Phase_2::dog_Idal_Lookat() {
    lookOnce(dog, dogRequest, 2, &Phase_2::dog_Idal_Animation);
}

// The numbers mean other poses here than in lookOnce: 3 is the laugh here but the look down there.
// A request therefore has to be set for the method that will read it.
void Phase_2::Happy_Animation() {
    resetCharacter(boy);
    const int choice = boyRequest != 0 ? boyRequest : randomIndex(3) + 1;
    boyRequest = 0;
    switch (choice) {
    case 1:
        boy->setTimeScale(0.8f);
        // Speak loops, so it is the 2 s hold at the end of the method that stops it.
        boy->setAnimation(0, "Speak", true);
        break;
    case 2:
        boy->setTimeScale(0.7f);
        boy->setAnimation(0, "Say_yes", false);
        break;
    case 3:
        boy->setTimeScale(1.0f);
        boy->setAnimation(0, "say_yes_2", false);
        boy->runAction(Sequence::create(SoundAction::create("Ph2_BOY LAUGH.mp3", 1.3f)));
        break;
    default:
        return;
    }
    holdThen(boy, 2.0f, &Phase_2::Idal_Animation);
}

// The girl has two poses with different holds: the smile goes back to idle after 2 s, while the
// nod, played at 0.7 speed, gets 3 s.
void Phase_2::girl_Happy_Animation() {
    resetCharacter(girl);
    const int choice = girlRequest != 0 ? girlRequest : randomIndex(2) + 1;
    girlRequest = 0;
    switch (choice) {
    case 1:
        girl->setTimeScale(1.0f);
        girl->setAnimation(0, "cute_smile", false);
        girl->runAction(Sequence::create(SoundAction::create("Ph2_GIRL LAUGH.mp3", 1.0f)));
        holdThen(girl, 2.0f, &Phase_2::girl_Idal_Animation);
        break;
    case 2:
        girl->setTimeScale(0.7f);
        girl->setAnimation(0, "say_yes", false);
        holdThen(girl, 3.0f, &Phase_2::girl_Idal_Animation);
        break;
    default:
        break;
    }
}

// There is a single happy pose, so dogRequest is not read here, only cleared.
void Phase_2::dog_Happy_Animation() {
    resetCharacter(dog);
    dog->setTimeScale(1.0f);
    dog->setAnimation(0, "Happy", false);
    holdThen(dog, 2.0f, &Phase_2::dog_Idal_Animation);
    dogRequest = 0;
}

// Request 4 turns both children to the left. That look is held for 2 s, the same time after which
// allAreHappy follows.
void Phase_2::bothLookAt() {
    boyRequest = 4;
    girlRequest = 4;
    Idal_Lookat();
    girl_Idal_Lookat();
    scheduleOnce([this](float) { allAreHappy(); }, 2.0f, "allAreHappy");
}

// The looks' return to idle falls due at about the same moment and would clear the requests, so
// they are set here, directly before the calls that read them. The boy laughs (3) and the girl
// smiles (1).
void Phase_2::allAreHappy() {
    boyRequest = 3;
    girlRequest = 1;
    dogRequest = 0;
    Happy_Animation();
    girl_Happy_Animation();
    dog_Happy_Animation();
}

// --- leaving ---------------------------------------------------------------------------------

void Phase_2::Level_button_tap() {
    levelButton->setEnabled(true);
}

// The home button and the back key share one exit and differ only in the flag: true from the
// button, false from the key.
void Phase_2::method_level() {
    leaveForLevelScreen(true);
}

void Phase_2::onBackKey() {
    leaveForLevelScreen(false);
}
