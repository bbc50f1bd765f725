// SPDX-License-Identifier: Apache-2.0
// The children's pictures to pick one from, over the title screen or the grown-ups' corner: up
// to fifteen a page (five by three, each a target of 120 design units) with page arrows when
// there are more, the chosen one ringed. A tap on a picture picks it; a tap beside the board or
// the back key closes the picker without a pick. Nothing to read: a child finds their animal.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Menu.h"
#include "game/app/ScreenLayer.h"

class ChildPicker : public game::ScreenLayer {
public:
    ZB_SCREEN_FACTORY(ChildPicker)
    /// Opens the picker over `parent` with `pictures` (picture numbers, in order), `ringed` the
    /// index of the ringed one (-1: none). `picked` gets the index tapped, after the picker
    /// has closed; `closed` runs whenever it closes (a pick too).
    static ChildPicker* open(engine::Node* parent, std::vector<int> pictures, int ringed,
                             std::function<void(int index)> picked, std::function<void()> closed = {});

    bool init() override;
    /// Shows page `page` (0 first) of the pictures.
    void showPage(int page);
    /// Picks the picture at `index` of the list and closes.
    void pick(int index);
    /// Closes without a pick.
    void close();

    static constexpr int kColumns = 5, kRows = 3, kPerPage = kColumns * kRows;
    /// Each picture's size on screen, in design units.
    static constexpr float kTarget = 120;

    engine::MenuItemImage* backgroundButton = nullptr;
    engine::Sprite* board = nullptr;
    /// The current page's pictures, row by row from the top left; unused ones are hidden.
    engine::MenuItemImage* pictureButtons[kPerPage] = {};
    engine::MenuItemImage* prevButton = nullptr;
    engine::MenuItemImage* nextButton = nullptr;
    engine::Sprite* ring = nullptr;
    int page = 0;

private:
    int pages() const;

    std::vector<int> m_pictures;
    int m_ringed = -1;
    std::function<void(int)> m_picked;
    std::function<void()> m_closed;
    bool m_closing = false;
};
