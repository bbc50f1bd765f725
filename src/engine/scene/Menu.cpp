// SPDX-License-Identifier: Apache-2.0
#include "engine/scene/Menu.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/scene/Director.h"

namespace engine {

// Turns touches into button presses. A menu keeps an index of its items beside the child list,
// finds the item under a finger, and tracks that item from touchBegan until the touch ends, is
// cancelled or the menu exits. The item shows its selected state meanwhile, and its callback runs
// if the finger lifts over that same item. References held in m_tracked must be released on each
// of those ways out.
MenuItem::MenuItem() {
    m_anchor = Vec2(0.5f, 0.5f);
}
void MenuItem::activate() {
    if (m_enabled && m_callback) {
        RefPtr<MenuItem> keep(this); // the callback may remove this item
        // The call runs on a copy, so the function stays valid even if m_callback is replaced or
        // destroyed during it.
        MenuCallback cb = m_callback;
        cb(this);
    }
}
void MenuItem::describe(nlohmann::json& out) const {
    out["enabled"] = m_enabled;
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     MenuCallback cb) {
    return create(normal, selected, "", std::move(cb));
}
MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, MenuCallback cb) {
    auto* item = new MenuItemImage();
    item->m_callback = std::move(cb);
    item->m_normal = Sprite::create(normal);
    item->addChild(item->m_normal);
    if (!selected.empty()) {
        item->m_selectedSprite = Sprite::create(selected);
        item->addChild(item->m_selectedSprite);
    }
    if (!disabled.empty()) {
        item->m_disabled = Sprite::create(disabled);
        item->addChild(item->m_disabled);
    }
    // Runs once all the sprites exist: it sizes the item to the normal picture, lines the sprites
    // up at the bottom left corner and picks the one to show.
    item->setNormalImage(normal);
    item->autorelease();
    return item;
}
void MenuItemImage::setNormalImage(const std::string& file) {
    m_normal->setTexture(file);
    Size s = m_normal->getContentSize();
    setContentSize(s);
    for (Sprite* sp : {m_normal, m_selectedSprite, m_disabled}) {
        if (!sp) continue;
        sp->setAnchorPoint(Vec2(0, 0));
        sp->setPosition(0, 0);
    }
    refreshImages();
}
void MenuItemImage::setSelectedImage(const std::string& file) {
    if (!m_selectedSprite) {
        m_selectedSprite = Sprite::create(file);
        m_selectedSprite->setAnchorPoint(Vec2(0, 0));
        addChild(m_selectedSprite);
    } else {
        m_selectedSprite->setTexture(file);
    }
    refreshImages();
}
void MenuItemImage::refreshImages() {
    // Exactly one sprite ends up visible. Disabled wins over selected, and a state without its own
    // picture falls back, so a disabled item with no disabled picture keeps showing its normal or
    // selected one.
    bool showSelected = m_selected && m_selectedSprite;
    bool showDisabled = !m_enabled && m_disabled;
    m_normal->setVisible(!showSelected && !showDisabled);
    if (m_selectedSprite) m_selectedSprite->setVisible(showSelected && !showDisabled);
    if (m_disabled) m_disabled->setVisible(showDisabled);
}
void MenuItemImage::selected() {
    MenuItem::selected();
    refreshImages();
}
void MenuItemImage::unselected() {
    MenuItem::unselected();
    refreshImages();
}
void MenuItemImage::describe(nlohmann::json& out) const {
    MenuItem::describe(out);
    out["image"] = m_normal ? m_normal->getImageFile() : "";
}

Menu::Menu() {
    // Lets a fade of the menu reach its items, through the parent opacity in DrawList::visit.
    m_cascadeOpacity = true;
}
Menu* Menu::create(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->init();
    Size win = Director::getInstance()->getWinSize();
    // Items are placed relative to the window's centre: for a 480x320 window the menu stands at
    // (240, 160).
    menu->setPosition(win.width / 2, win.height / 2);
    for (size_t i = 0; i < items.size(); ++i)
        menu->addChild(items[i], 0);
    menu->autorelease();
    return menu;
}
// Items are indexed whichever addChild overload brought them, and forgotten however they
// leave, so the hit test never sees an item that is gone.
void Menu::insertChild(Node* child, int z) {
    // Has to be read before the base call, which may set the parent. A child that already had one
    // is not indexed, so no item enters m_items twice this way.
    bool fresh = child && !child->getParent();
    Layer::insertChild(child, z);
    if (!fresh || child->getParent() != this) return;
    if (auto* item = dynamic_cast<MenuItem*>(child)) m_items.push_back(item);
}
void Menu::detachChild(size_t index, bool cleanup) {
    // Comes before the base call, because afterwards m_children[index] no longer names the leaving
    // child.
    std::erase(m_items, m_children[index]);
    Layer::detachChild(index, cleanup);
}

MenuItem* Menu::itemForWorldPoint(const Vec2& worldPoint) const {
    // Items are tried in the order they were added, not by z-order, so where two overlap the
    // earlier one takes the touch.
    for (MenuItem* item : m_items) {
        if (!item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(worldPoint);
        Size s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    if (!m_enabled || !isRunning()) return false;
    // The hit test looks at an item's own visibility, so a hidden menu or ancestor has to be ruled
    // out here.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    MenuItem* item = itemForWorldPoint(touch->getLocation());
    if (!item) return false;
    // One finger at a time: while a touch is tracked, another finger on an item is taken by
    // this menu and ignored, so it neither activates an item nor reaches the layers below.
    if (!m_tracked.empty()) return true;
    // The item may be removed from the menu while the finger is down; this reference keeps the
    // pointer in m_tracked valid.
    item->retain();
    m_tracked[touch->getID()] = item;
    item->selected();
    return true;
}
void Menu::touchMoved(Touch* touch) {
    auto it = m_tracked.find(touch->getID());
    if (it == m_tracked.end()) return;
    MenuItem* now = itemForWorldPoint(touch->getLocation());
    // Sliding off the item clears its highlight and sliding back restores it. The tracked item
    // does not change, so other items passed over do not light up.
    if (now != it->second) {
        it->second->unselected();
    } else {
        it->second->selected();
    }
}
void Menu::touchEnded(Touch* touch) {
    auto it = m_tracked.find(touch->getID());
    if (it == m_tracked.end()) return;
    // Takes its own reference before the map's is released, so the item survives until the end of
    // the method. The entry is erased before activate, so a callback that leads to onExit cannot
    // release it a second time.
    RefPtr<MenuItem> item(it->second);
    it->second->release();
    m_tracked.erase(it);
    item->unselected();
    // The hit test passes over hidden, disabled and removed items, so one that became so during
    // the touch is not activated.
    if (m_enabled && itemForWorldPoint(touch->getLocation()) == item.get()) item->activate();
}
void Menu::touchCancelled(Touch* touch) {
    auto it = m_tracked.find(touch->getID());
    if (it == m_tracked.end()) return;
    it->second->unselected();
    it->second->release();
    m_tracked.erase(it);
}
void Menu::onExit() {
    // Gives back the references of fingers still down. When such a finger lifts later, touchEnded
    // finds no entry and does nothing.
    for (auto& [id, item] : m_tracked)
        item->release();
    m_tracked.clear();
    Layer::onExit();
}

} // namespace engine
