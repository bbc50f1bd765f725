// SPDX-License-Identifier: Apache-2.0
// Several children on one device. Each child has a store of their own (the store's file in the
// folder "children/<slot>" of the writable folder) for what is theirs: the learning record, the
// language choice, the help switches and the progress keys. The device's store keeps the sound
// switch, the first-run marker, the host's keys and the list of children: a picture number per
// slot ("ChildPicture<slot>") and the current slot ("ChildCurrent"). A device that never had a
// second child stores no list: it has one child, in slot 1, with picture 1 (docs/store.md).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class UserDefault;
}

namespace game {

/// How many pictures a child can be shown by, and so how many children a device holds.
constexpr int kChildPictures = 30;

struct Child {
    int slot = 0;    ///< 1..kChildPictures: the folder of the child's store
    int picture = 0; ///< 1..kChildPictures: which animal shows the child
};

/// True for the keys each child has their own of (docs/store.md); the rest are the device's.
bool isChildKey(std::string_view key);

/// The current child's store.
engine::UserDefault& childStore();
/// The store a key belongs in: the current child's for a child key, else the device's.
engine::UserDefault& storeFor(std::string_view key);
/// The folder of a slot's store under the writable folder: "children/<slot>".
std::string childFolder(int slot);

/// Every child, by slot.
std::vector<Child> children();
/// The current child's slot.
int currentChild();
/// The current child's picture number.
int currentPicture();
/// The picture file of a picture number (1..kChildPictures).
std::string childPictureFile(int picture);
/// The picture numbers no child has, in order.
std::vector<int> freePictures();

/// Makes `slot` the current child: the leaving child's store is flushed and written (the
/// background writer waited for) before the next child's file is read. An unknown slot is
/// logged and nothing changes.
void switchChild(int slot);
/// What a tap on a child's picture does: makes sure the slot holds a child, switches to them
/// and builds the title screen again (in the child's language).
void pickChild(int slot);
/// Adds a child shown by `picture` in the lowest free slot and returns the slot; 0 (logged)
/// when the picture is taken, unknown or every slot is used. The current child stays.
int addChild(int picture);
/// Makes sure `slot` holds a child (one with the lowest free picture when it is new); false
/// (logged) for a slot out of range.
bool ensureChild(int slot);
/// Removes the child in `slot` and deletes their store's files. The last child cannot be
/// removed (false, logged); removing the current child makes the first one left current.
bool removeChild(int slot);

/// A shell's --child, before launch: `slot` becomes the current child (a new slot gets a
/// child). A store from before children were kept apart moves to the first child first.
void chooseChildAtStart(int slot);

/// At launch: a device file written before children were kept apart holds the child's keys
/// itself. They move into slot 1's file, and leave the device file only once that file is
/// written and reads back with every value.
void moveSingleStoreToFirstChild();

} // namespace game
