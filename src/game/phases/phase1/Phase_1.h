// SPDX-License-Identifier: Apache-2.0
// Phase 1, ball throwing and counting: the dog and the boy knock over pins, the child counts
// the fallen pins into the score frame and picks their total among the number buttons.
// Phase_1.cpp builds the scene and the characters, Phase_1_Throw.cpp runs the throw and the
// counting (with the touch dispatcher), Phase_1_Answers.cpp the answer buttons and the round end.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/app/PhaseLayer.h"

namespace engine {
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
} // namespace engine
namespace skeleton {
class SkeletonAnimation;
}
class SettingPanel;
class ParticleSetup;
class HintAnimation;
class commonProgressBar;
class CountWithMe;

/// One round of Phase 1; the phase replaces itself with a fresh instance after each right answer.
class Phase_1 : public game::PhaseLayer {
public:
    ZB_SCREEN_FACTORY(Phase_1)
    /// Builds the round: overlays, counts, opening voice and timers, the scene and the characters.
    bool init() override;
    /// The progress layer (bar and curtain) the settings panel reaches through the phase.
    commonProgressBar* getProgressLayer() const override { return progressLayer; }
    engine::Node* nextRightTap() const override;

    /// The touch dispatcher: first-play tap, board tap (throw or hint), answers, counting.
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    /// Leaves for the level screen (on from 2 s after the round is built).
    void onBackKey() override;

    // --- scene and characters --------------------------------------------------------------
    /// Builds the room, the pins, the balls, the finger animation and the answer buttons.
    void Set_Background();
    /// Adds the dog and the boy with their shadows and opening animation queues.
    void Create_Animation();
    /// Shows the first-play finger and sparkles (first play only).
    void start_animation();
    /// Hides the finger and sparkles.
    void stop_animation_finger();
    /// The boy's idle glance: a random eye animation and its sound, then idling.
    void random_animation_boy();
    /// The boy's random exclamation.
    void random_exp_sound_boy();
    /// Enables the home button.
    void Level_button_tap();
    /// The home button's handler: leaves for the level screen.
    void method_level(engine::Ref* sender);

    // --- throw and counting ----------------------------------------------------------------
    /// The timed throw (also the first-play tap's throw).
    void thorow_action();
    /// The dog's pins fall.
    void Dog_Pin_Action();
    /// The boy's pins fall.
    void Boy_Pin_Action();
    /// One of the two hint voices, at random.
    void random_hint_vocal();

    // --- answers and round end -------------------------------------------------------------
    /// The number buttons rise: two, or three once the stored progress is past 3.
    void Addtion_number_come();
    /// Praise, one time in five.
    void appration_for_righ_no();
    /// Encouragement, one time in five.
    void appration_for_wrong_no();
    /// Ends the round: counts it, steps the progress every third round, starts the next round.
    void chanje_phase();
    /// Replaces the running scene with a fresh round.
    void replace_scene();

    // --- nodes (owned by the scene graph) --------------------------------------------------
    engine::MenuItemImage* levelButton = nullptr;
    engine::Menu* levelMenu = nullptr;
    SettingPanel* settingPanel = nullptr;
    ParticleSetup* particleLayer = nullptr;
    commonProgressBar* progressLayer = nullptr;
    /// [0] rings on the dog's fallen pins, [1] on the boy's, [2] the hand on the right answer.
    std::array<HintAnimation*, 3> hintLayers{};
    /// Counts the pins with the child after a second wrong answer.
    CountWithMe* countWithMe = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* helpMonkey = nullptr;
    engine::Sprite* helpBoard = nullptr;
    engine::Sprite* scoreFrame = nullptr;
    engine::Sprite* dogPlatform = nullptr;
    engine::Sprite* boyPlatform = nullptr;
    engine::Sprite* dogBall = nullptr;
    engine::Sprite* boyBall = nullptr;
    engine::Sprite* fingerSprite = nullptr;
    std::array<engine::Sprite*, 5> sparkles{};
    engine::Sprite* dogShadow = nullptr;
    engine::Sprite* boyShadow = nullptr;
    skeleton::SkeletonAnimation* dog = nullptr;
    skeleton::SkeletonAnimation* boy = nullptr;
    std::array<engine::Sprite*, 3> dogPins{};
    std::array<engine::Sprite*, 3> boyPins{};
    std::array<engine::Sprite*, 3> dogPinShadows{};
    std::array<engine::Sprite*, 3> boyPinShadows{};
    std::array<engine::Sprite*, 3> dogPinFallShadows{};
    std::array<engine::Sprite*, 3> boyPinFallShadows{};
    engine::Sprite* wrongButtonA = nullptr;
    engine::Sprite* rightButton = nullptr;
    engine::Sprite* wrongButtonB = nullptr;
    engine::Sprite* wrongNumberA = nullptr;
    engine::Sprite* rightNumber = nullptr;
    engine::Sprite* wrongNumberB = nullptr;

    // --- round state -----------------------------------------------------------------------
    /// Pins the dog's and the boy's ball knock over, each 1..3.
    int dogCount = 0;
    int boyCount = 0;
    /// Fallen pins counted so far.
    int countedPins = 0;
    /// One per pin, dog 0..2 then boy 0..2: already counted.
    std::array<bool, 6> pinCounted{};
    /// 1 once this round's throw has started.
    int throwStarted = 0;
    /// The instruction or hint voice playing, stopped on the next tap.
    unsigned voiceId = 0;
    /// The right answer has been taken: no answer is taken twice in a round.
    bool rightAnswered = false;
    /// A wrong number was tapped in this round.
    bool wrongTapped = false;

protected:
    /// The board (any tap on a first play), the fallen pins not yet counted, and the number
    /// buttons while they take an answer.
    void addTouchTargets(game::TapTargets& targets) const override;

private:
    /// The throw; `byTap` is the board-tap variant (keeps the hint stage, the finger and the
    /// boy's pose, and the boy's pins fall 0.4 s sooner).
    void throwBalls(bool byTap);
    /// One side's pins fall: `side` 0 the dog, 1 the boy.
    void knockPins(int side);
    /// Counts pin `index` (0..5) if the touch is on it, it has fallen and it is not counted.
    bool tryCountPin(int index);
    /// The answer cases of the dispatcher; true when one took the touch.
    bool tryAnswer();
    /// The right answer's celebration.
    void rightAnswerTapped();
    /// A wrong number's feedback started: the counter hears of it.
    void wrongAnswerShown();
    /// Stops timers, actions and sounds before the scene is replaced.
    void leaveScreen();
    /// The touch lies on the help board (tested in the monkey's own space).
    bool touchOnBoard() const;
    /// x with the tall-phone inset: designX(x) + I5_Width.
    static float xI(float x);
};
