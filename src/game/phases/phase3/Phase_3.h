// SPDX-License-Identifier: Apache-2.0
// Phase 3, toys under the rug: the boy thinks of one kind of thing on the rug, the child takes
// the matching things away in groups, each group becomes one term of a spoken sum, and the child
// picks the total among the number buttons.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/PhaseLayer.h"
#include "game/effects/CountWithMe.h"

namespace skeleton {
class SkeletonAnimation;
}
class ParticleSetup;
class commonProgressBar;
class SettingPanel;
class HintAnimation;

class Phase_3 : public game::PhaseLayer {
public:
    ZB_SCREEN_FACTORY(Phase_3)
    ~Phase_3() override = default;

    /// Builds the room, the characters, the rug's things and the overlays; starts the timers.
    bool init() override;
    /// Takes groups off the rug, handles taps on other kinds, the answers and the monkey.
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    /// Only stores the touch point.
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    /// Stores the point, lets the next touch speak a number again and logs the point.
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    /// Leaves for the level screen, cancelling everything of the round.
    void onBackKey() override;
    /// The progress layer (bar and curtain) the settings panel reaches.
    commonProgressBar* getProgressLayer() const override { return progressLayer; }
    engine::Node* nextRightTap() const override;

    // --- scene, characters and voices ------------------------------------------------------
    /// The opening instruction: the boy points and one of two voices plays.
    void view_start();
    /// One idle expression of the boy or the dog.
    void Character_Expression();
    /// The boy's quick look at a tapped thing of the asked kind; restarts the idle timer.
    void boy_look_expression();
    /// The boy's jump of joy after a right answer.
    void boy_jump();
    /// One of three instruction voices (the monkey); holds touch until it ends.
    void randum_voice();
    /// Praise after a right answer.
    void appreciation();
    /// Encouragement after a wrong answer.
    void appreciatioNegative();
    /// End of a held voice: gives touch back when a voice was playing.
    void play_sound();
    /// Enables touch.
    void set_touch();
    /// Enables levelButton.
    void Level_button_tap();
    /// levelButton's call-back: back to the level screen.
    void method_level();

    // --- the rug ---------------------------------------------------------------------------
    /// Chooses the round's form (two or three terms), lays out its sum line, builds all 34
    /// things with their shadows and places them for a newly drawn variant.
    void create_items();
    /// Ends a finished round and starts the next one.
    void restart_level();

    // --- counting row and sums -------------------------------------------------------------
    /// Lays the group just gathered out in its row of the counting line.
    void Done_item_point();
    /// Writes the last group's size as the next operand digit of the sum line.
    void create_number();
    /// Speaks the whole sum, sends the piles to the box and opens it.
    void play_digit_sound();

    // --- bubble, answers and box -----------------------------------------------------------
    /// Shows the thought bubble with the kind the boy wants.
    void create_thinking_item();
    /// Closes the bubble and speaks the size of the group just taken.
    void reset_think_bubble();
    /// Records the last group as an operand; after the last group, asks to count and shows the
    /// answer buttons.
    void display_popup();
    /// The boy asks the child to count.
    void count_objects();
    /// Stores a uniform random permutation of 1..count into values[0..count-1].
    void GenerateRandomUniqueValueS(int count, int* values);
    /// Shows three or four distinct numbers 1..15, the total among them.
    void NumberBoardsdisplay();
    /// Opens the toy box.
    void box_open();
    /// Closes the toy box and sticks its tongue out.
    void box_close();

    // --- members (shared by every part of the phase) ---------------------------------------
    ParticleSetup* particleLayer = nullptr;
    commonProgressBar* progressLayer = nullptr;
    SettingPanel* settingPanel = nullptr;
    HintAnimation* hintLayer = nullptr;
    /// Counts the sum line's things with the child after a second wrong answer.
    CountWithMe* countWithMe = nullptr;
    /// The things of the round's taken groups, term by term, as they lie in the sum line.
    std::vector<engine::Sprite*> sumThings;
    engine::MenuItemImage* levelButton = nullptr;
    engine::Menu* levelMenu = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* scoreFrames[4] = {};
    engine::Sprite* thoughtBubbles[4] = {};
    engine::Sprite* bubbleToys[4] = {};
    engine::Sprite* toyItems[5] = {};
    engine::Sprite* toyShadows[5] = {};
    engine::Sprite* pencilItems[10] = {};
    engine::Sprite* pencilShadows[10] = {};
    engine::Sprite* blockItems[10] = {};
    engine::Sprite* blockShadows[10] = {};
    engine::Sprite* ballItems[9] = {};
    engine::Sprite* ballShadows[9] = {};
    engine::Sprite* plusSigns[2] = {};
    engine::Sprite* equalsSign = nullptr;
    engine::Sprite* operandDigits[3] = {};
    engine::Sprite* answerButtons[4] = {};
    engine::Sprite* answerDigits[4] = {};
    engine::Sprite* resultDigit = nullptr;
    engine::Sprite* helpMonkey = nullptr;
    engine::Sprite* helpBoard = nullptr;
    engine::Sprite* sumObjects[4] = {};
    skeleton::SkeletonAnimation* boy = nullptr;
    engine::Sprite* boyShadow = nullptr;
    skeleton::SkeletonAnimation* dog = nullptr;
    engine::Sprite* dogShadow = nullptr;
    skeleton::SkeletonAnimation* box = nullptr;
    bool noMistake = false;
    bool hintShown = false;
    int correctStreak = 0;
    int currentKind = 0;
    int layoutVariant = 0;
    int digitSlot = 0;
    int groupCount = 0;
    int groupTaken[4] = {};
    int operandIndex = 0;
    int toyPicture = 0;
    int blockPicture = 0;
    int arrangement = 0;
    int firstOperand = 0;
    int lastOperand = 0;
    int sumTotal = 0;
    int secondOperand = 0;
    int groupsTaken = 0;
    int difficulty = 0;
    /// The running round's sum has three terms: chosen by create_items when the round starts,
    /// from the difficulty unless easier rounds are on.
    bool threeTerms = false;
    int answerMode = 0;
    int choiceValues[4] = {};
    int numberSpoken = 0;
    int bubbleClosed = 0;
    unsigned voiceId = 0;
    engine::Vec2 digitPositions[3];

    /// The things of one kind on the rug: `count` sprites from `things` (kind 1 toys, 2 blocks,
    /// 3 pencils, 4 balls).
    struct ThingKind {
        int kind;
        engine::Sprite* const* things;
        int count;
    };
    /// The four kinds in scan order: toys, blocks, pencils, balls.
    std::array<ThingKind, 4> thingKinds() const;
    /// The thing with `tag` on the rug now (toys 1..5, pencils 13..22, balls 51..59, blocks
    /// 101..110), or null for any other tag.
    engine::Sprite* thingByTag(int tag) const;
    /// Number of terms of the running round's sum.
    int termCount() const { return threeTerms ? 3 : 2; }

    /// Tag of the move that carries a taken thing to its gather point.
    static constexpr int kGatherFlightTag = 7300;

protected:
    /// The things of the asked kind a tap would take now, the answer buttons that take one, and
    /// the helper monkey while it is quiet.
    void addTouchTargets(game::TapTargets& targets) const override;
    /// True when takeGroup(kind, tag) would take a group now.
    bool canTakeGroup(int kind, int tag) const;

private:
    /// Hit handling of one thing of the asked kind; true when it took a group.
    bool takeGroup(int kind, int tag);
    /// Hit handling of one thing of another kind; true when a group shrank away.
    void tapOtherKind(int kind, int tag);
    /// Handles one answer button; true when it was the right answer (the button scan stops).
    bool tapAnswer(int index);
    /// The sum line's things numbered 1 to the total.
    std::vector<CountWithMe::Step> countSteps() const;
    /// Makes one thing with its shadow and adds it at `z`.
    engine::Sprite* makeThing(const std::string& picture, int tag, int z, const std::string& shadowPicture,
                              float dx, float dy, int shadowZ, const std::string& name,
                              engine::Sprite** shadowOut, const std::string& shadowName);
    /// Removes the things of the finished round from the layer.
    void removeThings();
    /// Places every thing for the drawn variant.
    void placeThings();
    /// Places the score frames, signs, answer buttons and total for the round's form.
    void layOutSumLine();
    /// Schedules a held voice's end.
    void holdVoice(const char* file, float seconds);
    /// The monkey rocks: 5 degrees and back, for ever.
    void rockMonkey();
    /// Starts the hint hand at an answer button.
    void showAnswerHint(int index);
};
