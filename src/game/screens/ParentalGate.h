// SPDX-License-Identifier: Apache-2.0
// The parental gate: a question a grown-up answers and a child of three to six cannot. Four
// different digits are given in words in the current language ("four, nine, one, seven") and
// must be tapped in that order on a keypad of the digits 0-9 in a shuffled order. One wrong key
// or 30 s without the whole answer closes the gate; so do its close button and the back key.
// Every key makes the same click, so no sound tells a right key from a wrong one. Each opening
// draws a new question and a new keypad from the engine's random source.
#pragma once

#include <functional>

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "game/app/ScreenLayer.h"

class ParentalGate : public game::ScreenLayer {
public:
    ZB_SCREEN_FACTORY(ParentalGate)
    /// Builds a gate over `parent` (on top of its children); `passed` runs after the right
    /// answer, `closed` after any other end. The gate has left `parent` when either runs.
    static ParentalGate* open(engine::Node* parent, std::function<void()> passed,
                              std::function<void()> closed);

    bool init() override;
    /// A key was tapped: the next digit of the answer goes on, any other closes the gate.
    void keyTapped(int digit);
    /// Closes the gate without opening anything; `why` goes into the log line.
    void closeGate(const char* why);
    /// The 30 s count from the last key or scan step: a player of the keys or the switch gets
    /// as long from their last move as a finger gets from the gate's opening.
    void onHighlightMoved() override;
    /// The close button.
    std::vector<const engine::Node*> waysOut() const override { return {closeButton}; }

    /// Digits of the answer; keys on the keypad.
    static constexpr int kAnswerDigits = 4;
    static constexpr int kKeys = 10;
    /// Seconds the gate waits for the whole answer.
    static constexpr float kTimeoutSeconds = 30;
    /// The English phrase of each digit's word (keys of "MultiLanguage.plist").
    static const char* const kDigitWords[kKeys];

    /// The digits to tap, in order (all different).
    int answer[kAnswerDigits] = {};
    /// The digit on each place of the keypad, left to right, top row first.
    int keypad[kKeys] = {};
    /// Digits of the answer tapped so far.
    int entered = 0;

    engine::MenuItemImage* backgroundButton = nullptr;
    engine::Menu* backgroundMenu = nullptr;
    engine::Sprite* panel = nullptr;
    engine::Label* title = nullptr;
    engine::Label* instruction = nullptr;
    /// The answer's words, in reading order (right to left in Arabic).
    engine::Label* answerWords[kAnswerDigits] = {};
    /// One mark per answer digit, filled as it is tapped.
    engine::Sprite* answerMarks[kAnswerDigits] = {};
    /// The key of each digit: keys[d] shows d, wherever the shuffle put it.
    engine::MenuItemImage* keys[kKeys] = {};
    engine::MenuItemImage* closeButton = nullptr;
    engine::Menu* gateMenu = nullptr;

private:
    void drawQuestion();
    void buildPanel();
    void buildKeypad();
    /// Leaves the parent, then runs `then` (the gate is kept alive until it returns).
    void finish(const std::function<void()>& then);

    std::function<void()> m_passed, m_closed;
    bool m_finished = false;
};
