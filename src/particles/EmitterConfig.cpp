// SPDX-License-Identifier: Apache-2.0
// Reading particle files: every key is checked for its type and range, so that a broken file
// gives a clear log line and an emitter that shows nothing.
#include "particles/EmitterConfig.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/store/Plist.h"

namespace particles {
namespace {

// Beyond these a value is taken for corruption: no effect of the game comes near them.
constexpr double kMaxNumber = 1e6;
// What one system may cost (the game's largest effect: 120 particles, 150 a second, living at
// most 1.8 s, 54 units across): bounds on its particles, how fast they come, how long they
// live and how large they are drawn.
constexpr int kMaxParticles = 500;
constexpr double kMaxEmissionRate = 1000;
constexpr double kMaxLifespan = 10;
constexpr double kMaxSize = 64;

// Carries the log text from the first bad key up to EmitterConfig::load, which catches it, so it
// does not reach callers.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string formatted(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

class Reader {
public:
    explicit Reader(const engine::PlistValue& dict) : m_dict(dict) {}

    // Lets read() tell an absent key from one that is present with the value zero.
    bool has(const char* key) const { return !m_dict[key].isNone(); }

    /// A number key; absent gives `fallback` (or fails when `required`).
    float number(const char* key, float fallback, double lo = -kMaxNumber, double hi = kMaxNumber,
                 bool required = false) const {
        const engine::PlistValue& v = m_dict[key];
        if (v.isNone()) {
            if (required) throw Fault(std::string("missing key '") + key + "'");
            return static_cast<float>(fallback);
        }
        double d = v.asDouble(std::numeric_limits<double>::quiet_NaN());
        if (!std::isfinite(d)) throw Fault(std::string("key '") + key + "' is not a finite number");
        if (d < lo || d > hi) throw Fault(std::string("key '") + key + "' is out of range");
        return static_cast<float>(d);
    }
    /// Fails when a particle's own value of `v` may pass `hi`.
    void atMost(const Varied& v, double hi, const char* what) const {
        if (v.value + std::fabs(v.variance) > hi)
            throw Fault(std::string(what) + " may reach " + formatted(v.value + std::fabs(v.variance)) +
                        ", more than " + formatted(hi));
    }
    Varied varied(const char* key, const char* varianceKey, float fallback = 0,
                  double lo = -kMaxNumber) const {
        return {number(key, fallback, lo), number(varianceKey, 0)};
    }
    VariedColor color(const char* prefix, const char* variancePrefix) const {
        auto part = [&](const char* p, const char* name) { return std::string(p) + name; };
        VariedColor c;
        Varied* parts[4] = {&c.r, &c.g, &c.b, &c.a};
        const char* names[4] = {"Red", "Green", "Blue", "Alpha"};
        for (int i = 0; i < 4; ++i)
            *parts[i] = {number(part(prefix, names[i]).c_str(), 0),
                         number(part(variancePrefix, names[i]).c_str(), 0)};
        return c;
    }
    bool flag(const char* key) const {
        const engine::PlistValue& v = m_dict[key];
        if (v.isNone()) return false;
        if (v.isDict() || v.isArray()) throw Fault(std::string("key '") + key + "' is not a boolean");
        return v.asBool(false);
    }
    std::string text(const char* key) const {
        const engine::PlistValue& v = m_dict[key];
        if (v.isNone()) return {};
        if (!v.isString()) throw Fault(std::string("key '") + key + "' is not a string");
        return v.asString();
    }

private:
    const engine::PlistValue& m_dict;
};

std::string folderOf(const std::string& file) {
    // The slash is kept so a file name can be appended directly: "fx/a.plist" gives "fx/", and a
    // name without a slash gives an empty string.
    auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

EmitterConfig read(const engine::PlistValue& root, const std::string& file) {
    if (!root.isDict()) throw Fault("the top level is not a dictionary");
    Reader r(root);
    EmitterConfig c;
    c.maxParticles = static_cast<int>(r.number("maxParticles", 0, 0, kMaxParticles, true));
    c.duration = r.number("duration", -1);
    int type = static_cast<int>(r.number("emitterType", 0, 0, 1));
    if (type != r.number("emitterType", 0)) throw Fault("key 'emitterType' is neither 0 nor 1");
    c.radial = type == 1;
    c.life = {r.number("particleLifespan", 0, 0, kMaxLifespan, true),
              r.number("particleLifespanVariance", 0)};
    r.atMost(c.life, kMaxLifespan, "a particle's life");
    c.emissionRate = r.has("emissionRate") ? r.number("emissionRate", 0, 0, kMaxEmissionRate)
                     : c.life.value > 0    ? static_cast<float>(c.maxParticles) / c.life.value
                                           : 0;
    if (c.emissionRate > kMaxEmissionRate)
        throw Fault("the emission rate without 'emissionRate', maxParticles / particleLifespan, is " +
                    formatted(c.emissionRate) + " a second, more than " + formatted(kMaxEmissionRate));
    c.angle = r.varied("angle", "angleVariance");
    c.speed = r.varied("speed", "speedVariance");
    c.gravityX = r.number("gravityx", 0);
    c.gravityY = r.number("gravityy", 0);
    c.radialAccel = r.varied("radialAcceleration", "radialAccelVariance");
    c.tangentialAccel = r.varied("tangentialAcceleration", "tangentialAccelVariance");
    c.startSize = r.varied("startParticleSize", "startParticleSizeVariance", 0, 0);
    r.atMost(c.startSize, kMaxSize, "a particle's start size");
    c.endSize = r.varied("finishParticleSize", "finishParticleSizeVariance", kSameAsStart, kSameAsStart);
    r.atMost(c.endSize, kMaxSize, "a particle's end size");
    if (c.endSize.value < 0 && c.endSize.value != kSameAsStart)
        throw Fault("key 'finishParticleSize' is negative (only -1, the same as the start, is allowed)");
    c.startColor = r.color("startColor", "startColorVariance");
    c.endColor = r.color("finishColor", "finishColorVariance");
    c.sourceVarianceX = r.number("sourcePositionVariancex", 0);
    c.sourceVarianceY = r.number("sourcePositionVariancey", 0);
    c.startSpin = r.varied("rotationStart", "rotationStartVariance");
    c.endSpin = r.varied("rotationEnd", "rotationEndVariance");
    c.maxRadius = r.varied("maxRadius", "maxRadiusVariance");
    c.minRadius = r.varied("minRadius", "minRadiusVariance");
    c.rotatePerSecond = r.varied("rotatePerSecond", "rotatePerSecondVariance");
    c.blendSource = static_cast<int>(r.number("blendFuncSource", 770, 0, 0xffff));
    c.blendDestination = static_cast<int>(r.number("blendFuncDestination", 771, 0, 0xffff));
    c.autoRemoveOnFinish = r.flag("autoRemoveOnFinish");
    std::string texture = r.text("textureFileName");
    if (!texture.empty()) {
        // The texture lies beside the particle file, and never outside the asset folder.
        c.textureFile = folderOf(file) + texture;
        if (!engine::FileUtils::isSafeRelativeName(c.textureFile))
            throw Fault("texture name '" + texture + "' is not a plain name inside the asset folder");
    }
    return c;
}

} // namespace

std::optional<EmitterConfig> EmitterConfig::load(const std::string& file) {
    // A missing file is logged by the file lookup, a malformed one by the reader, both by name.
    engine::PlistValue root = engine::plist::load(file);
    if (root.isNone()) return std::nullopt;
    // One fault discards the whole configuration, so callers get either a fully checked one or
    // nullopt.
    try {
        return read(root, file);
    } catch (const std::exception& e) {
        engine::log("particles '%s': %s", file.c_str(), e.what());
        return std::nullopt;
    }
}

} // namespace particles
