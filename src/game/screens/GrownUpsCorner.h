// The grown-ups' corner, opened over the title screen past the parental gate: one row per phase
// with what the child has done, as pictures and numbers (highest progress step, rounds played,
// rounds right at the first try, largest number answered right, day last played), and a
// button that clears one phase's record after a second, confirming tap. Along the bottom, the
// switches of the help after a mistake: counting together, and easier rounds. Under them, while
// the store's flushes fail (a read-only or full folder), a line saying that progress cannot be
// saved on this device.
#pragma once

#include <functional>

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "game/app/ScreenLayer.h"

class GrownUpsCorner : public game::ScreenLayer {
public:
    ZB_SCREEN_FACTORY(GrownUpsCorner)
    /// Builds the corner over `parent` (on top of its children); `closed` runs once it has left.
    static GrownUpsCorner* open(engine::Node* parent, std::function<void()> closed);

    bool init() override;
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
    static constexpr int kSwitches = 2;
    /// [0] counting together after a second wrong answer, [1] easier rounds after mistakes.
    Switch switches[kSwitches];
    /// Turns switch `which` over and stores it.
    void flipSwitch(int which);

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
    void buildSaveNotice();

    std::function<void()> m_closed;
    bool m_closing = false;
};
