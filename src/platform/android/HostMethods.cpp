// SPDX-License-Identifier: Apache-2.0
#include "platform/android/HostMethods.h"

#include <cstring>
#include <mutex>
#include <set>

#include "engine/base/Log.h"
#include "host/HostClasses.h"

namespace android_host {

// Checks host method lookups against kHostMethods and supplies the class paths and signatures of
// this build. isListedHostMethod passes the table's entries through hostClassPath and
// resolvedSignature, so its callers must hand in strings that are already resolved. A miss is only
// reported: it is logged once and returns false.
const char* hostClassPath(HostClassId cls) {
    switch (cls) {
    case HostClassId::Activity:
        return host::classPath(host::Role::Activity);
    case HostClassId::ActivityBase:
        return host::classPath(host::Role::ActivityBase);
    case HostClassId::JniHelper:
        return host::classPath(host::Role::JniHelper);
    case HostClassId::Analytics:
        return host::classPath(host::Role::Analytics);
    case HostClassId::Renderer:
        return ZB_HOST_RENDERER_CLASS;
    case HostClassId::Audio:
        return ZB_HOST_AUDIO_CLASS;
    case HostClassId::Text:
        return ZB_HOST_TEXT_CLASS;
    case HostClassId::Assets:
        return ZB_HOST_ASSETS_CLASS;
    }
    return "";
}

// Only the first placeholder is replaced: with an activity path of a/B, "()L@activity;" becomes
// "()La/B;". A signature without one comes back unchanged.
std::string resolvedSignature(const char* signature) {
    std::string s(signature);
    const std::string placeholder = "@activity";
    if (size_t at = s.find(placeholder); at != std::string::npos)
        s.replace(at, placeholder.size(), host::classPath(host::Role::Activity));
    return s;
}

bool isListedHostMethod(const char* classPath, const char* name, const char* signature) {
    for (const HostMethod& m : kHostMethods)
        if (std::strcmp(m.name, name) == 0 && std::strcmp(hostClassPath(m.cls), classPath) == 0 &&
            resolvedSignature(m.signature) == signature)
            return true;
    static std::mutex mutex;
    static std::set<std::string> logged;
    std::string key = std::string(classPath) + "." + name + signature;
    {
        std::lock_guard lock(mutex);
        // The insert fails for a key that is already there, which keeps repeated lookups out of
        // the log.
        if (!logged.insert(key).second) return false;
    }
    engine::log("host: %s is not among the host methods the library lists", key.c_str());
    return false;
}

} // namespace android_host
