// SPDX-License-Identifier: Apache-2.0
// Fuzz target: a particle file read and its system run for a while, stopped and run again, on a
// phone's stack.
#include "engine/base/Ref.h"
#include "fuzz/FuzzSupport.h"
#include "particles/EmitterConfig.h"
#include "particles/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietEngineWithAssetFolder();
    zbtest::onSmallStack([&] {
        fuzz::writeDataFile("fuzz.plist", fuzz::text(data, size));
        (void)particles::EmitterConfig::load("fuzz.plist");
        {
            engine::RefPtr<particles::ParticleSystem> system(particles::ParticleSystem::create("fuzz.plist"));
            system->resetSystem();
            for (int frame = 0; frame < 90; ++frame) {
                system->update(frame == 45 ? 2.0f : 1.0f / 60);
                if (frame == 60) system->stopSystem();
            }
            (void)system->drawItems();
            system->setEndSize(particles::kSameAsStart);
            system->resetSystem();
            system->update(1.0f / 60);
            (void)system->drawItems();
        }
    });
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
