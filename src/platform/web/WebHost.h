// SPDX-License-Identifier: Apache-2.0
// The page's host bridge: the calls a phone's host classes answer, as a web page can.
#pragma once

#include "host/HostBridge.h"

namespace web {

/// Hands every call to the page's host script (Module.zbHost.hostCall): the share picture is
/// offered there (the Web Share API or a download); advertising, analytics and cross-promotion
/// calls do nothing; the title screen's back press does nothing, as a page cannot close itself.
class WebHost : public host::HostBridge {
public:
    bool callStatic(host::Role role, const char* method, const char* signature,
                    const std::optional<std::string>& arg) override;
};

} // namespace web
