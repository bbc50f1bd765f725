// SPDX-License-Identifier: Apache-2.0
// An emitter's description as read from a particle file (see FORMAT.md beside this file).
#pragma once

#include <optional>
#include <string>

namespace particles {

/// A value and how far a particle's own value may stray from it either way.
struct Varied {
    float value = 0, variance = 0;
};

/// Colour parts 0..1, each with its variance.
struct VariedColor {
    Varied r, g, b, a;
};

/// Everything a particle file sets; numbers are as in the file (degrees, seconds, units).
struct EmitterConfig {
    int maxParticles = 0;
    float duration = -1; ///< seconds of emission; negative: for ever
    bool radial = false; ///< emitter type 1: particles circle the source
    float emissionRate = 0;
    Varied angle, speed, life, startSize, endSize, startSpin, endSpin;
    float gravityX = 0, gravityY = 0;
    Varied radialAccel, tangentialAccel;
    Varied maxRadius, minRadius, rotatePerSecond;
    float sourceVarianceX = 0, sourceVarianceY = 0;
    VariedColor startColor, endColor;
    int blendSource = 770, blendDestination = 771;
    bool autoRemoveOnFinish = false;
    /// The texture as a data-file name (beside the particle file); "" when none.
    std::string textureFile;

    /// Reads a particle file; a missing or malformed file, a wrong type, a number out of range
    /// or a texture name leaving the asset folder is logged with the file's name and gives
    /// nullopt.
    static std::optional<EmitterConfig> load(const std::string& file);
};

/// End size meaning "the same as the start size".
constexpr float kSameAsStart = -1;

} // namespace particles
