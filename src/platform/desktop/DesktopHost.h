// SPDX-License-Identifier: Apache-2.0
// The desktop's host bridge: the calls an Android host would answer, logged to the console.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host/HostBridge.h"

namespace desktop {

/// Logs every call and traces it as the simulator's host does (a "host" event, for --trace);
/// shows where the share picture was written; takes the title screen's back press
/// ("getInstance") as the wish to quit; advertising and cross-promotion do nothing.
class DesktopHost : public host::RecordingHost {
public:
    /// `onQuit` runs when the game hands a back press to the host.
    explicit DesktopHost(std::function<void()> onQuit) : m_onQuit(std::move(onQuit)) {}
    bool callStatic(host::Role role, const char* method, const char* signature,
                    const std::optional<std::string>& arg) override;

private:
    std::function<void()> m_onQuit;
};

} // namespace desktop
