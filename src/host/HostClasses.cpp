// SPDX-License-Identifier: Apache-2.0
#include "host/HostClasses.h"

namespace host {

// Picks a role's Java class path from macros fixed at compile time; a value outside the enum
// reaches the last return.
const char* classPath(Role role) {
    switch (role) {
    case Role::Activity:
        return ZB_HOST_ACTIVITY_CLASS;
    case Role::ActivityBase:
        return ZB_HOST_ACTIVITY_BASE_CLASS;
    case Role::JniHelper:
        return ZB_HOST_JNI_HELPER_CLASS;
    case Role::Analytics:
        return ZB_HOST_ANALYTICS_CLASS;
    }
    return "";
}

} // namespace host
