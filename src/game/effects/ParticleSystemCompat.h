// The particle systems the overlays create. Until the particle runtime is part of the build,
// a stand-in node of the same interface keeps the overlays building and testable; it emits
// nothing but records what it was asked to do.
#pragma once

#if __has_include("particles/ParticleSystem.h")
#include "particles/ParticleSystem.h"
#else
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace particles {

/// Stand-in particle system: keeps its settings and emits nothing.
class ParticleSystem : public engine::Node {
public:
    enum class PositionType { Free, Relative, Grouped };
    static ParticleSystem* create(const std::string& plistFile) {
        auto* p = new ParticleSystem();
        p->m_file = plistFile;
        p->autorelease();
        return p;
    }
    void setPositionType(PositionType t) { m_positionType = t; }
    void setEndSize(float s) { m_endSize = s; }
    float getEndSize() const { return m_endSize; }
    void resetSystem() { m_active = true; }
    void stopSystem() { m_active = false; }
    bool isActive() const { return m_active; }
    void setAutoRemoveOnFinish(bool on) { m_autoRemove = on; }
    size_t getParticleCount() const { return 0; }
    const std::string& getTextureFile() const { return m_file; }
    const char* getDescriptionType() const override { return "ParticleSystem"; }
    void onEnter() override {
        engine::Node::onEnter();
        if (engine::trace::enabled()) {
            engine::Vec2 w = convertToWorldSpace(engine::Vec2(0, 0));
            engine::trace::emit("particles", {{"file", m_file}, {"x", w.x}, {"y", w.y}});
        }
    }

private:
    std::string m_file;
    PositionType m_positionType = PositionType::Free;
    float m_endSize = 0;
    bool m_active = false;
    bool m_autoRemove = false;
};

} // namespace particles
#endif
