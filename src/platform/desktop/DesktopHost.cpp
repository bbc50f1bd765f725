// SPDX-License-Identifier: Apache-2.0
// What the desktop does with each host call.
#include "platform/desktop/DesktopHost.h"

#include <cstring>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace desktop {

bool DesktopHost::callStatic(host::Role role, const char* method, const char* signature,
                             const std::optional<std::string>& arg) {
    host::RecordingHost::callStatic(role, method, signature, arg);
    engine::log("host: %s.%s %s%s%s", host::roleName(role), method, signature, arg ? " " : "",
                arg ? arg->c_str() : "");
    if (std::strcmp(method, "SaveImageAndroidJNI") == 0) {
        std::string file = arg ? *arg : "Image_Save.png";
        engine::log("host: share picture written to %s%s",
                    engine::FileUtils::getInstance().getWritablePath().c_str(), file.c_str());
    } else if (std::strcmp(method, "getInstance") == 0) {
        // The title screen's back press: on Android the activity closes; here the window does.
        if (m_onQuit) m_onQuit();
    }
    // Advertising, cross-promotion, language and analytics calls have nothing to show here.
    return true;
}

} // namespace desktop
