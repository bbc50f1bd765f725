// SPDX-License-Identifier: Apache-2.0
// Runs work on a thread with as little stack as a phone gives a game thread (1 MiB), so that a
// reader whose depth follows its input overflows here too, whatever the test process's own
// stack. Used by the readers' tests and by the fuzz targets.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace zbtest {

/// The stack of a phone's game thread (Android gives a Java thread 1 MiB).
constexpr size_t kPhoneStackBytes = size_t{1} << 20;

/// Runs `work` on a new thread of `stackBytes` and waits for it. A stack overflow ends the
/// process, as it would on the phone.
inline void onSmallStack(const std::function<void()>& work, size_t stackBytes = kPhoneStackBytes) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, stackBytes);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    if (pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&work)) != 0) {
        std::fprintf(stderr, "onSmallStack: cannot start a thread\n");
        std::abort();
    }
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

} // namespace zbtest
