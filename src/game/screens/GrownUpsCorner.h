// SPDX-License-Identifier: Apache-2.0
// The grown-ups' corner, opened over the title screen past the parental gate: one row per phase
// with what the child has done, as pictures and numbers (highest progress step, rounds played,
// rounds right at the first try, largest number answered right, day last played), and a
// button that clears one phase's record after a second, confirming tap. Along the bottom, the
// switches of the help after a mistake: counting together, and easier rounds. At its top, the
// child whose record and switches these are, by their picture (a tap picks another child), and
// buttons to add a child and to remove this one (after a second, confirming tap; never the last). Under them,
// while the store's flushes fail (a read-only or full folder), a line saying that progress cannot be saved on
// this device.
#pragma once

#include <functional>

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "game/app/ScreenLayer.h"

class ChildPicker;

class GrownUpsCorner : public game::ScreenLayer {
public:
    ZB_SCREEN_FACTORY(GrownUpsCorner)
    /// Builds the corner over `parent` (on top of its children); `closed` runs once it has left.
    static GrownUpsCorner* open(engine::Node* parent, std::function<void()> closed);

    bool init() override;
    /// The close button.
    std::vector<const engine::Node*> waysOut() const override { return {closeButton}; }
    /// Shows phase `phase`'s confirm button in place of its reset button (usable after a moment).
    void askReset(int phase);
    /// Clears phase `phase`'s record and shows the cleared row.
    void confirmReset(int phase);
    /// Puts every row's reset button back.
    void cancelReset();
    /// Leaves the title screen's children.
    void closeCorner();

    static constexpr int kPhases = 3;
    /// Seconds before a confirm button takes taps, and before it goes back unused.
    static constexpr float kConfirmDelay = 0.6f;
    static constexpr float kConfirmTimeout = 5.0f;

    struct Row {
        engine::Sprite* picture = nullptr;
        engine::Label* highestStep = nullptr;
        engine::Label* rounds = nullptr;
        engine::Label* firstTry = nullptr;
        engine::Label* largestNumber = nullptr;
        engine::Label* lastDay = nullptr;
        engine::MenuItemImage* resetButton = nullptr;
        engine::MenuItemImage* confirmButton = nullptr;
        engine::Label* confirmCaption = nullptr;
    };
    /// The rows of Phases 1, 2 and 3.
    Row rows[kPhases];
    engine::MenuItemImage* backgroundButton = nullptr;
    engine::Menu* backgroundMenu = nullptr;
    engine::Sprite* board = nullptr;
    engine::Label* title = nullptr;
    engine::MenuItemImage* closeButton = nullptr;
    engine::Menu* cornerMenu = nullptr;
    /// Room for the switches, under the rows.
    engine::Node* switchesArea = nullptr;

    /// One switch: its caption, and its button showing on or off.
    struct Switch {
        engine::Label* caption = nullptr;
        engine::MenuItemImage* button = nullptr;
    };
    static constexpr int kSwitches = 3;
    /// [0] counting together after a second wrong answer, [1] easier rounds after mistakes,
    /// [2] one-switch scanning.
    Switch switches[kSwitches];
    /// Turns switch `which` over and stores it.
    void flipSwitch(int which);
    /// The scan's step: the button shows its seconds, a tap sets the next (1, 1.5, 2, 3, 4 s).
    engine::Label* scanStepCaption = nullptr;
    engine::MenuItemImage* scanStepButton = nullptr;
    engine::Label* scanStepSeconds = nullptr;
    void nextScanStep();

    /// The shown child's picture; a tap shows every child's to pick another.
    engine::MenuItemImage* childButton = nullptr;
    /// Adds a child with a picture chosen from those not used (hidden when every one is).
    engine::MenuItemImage* addButton = nullptr;
    /// Removes the shown child after removeConfirmButton's tap (hidden with one child).
    engine::MenuItemImage* removeButton = nullptr;
    engine::MenuItemImage* removeConfirmButton = nullptr;
    /// The children's pictures while one is being picked.
    ChildPicker* picker = nullptr;
    /// Shows the children's pictures; a pick makes that child the one shown (and current).
    void pickChild();
    /// Shows the pictures no child has; a pick adds a child with it and shows them.
    void addNewChild();
    /// Shows the confirm button in place of the remove button (usable after a moment).
    void askRemove();
    /// Removes the shown child; the first one left is shown.
    void confirmRemove();

    /// "Progress cannot be saved on this device", shown while the store's last flush failed.
    engine::Label* saveNotice = nullptr;
    /// Seconds between two looks at whether the store's flushes are written.
    static constexpr float kSaveCheckInterval = 0.5f;

    /// The day shown for a record: "2026-01-05", or "-" for a phase never played.
    static std::string dayText(int yyyymmdd);

private:
    void buildHeader();
    void buildRow(int phase, std::vector<engine::MenuItem*>& items);
    void showRecord(int phase);
    void buildSwitches(std::vector<engine::MenuItem*>& items);
    void showSwitch(int which);
    void buildScanStep(std::vector<engine::MenuItem*>& items);
    void showScanStep();
    void buildChildControls(std::vector<engine::MenuItem*>& items);
    /// Shows the current child's picture, record and switches, and which buttons apply.
    void showChild();
    void openPicker(std::vector<int> pictures, int ringed, std::function<void(int)> picked);
    void buildSaveNotice();

    std::function<void()> m_closed;
    // What the title screen was built for: a different current child or count rebuilds it.
    int m_childAtOpen = 0;
    size_t m_childrenAtOpen = 0;
    bool m_closing = false;
};
