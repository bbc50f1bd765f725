// SPDX-License-Identifier: Apache-2.0
// A scene-graph node that poses and animates one skeleton: tracks of animation entries, the
// current pose, and the quads a renderer draws for it.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

/// One animation played on a track. Owned by the node; valid until it is replaced, cleared or
/// finished playing and followed by the next queued entry.
class TrackEntry {
public:
    const std::string& getAnimationName() const { return m_animation->name; }
    bool isLoop() const { return m_loop; }
    /// Seconds queued after the start of the entry before it (see addAnimation).
    float getDelay() const { return m_delay; }
    /// Seconds this entry has played (negative while a first entry waits for its delay).
    float getTrackTime() const { return m_time; }
    /// Length of one play of the animation.
    float getDuration() const { return m_animation->duration; }
    /// True for a non-looping entry that has reached its last key (it holds that pose).
    bool isComplete() const { return !m_loop && m_time >= m_animation->duration; }

private:
    friend class SkeletonAnimation;
    const Animation* m_animation = nullptr;
    bool m_loop = false;
    float m_delay = 0;
    float m_time = 0;
};

/// An animated skeleton. The node's origin is the skeleton's root; its anchor is (0, 0) and its
/// content size the size of the setup pose's bounds (see getSkeletonBounds for where they lie).
class SkeletonAnimation : public engine::Node {
public:
    /// A skeleton read from `jsonFile` and `atlasFile` at `scale`; never null (a missing or
    /// malformed file gives an empty node, logged with its name).
    static SkeletonAnimation* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                             float scale = 1.0f);
    ~SkeletonAnimation() override;

    /// Plays `name` on `track` at once, replacing its current and queued entries. An unknown
    /// name is logged and ignored (null; the track keeps what it had).
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    /// Queues `name` after the last entry of `track`: it starts once the entry before it has
    /// played max(that entry's duration, delay) seconds. On an empty track it starts after
    /// `delay`. Unknown names: as setAnimation.
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    /// Empties a track; the pose stays as it is.
    void clearTrack(int track = 0);
    /// Empties every track.
    void clearTracks();
    /// Bones and slots back to their setup values.
    void setToSetupPose();
    /// Bones back to their setup transforms.
    void setBonesToSetupPose();
    /// Slots back to their setup attachments and colours.
    void setSlotsToSetupPose();
    /// Multiplies the time animations advance by each frame.
    void setTimeScale(float scale);
    float getTimeScale() const { return m_timeScale; }
    /// Asks the renderer to draw the bones too.
    void setDebugBonesEnabled(bool on) { m_debugBones = on; }
    bool isDebugBonesEnabled() const { return m_debugBones; }

    /// Names of the skeleton's animations, in file order.
    std::vector<std::string> getAnimationNames() const;
    /// Name of the animation playing on `track`, "" when none.
    std::string getCurrentAnimationName(int track = 0) const;
    /// The entry playing on `track`, or null.
    TrackEntry* getCurrent(int track = 0) const;
    /// True when the files were read (false for an empty node).
    bool isLoaded() const { return m_data != nullptr; }
    const SkeletonData* getData() const { return m_data.get(); }

    /// One attachment's picture in the current pose.
    struct DrawItem {
        std::string imageFile;
        engine::Vec2 corners[4]; ///< node space: BL, BR, TR, TL
        float u0, v0, u1, v1;    ///< 0..1 of the page, v from the top; BL takes (u0, v1)
        engine::Color3B color;
        unsigned char alpha;
    };
    /// The current pose's pictures, in draw order (hidden slots and zero alpha left out).
    std::vector<DrawItem> drawItems() const;

    /// A bone's transform to node space in the current pose; null for an unknown bone.
    const engine::AffineTransform* getBoneWorldTransform(const std::string& bone) const;
    /// The setup pose's bounds in node space (the root at (0, 0)); the node's content size is
    /// this rectangle's size.
    const engine::Rect& getSkeletonBounds() const { return m_setupBounds; }

    void onEnter() override;
    void update(float dt) override;
    const char* getDescriptionType() const override { return "Skeleton"; }
    void describe(nlohmann::json& out) const override;
    void collectTextures(engine::TextureUse& use) const override;
    void draw(engine::DrawList& list, const engine::AffineTransform& world, float opacity) const override;

public:
    SkeletonAnimation();

private:
    struct Bone {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    };
    struct Slot {
        int attachment = -1;
        Rgba color;
    };
    using Track = std::deque<std::unique_ptr<TrackEntry>>;

    void load(const std::string& jsonFile, const std::string& atlasFile, float scale);
    const Animation* findOrLog(const std::string& name) const;
    Track* trackOrLog(int track, const char* op);
    /// Puts the animation's values at time `t` (of one play) into the pose.
    void apply(const Animation& anim, float t);
    /// Applies a track's current entry at its time.
    void applyEntry(const TrackEntry& e);
    void resetBones();
    void resetSlots();
    void updateWorld() const;
    /// Sends an "anim" event for this node (callers check that tracing is on).
    void emitTrace(nlohmann::json fields) const;

    std::shared_ptr<const SkeletonData> m_data;
    std::string m_file;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
    std::vector<Track> m_tracks;
    float m_timeScale = 1;
    bool m_debugBones = false;
    engine::Rect m_setupBounds;
    mutable std::vector<engine::AffineTransform> m_world;
    mutable bool m_worldDirty = true;
};

} // namespace skeleton
