// SPDX-License-Identifier: Apache-2.0
// Tracks, entry hand-over, pose evaluation and the draw quads of a skeleton node.
#include "skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/TextureCache.h"

namespace skeleton {
namespace {

// Tracks are small numbers in practice; a bound keeps a stray index from growing the list.
constexpr int kMaxTracks = 16;

/// Translate, then rotate counter-clockwise, then scale.
engine::AffineTransform localTransform(float x, float y, float rotation, float sx, float sy) {
    // The x axis goes to (c * sx, s * sx) and the y axis to (-s * sy, c * sy), so each scale acts
    // along the shape's own axis before the turn. With rotation 90 and both scales 1, the point
    // (1, 0) lands at (x, y + 1).
    float r = rotation * engine::kDegreesToRadians;
    float c = std::cos(r), s = std::sin(r);
    return {c * sx, s * sx, -s * sy, c * sy, x, y};
}

/// The key at or before `t` and how far `t` lies towards the next key (0 for stepped or last);
/// -1 when `t` lies before the first key, which leaves the value as it is.
template <class Key> int locate(const std::vector<Key>& keys, float t, float& f) {
    f = 0;
    if (keys.empty() || t < keys.front().time) return -1;
    // The search needs keys sorted by time, which keyTime enforces while reading. It finds the
    // first key later than `t`, so the one before it is in force, and of several keys at the same
    // time the last wins. With keys at 0, 1 and 3 and t = 2, it stops at the key for 3: i = 1 and
    // f = (2 - 1) / (3 - 1) = 0.5.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    int i = static_cast<int>(it - keys.begin()) - 1;
    // On the last key f stays 0, so callers may read key i + 1 whenever f > 0 without a bounds
    // check of their own.
    if (static_cast<size_t>(i) + 1 < keys.size() && keys[static_cast<size_t>(i)].curve == Curve::Linear) {
        float t0 = keys[static_cast<size_t>(i)].time, t1 = keys[static_cast<size_t>(i) + 1].time;
        f = t1 > t0 ? (t - t0) / (t1 - t0) : 1;
    }
    return i;
}

float mix(float a, float b, float f) {
    return a + (b - a) * f;
}

// Clamps before scaling, because a value outside 0..1 would not fit a byte: 0.5 gives
// lround(127.5) = 128 and 1.2 gives 255.
unsigned char toByte(float v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& jsonFile,
                                                     const std::string& atlasFile, float scale) {
    auto* node = new SkeletonAnimation();
    node->load(jsonFile, atlasFile, scale);
    node->autorelease();
    return node;
}

void SkeletonAnimation::load(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    m_file = jsonFile;
    m_data = SkeletonData::load(jsonFile, atlasFile, scale);
    if (!m_data) return;
    // From here on m_bones[i] and m_slots[i] belong to entry i of the same list in m_data, and the
    // pose code indexes both sides alike. The resets must run before drawItems below, which reads
    // the pose they write.
    m_bones.resize(m_data->bones.size());
    m_slots.resize(m_data->slots.size());
    resetBones();
    resetSlots();
    // The bounding box is the setup pose's: the game places and sizes skeletons by it, and an
    // animation should not make it wobble.
    bool any = false;
    // The first corner seeds all four limits, so the origin is not drawn into the box by accident:
    // corners from x = 10 to x = 30 give a width of 20, not 30. Slots hidden in the setup pose add
    // nothing, and with no visible slot the box is empty at (0, 0).
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const DrawItem& item : drawItems()) {
        for (const engine::Vec2& p : item.corners) {
            if (!any) minX = maxX = p.x, minY = maxY = p.y, any = true;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    }
    m_setupBounds = engine::Rect(minX, minY, maxX - minX, maxY - minY);
    setContentSize(m_setupBounds.size);
}

// --- tracks --------------------------------------------------------------------------------

const Animation* SkeletonAnimation::findOrLog(const std::string& name) const {
    // The pointer goes into m_data's animation list, which the node's shared_ptr keeps alive, so
    // entries can hold it without owning it. An empty node ends up like an unknown name: null and
    // a log line.
    const Animation* anim = m_data ? m_data->findAnimation(name) : nullptr;
    if (!anim) engine::log("skeleton '%s': no animation '%s'", m_file.c_str(), name.c_str());
    return anim;
}

// Grows the list up to the requested track, so playing on track 2 first also creates empty tracks
// 0 and 1; code that walks m_tracks has to expect empty ones. The returned pointer holds until
// m_tracks next grows or is cleared.
SkeletonAnimation::Track* SkeletonAnimation::trackOrLog(int track, const char* op) {
    if (track < 0 || track >= kMaxTracks) {
        engine::log("skeleton '%s': %s on track %d ignored (tracks are 0..%d)", m_file.c_str(), op, track,
                    kMaxTracks - 1);
        return nullptr;
    }
    if (static_cast<size_t>(track) >= m_tracks.size()) m_tracks.resize(static_cast<size_t>(track) + 1);
    return &m_tracks[static_cast<size_t>(track)];
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    if (engine::trace::enabled())
        emitTrace({{"op", "set"}, {"track", track}, {"name", name}, {"loop", loop}});
    // Name and track are both checked before the track is cleared, so a refused call leaves the
    // current animation playing. Checking the name first also keeps an unknown name from creating
    // tracks.
    const Animation* anim = findOrLog(name);
    if (!anim) return nullptr;
    Track* t = trackOrLog(track, "setAnimation");
    if (!t) return nullptr;
    // Destroys the track's entries, so TrackEntry pointers handed out for them earlier must not be
    // used after this.
    t->clear();
    auto entry = std::make_unique<TrackEntry>();
    entry->m_animation = anim;
    entry->m_loop = loop;
    t->push_back(std::move(entry));
    // The first frame shows at once, so a node drawn before its next update is already posed.
    applyEntry(*t->front());
    return t->front().get();
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (engine::trace::enabled())
        emitTrace({{"op", "add"}, {"track", track}, {"name", name}, {"loop", loop}, {"delay", delay}});
    const Animation* anim = findOrLog(name);
    if (!anim) return nullptr;
    Track* t = trackOrLog(track, "addAnimation");
    if (!t) return nullptr;
    // An infinite delay would make the hand-over time in update unreachable, and NaN would spoil
    // its comparisons.
    if (!std::isfinite(delay)) delay = 0;
    auto entry = std::make_unique<TrackEntry>();
    entry->m_animation = anim;
    entry->m_loop = loop;
    entry->m_delay = delay;
    if (t->empty()) {
        // Nothing to follow: the entry waits `delay` from now.
        entry->m_time = -std::max(delay, 0.0f);
        t->push_back(std::move(entry));
        applyEntry(*t->front());
        return t->front().get();
    }
    // A queued entry stays at time 0 until update hands over to it. Its delay is measured against
    // the play time of the entry in front, not from the moment of this call.
    t->push_back(std::move(entry));
    return t->back().get();
}

void SkeletonAnimation::clearTrack(int track) {
    if (engine::trace::enabled()) emitTrace({{"op", "clear"}, {"track", track}});
    // Empties the one deque but leaves it in the list, so the other tracks keep their numbers.
    if (track >= 0 && static_cast<size_t>(track) < m_tracks.size())
        m_tracks[static_cast<size_t>(track)].clear();
}

void SkeletonAnimation::clearTracks() {
    if (engine::trace::enabled()) emitTrace({{"op", "clear"}, {"track", -1}});
    m_tracks.clear();
}

TrackEntry* SkeletonAnimation::getCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= m_tracks.size()) return nullptr;
    const Track& t = m_tracks[static_cast<size_t>(track)];
    // The front entry may still be waiting for its delay, so a non-null result does not mean that
    // it is already driving the pose.
    return t.empty() ? nullptr : t.front().get();
}

std::string SkeletonAnimation::getCurrentAnimationName(int track) const {
    TrackEntry* e = getCurrent(track);
    return e ? e->getAnimationName() : std::string();
}

std::vector<std::string> SkeletonAnimation::getAnimationNames() const {
    std::vector<std::string> names;
    if (m_data)
        for (const Animation& a : m_data->animations)
            names.push_back(a.name);
    return names;
}

void SkeletonAnimation::setTimeScale(float scale) {
    if (engine::trace::enabled()) emitTrace({{"op", "timeScale"}, {"value", scale}});
    // Time only runs forwards; a nonsense factor stops the animation rather than breaking it.
    m_timeScale = std::isfinite(scale) && scale > 0 ? scale : 0;
}

// --- pose ----------------------------------------------------------------------------------

void SkeletonAnimation::setToSetupPose() {
    if (engine::trace::enabled()) emitTrace({{"op", "setup"}, {"value", "all"}});
    resetBones();
    resetSlots();
}

void SkeletonAnimation::setBonesToSetupPose() {
    if (engine::trace::enabled()) emitTrace({{"op", "setup"}, {"value", "bones"}});
    resetBones();
}

void SkeletonAnimation::setSlotsToSetupPose() {
    if (engine::trace::enabled()) emitTrace({{"op", "setup"}, {"value", "slots"}});
    resetSlots();
}

void SkeletonAnimation::resetBones() {
    if (!m_data) return;
    // The tracks keep running: the next update writes their keyed values over these, and the setup
    // values last on bones that no playing entry has keyed.
    for (size_t i = 0; i < m_bones.size(); ++i) {
        const BoneData& b = m_data->bones[i];
        m_bones[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    }
    m_worldDirty = true;
}

void SkeletonAnimation::resetSlots() {
    if (!m_data) return;
    // The world matrices are built from bones alone, so m_worldDirty needs no change here.
    for (size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i] = {m_data->slots[i].setupAttachment, m_data->slots[i].color};
}

// Values are worked out from the setup pose, not the current one, so applying the same time twice
// changes nothing and a later track replaces an earlier one's values instead of adding to them. A
// bone or slot value with no key at or before `t` stays as it was.
void SkeletonAnimation::apply(const Animation& anim, float t) {
    float f = 0;
    for (const BoneTimeline& tl : anim.boneTimelines) {
        int i = locate(tl.keys, t, f);
        if (i < 0) continue;
        const NumberKey& k0 = tl.keys[static_cast<size_t>(i)];
        const NumberKey& k1 = f > 0 ? tl.keys[static_cast<size_t>(i) + 1] : k0;
        float a = mix(k0.a, k1.a, f), b = mix(k0.b, k1.b, f);
        const BoneData& setup = m_data->bones[static_cast<size_t>(tl.bone)];
        Bone& bone = m_bones[static_cast<size_t>(tl.bone)];
        // Keys are relative to the setup pose: angles and offsets add, scales multiply. With a
        // setup scale of 2, keys 1 and 1.5 at f = 0.5 give 2 * 1.25 = 2.5.
        switch (tl.kind) {
        case TimelineKind::Rotate:
            bone.rotation = setup.rotation + a;
            break;
        case TimelineKind::Translate:
            bone.x = setup.x + a, bone.y = setup.y + b;
            break;
        case TimelineKind::Scale:
            bone.scaleX = setup.scaleX * a, bone.scaleY = setup.scaleY * b;
            break;
        }
    }
    for (const AttachmentTimeline& tl : anim.attachmentTimelines) {
        // Attachments switch at their keys; they never blend.
        auto it = std::upper_bound(tl.keys.begin(), tl.keys.end(), t,
                                   [](float v, const AttachmentKey& k) { return v < k.time; });
        if (it == tl.keys.begin()) continue;
        m_slots[static_cast<size_t>(tl.slot)].attachment = std::prev(it)->attachment;
    }
    for (const ColorTimeline& tl : anim.colorTimelines) {
        int i = locate(tl.keys, t, f);
        if (i < 0) continue;
        // Unlike bone keys, colour keys replace the setup colour outright.
        const Rgba& c0 = tl.keys[static_cast<size_t>(i)].color;
        const Rgba& c1 = f > 0 ? tl.keys[static_cast<size_t>(i) + 1].color : c0;
        m_slots[static_cast<size_t>(tl.slot)].color = {mix(c0.r, c1.r, f), mix(c0.g, c1.g, f),
                                                       mix(c0.b, c1.b, f), mix(c0.a, c1.a, f)};
    }
    m_worldDirty = true;
}

void SkeletonAnimation::applyEntry(const TrackEntry& e) {
    if (e.m_time < 0) return; // still waiting for its delay
    // A loop wraps, so 2.5 seconds into a 1-second animation shows 0.5; a single play stops at `d`
    // and holds its last pose. The d > 0 test matters because fmod by zero gives NaN.
    float d = e.m_animation->duration;
    float t = e.m_time;
    if (e.m_loop && d > 0)
        t = std::fmod(t, d);
    else
        t = std::min(t, d);
    apply(*e.m_animation, t);
}

void SkeletonAnimation::update(float dt) {
    // Each step is added to m_time, so one NaN or infinite dt would stay in the entry's time for
    // good.
    if (!m_data || !std::isfinite(dt) || dt <= 0) return;
    float step = dt * m_timeScale;
    // Works in two passes: this one advances the tracks and hands over, the last one applies each
    // front entry in track order. Where two tracks key the same bone the higher one therefore
    // wins, whatever a hand-over wrote in between.
    for (Track& track : m_tracks) {
        if (track.empty()) continue;
        track.front()->m_time += step;
        // Hand over to queued entries whose start has come, passing on the time left over so a
        // hand-over inside a frame loses nothing.
        while (track.size() > 1) {
            TrackEntry& cur = *track[0];
            TrackEntry& next = *track[1];
            // Measured on the outgoing entry's own clock. With a duration of 1 and a delay of 0.3
            // the end is 1, so a time of 1.05 passes 0.05 on. A loop of duration 1 followed by a
            // delay of 2.5 plays two and a half times.
            float endAt = std::max(cur.getDuration(), next.m_delay);
            if (cur.m_time < endAt) break;
            float left = cur.m_time - endAt;
            // Finish the pose the outgoing entry was heading for: bones the next one does not
            // key keep its last values rather than those of the previous frame.
            // A loop handing over on a loop boundary ends on its last key, not its first.
            float d = cur.getDuration();
            cur.m_time = endAt;
            // For a whole number of plays fmod gives 0, which applyEntry would show as the first
            // key. An end at 2 with d = 1 is such a case; an end at 2.5 is not, and poses at 0.5.
            if (cur.m_loop && d > 0 && std::fmod(endAt, d) == 0)
                apply(*cur.m_animation, d);
            else
                applyEntry(cur);
            // The loop then tests the new front entry, so one long step can run through several
            // short ones. Popping destroys `cur`; `next` stays valid because the deque holds
            // pointers, not the entries themselves.
            next.m_time = left;
            track.pop_front();
        }
    }
    for (const Track& track : m_tracks)
        if (!track.empty()) applyEntry(*track.front());
}

void SkeletonAnimation::updateWorld() const {
    // Pose writers just set the flag and readers come through here, so several applied tracks cost
    // one rebuild.
    if (!m_worldDirty) return;
    m_world.resize(m_bones.size());
    for (size_t i = 0; i < m_bones.size(); ++i) {
        const Bone& b = m_bones[i];
        engine::AffineTransform local = localTransform(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        int parent = m_data->bones[i].parent;
        // Parents stand before their children in the bone list, as parseBones insists, so
        // m_world[parent] already belongs to this pose.
        m_world[i] = parent < 0 ? local : m_world[static_cast<size_t>(parent)] * local;
    }
    m_worldDirty = false;
}

const engine::AffineTransform* SkeletonAnimation::getBoneWorldTransform(const std::string& bone) const {
    int i = m_data ? m_data->findBone(bone) : -1;
    if (i < 0) return nullptr;
    updateWorld();
    // Points into the cached matrices, so the values change at the next rebuild; copy them to keep
    // a pose.
    return &m_world[static_cast<size_t>(i)];
}

void SkeletonAnimation::collectTextures(engine::TextureUse& use) const {
    if (m_data && !m_data->pageFile.empty())
        use.add(engine::TextureCache::getInstance().addImage(m_data->pageFile));
}

void SkeletonAnimation::draw(engine::DrawList& list, const engine::AffineTransform& world,
                             float opacity) const {
    const std::string* lastFile = nullptr;
    engine::Texture2D* texture = nullptr;
    // The range-for keeps the returned vector alive for the whole loop, which lastFile relies on
    // since it points into the items.
    for (const DrawItem& item : drawItems()) {
        if (!lastFile || item.imageFile != *lastFile || lastFile->empty()) {
            lastFile = &item.imageFile;
            texture = engine::TextureCache::getInstance().addImage(item.imageFile);
        }
        engine::DrawQuad& q = list.add();
        q.texture = texture;
        for (int k = 0; k < 4; ++k)
            q.corners[k] = world.apply(item.corners[k]);
        q.u0 = item.u0, q.v0 = item.v0, q.u1 = item.u1, q.v1 = item.v1;
        q.r = item.color.r / 255.0f * m_color.r / 255.0f;
        q.g = item.color.g / 255.0f * m_color.g / 255.0f;
        q.b = item.color.b / 255.0f * m_color.b / 255.0f;
        q.a = item.alpha / 255.0f * opacity;
    }
}

std::vector<SkeletonAnimation::DrawItem> SkeletonAnimation::drawItems() const {
    std::vector<DrawItem> items;
    if (!m_data) return items;
    updateWorld();
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& slot = m_slots[i];
        if (slot.attachment < 0) continue;
        // Tests the rounded byte, so a nearly transparent slot is dropped too: 0.001 * 255 rounds
        // to 0.
        unsigned char alpha = toByte(slot.color.a);
        if (alpha == 0) continue;
        const SlotData& sd = m_data->slots[i];
        const RegionAttachment& att = sd.attachments[static_cast<size_t>(slot.attachment)];
        // The right-hand factor acts first: attachment space to bone space, then bone space to
        // node space. The half sizes below centre the picture on the attachment's own origin.
        engine::AffineTransform m = m_world[static_cast<size_t>(sd.bone)] *
                                    localTransform(att.x, att.y, att.rotation, att.scaleX, att.scaleY);
        float hw = att.width * 0.5f, hh = att.height * 0.5f;
        DrawItem item;
        item.imageFile = m_data->pageFile;
        item.corners[0] = m.apply({-hw, -hh});
        item.corners[1] = m.apply({hw, -hh});
        item.corners[2] = m.apply({hw, hh});
        item.corners[3] = m.apply({-hw, hh});
        item.u0 = att.u0, item.v0 = att.v0, item.u1 = att.u1, item.v1 = att.v1;
        item.color = {toByte(slot.color.r), toByte(slot.color.g), toByte(slot.color.b)};
        item.alpha = alpha;
        items.push_back(std::move(item));
    }
    return items;
}

// --- stage and description -----------------------------------------------------------------

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::describe(nlohmann::json& out) const {
    out["skeleton"] = m_file;
    auto names = nlohmann::json::array();
    // Empty tracks give "" instead of being skipped, so a name's position is its track number.
    for (size_t i = 0; i < m_tracks.size(); ++i)
        names.push_back(getCurrentAnimationName(static_cast<int>(i)));
    out["animations"] = names;
    out["timeScale"] = m_timeScale;
}

void SkeletonAnimation::emitTrace(nlohmann::json fields) const {
    fields["node"] = getName();
    engine::trace::emit("anim", fields);
}

} // namespace skeleton
