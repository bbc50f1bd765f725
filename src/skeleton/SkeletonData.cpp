// SPDX-License-Identifier: Apache-2.0
// Reading skeleton and atlas files. Every check that can fail names the place in the file
// ("bones[2].parent", "animations.Idle.bones.head.rotate[1].time") so a broken asset is quick to
// find; any fault rejects the whole skeleton, which then shows nothing.
#include "skeleton/SkeletonData.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace skeleton {
namespace {
// A skeleton as parsed, with the texts it was parsed from.
struct ParsedSkeleton {
    // Both texts are kept so that load can compare them with a fresh read. `data` stays null until
    // a parse under the same key has succeeded.
    std::string jsonText;
    std::string atlasText;
    std::shared_ptr<const SkeletonData> data;
};

// File order matters (draw order, animation order), so objects keep the order they were read in.
using Json = nlohmann::ordered_json;

// Bounds that no sensible asset comes near; beyond them a number is taken for corruption.
constexpr double kMaxCoord = 1e6;
// These limits are compared with the absolute value, so they bound negative numbers as well; where
// a sign is not allowed, the caller checks that separately.
constexpr double kMaxScale = 1e4;
constexpr double kMaxTime = 1e4;
constexpr double kMaxPage = 16384;

// Carries a message from deep inside the parsing helpers to SkeletonData::parse, which catches it,
// logs it with the file's name and returns null.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw Fault(where + ": " + what);
}

// Builds the path shown in a fault message: "bones" and "head" give "bones.head". An empty path
// stands for the top level, so the key then appears without a leading dot.
std::string at(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}
// The form for list items: "bones" and 2 give "bones[2]", counted from 0 as in the file's array.
std::string at(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// Returns its argument, so a check can wrap the expression that fetches a member. The result is a
// reference into the parsed JSON and lives no longer than that.
const Json& object(const Json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "expected an object");
    return j;
}
const Json& array(const Json& j, const std::string& where) {
    if (!j.is_array()) fail(where, "expected an array");
    return j;
}

/// A number member: absent or null gives `fallback`; anything not finite or beyond `limit` fails.
float number(const Json& obj, const char* key, float fallback, double limit, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_number()) fail(at(path, key), "expected a number");
    // Read as a double so that the limit is tested before narrowing; a value such as 1e300 is
    // refused here and never reaches the conversion to float.
    double v = it->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > limit) fail(at(path, key), "number out of range");
    return static_cast<float>(v);
}

/// A required number member.
float requiredNumber(const Json& obj, const char* key, double limit, const std::string& path) {
    // The test has to come first, because number would quietly turn an absent member into its
    // fallback.
    if (!obj.contains(key)) fail(at(path, key), "missing");
    return number(obj, key, 0, limit, path);
}

std::string text(const Json& obj, const char* key, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) fail(at(path, key), "missing");
    // Checked by hand so that a wrong type is reported with its path in the file; the library's
    // own type error would not carry that path.
    if (!it->is_string()) fail(at(path, key), "expected a string");
    return it->get<std::string>();
}

/// An optional string member: absent or null gives nullopt.
std::optional<std::string> optionalText(const Json& obj, const char* key, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) fail(at(path, key), "expected a string or null");
    return it->get<std::string>();
}

// Turns four pairs of hex digits, in either case, into fractions of 255. "ff8000FF" gives 1, 128 /
// 255 = about 0.502, 0 and 1. The length is checked first, so the digit loop cannot run past the
// end of the string.
Rgba color(const Json& j, const std::string& where) {
    if (!j.is_string()) fail(where, "expected a colour string RRGGBBAA");
    const std::string s = j.get<std::string>();
    if (s.size() != 8) fail(where, "expected a colour string RRGGBBAA");
    float parts[4];
    for (int i = 0; i < 4; ++i) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            char c = s[static_cast<size_t>(i * 2 + k)];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) fail(where, "expected a colour string RRGGBBAA");
            // The first digit of a pair ends up worth 16 times the second: "80" goes 0, 8, then 8
            // * 16 + 0 = 128.
            v = v * 16 + d;
        }
        parts[i] = static_cast<float>(v) / 255.0f;
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

Curve curve(const Json& key, const std::string& path) {
    // A key without a curve, or with null, is linear. Any other word is a fault, so a misspelt
    // curve is reported instead of playing as linear.
    auto c = optionalText(key, "curve", path);
    if (!c || *c == "linear") return Curve::Linear;
    if (*c == "stepped") return Curve::Stepped;
    fail(at(path, "curve"), "expected \"linear\" or \"stepped\"");
}

/// Reads a key's time and checks it does not go back before the previous key's.
float keyTime(const Json& key, const std::string& path, float previous) {
    object(key, path);
    // Callers pass 0 as `previous` for the first key and the last result after that. Equal times
    // are allowed and make a jump: locate picks the later of the two keys once that time is
    // reached. Its binary search depends on the order enforced here.
    float t = requiredNumber(key, "time", kMaxTime, path);
    if (t < 0) fail(at(path, "time"), "negative time");
    if (t < previous) fail(at(path, "time"), "keys out of time order");
    return t;
}

// A picture's rectangle on the page, in the same units as the page size. parseAtlas admits only
// rectangles that lie within the page, so parseSkin's texture coordinates come out between 0 and
// 1.
struct Region {
    float x, y, width, height;
};

// Lives for one parse: parseSkin copies what it needs from the regions into the attachments, and
// parseSkeleton copies the page name into the result.
struct Atlas {
    std::string page;
    float width = 0, height = 0;
    std::map<std::string, Region> regions;
};

// Keeps the trailing slash so that a file name can be appended directly: "chars/hero.json" gives
// "chars/", and a name without a slash gives "".
std::string folderOf(const std::string& file) {
    auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

Atlas parseAtlas(const Json& root, const std::string& atlasFile) {
    object(root, "top level");
    Atlas atlas;
    std::string image = text(root, "image", "");
    // The page lies beside the atlas; its name must stay inside the asset folder.
    atlas.page = folderOf(atlasFile) + image;
    // The name is tested with its folder in front, since that joined path is the one used for
    // loading. An empty image is tested on its own, as the joined path would then be just the
    // folder.
    if (image.empty() || !engine::FileUtils::isSafeRelativeName(atlas.page))
        fail("image", "page name '" + image + "' is not a plain name inside the asset folder");
    atlas.width = requiredNumber(root, "width", kMaxPage, "");
    atlas.height = requiredNumber(root, "height", kMaxPage, "");
    // parseSkin divides by both sizes, so zero has to be refused as well as negative values.
    if (atlas.width <= 0 || atlas.height <= 0) fail("width", "page size must be positive");
    if (!root.contains("regions")) fail("regions", "missing");
    const Json& regions = object(root["regions"], "regions");
    for (auto it = regions.begin(); it != regions.end(); ++it) {
        std::string path = at("regions", it.key());
        object(it.value(), path);
        Region r{requiredNumber(it.value(), "x", kMaxPage, path),
                 requiredNumber(it.value(), "y", kMaxPage, path),
                 requiredNumber(it.value(), "width", kMaxPage, path),
                 requiredNumber(it.value(), "height", kMaxPage, path)};
        // Has to come before the edge test: a region at x = 10 with width -20 ends at -10 and
        // would pass it.
        if (r.width < 0 || r.height < 0) fail(path, "negative size");
        if (r.x < 0 || r.y < 0 || r.x + r.width > atlas.width || r.y + r.height > atlas.height)
            fail(path, "region outside its page");
        atlas.regions[it.key()] = r;
    }
    return atlas;
}

// Appends bones in file order, and that position becomes the index used by parents, slots and
// timelines. Since a parent must already be in the list, each parent index is smaller than its
// child's, which lets updateWorld compute the matrices in a single pass.
void parseBones(const Json& root, SkeletonData& data, float scale) {
    if (!root.contains("bones")) fail("bones", "missing");
    const Json& bones = array(root["bones"], "bones");
    for (size_t i = 0; i < bones.size(); ++i) {
        std::string path = at("bones", i);
        const Json& b = object(bones[i], path);
        BoneData bone;
        bone.name = text(b, "name", path);
        // Names must be unique because findBone returns the first match; a second bone of the same
        // name could not be reached by slots, children or timelines.
        if (data.findBone(bone.name) >= 0) fail(at(path, "name"), "a second bone called '" + bone.name + "'");
        // Parents come first, so a parent that is not yet known is unknown or part of a cycle.
        if (auto parent = optionalText(b, "parent", path)) {
            bone.parent = data.findBone(*parent);
            if (bone.parent < 0) fail(at(path, "parent"), "no bone '" + *parent + "' listed before it");
        }
        // The load scale goes into positions and not into rotation or scale factors. At a load
        // scale of 0.5 an x of 40 becomes 20, while a scaleX of 2 stays 2; scaling both would
        // shrink child bones twice.
        bone.x = number(b, "x", 0, kMaxCoord, path) * scale;
        bone.y = number(b, "y", 0, kMaxCoord, path) * scale;
        bone.rotation = number(b, "rotation", 0, kMaxCoord, path);
        bone.scaleX = number(b, "scaleX", 1, kMaxScale, path);
        bone.scaleY = number(b, "scaleY", 1, kMaxScale, path);
        data.bones.push_back(std::move(bone));
    }
}

// Setup attachments are returned as names, because the skin that defines them is read later.
// setupNames gets one item per slot, nullopt included, so item i belongs to data.slots[i]. The
// order of slots in the file is the order they are drawn in.
void parseSlots(const Json& root, SkeletonData& data, std::vector<std::optional<std::string>>& setupNames) {
    if (!root.contains("slots")) return;
    const Json& slots = array(root["slots"], "slots");
    for (size_t i = 0; i < slots.size(); ++i) {
        std::string path = at("slots", i);
        const Json& s = object(slots[i], path);
        SlotData slot;
        slot.name = text(s, "name", path);
        if (data.findSlot(slot.name) >= 0) fail(at(path, "name"), "a second slot called '" + slot.name + "'");
        std::string bone = text(s, "bone", path);
        slot.bone = data.findBone(bone);
        if (slot.bone < 0) fail(at(path, "bone"), "no bone '" + bone + "'");
        // An absent or null colour leaves the default that SlotData starts with.
        if (s.contains("color") && !s["color"].is_null()) slot.color = color(s["color"], at(path, "color"));
        setupNames.push_back(optionalText(s, "attachment", path));
        data.slots.push_back(std::move(slot));
    }
}

// Fills the attachment lists of slots that already exist, so parseSlots has to run first. The
// position of an attachment in its slot's list is the index that setup poses and attachment keys
// store.
void parseSkin(const Json& root, SkeletonData& data, const Atlas& atlas, float scale) {
    if (!root.contains("skins")) return;
    const Json& skins = object(root["skins"], "skins");
    // Only the default skin is read; the game has no other.
    if (!skins.contains("default")) return;
    const Json& skin = object(skins["default"], "skins.default");
    for (auto sit = skin.begin(); sit != skin.end(); ++sit) {
        std::string slotPath = at("skins.default", sit.key());
        int slot = data.findSlot(sit.key());
        if (slot < 0) fail(slotPath, "no slot '" + sit.key() + "'");
        object(sit.value(), slotPath);
        for (auto ait = sit.value().begin(); ait != sit.value().end(); ++ait) {
            std::string path = at(slotPath, ait.key());
            const Json& a = object(ait.value(), path);
            RegionAttachment att;
            att.name = ait.key();
            // The region can be left out when it shares the attachment's name, while a "region"
            // member lets several attachments show the same picture.
            std::string regionName = optionalText(a, "region", path).value_or(att.name);
            auto region = atlas.regions.find(regionName);
            if (region == atlas.regions.end()) fail(path, "no atlas region '" + regionName + "'");
            att.x = number(a, "x", 0, kMaxCoord, path) * scale;
            att.y = number(a, "y", 0, kMaxCoord, path) * scale;
            att.rotation = number(a, "rotation", 0, kMaxCoord, path);
            att.scaleX = number(a, "scaleX", 1, kMaxScale, path);
            att.scaleY = number(a, "scaleY", 1, kMaxScale, path);
            // Without a size the attachment shows its region at its own size.
            att.width = number(a, "width", region->second.width, kMaxCoord, path);
            att.height = number(a, "height", region->second.height, kMaxCoord, path);
            if (att.width < 0 || att.height < 0) fail(path, "negative size");
            // Applied after the fallback, so a size from the file and one taken from the region
            // scale alike: a region 32 wide at load scale 0.5 gives a width of 16.
            att.width *= scale;
            att.height *= scale;
            const Region& r = region->second;
            // Turns page units into fractions of the page: a region at x = 64 with width 32 on a
            // page 256 wide runs from u0 = 0.25 to u1 = 0.375. The load scale plays no part here,
            // since it changes the drawn size and not the place on the page.
            att.u0 = r.x / atlas.width;
            att.v0 = r.y / atlas.height;
            att.u1 = (r.x + r.width) / atlas.width;
            att.v1 = (r.y + r.height) / atlas.height;
            data.slots[static_cast<size_t>(slot)].attachments.push_back(std::move(att));
        }
    }
}

// Reads the keys of one bone timeline. `first` and `second` name the members that go to a and b; a
// null `second` leaves b at its default. `fallback` is the value that means "as in the setup pose"
// when a member is absent. `duration` is read and raised, never lowered, so successive calls
// gather the latest key time of the animation.
std::vector<NumberKey> numberKeys(const Json& keys, const std::string& path, const char* first,
                                  const char* second, float fallback, double limit, float factor,
                                  float& duration) {
    array(keys, path);
    std::vector<NumberKey> out;
    float previous = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string kp = at(path, i);
        NumberKey k;
        k.time = previous = keyTime(keys[i], kp, previous);
        // The limit applies to the number as written in the file, before the factor: a translate x
        // of 10 at load scale 2 passes as 10 and is stored as 20.
        k.a = number(keys[i], first, fallback, limit, kp) * factor;
        if (second) k.b = number(keys[i], second, fallback, limit, kp) * factor;
        k.curve = curve(keys[i], kp);
        duration = std::fmax(duration, k.time);
        out.push_back(k);
    }
    return out;
}

// Bone and slot names are resolved to indices here, so playback does no name lookups. That needs
// bones, slots and skin attachments to be complete in `data` before the first animation is read.
// The duration becomes the latest key time over all the timelines.
Animation parseAnimation(const std::string& name, const Json& j, const SkeletonData& data, float scale) {
    std::string path = at("animations", name);
    object(j, path);
    Animation anim;
    anim.name = name;
    if (j.contains("bones")) {
        const Json& bones = object(j["bones"], at(path, "bones"));
        for (auto bit = bones.begin(); bit != bones.end(); ++bit) {
            std::string bp = at(at(path, "bones"), bit.key());
            int bone = data.findBone(bit.key());
            if (bone < 0) fail(bp, "no bone '" + bit.key() + "'");
            object(bit.value(), bp);
            for (auto tit = bit.value().begin(); tit != bit.value().end(); ++tit) {
                std::string tp = at(bp, tit.key());
                BoneTimeline tl;
                tl.bone = bone;
                if (tit.key() == "rotate") {
                    tl.kind = TimelineKind::Rotate;
                    // Angles are added to the setup rotation, so 0 means no change, and the load
                    // scale does not affect them.
                    tl.keys = numberKeys(tit.value(), tp, "angle", nullptr, 0, kMaxCoord, 1, anim.duration);
                } else if (tit.key() == "translate") {
                    tl.kind = TimelineKind::Translate;
                    // Offsets are distances like the bone positions they are added to, so they
                    // take the load scale as well.
                    tl.keys = numberKeys(tit.value(), tp, "x", "y", 0, kMaxCoord, scale, anim.duration);
                } else if (tit.key() == "scale") {
                    tl.kind = TimelineKind::Scale;
                    // Scales multiply the setup scale, so an absent member means 1; a fallback of
                    // 0 would collapse the bone.
                    tl.keys = numberKeys(tit.value(), tp, "x", "y", 1, kMaxScale, 1, anim.duration);
                } else {
                    // An unknown kind fails the file instead of being skipped, so a misspelt
                    // timeline name shows up as a load error and not as a missing movement.
                    fail(tp, "unknown bone timeline (rotate, translate or scale)");
                }
                anim.boneTimelines.push_back(std::move(tl));
            }
        }
    }
    if (j.contains("slots")) {
        const Json& slots = object(j["slots"], at(path, "slots"));
        for (auto sit = slots.begin(); sit != slots.end(); ++sit) {
            std::string sp = at(at(path, "slots"), sit.key());
            int slot = data.findSlot(sit.key());
            if (slot < 0) fail(sp, "no slot '" + sit.key() + "'");
            const SlotData& sd = data.slots[static_cast<size_t>(slot)];
            object(sit.value(), sp);
            for (auto tit = sit.value().begin(); tit != sit.value().end(); ++tit) {
                std::string tp = at(sp, tit.key());
                const Json& keys = array(tit.value(), tp);
                float previous = 0;
                if (tit.key() == "attachment") {
                    AttachmentTimeline tl;
                    tl.slot = slot;
                    for (size_t i = 0; i < keys.size(); ++i) {
                        std::string kp = at(tp, i);
                        AttachmentKey k;
                        k.time = previous = keyTime(keys[i], kp, previous);
                        // The member has to be present even when it is null, so that a forgotten
                        // name is not taken for a deliberate null.
                        if (!keys[i].contains("name")) fail(at(kp, "name"), "missing");
                        // A null name skips the lookup and leaves the key's attachment at its
                        // default.
                        if (auto n = optionalText(keys[i], "name", kp)) {
                            // Searches this slot's own attachments, as the index has meaning only
                            // within that slot's list.
                            k.attachment = sd.findAttachment(*n);
                            if (k.attachment < 0)
                                fail(at(kp, "name"), "no attachment '" + *n + "' in this slot");
                        }
                        // Slot keys count towards the length too, so an animation that does
                        // nothing but swap pictures still has a duration to play through.
                        anim.duration = std::fmax(anim.duration, k.time);
                        tl.keys.push_back(k);
                    }
                    anim.attachmentTimelines.push_back(std::move(tl));
                } else if (tit.key() == "color") {
                    ColorTimeline tl;
                    tl.slot = slot;
                    for (size_t i = 0; i < keys.size(); ++i) {
                        std::string kp = at(tp, i);
                        ColorKey k;
                        k.time = previous = keyTime(keys[i], kp, previous);
                        if (!keys[i].contains("color")) fail(at(kp, "color"), "missing");
                        // Colour keys hold the full colour and not a factor on the setup colour;
                        // apply writes the mixed result straight into the slot.
                        k.color = color(keys[i]["color"], at(kp, "color"));
                        k.curve = curve(keys[i], kp);
                        anim.duration = std::fmax(anim.duration, k.time);
                        tl.keys.push_back(k);
                    }
                    anim.colorTimelines.push_back(std::move(tl));
                } else {
                    fail(tp, "unknown slot timeline (attachment or color)");
                }
            }
        }
    }
    return anim;
}

// The order of the steps matters: slots refer to bones, the skin to slots and atlas regions, setup
// attachments to the skin, and animations to all of these. A fault in any step throws, and the
// half-built data is freed with its shared_ptr.
std::shared_ptr<SkeletonData> parseSkeleton(const Json& root, const Atlas& atlas, float scale) {
    object(root, "top level");
    auto data = std::make_shared<SkeletonData>();
    data->pageFile = atlas.page;
    parseBones(root, *data, scale);
    std::vector<std::optional<std::string>> setupNames;
    parseSlots(root, *data, setupNames);
    parseSkin(root, *data, atlas, scale);
    for (size_t i = 0; i < data->slots.size(); ++i) {
        // A slot without a setup attachment keeps the default index from SlotData.
        if (!setupNames[i]) continue;
        SlotData& slot = data->slots[i];
        slot.setupAttachment = slot.findAttachment(*setupNames[i]);
        if (slot.setupAttachment < 0)
            fail(at(at("slots", i), "attachment"),
                 "no attachment '" + *setupNames[i] + "' in the default skin");
    }
    if (root.contains("animations")) {
        const Json& anims = object(root["animations"], "animations");
        for (auto it = anims.begin(); it != anims.end(); ++it)
            data->animations.push_back(parseAnimation(it.key(), it.value(), *data, scale));
    }
    return data;
}

/// Parses JSON text; a syntax error is logged with the file's name and the byte it stopped at.
std::optional<Json> parseJson(const std::string& text, const char* kind, const std::string& file) {
    try {
        // The result is a whole document or nullopt; exceptions from the library stop here, so
        // callers test the optional and need no handler for syntax errors.
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        engine::log("%s '%s': not valid JSON at byte %zu", kind, file.c_str(), e.byte);
    } catch (const std::exception& e) {
        engine::log("%s '%s': not valid JSON: %s", kind, file.c_str(), e.what());
    }
    return std::nullopt;
}

} // namespace

// Compares names exactly, including case, and returns the first match. -1 means not found, so
// callers must test the result before using it as an index.
int SlotData::findAttachment(const std::string& n) const {
    for (size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].name == n) return static_cast<int>(i);
    return -1;
}

// parseBones also calls this while the list is still growing, and there it sees just the bones
// read so far; the check on parents depends on that.
int SkeletonData::findBone(const std::string& n) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(const std::string& n) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == n) return static_cast<int>(i);
    return -1;
}

// The pointer goes into `animations`, so it is valid while this object lives and the list is not
// changed.
const Animation* SkeletonData::findAnimation(const std::string& n) const {
    for (const Animation& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}

std::shared_ptr<const SkeletonData> SkeletonData::load(const std::string& jsonFile,
                                                       const std::string& atlasFile, float scale) {
    // Both reads go through the asset folder's name checks; a missing file is logged there.
    auto& files = engine::FileUtils::getInstance();
    auto jsonText = files.readDataFile(jsonFile);
    auto atlasText = files.readDataFile(atlasFile);
    if (!jsonText || !atlasText) return nullptr;
    // A screen makes the same characters on every visit (Phase 1 on every round): a skeleton
    // read again with the same bytes is the one parsed before; other bytes are parsed afresh.
    static std::map<std::tuple<std::string, std::string, float>, ParsedSkeleton> parsed;
    // The scale is part of the key because it is worked into the parsed positions and sizes. The
    // same files at scales 1 and 0.5 therefore give two separate results.
    ParsedSkeleton& known = parsed[{jsonFile, atlasFile, scale}];
    // Nodes with equal input share one object, which they can do because it is const and each node
    // keeps its pose in its own m_bones and m_slots.
    if (known.data && known.jsonText == *jsonText && known.atlasText == *atlasText) return known.data;
    auto data = parse(*jsonText, jsonFile, *atlasText, atlasFile, scale);
    // A failed parse is not stored, so the next call tries again and logs again. When changed
    // files replace an earlier result, nodes already using the old data keep it alive through
    // their own shared_ptr. The texts are moved only now, after parse has finished reading them.
    if (data) known = {std::move(*jsonText), std::move(*atlasText), data};
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::parse(const std::string& jsonText,
                                                        const std::string& jsonFile,
                                                        const std::string& atlasText,
                                                        const std::string& atlasFile, float scale) {
    // The scale comes from the caller and not from a file, so it is checked here; NaN or infinity
    // would otherwise spread into every position and size.
    if (!std::isfinite(scale) || std::fabs(scale) > kMaxScale) {
        engine::log("skeleton '%s': load scale out of range", jsonFile.c_str());
        return nullptr;
    }
    // The atlas is read first because parseSkin looks up its regions and divides by its page size.
    // Each file has its own try block, so a fault is logged under the name of the file it came
    // from.
    auto atlasJson = parseJson(atlasText, "atlas", atlasFile);
    if (!atlasJson) return nullptr;
    Atlas atlas;
    try {
        atlas = parseAtlas(*atlasJson, atlasFile);
    } catch (const std::exception& e) {
        engine::log("atlas '%s': %s", atlasFile.c_str(), e.what());
        return nullptr;
    }
    auto skelJson = parseJson(jsonText, "skeleton", jsonFile);
    if (!skelJson) return nullptr;
    try {
        // A Fault thrown by the helpers and an exception from the library both end in the handler
        // below, so the caller sees a complete skeleton or null.
        return parseSkeleton(*skelJson, atlas, scale);
    } catch (const std::exception& e) {
        engine::log("skeleton '%s': %s", jsonFile.c_str(), e.what());
        return nullptr;
    }
}

} // namespace skeleton
