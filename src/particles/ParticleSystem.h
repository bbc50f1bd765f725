// SPDX-License-Identifier: Apache-2.0
// A scene-graph node that emits and steps particles as its particle file describes, with a
// random source of its own so that effects never disturb the game's random draws.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "particles/EmitterConfig.h"

namespace particles {

/// A particle emitter. It emits from its node origin while active and steps every frame while
/// on the stage; the node's scale (per axis) scales the whole effect.
class ParticleSystem : public engine::Node {
public:
    /// A system described by `plistFile`, active at once; never null (a missing or malformed
    /// file gives an empty system that emits nothing, logged with its name).
    static ParticleSystem* create(const std::string& plistFile);
    ~ParticleSystem() override;

    /// Where particles live once emitted.
    enum class PositionType {
        Free,     ///< stay where they were emitted in the world
        Relative, ///< stay in place in the emitter's parent (moving the parent carries them)
        Grouped,  ///< move with the emitter
    };
    void setPositionType(PositionType type) { m_positionType = type; }
    PositionType getPositionType() const { return m_positionType; }

    /// Size particles emitted from now on end with (kSameAsStart: their start size).
    void setEndSize(float size);
    float getEndSize() const { return m_config.endSize.value; }
    /// Start again: the particles go and emission restarts from the beginning.
    void resetSystem();
    /// Stop emitting; the particles already out live their lives.
    void stopSystem();
    /// True while emitting.
    bool isActive() const { return m_active; }
    /// When on, a finished system (emission over, no particle left) removes itself.
    void setAutoRemoveOnFinish(bool on) { m_config.autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return m_config.autoRemoveOnFinish; }
    size_t getParticleCount() const { return m_particles.size(); }
    /// True when the file was read.
    bool isLoaded() const { return m_loaded; }
    const EmitterConfig& getConfig() const { return m_config; }
    const std::string& getFile() const { return m_file; }

    /// One particle as drawn: a square of side `size` centred on `pos`.
    struct DrawItem {
        engine::Vec2 pos; ///< node space
        float size;
        float rotation; ///< degrees, clockwise on screen
        float r, g, b, a;
    };
    /// The texture, as a data-file name ("" when none).
    const std::string& getTextureFile() const { return m_config.textureFile; }
    /// True for additive blending (destination factor GL_ONE).
    bool isAdditive() const { return m_config.blendDestination == 1; }
    std::vector<DrawItem> drawItems() const;

    /// Restarts the sequence of seeds given to new systems (a scripted run calls it at start so
    /// that runs look alike).
    static void resetSeeds();

    /// The most particles alive at once in all systems together, and the most square units
    /// they may cover (each counted at the larger of its start and end size, which bounds it
    /// over its life; 500 particles 32 across): effects that pile up (made faster than they
    /// end) cost no more than this to step and to draw. While either is reached no system
    /// emits; each file this stops is logged once.
    static constexpr size_t kMaxParticlesAlive = 500;
    static constexpr double kMaxAreaAlive = 500.0 * 32 * 32;
    /// The particles alive now in all systems together.
    static size_t particlesAlive();
    /// The square units they may cover.
    static double areaAlive();

    void onEnter() override;
    void update(float dt) override;
    const char* getDescriptionType() const override { return "Particles"; }
    void describe(nlohmann::json& out) const override;
    void collectTextures(engine::TextureUse& use) const override;
    void draw(engine::DrawList& list, const engine::AffineTransform& world, float opacity) const override;

public:
    ParticleSystem();

private:
    struct Particle {
        engine::Vec2 origin; ///< where it was emitted, in the space its position type keeps
        engine::Vec2 pos;    ///< offset from the origin, node units
        engine::Vec2 velocity;
        engine::Vec2 source; ///< radial mode: the source offset the circle is drawn around
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, turnRate = 0, radius = 0, radiusRate = 0; // radial mode, radians
        float color[4] = {}, colorRate[4] = {};
        float size = 0, sizeRate = 0, rotation = 0, rotationRate = 0;
        float life = 0;
        float area = 0; ///< the most square units it covers over its life
    };

    /// Makes a particle; false, with nothing made, when the particles alive in all systems
    /// have no room for it.
    bool emit();
    /// Drops every particle for which `gone` is true.
    template <class Pred> void dropParticles(Pred gone);
    void step(Particle& p, float dt) const;
    /// Uniform in -1..1 from the system's own generator.
    float spread();
    float vary(const Varied& v) { return v.value + v.variance * spread(); }
    engine::Vec2 currentOrigin() const;

    EmitterConfig m_config;
    std::string m_file;
    bool m_loaded = false;
    bool m_active = false;
    float m_elapsed = 0;
    float m_emitCounter = 0;
    PositionType m_positionType = PositionType::Free;
    std::vector<Particle> m_particles;
    std::mt19937 m_rng;
};

} // namespace particles
