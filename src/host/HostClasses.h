// SPDX-License-Identifier: Apache-2.0
// Java class paths of the host's four classes, set when the library is built for a host.
#pragma once

#include "host/HostBridge.h"

namespace host {

/// The JNI class path of the host class playing `role` (e.g. "org/zumbalo/app/AppActivity").
const char* classPath(Role role);

} // namespace host
