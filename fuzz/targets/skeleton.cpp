// SPDX-License-Identifier: Apache-2.0
// Fuzz target: the skeleton file and its atlas, loaded, posed and played, on a phone's stack.
// The input is the skeleton JSON, then kAtlasMark, then the atlas text (without the mark: all
// skeleton, no atlas).
#include <string>

#include "engine/base/Ref.h"
#include "fuzz/FuzzSupport.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"

namespace {
const std::string kAtlasMark = "\n=====atlas=====\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietEngineWithAssetFolder();
    const std::string input = fuzz::text(data, size);
    size_t mark = input.find(kAtlasMark);
    std::string json = input.substr(0, mark);
    std::string atlas = mark == std::string::npos ? std::string() : input.substr(mark + kAtlasMark.size());

    zbtest::onSmallStack([&] {
        // The loader from texts, at an ordinary and an odd scale.
        skeleton::SkeletonData::parse(json, "fuzz.json", atlas, "fuzz.atlas", 1.0f);
        skeleton::SkeletonData::parse(json, "fuzz.json", atlas, "fuzz.atlas", 0.37f);

        // The node from files: every animation played, queued and mixed, then the pose drawn.
        fuzz::writeDataFile("fuzz.json", json);
        fuzz::writeDataFile("fuzz.atlas", atlas);
        {
            engine::RefPtr<skeleton::SkeletonAnimation> node(
                skeleton::SkeletonAnimation::createWithFile("fuzz.json", "fuzz.atlas", 0.5f));
            std::vector<std::string> names = node->getAnimationNames();
            for (size_t i = 0; i < names.size() && i < 8; ++i) {
                node->setAnimation(0, names[i], i % 2 == 0);
                node->addAnimation(1, names[i], false, 0.1f);
                for (float dt : {0.0f, 1.0f / 60, 0.5f, 3.0f})
                    node->update(dt);
                (void)node->drawItems();
            }
            node->setAnimation(0, "no such animation", true);
            node->setTimeScale(-2);
            node->update(1.0f / 60);
            node->setToSetupPose();
            (void)node->drawItems();
            node->clearTracks();
        }
    });
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
