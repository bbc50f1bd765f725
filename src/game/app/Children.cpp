// SPDX-License-Identifier: Apache-2.0
#include "game/app/Children.h"

#include <algorithm>
#include <array>

#include "engine/base/FileSystem.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/store/UserDefault.h"
#include "game/app/FileNames.h"
#include "game/app/ScreenRegistry.h"

namespace game {

namespace {

// Lives in the device's store, because its value must be known before any child's store can be
// opened. A missing value, or a slot that holds no child, is resolved by currentChild().
constexpr const char* kCurrentKey = "ChildCurrent";
// The keys of a child's own, whole or by prefix.
constexpr std::array<std::string_view, 6> kChildKeys = {"IsLocalAppLanguage", "MyMultiLanguageID",
                                                        "HelpCountWithMe",    "HelpEasierRounds",
                                                        "SwitchScanning",     "SwitchScanTenths"};
// Anything that starts with one of these counts as a child's key, so "LearnPhase12" does too. A
// device key must not begin this way: storeFor() would send it to the child's store.
constexpr std::array<std::string_view, 2> kChildKeyPrefixes = {"LearnPhase", "DoneValOfPhase"};

engine::UserDefault& device() {
    return engine::UserDefault::getInstance();
}

std::string pictureKey(int slot) {
    return "ChildPicture" + std::to_string(slot);
}

bool validNumber(int n) {
    return n >= 1 && n <= kChildPictures;
}

// The device's list as stored; empty when none was ever stored.
std::vector<Child> storedChildren() {
    std::vector<Child> list;
    // Going up by slot gives a list sorted by slot, which makes front() the lowest slot in
    // currentChild() and removeChild().
    for (int slot = 1; slot <= kChildPictures; ++slot) {
        // A missing key, a bool or a number outside 1..kChildPictures leaves the slot free, so a
        // damaged entry reads as no child.
        int picture = device().getIntegerForKey(pictureKey(slot).c_str(), 0);
        if (validNumber(picture)) list.push_back({slot, picture});
    }
    return list;
}

bool pictureTaken(const std::vector<Child>& list, int picture) {
    return std::any_of(list.begin(), list.end(), [&](const Child& c) { return c.picture == picture; });
}

bool slotTaken(const std::vector<Child>& list, int slot) {
    return std::any_of(list.begin(), list.end(), [&](const Child& c) { return c.slot == slot; });
}

std::string storePath(int slot) {
    return engine::FileUtils::getInstance().getWritablePath() + childFolder(slot) + "/" +
           engine::UserDefault::kFileName;
}

// Adds a child in a free `slot` with a free `picture`. A removed child's files that a cut
// removal may have left in the slot go first: the new child starts empty.
void addAt(int slot, int picture) {
    // Read before the new key is stored: on a device without a list, children() supplies slot 1
    // with picture 1 only while nothing is stored. Adding slot 2 with picture 5 there stores both
    // ChildPicture1 = 1 and ChildPicture2 = 5.
    std::vector<Child> list = children();
    engine::UserDefault::removeFolder(childFolder(slot));
    // The one child of a device without a list gets stored too, now that there are two.
    for (const Child& c : list)
        device().setIntegerForKey(pictureKey(c.slot).c_str(), c.picture);
    device().setIntegerForKey(pictureKey(slot).c_str(), picture);
    device().flush();
    engine::log("Children: added a child in slot %d with picture %d", slot, picture);
}

// True when `file` holds every one of `values` (it was written whole).
bool fileHolds(const std::string& file, const std::map<std::string, engine::UserDefault::Value>& values) {
    engine::FileRead read = engine::fileSystem().read(file, engine::UserDefault::kFileLimit);
    std::map<std::string, engine::UserDefault::Value> onDisk;
    if (!read.status.ok() || !engine::UserDefault::parse(read.bytes, file, onDisk)) return false;
    // Extra keys in the file are accepted. The comparison includes the type, so an int 1 does not
    // match a stored true.
    return std::all_of(values.begin(), values.end(), [&](const auto& kv) {
        auto it = onDisk.find(kv.first);
        return it != onDisk.end() && it->second == kv.second;
    });
}

} // namespace

bool isChildKey(std::string_view key) {
    if (std::find(kChildKeys.begin(), kChildKeys.end(), key) != kChildKeys.end()) return true;
    return std::any_of(kChildKeyPrefixes.begin(), kChildKeyPrefixes.end(),
                       [&](std::string_view prefix) { return key.starts_with(prefix); });
}

std::string childFolder(int slot) {
    return "children/" + std::to_string(slot);
}

// The current child is looked up at each call, so a reference taken before switchChild() still
// means the leaving child's store.
engine::UserDefault& childStore() {
    return engine::UserDefault::inFolder(childFolder(currentChild()));
}

engine::UserDefault& storeFor(std::string_view key) {
    return isChildKey(key) ? childStore() : device();
}

std::vector<Child> children() {
    std::vector<Child> list = storedChildren();
    // The list is therefore never empty, and callers use front() without a check.
    if (list.empty()) list.push_back({1, 1});
    return list;
}

int currentChild() {
    const std::vector<Child> list = children();
    const int stored = device().getIntegerForKey(kCurrentKey, 0);
    // A missing key gives 0, which is no slot. With children in slots 2 and 5, a stored 5 is kept,
    // while a stored 4 or 0 gives 2.
    return slotTaken(list, stored) ? stored : list.front().slot;
}

int currentPicture() {
    const int slot = currentChild();
    for (const Child& c : children())
        if (c.slot == slot) return c.picture;
    return 1;
}

std::string childPictureFile(int picture) {
    // Numbers out of range take the nearest picture: 0 gives 1 and 31 gives 30.
    return fileName("child_%d.png", std::clamp(picture, 1, kChildPictures));
}

std::vector<int> freePictures() {
    const std::vector<Child> list = children();
    std::vector<int> free;
    for (int picture = 1; picture <= kChildPictures; ++picture)
        if (!pictureTaken(list, picture)) free.push_back(picture);
    return free;
}

void switchChild(int slot) {
    if (!slotTaken(children(), slot)) {
        engine::log("Children: no child in slot %d; the current child stays", slot);
        return;
    }
    const int leaving = currentChild();
    if (slot == leaving) return;
    // Everything of the leaving child is on disk before the next one's file is read.
    if (!childStore().flush()) engine::log("Children: the leaving child's store could not be written");
    engine::UserDefault::forgetFolder(childFolder(leaving));
    // Changed only after the flush above, since childStore() follows this key and would otherwise
    // flush the next child's store instead of the leaving one's.
    device().setIntegerForKey(kCurrentKey, slot);
    device().flush();
    engine::log("Children: switched from slot %d to slot %d", leaving, slot);
}

void pickChild(int slot) {
    // An empty slot gets its child first, because switchChild() refuses a slot without one.
    // Picking the current child switches nothing but still builds the title screen again.
    if (!ensureChild(slot)) return;
    switchChild(slot);
    if (engine::Scene* title = makeScreen("Main_screen"))
        engine::Director::getInstance()->replaceScene(title);
}

int addChild(int picture) {
    const std::vector<Child> list = children();
    // On a device without a list, picture 1 already counts as taken and the first child added goes
    // to slot 2.
    if (!validNumber(picture) || pictureTaken(list, picture)) {
        engine::log("Children: picture %d is not free; no child added", picture);
        return 0;
    }
    for (int slot = 1; slot <= kChildPictures; ++slot) {
        if (slotTaken(list, slot)) continue;
        addAt(slot, picture);
        return slot;
    }
    // Reached only when stored children share a picture: 30 children with different pictures use
    // up every number, and the check above refuses first.
    engine::log("Children: every one of the %d slots holds a child; no child added", kChildPictures);
    return 0;
}

bool ensureChild(int slot) {
    if (!validNumber(slot)) {
        engine::log("Children: no slot %d (slots are 1 to %d)", slot, kChildPictures);
        return false;
    }
    const std::vector<Child> list = children();
    if (slotTaken(list, slot)) return true;
    int picture = 1;
    // Ends within range: the slot is free, so at most 29 children are listed and one of the 30
    // pictures is left.
    while (pictureTaken(list, picture))
        ++picture;
    addAt(slot, picture);
    return true;
}

bool removeChild(int slot) {
    const std::vector<Child> list = children();
    if (!slotTaken(list, slot)) {
        engine::log("Children: no child in slot %d to remove", slot);
        return false;
    }
    if (list.size() == 1) {
        engine::log("Children: the last child cannot be removed");
        return false;
    }
    // Switching comes before the deletion because switchChild() flushes the leaving store, which
    // would write the deleted file again. With children in slots 2, 5 and 7, removing a current 2
    // moves to 5, and removing a current 5 moves to 2.
    if (slot == currentChild()) {
        const Child& next = list.front().slot == slot ? list[1] : list.front();
        switchChild(next.slot);
    }
    // The list first: a cut between the two steps leaves files of no child, which the next
    // child added to this slot deletes, never a listed child without a file.
    for (const Child& c : list)
        device().setIntegerForKey(pictureKey(c.slot).c_str(), c.picture);
    device().deleteValueForKey(pictureKey(slot).c_str());
    device().flush();
    engine::UserDefault::removeFolder(childFolder(slot));
    engine::log("Children: removed the child in slot %d", slot);
    return true;
}

void chooseChildAtStart(int slot) {
    // Must run before ensureChild(), which may store a list. The move does nothing once a list
    // exists, so the old values would stay in the device's store.
    moveSingleStoreToFirstChild();
    if (ensureChild(slot)) switchChild(slot);
}

void moveSingleStoreToFirstChild() {
    if (!storedChildren().empty()) return;
    // A copy, so the deletions at the end do not change the map being walked, and fileHolds() has
    // the full set to compare with.
    std::map<std::string, engine::UserDefault::Value> moving;
    for (const auto& [key, value] : device().values())
        if (isChildKey(key)) moving.emplace(key, value);
    if (moving.empty()) return;
    const std::string file = storePath(1);
    // A stat that fails for another reason also stops the move, so a file that may exist is not
    // written over.
    if (engine::fileSystem().stat(file).error != engine::FileError::Missing) {
        // The first child's file exists: these were written afterwards by an older build,
        // which knows only the device file. They stay there, and the child's own file rules.
        return;
    }
    engine::UserDefault& child = engine::UserDefault::inFolder(childFolder(1));
    for (const auto& [key, value] : moving) {
        // The type is kept, as a bool read back as an int would give only the fallback.
        if (const bool* b = std::get_if<bool>(&value))
            child.setBoolForKey(key.c_str(), *b);
        else
            child.setIntegerForKey(key.c_str(), std::get<int>(value));
    }
    child.flush();
    // With write-behind on, flush() returns true before anything is written, so its result proves
    // nothing. The file is read back after this wait.
    engine::UserDefault::waitForWrites();
    if (!fileHolds(file, moving)) {
        engine::log(
            "Children: '%s' could not be written whole; the child's values stay in the device's store too",
            file.c_str());
        return;
    }
    // A cut before this deletion reaches the disk leaves the values in both stores. The next
    // launch then finds the child's file and leaves it as it is.
    for (const auto& [key, value] : moving)
        device().deleteValueForKey(key.c_str());
    device().flush();
    engine::log("Children: moved %zu values of the device's store into '%s'", moving.size(), file.c_str());
}

} // namespace game
