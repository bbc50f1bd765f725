// SPDX-License-Identifier: Apache-2.0
// Fuzz target: the store file's reader, on a phone's stack. What it accepts it must write back
// so that it reads again as the same values.
#include <cstdlib>
#include <map>

#include "engine/store/UserDefault.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietEngineWithAssetFolder();
    zbtest::onSmallStack([&] {
        std::map<std::string, engine::UserDefault::Value> values, again;
        if (!engine::UserDefault::parse(fuzz::text(data, size), "UserDefault.json", values)) return;
        const std::string written = engine::UserDefault::serialise(values);
        if (!engine::UserDefault::parse(written, "UserDefault.json", again) || again != values) std::abort();
    });
    return 0;
}
