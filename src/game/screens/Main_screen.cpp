// SPDX-License-Identifier: Apache-2.0
// The title screen: its scenery, title, characters and their cycles, the timers that bring it
// to life, and the taps on the title, the language button and the play button. The settings
// panel is in TitleSettingPanel.cpp.
#include "game/screens/Main_screen.h"

#include "audio/AudioEngine.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/screens/ChildPicker.h"
#include "game/app/FileNames.h"
#include "game/app/Globals.h"
#include "game/app/LanguageSelection.h"
#include "game/app/LanguageStrings.h"
#include "game/app/Layout.h"
#include "game/app/NodeNames.h"
#include "game/app/RoundFadeTransition.h"
#include "game/bridge/GoogleAnalytics.h"
#include "game/bridge/demoClass.h"
#include "game/effects/SoundAction.h"
#include "game/screens/Level_screen.h"

namespace {

// Home positions of the English title's letters, in design units: eight of the first word, two
// of the second, five of the third.
const engine::Vec2 kLetterHomes[15] = {{348, 622}, {407, 642}, {467, 648}, {541, 651}, {606, 635},
                                       {648, 652}, {679, 640}, {741, 673}, {531, 570}, {584, 570},
                                       {426, 528}, {510, 489}, {578, 498}, {645, 501}, {690, 540}};
const engine::Vec2 kSubtitleHome{561, 421};
const engine::Vec2 kBackingHome{536, 559};
// How long each piece waits before it drops in: the letters, then the subtitle.
const float kEntryWaits[16] = {0,    0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f,
                               0.9f, 1.0f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.8f};
// Ids 0 to 9 index the picture table in localizedTitleImage; this one lies just past it and gets
// the spelled title instead.
constexpr int kEnglish = 10;
// The child's picture button: its side on screen and in the picture, in design units.
constexpr float kChildButtonSide = 100, kChildPictureSide = 160;

// A uniform fraction in [0, 1): a 32-bit draw divided by 2^32.
float fraction() {
    // The division is done in double because a float cannot hold each 32-bit draw exactly; a draw
    // of 2147483648 gives 0.5.
    return static_cast<float>(static_cast<double>(engine::random()) / 4294967296.0);
}

// A null node answers false, so callers may pass nodes that are not always built, such as
// childButton. The test covers the whole bounding box, not just the drawn shape.
bool holds(engine::Node* node, const engine::Vec2& p) {
    return node && node->getBoundingBox().containsPoint(p);
}

// The one-picture title of a language other than English.
const char* localizedTitleImage(int languageId) {
    // The order is the language id, so a new picture has to go at the place of its id.
    static const char* const images[] = {"Chinese(Simplified).png",
                                         "French.png",
                                         "German.png",
                                         "Spanish.png",
                                         "Russian.png",
                                         "Korean.png",
                                         "Japanese.png",
                                         "Dutch.png",
                                         "Arabic.png",
                                         "Hindi.png"};
    // Id 3 gives Spanish.png; an id outside the table falls back to title.png instead of reading
    // past the array.
    if (languageId >= 0 && languageId < 10) return images[languageId];
    return "title.png";
}

} // namespace

bool Main_screen::init() {
    // Set before the base class is initialised, so it holds even when init returns false.
    isMainScreen = true;
    if (!Layer::init()) return false;
    touchEndLine = TouchEndLine::Short;

    scheduleBannerCheck(false);
    scheduleStartKeyBack(1.5f);

    GoogleAnalytics::sendScreen("Zumbalo_Main_screen");

    // Runs before buildTitle, which reads LanguageID to choose between the letters and the single
    // picture.
    game::applyDeviceLanguage();

    firstTapLock = false;
    scheduleOnce([this](float) { setFirstTap(); }, 5.0f, "setFirstTap");
    // The three values go back to 0 each time the title is built, and each is flushed before the
    // next is written.
    engine::UserDefault& store = game::childStore();
    for (const char* key : {DoneValOfPhase1, DoneValOfPhase2, DoneValOfPhase3}) {
        store.setIntegerForKey(key, 0);
        store.flush();
    }

    // buildTitle has to come before buildLiveliness, which starts a blink on titleBacking without
    // a null check.
    buildScenery();
    buildTitle();
    buildLiveliness();
    buildChildButton();

    // The three character timers use the nodes buildLiveliness made, so those must exist by the
    // time the first one fires.
    schedule([this](float) { boy_animation(); }, 2.0f, engine::kRepeatForever, 2.0f, "boy_animation");
    schedule([this](float) { girl_animation(); }, 2.0f, engine::kRepeatForever, 2.0f, "girl_animation");
    schedule([this](float) { dog_animation(); }, 2.5f, engine::kRepeatForever, 2.5f, "dog_animation");
    // On a tall phone the whole layer moves right, and its children with it. A child that must
    // keep its place in the window has to subtract I5_Width again, as the monkey does.
    if (isIphone5) setPositionX(getPositionX() + I5_Width);

    // Touches stay off until the buttons have arrived: the play button's entry takes 1.1 seconds
    // and the language button's 0.5. The subtitle is still falling when they come on at 1.7.
    setTouchEnabled(false);
    scheduleOnce([this](float) { TouchEnable(); }, 1.7f, "TouchEnable");
    // Kept as it is: startKeyBack is scheduled a second time (the pending one stays).
    scheduleStartKeyBack(1.5f);
    scheduleOnce([this](float) { HomePopupDelay(); }, 1.6f, "HomePopupDelay");
    // idel_effects stops whatever the buttons are running, so it must not fire before their entry
    // is over, or the play button could be caught half grown or tilted.
    schedule([this](float) { idel_effects(); }, 2.5f, engine::kRepeatForever, 3.5f, "idel_effects");
    scheduleOnce([this](float) { load_sound(); }, 0.3f, "load_sound");

    create_SettingPanel();
    return true;
}

void Main_screen::buildScenery() {
    const float sx = designScaleX(), sy = designScaleY();
    // Sets position and scale, then adds the sprite, at z 0 unless told otherwise. An anchor point
    // set by the caller beforehand is left alone.
    auto place = [this](engine::Sprite* s, engine::Vec2 pos, float scaleX, float scaleY, int z = 0) {
        s->setPosition(pos);
        s->setScale(scaleX, scaleY);
        addChild(s, z);
        return s;
    };

    // A switched-off setting only forces its volume to 0 here; a switched-on one leaves the
    // engine's volume as it is.
    if (music == 0) audio::engine().setBackgroundMusicVolume(0);
    if (sfx == 0) audio::engine().setEffectsVolume(0);

    // The tall-phone pictures are shown at their own size, the others stretched by the design
    // scale of each axis. The foreground uses the same pair, so both layers line up.
    float bgScaleX = isIphone5 ? 1 : sx, bgScaleY = isIphone5 ? 1 : sy;
    background = place(engine::Sprite::create(isIphone5 ? "Main_Screen_Bg1i5.png" : "Bg_main1.png"),
                       {designX(512), designY(384)}, bgScaleX, bgScaleY);
    ZB_NAME(background);

    // Each cloud drifts left and jumps back to where it started, for ever.
    struct Cloud {
        // The address of the field to fill, which lets one loop create all three sprites and still
        // leave them in cloud1 to cloud3.
        engine::Sprite** member;
        const char* image;
        engine::Vec2 from, to;
        float seconds;
    } clouds[] = {
        {&cloud1, "Main_Screen_Cloud1.png", {designX(1300), designY(720)}, {designX(-100), designY(710)}, 20},
        {&cloud2, "Main_Screen_Cloud2.png", {designX(2000), designY(690)}, {designX(-100), designY(710)}, 80},
        {&cloud3, "Main_Screen_Cloud1.png", {designX(1500), designY(550)}, {designX(-100), designY(550)}, 30},
    };
    // Distance and time together set the speed: cloud1 covers 1400 design units in 20 seconds, 70
    // a second, while cloud2 covers 2100 in 80, about 26 a second, and so seems farther away.
    for (const Cloud& c : clouds) {
        *c.member = place(engine::Sprite::create(c.image), c.from, sx, sy);
        (*c.member)->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveTo::create(c.seconds, c.to), engine::Place::create(c.from))));
    }
    ZB_NAME(cloud1);
    ZB_NAME(cloud2);
    ZB_NAME(cloud3);

    // Enters after the clouds at the same z of 0, so that they pass behind it and in front of the
    // background.
    foreground =
        place(engine::Sprite::create(isIphone5 ? "Main_Screen_Bg2i5.png" : "Main_Screen_Bg2ipad.png"),
              {designX(512), designY(384)}, bgScaleX, bgScaleY);
    ZB_NAME(foreground);

    playButton = engine::Sprite::create("Main_ScreenPlay.png");
    // The anchor near the bottom edge makes the button grow and swing about its foot instead of
    // its middle.
    playButton->setAnchorPoint(engine::Vec2(0.5f, 0.1f));
    // Starts at scale 0 so that the first action below can grow it from nothing.
    place(playButton, {designX(357), designY(102)}, 0, 0);
    ZB_NAME(playButton);
    // Grows for 0.5 seconds, then tilts to one side, to the other and back upright in 0.2 seconds
    // each, 1.1 seconds in all. It ends at exactly the scale and angle the later wobbles assume.
    playButton->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.5f, sx, sy), engine::RotateTo::create(0.2f, -30),
                                 engine::RotateTo::create(0.2f, 30), engine::RotateTo::create(0.2f, 0)));

    languageButton = engine::Sprite::create("Setting_Multi.png");
    languageButton->setAnchorPoint(engine::Vec2(0.5f, 0.1f));
    place(languageButton, {designX(850) + I5_Width, designY(671)}, designScale(), designScale());
    ZB_NAME(languageButton);
    // Replaces the resting place just given: the button starts 450 design units to the right and
    // slides back in. The end of the move must match the resting place, as nothing corrects it
    // afterwards.
    languageButton->setPosition(designX(1300) + I5_Width, designY(671));
    languageButton->runAction(engine::EaseBackInOut::create(
        engine::MoveTo::create(0.5f, engine::Vec2(designX(850) + I5_Width, designY(671)))));

    sandTub = place(engine::Sprite::create("Main_Screen_Sand_Tub.png"), {designX(712), designY(130)}, sx, sy);
    ZB_NAME(sandTub);
    cube = place(engine::Sprite::create("Main_Screen_Cube.png"), {designX(695), designY(222)}, sx, sy);
    ZB_NAME(cube);

    // The first of each group of three is the cube on top: this one is 17 design units higher than
    // the two beside it.
    const engine::Vec2 green[3] = {{775, 170}, {738, 153}, {796, 153}};
    for (int i = 0; i < 3; ++i) {
        greenCubes[i] = place(engine::Sprite::create("Main_Screen_Green_Cuber.png"),
                              {designX(green[i].x), designY(green[i].y)}, sx, sy);
        ZB_NAME_AT(greenCubes, i);
    }
    // Lifts the top cube to z 2, over its two neighbours, which were added after it at z 0.
    reorderChild(greenCubes[0], 2);
    const engine::Vec2 red[3] = {{620, 180}, {595, 161}, {644, 157}};
    for (int i = 0; i < 3; ++i) {
        redCubes[i] = place(engine::Sprite::create("Main_Screen_Red_Cube.png"),
                            {designX(red[i].x), designY(red[i].y)}, sx, sy);
        ZB_NAME_AT(redCubes, i);
    }
    reorderChild(redCubes[0], 2);
}

void Main_screen::buildChildButton() {
    // With fewer than two children there is nothing to switch between. childButton then stays
    // null, which holds and addTouchTargets both allow for.
    if (game::children().size() < 2) return;
    // On the hill at the right, clear of the title, the buttons and the characters; 100 design
    // units across.
    ZB_ADD_NAMED(this, game::childPictureFile(game::currentPicture()), childButton,
                 engine::Vec2(designX(944) + I5_Width, designY(420)), 5);
    // A 160-unit picture shown 100 units wide is drawn at 0.625 of the design scale.
    childButton->setScale(designScale() * kChildButtonSide / kChildPictureSide);
}

void Main_screen::openChildPicker() {
    // A copy of the list, taken once. The picker only knows positions in it, so the same copy has
    // to turn the picked position back into a slot.
    const std::vector<game::Child> list = game::children();
    const int current = game::currentChild();
    std::vector<int> pictures;
    // The position of the current child in the list, not its slot: with slots 0, 2 and 5 and slot
    // 2 current it becomes 1. It stays 0 when no slot matches.
    int ringed = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        pictures.push_back(list[i].picture);
        if (list[i].slot == current) ringed = static_cast<int>(i);
    }
    audio::engine().playEffect("Other button.mp3", false);
    // While this pointer is set, touches on the screen are ignored and the back key goes to the
    // picker; the last callback clears it. The pick callback holds its own copies of the list and
    // the current slot, because this method has returned by the time it runs.
    childPicker = ChildPicker::open(
        this, pictures, ringed,
        [list, current](int index) {
            const int slot = list[static_cast<size_t>(index)].slot;
            // Picking the child who is already current changes nothing, so the title is not built
            // again for it.
            if (slot != current) game::pickChild(slot);
        },
        [this] { childPicker = nullptr; });
}

void Main_screen::buildTitle() {
    const float sx = designScaleX(), sy = designScaleY();
    // Made for every language, because buildLiveliness and the tap code use it whichever title is
    // shown.
    titleBacking = engine::Sprite::create("Main_Title_Back.png");
    ZB_NAME(titleBacking);
    titleBacking->setPosition(designX(kBackingHome.x), designY(kBackingHome.y));
    titleBacking->setScale(sx, sy);
    addChild(titleBacking, 1);

    if (LanguageID == kEnglish) {
        // A running action on the backing also blocks taps on the title, so it cannot be tapped
        // until its blinks are over.
        titleBacking->runAction(engine::Blink::create(2.53f, 5));
        // The image numbers start again at 1 for each word: index 7 is the eighth letter of the
        // first word, index 8 the first of the second, and index 12 takes Tital_Mulvet_3.png.
        for (int i = 0; i < 15; ++i) {
            std::string image;
            if (i < 8)
                image = game::fileName("Tital_Plimsa_%d.png", i + 1);
            else if (i < 10)
                image = game::fileName("Tital_Ek_%d.png", i - 8 + 1);
            else
                image = game::fileName("Tital_Mulvet_%d.png", i - 10 + 1);
            titleLetters[i] = engine::Sprite::create(image);
            ZB_NAME_AT(titleLetters, i);
            // Starts above its home with the same x, so the drop is straight down.
            titleLetters[i]->setPosition(designX(kLetterHomes[i].x), designY(1000));
            titleLetters[i]->setScale(sx, sy);
            addChild(titleLetters[i], 1);
        }
        subtitle = engine::Sprite::create("Main_Zumbalo.png");
        ZB_NAME(subtitle);
        subtitle->setPosition(designX(kSubtitleHome.x), designY(1000));
        subtitle->setScale(sx, sy);
        addChild(subtitle, 1);

        // Needs all fifteen letters and the subtitle to exist already, as it runs actions on them
        // without checking.
        tital_enter_effects();
        schedule([this](float) { idel_effects_tital(); }, 4.5f, engine::kRepeatForever, 3.5f,
                 "idel_effects_tital");
    } else {
        // Hidden but not removed: its box stays the tap area for the title in the other languages
        // too.
        titleBacking->setVisible(false);
        localizedTitle = engine::Sprite::create(localizedTitleImage(LanguageID));
        ZB_NAME(localizedTitle);
        // Waits at height 1200 and comes down to 559, the height of the backing, so the picture
        // lands on the tap area.
        localizedTitle->setPosition(designX(536), designY(1200));
        localizedTitle->setScale(sx, sy);
        addChild(localizedTitle, 2);
        localizedTitle->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.1f),
                                     engine::MoveTo::create(0.5f, engine::Vec2(designX(536), designY(559)))));
    }
}

void Main_screen::buildLiveliness() {
    const float sx = designScaleX(), sy = designScaleY();

    logoParticles = particles::ParticleSystem::create("Vorpa_logo2.plist");
    ZB_NAME(logoParticles);
    logoParticles->setPosition(designX(552), designY(535));
    logoParticles->setScale(designScale() * 1.5f);
    addChild(logoParticles, 21);
    // Keeps the sparkle out of sight for the first 0.7 seconds.
    logoParticles->runAction(engine::Sequence::create(engine::Hide::create(), engine::DelayTime::create(0.7f),
                                                      engine::Show::create()));

    // Kept as it is: the English title's backing blinks twice at once (buildTitle's blink too).
    titleBacking->runAction(engine::Blink::create(3.53f, 5));

    // Each parachute floats down in 10 k seconds between two points drawn once, for ever.
    for (int k = 1; k <= 4; ++k) {
        // Each draw gets its own variable so that the five are taken in a fixed order. Written as
        // arguments of one constructor call, their order would be up to the compiler, and the same
        // random sequence could give different points.
        float f1 = fraction(), f2 = fraction();
        // x falls between 150 and 900 and y between 1000 and 1300, before scaling; draws of 0.5
        // and 0.5 give 525 and 1150.
        engine::Vec2 start(sx * (150 + 750 * f1), sy * (1000 + 300 * f2));
        float f3 = fraction();
        engine::Vec2 bottom(sx * (150 + 750 * f3), designY(-150));
        float f4 = fraction(), f5 = fraction();
        engine::Vec2 top(sx * (150 + 750 * f4), sy * (1000 + 300 * f5));
        engine::Sprite* p = engine::Sprite::create("Main_Screen_Parachute.png");
        p->setPosition(start);
        p->setScale(sx, sy);
        addChild(p, 5);
        // Only the first fall begins at start; after each landing the parachute jumps to top, so
        // all later falls follow one other line. The first parachute takes 10 seconds a fall and
        // the fourth 40.
        p->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveTo::create(10.0f * k, bottom), engine::Place::create(top))));
        parachutes[k - 1] = p;
        ZB_NAME_AT(parachutes, k - 1);
    }

    // All five characters begin in a looping animation. The timers set up in init take over boy,
    // girl and dog; cornerBoy and monkey have no such timer.
    cornerBoy = buildCharacter("Sitting CHaracter_Boy_Final.json", "Sitting CHaracter_Boy_Final.atlas",
                               {designX(28), designY(26)}, 0.85f, "Idle");
    ZB_NAME(cornerBoy);
    boy = buildCharacter("SittingCHaracter_Boy_Final.json", "SittingCHaracter_Boy_Final.atlas",
                         {designX(572), designY(177)}, 0.55f, "Idle");
    ZB_NAME(boy);
    girl = buildCharacter("girl_park.json", "girl_park.atlas", {designX(884), designY(175)}, 0.35f, "Idle");
    ZB_NAME(girl);
    dog = buildCharacter("Dog Sitting_CHaracter.json", "Dog Sitting_CHaracter.atlas",
                         {designX(764), designY(203)}, 0.4f, "Idle");
    ZB_NAME(dog);
    // Subtracting I5_Width undoes the layer's own move to the right on a tall phone, which keeps
    // the monkey at the same distance from the window's left edge.
    monkey = buildCharacter("Monkey.json", "Monkey.atlas",
                            {designX(185) - I5_Width, isIphone5 ? designY(295) - 12 : designY(295)}, 1.4f,
                            "swing");
    ZB_NAME(monkey);
}

skeleton::SkeletonAnimation* Main_screen::buildCharacter(const char* json, const char* atlas,
                                                         engine::Vec2 pos, float scale,
                                                         const char* animation) {
    skeleton::SkeletonAnimation* s = skeleton::SkeletonAnimation::createWithFile(json, atlas, 1.0f);
    s->setPosition(pos);
    // The given scale multiplies the design scale of each axis, so 0.55 means 55 percent of the
    // size the skeleton would have in design units.
    s->setScale(designScaleX() * scale, designScaleY() * scale);
    s->setToSetupPose();
    s->setOpacity(255);
    s->setTimeScale(1.0f);
    s->setAnimation(0, animation, true);
    addChild(s);
    return s;
}

void Main_screen::TouchEnable() {
    setTouchEnabled(true);
}

void Main_screen::HomePopupDelay() {
    demoClass::ORBPromotion_ShowHomeScreenPopup(true);
}

void Main_screen::load_sound() {
    demoClass::ORBPromotion_ShowMoreButton();
    audio::engine().playEffect("ZUMBALO .mp3", false);
}

// Reached from two timers: one set in init, and one set by each accepted tap on the title.
void Main_screen::setFirstTap() {
    firstTapLock = false;
}

void Main_screen::tital_enter_effects() {
    auto drop = [](engine::Sprite* piece, float wait, engine::Vec2 home) {
        auto* move = engine::EaseBackInOut::create(engine::MoveTo::create(0.5f, home));
        // The first letter has a wait of 0 and moves at once, without a delay action in front.
        if (wait > 0)
            piece->runAction(engine::Sequence::create(engine::DelayTime::create(wait), move));
        else
            piece->runAction(engine::Sequence::create(move));
    };
    // Letters follow each other by 0.1 seconds and words by 0.2. Index 10, the first letter of the
    // third word, waits 1.2 seconds and lands at 1.7.
    for (int i = 0; i < 15; ++i)
        drop(titleLetters[i], kEntryWaits[i],
             engine::Vec2(designX(kLetterHomes[i].x), designY(kLetterHomes[i].y)));
    // The last entry of the table belongs to the subtitle, which lands at 2.3 seconds: 1.8 of
    // waiting and 0.5 of moving.
    drop(subtitle, kEntryWaits[15], engine::Vec2(designX(kSubtitleHome.x), designY(kSubtitleHome.y)));
}

void Main_screen::idel_effects_tital() {
    const float sx = designScaleX(), sy = designScaleY();
    // Sixteen pieces: indexes 0 to 14 are the letters and 15 is the subtitle.
    for (int i = 0; i < 16; ++i) {
        engine::Sprite* piece = i < 15 ? titleLetters[i] : subtitle;
        if (!piece) continue;
        // Each piece shrinks and recovers in 0.2 seconds, just when the next one starts. The last
        // starts at 3.0 and ends at 3.2, before the timer begins another ripple. The scales are
        // absolute, so repeated ripples cannot make the pieces drift in size.
        piece->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f * static_cast<float>(i)),
                                                  engine::ScaleTo::create(0.1f, sx * 0.9f, sy * 0.9f),
                                                  engine::ScaleTo::create(0.1f, sx, sy)));
    }
}

void Main_screen::idel_effects() {
    // Three equal chances: the play button, the language button or nothing.
    switch (engine::randomIndex(3)) {
    case 0:
        // Stops an earlier animation first, since two scale actions at once would pull against
        // each other. Ending on the full design scale also repairs a wobble that was cut short.
        playButton->stopAllActions();
        playButton->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.2f, designScaleX() * 0.9f, designScaleY() * 0.9f),
            engine::ScaleTo::create(0.2f, designScaleX(), designScaleY())));
        break;
    case 1:
        // While this 0.4-second wobble runs, the language button takes no taps, because
        // onTouchesBegan asks for no running actions. The play button has no such condition.
        languageButton->stopAllActions();
        languageButton->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.2f, designScale() * 0.9f),
                                     engine::ScaleTo::create(0.2f, designScale())));
        break;
    default:
        break;
    }
}

void Main_screen::playCycle(skeleton::SkeletonAnimation* who, const char* animation, const char* sound,
                            float seconds) {
    // Empties the track first so that the new animation starts at once; queued behind a looping
    // one it would have to wait.
    who->clearTrack(0);
    who->addAnimation(0, animation, false, 0);
    // The sound runs as an action on the character's node. Without a sound, seconds is not used.
    if (sound) who->runAction(engine::Sequence::create(SoundAction::create(sound, seconds)));
}

void Main_screen::boy_animation() {
    // Five equal chances, three of them with a sound. Idle is played once here, not looped as it
    // was when the character was built.
    switch (engine::randomIndex(5)) {
    case 0:
        playCycle(boy, "Idle_Eb", nullptr, 0);
        break;
    case 1:
        playCycle(boy, "Left_Eb", "PH2_EYE ROTATE 01.mp3", 1.0f);
        break;
    case 2:
        playCycle(boy, "Right_Eb", "PH2_EYE ROTATE 01.mp3", 1.0f);
        break;
    case 3:
        playCycle(boy, "up_Eb", "PH2_EYE ROTATE 01.mp3", 1.0f);
        break;
    default:
        playCycle(boy, "Idle", nullptr, 0);
        break;
    }
}

void Main_screen::girl_animation() {
    // Five equal chances; the two idle ones are silent.
    switch (engine::randomIndex(5)) {
    case 0:
        playCycle(girl, "Down_cross_left", "PH2_EYE ROTATE.mp3", 1.5f);
        break;
    case 1:
        playCycle(girl, "cute_smile", "Ph2_GIRL LAUGH.mp3", 1.0f);
        break;
    case 2:
        playCycle(girl, "idle", nullptr, 0);
        break;
    case 3:
        playCycle(girl, "idle_EB", nullptr, 0);
        break;
    default:
        playCycle(girl, "up", "PH2_EYE ROTATE.mp3", 1.5f);
        break;
    }
}

void Main_screen::dog_animation() {
    // Up is listed twice, so it comes up two times in five and the others once in five each.
    static const char* const animations[] = {"Idle_Eb", "Right", "Up", "Happy", "Up"};
    playCycle(dog, animations[engine::randomIndex(5)], nullptr, 0);
}

void Main_screen::PrintAllAnimation(skeleton::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    for (const std::string& name : skeleton->getAnimationNames())
        engine::log("%s", name.c_str());
}

void Main_screen::level_screen_view() {
    // Back key and touches go off before the scene is replaced, so neither can start something
    // else during the 1.5-second fade.
    setBackKeyEnabled(false);
    setTouchEnabled(false);
    engine::Director::getInstance()->replaceScene(RoundFadeTransition::create(1.5f, Level_screen::scene()));
}

void Main_screen::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    // Has to come first: the tests below read touchLocation, which this call fills.
    storeTouchLocation(touches);
    // While the language popup, the grown-ups' layer or the child picker is open, the screen
    // beneath must not react.
    if (isMultiLanguagePopupOpen || grownUpsLayer || childPicker) return;

    // Only this test returns early. The title, language and play tests below are independent, so a
    // touch inside two of their boxes sets off both.
    if (holds(childButton, touchLocation)) {
        openChildPicker();
        return;
    }

    // Kept as it is: every touch logs the corner boy's animation names.
    PrintAllAnimation(cornerBoy);

    // Both conditions must hold: the blink has ended and the lock is open. The lock lasts 3
    // seconds and the blink 2.53, so after a tap it is the lock that decides when the next one
    // counts.
    if (holds(titleBacking, touchLocation) && titleBacking->getNumberOfRunningActions() == 0 &&
        !firstTapLock) {
        firstTapLock = true;
        scheduleOnce([this](float) { setFirstTap(); }, 3.0f, "setFirstTap");
        titleBacking->runAction(engine::Blink::create(2.53f, 5));
        audio::engine().playEffect("ZUMBALO .mp3", false);
    }

    if (holds(languageButton, touchLocation) && languageButton->getNumberOfRunningActions() == 0) {
        // Blocks further touches on the screen until the flag is cleared, as onBackKey does when
        // it closes the popup.
        isMultiLanguagePopupOpen = true;
        demoClass::ORBPromotion_ShowHomeScreenPopup(false);
        audio::engine().playEffect("Other button.mp3", false);
        languageButton->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.1f, designScale() * 0.95f),
                                     engine::ScaleTo::create(0.1f, designScale())));
        demoClass::ORBPromotion_HideMoreButton();
        LanguageSelection* popup = LanguageSelection::create();
        multi = popup;
        // The very high z keeps the popup above everything this screen adds itself, the highest
        // being the particle burst at 500.
        if (popup) addChild(popup, 10000000);
    }

    if (holds(playButton, touchLocation)) {
        // From here on the screen is leaving: the back key goes off now and touches at the end of
        // the block, so a second tap cannot start the change again.
        setBackKeyEnabled(false);
        demoClass::ORBPromotion_HideMoreButton();
        audio::engine().playEffect("PARTICLE 1.mp3", false);
        particles::ParticleSystem* burst = particles::ParticleSystem::create("ToolCompleteParticle.plist");
        burst->setScale(designScale());
        // The button's position is its anchor near the foot, so the burst is raised 50 design
        // units towards its middle.
        burst->setPosition(playButton->getPositionX(), playButton->getPositionY() + designY(50));
        addChild(burst, 500);
        playButton->stopAllActions();
        playButton->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, designScale() * 0.9f),
                                                       engine::ScaleTo::create(0.3f, designScale())));
        // The delay equals the two 0.3-second scale steps above, so the change of scene starts as
        // the button's press ends. Change them together.
        scheduleOnce([this](float) { level_screen_view(); }, 0.6f, "level_screen_view");
        setTouchEnabled(false);
    }
}

// Repeats the conditions of onTouchesBegan, so that only what would answer a tap is offered. A
// change to one has to be made in the other.
void Main_screen::addTouchTargets(game::TapTargets& targets) const {
    if (isMultiLanguagePopupOpen || grownUpsLayer || childPicker) return;
    // Only this button may be missing; the other three are built on every run of init.
    if (childButton) game::addTapTarget(targets, childButton);
    if (titleBacking->getNumberOfRunningActions() == 0 && !firstTapLock)
        game::addTapTarget(targets, titleBacking);
    if (languageButton->getNumberOfRunningActions() == 0) game::addTapTarget(targets, languageButton);
    game::addTapTarget(targets, playButton);
}

// Looks for the pointer among the children without using what it points to, so it also gives the
// right answer when the popup has already left the screen.
bool Main_screen::popupIsChild() const {
    if (!multi) return false;
    for (engine::Node* child : getChildren())
        if (child == multi) return true;
    return false;
}

// One press closes one thing: the child picker first, then the grown-ups' layer, then the language
// popup. Only with none of them open does the press go to the host.
void Main_screen::onBackKey() {
    if (childPicker) {
        childPicker->close();
        return;
    }
    if (grownUpsLayer) {
        closeGrownUps();
        return;
    }
    if (isMultiLanguagePopupOpen) {
        // Undoes what the tap on the language button did: the popup call gets true again, the more
        // button returns and the flag is cleared.
        demoClass::ORBPromotion_ShowHomeScreenPopup(true);
        isMainScreen = true;
        demoClass::ORBPromotion_ShowMoreButton();
        isMultiLanguagePopupOpen = false;
        // Removes the popup only if it is still a child; the pointer is cleared in either case.
        if (popupIsChild()) removeChild(multi);
        multi = nullptr;
        return;
    }
    demoClass::HandBackPressToHost();
}
