// SPDX-License-Identifier: Apache-2.0
// The immutable part of a skeleton: bones, slots, attachments with their atlas regions and the
// animations, read from a skeleton file and its atlas (see FORMAT.md beside this file).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skeleton {

/// An RGBA colour with parts 0..1.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

/// A bone's setup transform relative to its parent (parent always earlier in the list).
struct BoneData {
    std::string name;
    int parent = -1; ///< index of the parent bone, -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

/// A picture fixed to a bone: a rectangle centred at (x, y) in the bone's space.
struct RegionAttachment {
    std::string name;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    /// The region in its page, as fractions of the page (v from the top).
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

/// A drawing place on a bone; slots are kept in draw order, back to front.
struct SlotData {
    std::string name;
    int bone = 0;
    int setupAttachment = -1; ///< index into `attachments`, -1 for none
    Rgba color;
    /// Attachments of the default skin that belong to this slot.
    std::vector<RegionAttachment> attachments;
    /// Index of the attachment called `name`, or -1.
    int findAttachment(const std::string& name) const;
};

/// How a key's value goes to the next key's.
enum class Curve { Linear, Stepped };

/// A key of one or two numbers (rotate: a only; translate and scale: a, b).
struct NumberKey {
    float time = 0;
    float a = 0, b = 0;
    Curve curve = Curve::Linear;
};

/// A key of a slot's attachment (-1 hides the slot).
struct AttachmentKey {
    float time = 0;
    int attachment = -1;
};

/// A key of a slot's colour.
struct ColorKey {
    float time = 0;
    Rgba color;
    Curve curve = Curve::Linear;
};

/// What a timeline drives.
enum class TimelineKind { Rotate, Translate, Scale };

/// A bone's rotate, translate or scale keys.
struct BoneTimeline {
    int bone = 0;
    TimelineKind kind = TimelineKind::Rotate;
    std::vector<NumberKey> keys;
};

/// A slot's attachment keys.
struct AttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

/// A slot's colour keys.
struct ColorTimeline {
    int slot = 0;
    std::vector<ColorKey> keys;
};

/// A named animation; it lasts until its last key.
struct Animation {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
    std::vector<ColorTimeline> colorTimelines;
};

/// A whole skeleton as loaded, already multiplied by the load scale.
struct SkeletonData {
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Animation> animations; ///< in file order
    /// The atlas page every region lies on, as a data-file name.
    std::string pageFile;

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;

    /// Reads a skeleton file and its atlas at `scale`. Every fault (missing file, malformed
    /// JSON, wrong types, unknown names, numbers out of range, regions outside the page) is
    /// logged with the file's name and gives null. Files read again with the bytes of an earlier
    /// load at the same scale give that load's skeleton, shared.
    static std::shared_ptr<const SkeletonData> load(const std::string& jsonFile, const std::string& atlasFile,
                                                    float scale);
    /// The same from texts already read (the names are used in log lines and to place the page).
    static std::shared_ptr<const SkeletonData> parse(const std::string& jsonText, const std::string& jsonFile,
                                                     const std::string& atlasText,
                                                     const std::string& atlasFile, float scale);
};

} // namespace skeleton
