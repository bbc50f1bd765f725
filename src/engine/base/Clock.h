// SPDX-License-Identifier: Apache-2.0
// The engine's calendar clock: today's date, from the system or set by the platform (the
// simulator fixes it so that runs are reproducible).
#pragma once

namespace engine {

/// Today's local date as the number YYYYMMDD (20260105 for 5 January 2026): the date set with
/// setClockDate if one is set, else the system's.
int todayYyyymmdd();
/// Makes todayYyyymmdd() return `yyyymmdd` from now on; 0 goes back to the system's date.
void setClockDate(int yyyymmdd);

} // namespace engine
