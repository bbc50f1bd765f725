// SPDX-License-Identifier: Apache-2.0
#include "engine/base/Clock.h"

#include <ctime>

namespace engine {

namespace {
// Gives the local date as one number, preferring a stored override, where 0 means none is set.
int& fixedDate() {
    static int date = 0;
    return date;
}
} // namespace

int todayYyyymmdd() {
    if (fixedDate() != 0) return fixedDate();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    // tm_year counts from 1900 and tm_mon from 0, so 126, 0, 5 gives 20260105.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

void setClockDate(int yyyymmdd) {
    fixedDate() = yyyymmdd;
}

} // namespace engine
