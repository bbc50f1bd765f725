// SPDX-License-Identifier: Apache-2.0
#include "game/screens/ChildPicker.h"

#include <algorithm>
#include <utility>

#include "audio/AudioEngine.h"
#include "engine/scene/Sprite.h"
#include "game/app/Children.h"
#include "game/app/FileNames.h"
#include "game/app/Layout.h"
#include "game/app/NodeNames.h"
#include "game/screens/GrownUpsOverlay.h"

namespace {
constexpr int kBackgroundTag = -1;
// The grid's pitch and centre, in design units, and the arrows beside it.
constexpr float kPitchX = 150, kPitchY = 160, kCentreX = 512, kCentreY = 400;
// With five columns the pictures reach from 152 to 872 across (512 ± 300, plus half of 120), so
// both arrows stand outside the grid.
constexpr float kArrowX[2] = {80, 944}, kArrowY = 400;
// The pictures are drawn 160 pixels across.
constexpr float kPictureSide = 160;
} // namespace

// Returns null, with neither callback called, when the layer can't be made. The list and the
// ringed index must be set before showPage(), which reads both.
ChildPicker* ChildPicker::open(engine::Node* parent, std::vector<int> pictures, int ringed,
                               std::function<void(int)> picked, std::function<void()> closed) {
    ChildPicker* picker = create();
    if (!picker) return nullptr;
    picker->m_pictures = std::move(pictures);
    picker->m_ringed = ringed;
    picker->m_picked = std::move(picked);
    picker->m_closed = std::move(closed);
    // Opens on the page of the ringed picture: index 17 gives page 1, and -1 is raised to 0 and
    // gives page 0.
    picker->showPage(std::max(ringed, 0) / kPerPage);
    parent->addChild(picker, 30000000);
    return picker;
}

// Builds one page of fifteen buttons and no more; showPage() gives them new pictures and places
// for each page.
bool ChildPicker::init() {
    if (!Layer::init()) return false;
    game::TouchCatcher catcher = game::addTouchCatcher(this, kBackgroundTag);
    backgroundButton = catcher.button;
    backgroundButton->setCallback([this](engine::Ref*) { close(); });
    board = game::addCentredBoard(this, "Corner_Board.png", "board", 1);
    ring = engine::Sprite::create("Child_Ring.png");
    ring->setName("ring");
    ring->setScale(designScale() * kTarget / kPictureSide);
    addChild(ring, 3);

    std::vector<engine::MenuItem*> items;
    for (int i = 0; i < kPerPage; ++i) {
        // Picture 1 only fills the button until showPage() sets the real one. The callback keeps
        // the place `i` but reads `page` at the tap: place 2 on page 1 picks index 17.
        auto* button = engine::MenuItemImage::create(game::childPictureFile(1), game::childPictureFile(1),
                                                     [this, i](engine::Ref*) { pick(page * kPerPage + i); });
        button->setName(game::indexed("pictureButtons", i));
        button->setScale(designScale() * kTarget / kPictureSide);
        pictureButtons[i] = button;
        items.push_back(button);
    }
    // The inner callback copies `this` and `step`, since it outlives this function; only the outer
    // lambda works by reference.
    auto arrow = [&](const char* picture, const char* name, int step, float x) {
        auto* button = engine::MenuItemImage::create(picture, picture, [this, step](engine::Ref*) {
            audio::engine().playEffect("Other button.mp3", false);
            showPage(page + step);
        });
        button->setName(name);
        button->setScale(designScale());
        button->setPosition(designX(x), designY(kArrowY));
        items.push_back(button);
        return button;
    };
    prevButton = arrow("Child_Prev.png", "prevButton", -1, kArrowX[0]);
    nextButton = arrow("Child_Next.png", "nextButton", 1, kArrowX[1]);
    engine::Menu* menu = engine::Menu::create(items);
    menu->setName("pickerMenu");
    menu->setPosition(0, 0);
    addChild(menu, 2);
    return true;
}

int ChildPicker::pages() const {
    // Rounds up: 15 pictures make one page and 16 make two. An empty list still has one page,
    // which keeps the clamp in showPage() valid.
    return std::max(1, (static_cast<int>(m_pictures.size()) + kPerPage - 1) / kPerPage);
}

void ChildPicker::showPage(int wanted) {
    page = std::clamp(wanted, 0, pages() - 1);
    // Hidden first, and shown again only if the ringed index lies on this page.
    ring->setVisible(false);
    // A page's rows, and the pictures of each, are centred on the board.
    const int onPage = std::min(kPerPage, static_cast<int>(m_pictures.size()) - page * kPerPage);
    const int rows = (onPage + kColumns - 1) / kColumns;
    for (int i = 0; i < kPerPage; ++i) {
        const int index = page * kPerPage + i;
        // A short last row is centred by its own length. With 7 pictures the second row holds two,
        // at x 437 and 587. Places past the end get positions too, but those buttons are hidden
        // below.
        const int row = i / kColumns, inRow = std::min(kColumns, onPage - row * kColumns);
        pictureButtons[i]->setPosition(
            designX(kCentreX + (static_cast<float>(i % kColumns) - (inRow - 1) / 2.0f) * kPitchX),
            designY(kCentreY - (static_cast<float>(row) - (rows - 1) / 2.0f) * kPitchY));
        engine::MenuItemImage* button = pictureButtons[i];
        const bool used = index < static_cast<int>(m_pictures.size());
        button->setVisible(used);
        button->setEnabled(used);
        if (!used) continue;
        const std::string picture = game::childPictureFile(m_pictures[static_cast<size_t>(index)]);
        button->setNormalImage(picture);
        button->setSelectedImage(picture);
        if (index == m_ringed) {
            ring->setPosition(button->getPosition());
            ring->setVisible(true);
        }
    }
    prevButton->setVisible(page > 0);
    prevButton->setEnabled(page > 0);
    nextButton->setVisible(page + 1 < pages());
    nextButton->setEnabled(page + 1 < pages());
}

void ChildPicker::pick(int index) {
    if (m_closing || index < 0 || index >= static_cast<int>(m_pictures.size())) return;
    // close() may destroy the picker, so the callback is copied first and no member is used after
    // that call. The `closed` callback has therefore run before `picked` does.
    std::function<void(int)> picked = m_picked;
    close();
    if (picked) picked(index);
}

void ChildPicker::close() {
    if (m_closing) return;
    // Set before anything else, so a second tap or a call from inside the callback can't close or
    // pick again.
    m_closing = true;
    audio::engine().playEffect("Other button.mp3", false);
    // Holds the picker until the function ends, as leaving the parent may drop the last other
    // reference.
    engine::RefPtr<ChildPicker> keep(this);
    std::function<void()> closed = m_closed;
    removeFromParent();
    if (closed) closed();
}
