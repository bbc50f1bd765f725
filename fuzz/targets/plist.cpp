// SPDX-License-Identifier: Apache-2.0
// Fuzz target: the property-list reader, on a phone's stack. Any bytes give a value or "none",
// and every value can be walked and converted.
#include "engine/store/Plist.h"
#include "fuzz/FuzzSupport.h"

namespace {

size_t walk(const engine::PlistValue& v, int depth) {
    size_t n = 1;
    (void)v.asDouble();
    (void)v.asInt();
    (void)v.asBool();
    (void)v.asString();
    if (depth > 200) return n;
    if (const auto* a = v.array())
        for (const auto& e : *a)
            n += walk(e, depth + 1);
    if (const auto* d = v.dict())
        for (const auto& [key, e] : *d)
            n += walk(e, depth + 1) + (v[key].isNone() ? 0 : 1);
    (void)v[v.size()];
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietEngineWithAssetFolder();
    zbtest::onSmallStack([&] {
        engine::PlistValue v = engine::plist::parse(fuzz::text(data, size), "fuzz.plist");
        walk(v, 0);
    });
    return 0;
}
