#include "game/effects/ParticleSetup.h"

bool ParticleSetup::init() {
    if (!Layer::init()) return false;
    return true;
}
void ParticleSetup::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    storeTouchLocation(touches);
}
void ParticleSetup::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    storeTouchLocation(touches);
}
void ParticleSetup::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
    storeTouchLocation(touches);
}
void ParticleSetup::ResetParticle(bool, engine::Vec2, float) {}
void ParticleSetup::ResetTimer() {}
