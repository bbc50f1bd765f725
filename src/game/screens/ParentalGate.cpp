// SPDX-License-Identifier: Apache-2.0
#include "game/screens/ParentalGate.h"

#include <utility>

#include "audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "game/app/Globals.h"
#include "game/app/LanguageStrings.h"
#include "game/app/Layout.h"
#include "game/screens/GrownUpsOverlay.h"
#include "game/app/NodeNames.h"

namespace {
constexpr int kArabic = 8;
// Negative, because the tags 0 to 9 are the digits of the keys.
constexpr int kBackgroundTag = -1;
constexpr int kCloseTag = -2;
const char* const kFont = "Arial Rounded Mt Bold";
const engine::Color3B kInk{43, 35, 64};
// The keypad: two rows of five large keys.
constexpr float kKeyStep = 150;
// The upper row holds places 0 to 4 and the lower one 5 to 9.
constexpr float kKeyRowY[2] = {368, 210};

// Returns the label without adding it; the caller chooses the parent and z. The name lets the node
// be found later.
engine::Label* caption(const std::string& text, float size, engine::Vec2 pos, const char* name) {
    engine::Label* label = engine::Label::createWithSystemFont(text, kFont, size);
    label->setName(name);
    label->setTextColor(kInk);
    label->setPosition(pos);
    return label;
}
} // namespace

// The index is the digit. The English words are also the keys given to OrbMultiLanguageString, so
// changing one here means changing it in the translations.
const char* const ParentalGate::kDigitWords[kKeys] = {"zero", "one", "two",   "three", "four",
                                                      "five", "six", "seven", "eight", "nine"};

// At most one of the two callbacks runs, and at most once: passed after the right answer, closed
// in all other endings.
ParentalGate* ParentalGate::open(engine::Node* parent, std::function<void()> passed,
                                 std::function<void()> closed) {
    ParentalGate* gate = create();
    if (!gate) return nullptr;
    gate->m_passed = std::move(passed);
    gate->m_closed = std::move(closed);
    // The title screen moves itself right on a tall phone; the gate stays on the window.
    if (isIphone5) gate->setPositionX(-static_cast<float>(I5_Width));
    // Twice the z of the title screen's language popup, so the gate lies over that as well.
    parent->addChild(gate, 20000000);
    engine::log("Parental gate: opened");
    return gate;
}

bool ParentalGate::init() {
    if (!Layer::init()) return false;
    // Must come first: buildPanel writes out the answer and buildKeypad lays out the keys from
    // what is drawn here.
    drawQuestion();
    buildPanel();
    buildKeypad();
    scheduleOnce([this](float) { closeGate("time out"); }, kTimeoutSeconds, "gateTimeOut");
    return true;
}

void ParentalGate::drawQuestion() {
    // The answer: the first four places of a shuffle of 0..9, so its digits differ. The keypad:
    // a second, whole shuffle. Each place is a random index, so a script can choose both.
    int digits[kKeys];
    for (int i = 0; i < kKeys; ++i)
        digits[i] = i;
    for (int i = 0; i < kAnswerDigits; ++i) {
        // Swaps place i with a random place from i to the end, so a digit already chosen cannot
        // come again. If the first draw is 7, the answer starts with 7 and 0 moves to place 7,
        // still available.
        std::swap(digits[i], digits[i + engine::randomIndex(kKeys - i)]);
        answer[i] = digits[i];
    }
    for (int i = 0; i < kKeys; ++i)
        keypad[i] = i;
    // Stops one place early, as the last place has only one digit left to take.
    for (int i = 0; i < kKeys - 1; ++i)
        std::swap(keypad[i], keypad[i + engine::randomIndex(kKeys - i)]);
}

void ParentalGate::buildPanel() {
    game::TouchCatcher catcher = game::addTouchCatcher(this, kBackgroundTag);
    backgroundButton = catcher.button;
    backgroundMenu = catcher.menu;
    panel = game::addCentredBoard(this, "Gate_Panel.png", "panel", 1);

    // A line apart from the instruction under it even in the Chinese, Japanese and Korean faces,
    // whose lines are the tallest.
    title = caption(OrbMultiLanguageString("For grown-ups"), 34, {designX(512), designY(654)}, "title");
    addChild(title, 2);
    instruction = caption(OrbMultiLanguageString("Tap these numbers in order"), 30,
                          {designX(512), designY(606)}, "instruction");
    fitWidth(instruction, designX(820));
    addChild(instruction, 2);

    // Reading order: left to right, or right to left in Arabic (the first word on the right).
    const float direction = LanguageID == kArabic ? -1.0f : 1.0f;
    // The four words are centred on 512 and 190 apart: 227, 417, 607 and 797. In Arabic the first
    // word stands at 797 and the last at 227.
    for (int i = 0; i < kAnswerDigits; ++i) {
        const float x = designX(512 + direction * (static_cast<float>(i) - 1.5f) * 190);
        answerWords[i] = caption(OrbMultiLanguageString(kDigitWords[answer[i]]), 46, {x, designY(546)},
                                 game::indexed("answerWords", i).c_str());
        // The limit of 180 leaves a gap of 10 in each 190-unit step, so long words in some
        // languages do not touch.
        fitWidth(answerWords[i], designX(180));
        addChild(answerWords[i], 2);
        // Each mark shares the index of its word, so the marks also fill from the right in Arabic.
        answerMarks[i] = engine::Sprite::create("Gate_Mark.png");
        ZB_NAME_AT(answerMarks, i);
        answerMarks[i]->setPosition(x, designY(492));
        answerMarks[i]->setScale(designScale());
        addChild(answerMarks[i], 2);
    }
}

void ParentalGate::buildKeypad() {
    // One handler serves all the keys and the close button, told apart by tag; any other tag is
    // ignored.
    auto tapped = [this](engine::Ref* sender) {
        int tag = static_cast<engine::Node*>(sender)->getTag();
        if (tag == kCloseTag) {
            audio::engine().playEffect("Other button.mp3", false);
            closeGate("close button");
        } else if (tag >= 0 && tag < kKeys) {
            keyTapped(tag);
        }
    };
    std::vector<engine::MenuItem*> items;
    for (int place = 0; place < kKeys; ++place) {
        // The place decides where a key stands, the digit what it means. Place 7 is column 2 of
        // the lower row, at x 512 and y 210.
        const int digit = keypad[place];
        engine::MenuItemImage* key =
            engine::MenuItemImage::create("Gate_Key.png", "Gate_Key_Down.png", tapped);
        key->setName(game::indexed("keys", digit));
        key->setTag(digit);
        key->setScale(designScale());
        key->setPosition(designX(512 + static_cast<float>(place % 5 - 2) * kKeyStep),
                         designY(kKeyRowY[place / 5]));
        engine::Size box = key->getContentSize();
        engine::Label* number = caption(std::to_string(digit), 64, {box.width / 2, box.height / 2}, "digit");
        key->addChild(number, 1);
        // Stored by digit, not by place, so a key can be found without knowing the shuffle.
        keys[digit] = key;
        items.push_back(key);
    }
    closeButton = engine::MenuItemImage::create("PopUp_Close.png", "PopUp_Close.png", tapped);
    ZB_NAME(closeButton);
    closeButton->setTag(kCloseTag);
    closeButton->setScale(designScale() * 1.2f);
    closeButton->setPosition(designX(915), designY(690));
    items.push_back(closeButton);

    // Over the panel; it enters after the background's menu, so it is asked first.
    gateMenu = engine::Menu::create(items);
    ZB_NAME(gateMenu);
    gateMenu->setPosition(0, 0);
    addChild(gateMenu, 3);
}

void ParentalGate::keyTapped(int digit) {
    if (m_finished) return;
    // The same click for every key, right or wrong.
    audio::engine().playEffect("Other button.mp3", false);
    // One wrong key ends the gate with no second try. The index stays inside the answer because
    // the last right digit finishes the gate.
    if (digit != answer[entered]) {
        closeGate("wrong key");
        return;
    }
    // Marks the current place before the count goes up; the order matters because entered is the
    // index of both.
    answerMarks[entered]->setTexture("Gate_Mark_Done.png");
    if (++entered < kAnswerDigits) return;
    engine::log("Parental gate: passed");
    finish(m_passed);
}

// Starts the waiting time afresh when the highlight moves. With no timer pending, as after the
// gate has finished, it does nothing and does not start a new one.
void ParentalGate::onHighlightMoved() {
    if (!isScheduled("gateTimeOut")) return;
    unschedule("gateTimeOut");
    scheduleOnce([this](float) { closeGate("time out"); }, kTimeoutSeconds, "gateTimeOut");
}

// The common way out for the time limit, the close button and a wrong key. The reason is only
// logged; the closed callback is not told.
void ParentalGate::closeGate(const char* why) {
    if (m_finished) return;
    engine::log("Parental gate: closed (%s)", why);
    finish(m_closed);
}

void ParentalGate::finish(const std::function<void()>& then) {
    // Set before anything else, so a tap or timer arriving during the steps below cannot finish
    // the gate twice.
    m_finished = true;
    // Leaving the parent may drop the last reference to the gate; this one keeps it alive until
    // the method returns.
    engine::RefPtr<ParentalGate> keep(this);
    // The argument refers to a member of the gate, so a copy is taken that does not depend on it.
    std::function<void()> run = then;
    unschedule("gateTimeOut");
    removeFromParent();
    // Runs after the gate has left the screen, so the callback can open something else in its
    // place. An empty function is skipped, as calling it would throw.
    if (run) run();
}
