// SPDX-License-Identifier: Apache-2.0
#include "game/screens/GrownUpsCorner.h"
#include "game/app/NodeNames.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/ScreenRegistry.h"
#include "game/screens/ChildPicker.h"
#include "game/app/FileNames.h"
#include "game/app/EasierRounds.h"
#include "game/app/Globals.h"
#include "game/app/LanguageStrings.h"
#include "game/app/Layout.h"
#include "game/screens/GrownUpsOverlay.h"
#include "game/app/LearningRecord.h"
#include "game/app/SwitchScan.h"
#include "game/effects/CountWithMe.h"

namespace {
// Negative, to stay apart from the tags of the other buttons, which are all positive.
constexpr int kBackgroundTag = -1;
constexpr int kCloseTag = -2;
// Reset buttons are tagged 1..3, confirm buttons 11..13.
constexpr int kConfirmTagBase = 10;
const char* const kFont = "Arial Rounded Mt Bold";
const engine::Color3B kInk{43, 35, 64};

// The columns, left to right: the phase's picture, then the record's values, then reset.
constexpr float kPictureX = 125;
// At 92 high, the pictures of two rows 110 apart keep a gap of 18 design units.
const engine::Size kPictureBox(100, 92);
constexpr float kValueX[5] = {265, 390, 515, 640, 778};
constexpr float kResetX = 915;
constexpr float kHeaderY = 612, kCaptionY = 566;
constexpr float kRowY[3] = {476, 366, 256};

// The entry at index c belongs to the column at kValueX[c], so the two lists must stay in the same
// order.
struct Column {
    const char* icon;
    const char* caption;
};
// Captions are short words under the pictures, keys of "MultiLanguage.plist".
constexpr Column kColumns[5] = {{"Corner_Icon_Step.png", "Progress"},
                                {"Corner_Icon_Rounds.png", "Rounds"},
                                {"Corner_Icon_FirstTry.png", "First try"},
                                {"Corner_Icon_Largest.png", "Largest number"},
                                {"Corner_Icon_Day.png", "Last played"}};

// Only makes and places the label; the caller still has to add it to a node.
engine::Label* caption(const std::string& text, float size, engine::Vec2 pos, const std::string& name) {
    engine::Label* label = engine::Label::createWithSystemFont(text, kFont, size);
    label->setName(name);
    label->setTextColor(kInk);
    label->setPosition(pos);
    return label;
}

// The switches, in reading order: caption (a key of "MultiLanguage.plist"), how each is read and
// stored, and where its button sits. Switch buttons are tagged 21 to 23. One-switch scanning has
// the row above the help switches, with the button that sets its step beside it.
struct SwitchRow {
    const char* caption;
    // The setting itself stays with its owner: showSwitch() and flipSwitch() read it through these
    // pointers, and the corner keeps no copy that could go stale.
    bool (*read)();
    void (*write)(bool);
    float x, y;
    float scale; ///< of the design scale: the scanning row is smaller, to fit under the rows
};
// The position in this table is also the index into `switches` and sets the button's tag, 21 for
// the first.
const SwitchRow kSwitchRows[GrownUpsCorner::kSwitches] = {
    {"Count with me after a mistake", &CountWithMe::switchedOn, &CountWithMe::setSwitchedOn, 445, 125, 1},
    {"Easier rounds after mistakes", &game::EasierRounds::switchedOn, &game::EasierRounds::setSwitchedOn, 893,
     125, 1},
    {"Switch scanning", &game::SwitchScan::switchedOn, &game::SwitchScan::setSwitchedOn, 445, 188, 0.8f}};
constexpr int kSwitchTagBase = 20;
// Each caption ends a little left of its switch.
constexpr float kSwitchCaptionGap = 70, kSwitchCaptionWidth = 270;
// The scan's step: its button (showing the seconds) right of the scanning switch, clear of the
// third row's reset button.
constexpr float kStepX = 800, kStepY = 188, kStepScale = 0.7f, kStepCaptionWidth = 220;
const char* const kStepCaption = "Scan step";
// The line about saving runs along the board's bottom edge, under the switches, in a warning red.
constexpr float kSaveNoticeY = 76, kSaveNoticeWidth = 840;
const engine::Color3B kWarningInk{176, 36, 24};
const char* const kSaveNoticeText = "Progress cannot be saved on this device";
// The child's controls along the top, left of the title and above the column pictures: the
// picture, then add and remove, each 75 design units across.
constexpr float kChildControlsY = 688, kChildButtonX = 100, kAddButtonX = 180, kRemoveButtonX = 260;
// The child's picture is drawn at 75 / 160, about 0.47 of its size; add and remove have a scale of
// their own.
constexpr float kChildButtonSide = 75, kChildPictureSide = 160, kControlScale = 0.78f;

// Phases count from 1 and the array from 0, so phase 1's picture is named "rows[0].picture".
std::string rowName(const char* member, int phase) {
    return "rows[" + std::to_string(phase - 1) + "]." + member;
}
} // namespace

// Returns null if the corner can't be made, and `closed` is then not called.
GrownUpsCorner* GrownUpsCorner::open(engine::Node* parent, std::function<void()> closed) {
    GrownUpsCorner* corner = create();
    if (!corner) return nullptr;
    corner->m_closed = std::move(closed);
    // The whole layer moves left by I5_Width on this layout, and its children move with it.
    if (isIphone5) corner->setPositionX(-static_cast<float>(I5_Width));
    parent->addChild(corner, 20000000);
    return corner;
}

// The day is one decimal number, year then month then day: 10203 becomes "0001-02-03". Zero or
// less means no day and gives a dash.
std::string GrownUpsCorner::dayText(int d) {
    if (d <= 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d / 10000, d / 100 % 100, d % 100);
    return text;
}

// The build functions collect their buttons in one list, so each must run before the menu is made
// from it. buildChildControls() comes after the rows and switches because it ends in showChild(),
// which writes to their labels and buttons.
bool GrownUpsCorner::init() {
    if (!Layer::init()) return false;
    game::TouchCatcher catcher = game::addTouchCatcher(this, kBackgroundTag);
    backgroundButton = catcher.button;
    backgroundMenu = catcher.menu;
    board = game::addCentredBoard(this, "Corner_Board.png", "board", 1);

    buildHeader();
    std::vector<engine::MenuItem*> items;
    for (int phase = 1; phase <= kPhases; ++phase)
        buildRow(phase, items);

    buildSwitches(items);
    buildSaveNotice();
    buildChildControls(items);

    auto tapped = [this](engine::Ref*) { closeCorner(); };
    closeButton = engine::MenuItemImage::create("PopUp_Close.png", "PopUp_Close.png", tapped);
    ZB_NAME(closeButton);
    closeButton->setTag(kCloseTag);
    closeButton->setScale(designScale());
    closeButton->setPosition(designX(930), designY(700));
    items.push_back(closeButton);
    cornerMenu = engine::Menu::create(items);
    ZB_NAME(cornerMenu);
    cornerMenu->setPosition(0, 0);
    addChild(cornerMenu, 3);

    // An empty node that draws nothing and only marks an area. It spans y 82 to 222 in design
    // units, around the switch rows at 125 and 188.
    switchesArea = engine::Node::create();
    ZB_NAME(switchesArea);
    switchesArea->setContentSize(engine::Size(designX(900), designY(140)));
    switchesArea->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    switchesArea->setPosition(designX(512), designY(152));
    addChild(switchesArea, 2);
    return true;
}

void GrownUpsCorner::buildHeader() {
    // Clear of the board's top edge, above the column pictures.
    title = caption(OrbMultiLanguageString("For grown-ups"), 34, {designX(512), designY(684)}, "title");
    addChild(title, 2);
    for (int c = 0; c < 5; ++c) {
        engine::Sprite* icon = engine::Sprite::create(kColumns[c].icon);
        icon->setName("columnIcons[" + std::to_string(c) + "]");
        icon->setPosition(designX(kValueX[c]), designY(kHeaderY));
        icon->setScale(designScale());
        addChild(icon, 2);
        engine::Label* label =
            caption(OrbMultiLanguageString(kColumns[c].caption), 17,
                    {designX(kValueX[c]), designY(kCaptionY)}, "columnCaptions[" + std::to_string(c) + "]");
        // A clear gap between neighbours, however long the translation.
        fitWidth(label, designX(kValueX[1] - kValueX[0] - 20));
        addChild(label, 2);
    }
}

// `phase` counts from 1. The reset and confirm buttons share one spot, as do the last day and the
// question, and only one of each pair is visible at a time.
void GrownUpsCorner::buildRow(int phase, std::vector<engine::MenuItem*>& items) {
    Row& row = rows[phase - 1];
    const float y = designY(kRowY[phase - 1]);
    row.picture = engine::Sprite::create(game::fileName("Level_Screen_Lvl%d.png", phase));
    row.picture->setName(rowName("picture", phase));
    row.picture->setPosition(designX(kPictureX), y);
    // Every phase's picture fits the same box of about one row, so that the wide one of Phase 3
    // stays in the pictures' column.
    const engine::Size size = row.picture->getContentSize();
    // The smaller ratio keeps the proportions and fits both sides: a picture of 200 by 92 gets
    // min(0.5, 1) = 0.5. One without a size keeps scale 1 instead of being divided by zero.
    const float fit = size.width > 0 && size.height > 0
                          ? std::min(kPictureBox.width / size.width, kPictureBox.height / size.height)
                          : 1.0f;
    row.picture->setScale(designScale() * fit);
    addChild(row.picture, 2);

    // Pointers to the row's label members, so that one loop can fill them. Their order must match
    // `names` and kValueX.
    engine::Label** values[5] = {&row.highestStep, &row.rounds, &row.firstTry, &row.largestNumber,
                                 &row.lastDay};
    const char* names[5] = {"highestStep", "rounds", "firstTry", "largestNumber", "lastDay"};
    for (int c = 0; c < 5; ++c) {
        *values[c] = caption("", c == 4 ? 24.0f : 40.0f, {designX(kValueX[c]), y}, rowName(names[c], phase));
        addChild(*values[c], 2);
    }
    row.confirmCaption = caption(OrbMultiLanguageString("Clear this phase?"), 20, {designX(kValueX[4]), y},
                                 rowName("confirmCaption", phase));
    // The limit is 915 - 640 - 80 = 195 design units. Centred at 778, the question then ends short
    // of the reset column and of the largest number, even in a long translation.
    fitWidth(row.confirmCaption, designX(kResetX - kValueX[3] - 80));
    row.confirmCaption->setVisible(false);
    addChild(row.confirmCaption, 2);

    row.resetButton = engine::MenuItemImage::create("Corner_Reset.png", "Corner_Reset.png",
                                                    [this, phase](engine::Ref*) { askReset(phase); });
    row.resetButton->setName(rowName("resetButton", phase));
    row.resetButton->setTag(phase);
    row.resetButton->setScale(designScale());
    row.resetButton->setPosition(designX(kResetX), y);
    items.push_back(row.resetButton);
    row.confirmButton = engine::MenuItemImage::create("Corner_Confirm.png", "Corner_Confirm.png",
                                                      [this, phase](engine::Ref*) { confirmReset(phase); });
    row.confirmButton->setName(rowName("confirmButton", phase));
    row.confirmButton->setTag(kConfirmTagBase + phase);
    row.confirmButton->setScale(designScale());
    row.confirmButton->setPosition(designX(kResetX), y);
    // Starts hidden and disabled; askReset() shows it first and enables it only after a delay.
    row.confirmButton->setVisible(false);
    row.confirmButton->setEnabled(false);
    items.push_back(row.confirmButton);
    // Last, since it writes into the five labels made above.
    showRecord(phase);
}

// Reads the stored record anew each time, so it also serves after a reset and after a change of
// child.
void GrownUpsCorner::showRecord(int phase) {
    Row& row = rows[phase - 1];
    const game::LearningRecord::Phase r = game::LearningRecord::read(phase);
    row.highestStep->setString(std::to_string(r.highestStep));
    row.rounds->setString(std::to_string(r.rounds));
    row.firstTry->setString(std::to_string(r.firstTry));
    row.largestNumber->setString(std::to_string(r.largestNumber));
    row.lastDay->setString(dayText(r.lastDay));
}

void GrownUpsCorner::buildSwitches(std::vector<engine::MenuItem*>& items) {
    for (int i = 0; i < kSwitches; ++i) {
        Switch& sw = switches[i];
        const std::string name = "switches[" + std::to_string(i) + "].";
        sw.caption = caption(OrbMultiLanguageString(kSwitchRows[i].caption), 22,
                             {designX(kSwitchRows[i].x - kSwitchCaptionGap), designY(kSwitchRows[i].y)},
                             name + "caption");
        // Anchored at its right end, the caption grows to the left. The first one ends at 445 - 70
        // = 375 and, at its full width of 270, starts at 105.
        sw.caption->setAnchorPoint(engine::Vec2(1, 0.5f));
        fitWidth(sw.caption, designX(kSwitchCaptionWidth));
        addChild(sw.caption, 2);
        sw.button = engine::MenuItemImage::create("Corner_Switch_Off.png", "Corner_Switch_Off.png",
                                                  [this, i](engine::Ref*) { flipSwitch(i); });
        sw.button->setName(name + "button");
        sw.button->setTag(kSwitchTagBase + 1 + i);
        sw.button->setScale(designScale() * kSwitchRows[i].scale);
        sw.button->setPosition(designX(kSwitchRows[i].x), designY(kSwitchRows[i].y));
        items.push_back(sw.button);
        // The button was made with the "off" picture whatever the setting; this puts the right one
        // on it.
        showSwitch(i);
    }
    buildScanStep(items);
}

void GrownUpsCorner::buildScanStep(std::vector<engine::MenuItem*>& items) {
    scanStepCaption = caption(OrbMultiLanguageString(kStepCaption), 22,
                              {designX(kStepX - kSwitchCaptionGap), designY(kStepY)}, "scanStepCaption");
    scanStepCaption->setAnchorPoint(engine::Vec2(1, 0.5f));
    // The caption ends at 800 - 70 = 730 and may be 220 wide, so it starts no further left than
    // 510, beyond the centre of the scanning switch at 445.
    fitWidth(scanStepCaption, designX(kStepCaptionWidth));
    addChild(scanStepCaption, 2);
    scanStepButton = engine::MenuItemImage::create("Corner_Step.png", "Corner_Step.png",
                                                   [this](engine::Ref*) { nextScanStep(); });
    ZB_NAME(scanStepButton);
    // Follows the last switch: with three switches this is tag 24.
    scanStepButton->setTag(kSwitchTagBase + 1 + kSwitches);
    scanStepButton->setScale(designScale() * kStepScale);
    scanStepButton->setPosition(designX(kStepX), designY(kStepY));
    items.push_back(scanStepButton);
    // The seconds are a child of the button, so they are centred by its unscaled size and take on
    // its scale.
    const engine::Size size = scanStepButton->getContentSize();
    scanStepSeconds = caption("", 30, {size.width / 2, size.height / 2}, "scanStepSeconds");
    scanStepButton->addChild(scanStepSeconds, 1);
    showScanStep();
}

void GrownUpsCorner::showScanStep() {
    // The step is kept in tenths of a second. Whole seconds are shown without a decimal: 20 gives
    // "2 s" and 15 gives "1.5 s".
    const int tenths = game::SwitchScan::stepTenths();
    char text[16];
    std::snprintf(text, sizeof text, tenths % 10 == 0 ? "%.0f s" : "%.1f s", tenths / 10.0);
    scanStepSeconds->setString(text);
}

// Steps on from the stored value and shows what the store returns afterwards, so the button can't
// differ from the setting in use.
void GrownUpsCorner::nextScanStep() {
    audio::engine().playEffect("Other button.mp3", false);
    const int tenths = game::SwitchScan::nextStepTenths(game::SwitchScan::stepTenths());
    game::SwitchScan::setStepTenths(tenths);
    engine::log("Grown-ups' corner: scan step %d tenths", tenths);
    showScanStep();
}

void GrownUpsCorner::buildSaveNotice() {
    saveNotice = caption(OrbMultiLanguageString(kSaveNoticeText), 20, {designX(512), designY(kSaveNoticeY)},
                         "saveNotice");
    // caption() has already set the usual ink, so the warning colour must come after it.
    saveNotice->setTextColor(kWarningInk);
    fitWidth(saveNotice, designX(kSaveNoticeWidth));
    addChild(saveNotice, 2);
    // A flush written behind the frame tells its outcome later, and the corner's own switches and
    // resets flush too: the line follows the stores (the device's and the child's) while the
    // corner is open.
    auto look = [this](float) {
        saveNotice->setVisible(engine::UserDefault::getInstance().lastFlushFailed() ||
                               game::childStore().lastFlushFailed());
    };
    // Called once by hand, so the line is right from the start and not only after the first
    // interval.
    look(0);
    schedule(look, kSaveCheckInterval, engine::kRepeatForever, 0, "saveCheck");
}

// Remembers the child and the number of children for closeCorner(), which compares them to see
// whether the title is out of date.
void GrownUpsCorner::buildChildControls(std::vector<engine::MenuItem*>& items) {
    m_childAtOpen = game::currentChild();
    m_childrenAtOpen = game::children().size();
    auto button = [&](const std::string& picture, const char* name, float x, float scale, auto tapped) {
        auto* item = engine::MenuItemImage::create(picture, picture, tapped);
        item->setName(name);
        item->setScale(designScale() * scale);
        item->setPosition(designX(x), designY(kChildControlsY));
        items.push_back(item);
        return item;
    };
    childButton = button(game::childPictureFile(game::currentPicture()), "childButton", kChildButtonX,
                         kChildButtonSide / kChildPictureSide, [this](engine::Ref*) { pickChild(); });
    addButton = button("Child_Add.png", "addButton", kAddButtonX, kControlScale,
                       [this](engine::Ref*) { addNewChild(); });
    removeButton = button("Child_Remove.png", "removeButton", kRemoveButtonX, kControlScale,
                          [this](engine::Ref*) { askRemove(); });
    // Lies on the same spot as the remove button; showChild() hides it until askRemove() needs it.
    removeConfirmButton = button("Corner_Confirm.png", "removeConfirmButton", kRemoveButtonX, kControlScale,
                                 [this](engine::Ref*) { confirmRemove(); });
    showChild();
}

// Brings the whole corner in line with the current child, and also takes back a removal that was
// waiting for its confirmation.
void GrownUpsCorner::showChild() {
    const std::string picture = game::childPictureFile(game::currentPicture());
    childButton->setNormalImage(picture);
    childButton->setSelectedImage(picture);
    const size_t count = game::children().size();
    // No more children can be added than there are pictures.
    addButton->setVisible(count < static_cast<size_t>(game::kChildPictures));
    addButton->setEnabled(count < static_cast<size_t>(game::kChildPictures));
    // Without this a waiting "removeEnable" would still fire and enable the confirm button after
    // it has been hidden.
    unschedule("removeEnable");
    unschedule("removeTimeOut");
    // The last child can't be removed, so its button goes.
    removeButton->setVisible(count > 1);
    removeButton->setEnabled(count > 1);
    removeConfirmButton->setVisible(false);
    removeConfirmButton->setEnabled(false);
    // Records, switches and scan step are all read again, since another child may now be the
    // current one.
    for (int phase = 1; phase <= kPhases; ++phase)
        showRecord(phase);
    for (int i = 0; i < kSwitches; ++i)
        showSwitch(i);
    showScanStep();
}

void GrownUpsCorner::openPicker(std::vector<int> pictures, int ringed, std::function<void(int)> picked) {
    // One picker at a time; a second request is ignored until the first has closed.
    if (picker) return;
    audio::engine().playEffect("Other button.mp3", false);
    // A reset waiting for its confirmation is dropped, so it isn't left open underneath the
    // picker.
    cancelReset();
    // The close callback clears the pointer before `picked` runs. If it stayed set, no other
    // picker could open and closeCorner() would call a picker that is gone.
    picker =
        ChildPicker::open(this, std::move(pictures), ringed, std::move(picked), [this] { picker = nullptr; });
}

void GrownUpsCorner::pickChild() {
    const std::vector<game::Child> list = game::children();
    std::vector<int> pictures;
    int ringed = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        pictures.push_back(list[i].picture);
        if (list[i].slot == game::currentChild()) ringed = static_cast<int>(i);
    }
    // The list is copied into the callback, so the index tapped refers to the same children that
    // were shown.
    openPicker(pictures, ringed, [this, list](int index) {
        game::switchChild(list[static_cast<size_t>(index)].slot);
        showChild();
    });
}

void GrownUpsCorner::addNewChild() {
    const std::vector<int> free = game::freePictures();
    // No picture is ringed, as none is chosen yet. The copy of `free` turns the index tapped back
    // into a picture number.
    openPicker(free, -1, [this, free](int index) {
        const int slot = game::addChild(free[static_cast<size_t>(index)]);
        // A slot of 0 or less means that no child was added; the current one then stays.
        if (slot > 0) game::switchChild(slot);
        engine::log("Grown-ups' corner: a child is added in slot %d", slot);
        showChild();
    });
}

void GrownUpsCorner::askRemove() {
    // Only one question is open at a time, so a waiting reset is put back first.
    cancelReset();
    audio::engine().playEffect("Other button.mp3", false);
    removeButton->setVisible(false);
    removeButton->setEnabled(false);
    removeConfirmButton->setVisible(true);
    // As the record's reset: a quick second tap on the same spot is not yet a confirmation.
    engine::MenuItemImage* confirm = removeConfirmButton;
    scheduleOnce([confirm](float) { confirm->setEnabled(true); }, kConfirmDelay, "removeEnable");
    // Without an answer showChild() brings the remove button back and hides the confirm button
    // again.
    scheduleOnce([this](float) { showChild(); }, kConfirmTimeout, "removeTimeOut");
}

void GrownUpsCorner::confirmRemove() {
    audio::engine().playEffect("Other button.mp3", false);
    const int slot = game::currentChild();
    if (game::removeChild(slot)) engine::log("Grown-ups' corner: the child in slot %d is removed", slot);
    // Called whether or not the removal worked: either way the timers must stop and the buttons go
    // back.
    showChild();
}

void GrownUpsCorner::showSwitch(int which) {
    const char* picture = kSwitchRows[which].read() ? "Corner_Switch_On.png" : "Corner_Switch_Off.png";
    switches[which].button->setNormalImage(picture);
    switches[which].button->setSelectedImage(picture);
}

// Turns round the stored value, not the picture, and showSwitch() then reads it back.
void GrownUpsCorner::flipSwitch(int which) {
    audio::engine().playEffect("Other button.mp3", false);
    const bool on = !kSwitchRows[which].read();
    kSwitchRows[which].write(on);
    engine::log("Grown-ups' corner: %s %s", kSwitchRows[which].caption, on ? "on" : "off");
    showSwitch(which);
}

void GrownUpsCorner::askReset(int phase) {
    // Puts back any other row that is waiting, so at most one phase can be confirmed.
    cancelReset();
    audio::engine().playEffect("Other button.mp3", false);
    Row& row = rows[phase - 1];
    row.resetButton->setVisible(false);
    row.resetButton->setEnabled(false);
    // Visible but still disabled until "confirmEnable" fires.
    row.confirmButton->setVisible(true);
    row.lastDay->setVisible(false);
    row.confirmCaption->setVisible(true);
    // A quick second tap on the same spot is not yet a confirmation.
    engine::MenuItemImage* confirm = row.confirmButton;
    scheduleOnce([confirm](float) { confirm->setEnabled(true); }, kConfirmDelay, "confirmEnable");
    scheduleOnce([this](float) { cancelReset(); }, kConfirmTimeout, "confirmTimeOut");
}

void GrownUpsCorner::confirmReset(int phase) {
    audio::engine().playEffect("Other button.mp3", false);
    game::LearningRecord::clear(phase);
    engine::log("Grown-ups' corner: the record of phase %d is cleared", phase);
    // Written before cancelReset() makes the last day visible again, so the old day never shows
    // for a moment.
    showRecord(phase);
    cancelReset();
}

// May be called with nothing waiting: it stops both timers and puts all the rows back as they were
// built.
void GrownUpsCorner::cancelReset() {
    // Must not fire later, or it would enable a confirm button that is hidden again.
    unschedule("confirmEnable");
    unschedule("confirmTimeOut");
    for (Row& row : rows) {
        row.confirmButton->setVisible(false);
        row.confirmButton->setEnabled(false);
        row.confirmCaption->setVisible(false);
        row.lastDay->setVisible(true);
        row.resetButton->setVisible(true);
        row.resetButton->setEnabled(true);
    }
}

// While a picker is open this closes only the picker, and the corner needs a second call.
void GrownUpsCorner::closeCorner() {
    if (picker) {
        picker->close();
        return;
    }
    if (m_closing) return;
    m_closing = true;
    audio::engine().playEffect("Other button.mp3", false);
    // Keeps the corner alive until the end of the function, since removal from its parent may drop
    // the last other reference.
    engine::RefPtr<GrownUpsCorner> keep(this);
    std::function<void()> closed = m_closed;
    // Worked out before the corner is removed and `closed` runs, so the callback can't affect the
    // answer. Either a different current child or a different number of children counts.
    const bool childChanged =
        game::currentChild() != m_childAtOpen || game::children().size() != m_childrenAtOpen;
    removeFromParent();
    if (closed) closed();
    // Another child, or a picture button that comes or goes: the title is built again for them.
    if (childChanged)
        if (engine::Scene* title = game::makeScreen("Main_screen"))
            engine::Director::getInstance()->replaceScene(title);
}
