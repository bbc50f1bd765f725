// SPDX-License-Identifier: Apache-2.0
// Phase 2, the building blocks: a boy, a girl and a dog behind piles of toy blocks. The child
// taps each pile (it tidies into a stack while its count is spoken) and then picks the total
// among the number buttons. Phase_2.cpp builds the scene and animates the characters,
// Phase_2_Blocks.cpp draws the rounds and builds the stacks, Phase_2_Answers.cpp handles taps,
// answers, voices and progress.
#pragma once

#include <array>
#include <vector>

#include "game/app/PhaseLayer.h"
#include "game/effects/CountWithMe.h"

namespace engine {
class Menu;
class MenuItemImage;
class Sprite;
class Touch;
} // namespace engine
namespace skeleton {
class SkeletonAnimation;
}
class ParticleSetup;
class SettingPanel;
class HintAnimation;

/// The second mini-game: counting blocks in two (later three) piles.
class Phase_2 : public game::PhaseLayer {
public:
    ZB_SCREEN_FACTORY(Phase_2)
    ~Phase_2() override;

    /// Builds the lawn, the overlays, the characters and the first round's piles.
    bool init() override;
    /// The tap handler: monkey, score frame, piles, then the answers once the stacks stand.
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    /// Leaves for the level screen.
    void onBackKey() override;
    /// The progress layer that the settings panel lowers the curtain with.
    commonProgressBar* getProgressLayer() const override { return progressLayer; }
    engine::Node* nextRightTap() const override;

    // --- scene and characters --------------------------------------------------------------
    /// The opening voices, 3 s after the phase is built.
    void viewLoad();
    /// Puts the boy, the girl or the dog into its idle animation.
    void Idal_Animation();
    void girl_Idal_Animation();
    void dog_Idal_Animation();
    /// One look animation (the request, or a random one when it is 0), then idle again.
    void Idal_Lookat();
    void girl_Idal_Lookat();
    void dog_Idal_Lookat();
    /// One happy animation (the request, or a random one when it is 0), then idle again.
    void Happy_Animation();
    void girl_Happy_Animation();
    void dog_Happy_Animation();
    /// After a right answer: both children look left, then allAreHappy 2 s later.
    void bothLookAt();
    /// The boy and the girl laugh, the dog is happy.
    void allAreHappy();
    /// Enables levelButton.
    void Level_button_tap();
    /// levelButton's call-back: back to the level screen.
    void method_level();

    // --- rounds and stacks -----------------------------------------------------------------
    /// Fills out[0..n-1] with 1..n in random order.
    void GenerateRandomUniqueValueS(int n, int* out);
    /// Draws the next round (two or three piles by the difficulty).
    void restartLevel();
    /// Builds the left, right or middle stack once its pile has been tapped.
    void arngFrontBlocks_L();
    void arngFrontBlocks_R();
    void arngFrontBlocks_M();
    /// Ends the 2 s after the left stack during which the children keep looking down.
    void setLeftsideClk();

    // --- answers, voices, progress ---------------------------------------------------------
    /// Grows the answer buttons in with three (or four) numbers, one of them the total.
    void NumberBoardsdisplay();
    /// An instruction line (a tap on the monkey).
    void randum_voice();
    /// Praise after a right answer (some draws say nothing).
    void appreciation();
    /// Encouragement after a wrong answer.
    void appreciatioNegative();
    /// When a voice is playing: touch input back on and the voice forgotten.
    void play_sound();
    /// Touch input back on.
    void setTouch();

    // --- members, in the order the game keeps them -----------------------------------------
    engine::Sprite* background = nullptr;
    engine::MenuItemImage* levelButton = nullptr;
    engine::Menu* levelMenu = nullptr;
    ParticleSetup* particleLayer = nullptr;
    commonProgressBar* progressLayer = nullptr;
    SettingPanel* settingPanel = nullptr;
    HintAnimation* leftPileHint = nullptr;
    HintAnimation* rightPileHint = nullptr;
    HintAnimation* answerHint = nullptr;
    /// Counts the blocks with the child after a second wrong answer.
    CountWithMe* countWithMe = nullptr;
    bool hintShown = false;
    skeleton::SkeletonAnimation* boy = nullptr;
    skeleton::SkeletonAnimation* girl = nullptr;
    skeleton::SkeletonAnimation* dog = nullptr;
    int boyRequest = 0;
    int girlRequest = 0;
    engine::Sprite* boyShadow = nullptr;
    engine::Sprite* girlShadow = nullptr;
    engine::Sprite* dogShadow = nullptr;
    int dogRequest = 0;
    std::array<engine::Sprite*, 10> frontBlocks{};
    std::array<engine::Sprite*, 18> stackBlocks{};
    std::array<engine::Sprite*, 8> middleBlocks{};
    std::array<engine::Sprite*, 4> answerButtons{};
    std::array<engine::Sprite*, 4> answerDigits{};
    engine::Sprite* scoreFrame = nullptr;
    engine::Sprite* scoreNumber = nullptr;
    engine::Sprite* flowerLeft = nullptr;
    engine::Sprite* flowerRight = nullptr;
    engine::Sprite* helpMonkey = nullptr;
    engine::Sprite* helpBoard = nullptr;
    bool leftLookActive = false;
    std::array<int, 4> choiceValues{};
    int difficulty = 0;
    int stepsThisVisit = 0;
    int correctStreak = 0;
    bool noMistake = false;
    int leftCount = 0;
    int rightCount = 0;
    int blockTotal = 0;
    int middleCount = 0;
    bool leftTapped = false;
    bool rightTapped = false;
    bool leftStacked = false;
    bool rightStacked = false;
    bool middleTapped = false;
    bool middleStacked = false;
    std::array<int, 5> blockPictures{};
    int voiceId = 0;
    bool questionAsked = false;

protected:
    /// The helper monkey while it is quiet, each pile not yet tapped (at a block shown), and
    /// the answer buttons while they take an answer.
    void addTouchTargets(game::TapTargets& targets) const override;

private:
    // Scene building (Phase_2.cpp).
    void buildScenery();
    void buildCharacters();
    /// Stops a character, clears its track and puts it into its setup pose.
    static void resetCharacter(skeleton::SkeletonAnimation* who);
    /// Runs a hold on a character, after which `idle` is called.
    void holdThen(skeleton::SkeletonAnimation* who, float seconds, void (Phase_2::*idle)());
    /// One look of the boy (character 0), the girl (1) or the dog (2): `request`, or a random
    /// look when it is 0, held, then `idle`; nothing when the character has no such look.
    void lookOnce(skeleton::SkeletonAnimation* who, int& request, int character, void (Phase_2::*idle)());

    // Blocks (Phase_2_Blocks.cpp).
    void buildBlocks();
    void growIn(engine::Sprite* block);
    void setBlockPictures();
    void placeFrontBlocks();
    void twoPileDraw();
    void threePileDraw();
    void clearBoardsAndStacks();
    /// The current round has a middle pile (drawn in a three-pile round).
    bool isThreePileRound() const;
    /// Every stack of the round stands.
    bool allStacksBuilt() const;
    /// The stacked blocks pile by pile, left to right, numbered 1 to the total.
    std::vector<CountWithMe::Step> countSteps() const;
    /// Answer buttons in play this round: 3, or 4 in three-pile rounds.
    int buttonsInPlay() const;

    // Answers (Phase_2_Answers.cpp).
    bool tapPiles(const engine::Vec2& p);
    void tapAnswers(const engine::Vec2& p);
    void rightAnswer(int button);
    void rightAnswerShow(int button);
    void wrongAnswer(int button);
    void showAnswerHint(int button);
    void playVoice(const char* line, float seconds);
};
