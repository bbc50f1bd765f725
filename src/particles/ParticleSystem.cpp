// SPDX-License-Identifier: Apache-2.0
// Emission, stepping and the draw list of a particle system.
#include "particles/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/TextureCache.h"

namespace particles {
namespace {

// Each new system takes the next seed, so two systems made in the same order in two runs emit
// the same particles, and no system touches the engine's random source.
std::atomic<uint32_t> g_seedSerial{0};

// Particles alive in all systems together and the area they may cover (all of them step on
// the game thread).
size_t g_alive = 0;
double g_area = 0;
// The files whose emission the bound on particles alive has stopped, logged once each.
std::set<std::string> g_stoppedFiles;

uint32_t nextSeed() {
    // The multiplier is odd, so distinct 32-bit serials give distinct seeds; unsigned arithmetic
    // makes the wrap-around well defined.
    return 0x9E3779B9u * (g_seedSerial.fetch_add(1) + 1) + 0x7F4A7C15u;
}

const char* positionTypeName(ParticleSystem::PositionType t) {
    switch (t) {
    case ParticleSystem::PositionType::Free:
        return "free";
    case ParticleSystem::PositionType::Relative:
        return "relative";
    case ParticleSystem::PositionType::Grouped:
        return "grouped";
    }
    return "free";
}

} // namespace

ParticleSystem::ParticleSystem() : m_rng(nextSeed()) {}
ParticleSystem::~ParticleSystem() {
    dropParticles([](const Particle&) { return true; });
}

void ParticleSystem::resetSeeds() {
    // Affects systems created from now on; existing ones keep the state of their own generator.
    g_seedSerial = 0;
}

size_t ParticleSystem::particlesAlive() {
    return g_alive;
}

double ParticleSystem::areaAlive() {
    return g_area;
}

template <class Pred> void ParticleSystem::dropParticles(Pred gone) {
    for (const Particle& p : m_particles)
        if (gone(p)) g_area -= p.area;
    g_alive -= std::erase_if(m_particles, gone);
    if (g_alive == 0) g_area = 0; // no rounding left over
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    // A system is returned even when the file fails to load. Its m_loaded then stays unset, so it
    // emits nothing and resetSystem cannot switch it on.
    auto* ps = new ParticleSystem();
    ps->m_file = plistFile;
    if (auto config = EmitterConfig::load(plistFile)) {
        ps->m_config = std::move(*config);
        ps->m_loaded = true;
        ps->m_active = true;
        ps->m_particles.reserve(static_cast<size_t>(ps->m_config.maxParticles));
    }
    ps->autorelease();
    return ps;
}

void ParticleSystem::setEndSize(float size) {
    // The negative sentinel kSameAsStart has to be let through explicitly. Living particles keep
    // the size rate worked out at their birth; the new value counts for later ones.
    if (!std::isfinite(size) || (size < 0 && size != kSameAsStart)) {
        engine::log("particles '%s': end size %g ignored", m_file.c_str(), static_cast<double>(size));
        return;
    }
    m_config.endSize.value = size;
}

void ParticleSystem::resetSystem() {
    m_active = m_loaded;
    m_elapsed = 0;
    m_emitCounter = 0;
    dropParticles([](const Particle&) { return true; });
}

void ParticleSystem::stopSystem() {
    // Ends emission alone: living particles go on until their life runs out.
    m_active = false;
}

float ParticleSystem::spread() {
    // Dropping eight bits of a 32-bit number leaves 0 to 16777215, which a float holds exactly.
    // Scaling gives -1 up to but not including 1; 8388608, for example, gives 0.
    return static_cast<float>(m_rng() >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

engine::Vec2 ParticleSystem::currentOrigin() const {
    // The result is stored with each particle at birth. In world or parent space it stays behind
    // when the node moves; grouped particles need no origin because they move with the node.
    switch (m_positionType) {
    case PositionType::Free:
        return getNodeToWorldTransform().apply({0, 0});
    case PositionType::Relative:
        return getNodeToParentTransform().apply({0, 0});
    case PositionType::Grouped:
        break;
    }
    return {0, 0};
}

bool ParticleSystem::emit() {
    const EmitterConfig& c = m_config;
    Particle p;
    p.origin = currentOrigin();
    p.life = std::max(0.0f, vary(c.life));
    // A particle with no life would only divide by zero below; it is never shown anyway.
    float life = std::max(p.life, 1e-6f);
    // One statement each: the order in which a call's arguments are worked out differs between
    // compilers, and x must take the first number on every build.
    const float spreadX = spread();
    const float spreadY = spread();
    engine::Vec2 source(c.sourceVarianceX * spreadX, c.sourceVarianceY * spreadY);
    float angle = vary(c.angle) * engine::kDegreesToRadians;
    if (!c.radial) {
        float speed = vary(c.speed);
        p.pos = source;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAccel = vary(c.radialAccel);
        p.tangentialAccel = vary(c.tangentialAccel);
    } else {
        p.source = source;
        p.angle = angle;
        p.radius = vary(c.maxRadius);
        p.radiusRate = (vary(c.minRadius) - p.radius) / life;
        p.turnRate = vary(c.rotatePerSecond) * engine::kDegreesToRadians;
        p.pos = source + engine::Vec2(std::cos(angle), std::sin(angle)) * p.radius;
    }
    const Varied* start[4] = {&c.startColor.r, &c.startColor.g, &c.startColor.b, &c.startColor.a};
    const Varied* end[4] = {&c.endColor.r, &c.endColor.g, &c.endColor.b, &c.endColor.a};
    for (int i = 0; i < 4; ++i) {
        p.color[i] = std::clamp(vary(*start[i]), 0.0f, 1.0f);
        p.colorRate[i] = (std::clamp(vary(*end[i]), 0.0f, 1.0f) - p.color[i]) / life;
    }
    p.size = std::max(0.0f, vary(c.startSize));
    if (c.endSize.value != kSameAsStart) p.sizeRate = (std::max(0.0f, vary(c.endSize)) - p.size) / life;
    p.rotation = vary(c.startSpin);
    p.rotationRate = (vary(c.endSpin) - p.rotation) / life;
    const float largest = std::max(p.size, p.size + p.sizeRate * life);
    p.area = largest * largest;
    if (g_alive >= kMaxParticlesAlive || g_area + p.area > kMaxAreaAlive) return false;
    if (p.life > 0) {
        m_particles.push_back(p);
        ++g_alive;
        g_area += p.area;
    }
    return true;
}

void ParticleSystem::step(Particle& p, float dt) const {
    if (!m_config.radial) {
        // Radial and tangential pulls are about the emitter's source point.
        engine::Vec2 radial;
        float len = p.pos.length();
        // At the source itself there is no direction, and dividing by the zero length would spoil
        // the position with NaN.
        if (len > 0) radial = p.pos * (1.0f / len);
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        engine::Vec2 tangential(-radial.y, radial.x);
        engine::Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel +
                             engine::Vec2(m_config.gravityX, m_config.gravityY);
        // Velocity is updated before position, so the new velocity already counts in this step;
        // swapping the two lines would change the paths.
        p.velocity = p.velocity + accel * dt;
        p.pos = p.pos + p.velocity * dt;
    } else {
        p.angle += p.turnRate * dt;
        p.radius += p.radiusRate * dt;
        // Recomputed from angle and radius each time, so the position does not drift off the
        // circle through accumulated error.
        p.pos = p.source + engine::Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    for (int i = 0; i < 4; ++i)
        p.color[i] = std::clamp(p.color[i] + p.colorRate[i] * dt, 0.0f, 1.0f);
    p.size = std::max(0.0f, p.size + p.sizeRate * dt);
    p.rotation += p.rotationRate * dt;
}

void ParticleSystem::update(float dt) {
    if (!std::isfinite(dt) || dt <= 0) return;
    for (Particle& p : m_particles) {
        p.life -= dt;
        if (p.life > 0) step(p, dt);
    }
    dropParticles([](const Particle& p) { return p.life <= 0; });

    if (m_active) {
        const size_t max = static_cast<size_t>(m_config.maxParticles);
        if (m_config.emissionRate > 0 && m_particles.size() < max) {
            const double interval = 1.0 / m_config.emissionRate;
            m_emitCounter += dt;
            // A little slack so that frames adding up to an interval emit on time.
            while (m_particles.size() < max && m_emitCounter + 1e-6 >= interval) {
                if (!emit()) {
                    // What is not emitted now is not owed: no burst follows once others end.
                    m_emitCounter = 0;
                    if (g_stoppedFiles.insert(m_file).second)
                        engine::log("particles '%s': the particles alive in all systems are at their bound "
                                    "(%zu, or %g square units); it emits none until some end",
                                    m_file.c_str(), kMaxParticlesAlive, kMaxAreaAlive);
                    break;
                }
                m_emitCounter -= interval;
            }
        }
        m_elapsed += dt;
        if (m_config.duration >= 0 && m_elapsed + 1e-6f >= m_config.duration) m_active = false;
    }
    if (!m_active && m_particles.empty() && m_config.autoRemoveOnFinish && getParent()) removeFromParent();
}

std::vector<ParticleSystem::DrawItem> ParticleSystem::drawItems() const {
    std::vector<DrawItem> items;
    items.reserve(m_particles.size());
    // Origins kept in world or parent space are brought into node space as the node is now.
    engine::AffineTransform toNode;
    if (m_positionType == PositionType::Free)
        toNode = getWorldToNodeTransform();
    else if (m_positionType == PositionType::Relative)
        toNode = getNodeToParentTransform().inverse();
    for (const Particle& p : m_particles) {
        // A free particle born with the node at x 100 gets origin -30 once an unrotated, unscaled
        // node stands at 130, so it appears to stay in place. The particle's own offset is then
        // added in node space.
        engine::Vec2 at = m_positionType == PositionType::Grouped ? p.pos : toNode.apply(p.origin) + p.pos;
        items.push_back({at, p.size, p.rotation, p.color[0], p.color[1], p.color[2], p.color[3]});
    }
    return items;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    if (engine::trace::enabled()) {
        engine::Vec2 w = getNodeToWorldTransform().apply({0, 0});
        engine::trace::emit("particles", {{"file", m_file}, {"x", w.x}, {"y", w.y}});
    }
}

void ParticleSystem::describe(nlohmann::json& out) const {
    out["file"] = m_file;
    out["count"] = m_particles.size();
    out["active"] = m_active;
    out["positionType"] = positionTypeName(m_positionType);
}

void ParticleSystem::collectTextures(engine::TextureUse& use) const {
    // Names the same file that draw fetches; a system without a texture has nothing to report.
    if (!m_config.textureFile.empty())
        use.add(engine::TextureCache::getInstance().addImage(m_config.textureFile));
}

void ParticleSystem::draw(engine::DrawList& list, const engine::AffineTransform& world, float opacity) const {
    engine::Texture2D* texture = engine::TextureCache::getInstance().addImage(m_config.textureFile);
    // Without a valid texture nothing is drawn, though update still moves and ages the particles.
    if (!texture->isValid()) return;
    for (const DrawItem& p : drawItems()) {
        float h = p.size * 0.5f;
        float r = -p.rotation * engine::kDegreesToRadians; // clockwise on screen
        // Half the side is already multiplied in, so a particle of size 10 without rotation has cs
        // 5 and sn 0, and its corners lie 5 units from the centre along each axis.
        float cs = std::cos(r) * h, sn = std::sin(r) * h;
        // Corners of a square of side `size` centred on the particle, rotated.
        engine::Vec2 local[4] = {{p.pos.x - cs + sn, p.pos.y - sn - cs},
                                 {p.pos.x + cs + sn, p.pos.y + sn - cs},
                                 {p.pos.x + cs - sn, p.pos.y + sn + cs},
                                 {p.pos.x - cs - sn, p.pos.y - sn + cs}};
        engine::DrawQuad& q = list.add();
        q.texture = texture;
        // The node's transform comes last, so its scale and rotation act on the particle's size
        // and angle too.
        for (int k = 0; k < 4; ++k)
            q.corners[k] = world.apply(local[k]);
        q.r = p.r, q.g = p.g, q.b = p.b, q.a = p.a * opacity;
        q.additive = isAdditive();
    }
}

} // namespace particles
