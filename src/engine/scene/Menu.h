// SPDX-License-Identifier: Apache-2.0
// Menus of image buttons: a menu claims a touch that begins on one of its enabled items.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace engine {

class MenuItem;
/// What a menu item calls when it is activated; receives the item.
using MenuCallback = std::function<void(Ref*)>;

/// A button of a menu.
class MenuItem : public Node {
public:
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    void setCallback(MenuCallback cb) { m_callback = std::move(cb); }
    /// Called on touch end inside the item.
    virtual void activate();
    virtual void selected() { m_selected = true; }
    virtual void unselected() { m_selected = false; }
    bool isSelected() const { return m_selected; }
    const char* getDescriptionType() const override { return "MenuItem"; }
    void describe(nlohmann::json& out) const override;

public:
    MenuItem();

protected:
    MenuCallback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

/// A button drawn from a normal and a selected picture.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected, MenuCallback cb);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, MenuCallback cb);
    /// Changes the normal picture (and takes its size).
    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    Sprite* getNormalImage() const { return m_normal; }
    Sprite* getSelectedImage() const { return m_selectedSprite; }
    void selected() override;
    void unselected() override;
    void describe(nlohmann::json& out) const override;

private:
    void refreshImages();
    Sprite* m_normal = nullptr;
    Sprite* m_selectedSprite = nullptr;
    Sprite* m_disabled = nullptr;
};

/// Holds menu items and serves touches to them (see TouchDispatcher for the order).
class Menu : public Layer {
public:
    static Menu* create(const std::vector<MenuItem*>& items);
    template <class... I> static Menu* create(I*... items) {
        std::vector<MenuItem*> list;
        (((items != nullptr) ? list.push_back(items) : void()), ...);
        return create(list);
    }
    static Menu* create() { return create(std::vector<MenuItem*>{}); }
    /// Turns the menu's input on or off.
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

    /// The enabled, visible item whose box holds the world point, first added first; or null.
    MenuItem* itemForWorldPoint(const Vec2& worldPoint) const;
    /// Touch handling; returns true when the menu claims the touch. While one touch is tracked,
    /// another touch that begins on an item is claimed and ignored until it ends.
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);
    const char* getDescriptionType() const override { return "Menu"; }
    void onExit() override;

public:
    Menu();

protected:
    void insertChild(Node* child, int z) override;
    void detachChild(size_t index, bool cleanup) override;

    bool m_enabled = true;
    std::map<int, MenuItem*> m_tracked;
    std::vector<MenuItem*> m_items; // in the order they were added
};

} // namespace engine
