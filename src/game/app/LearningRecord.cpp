// SPDX-License-Identifier: Apache-2.0
#include "game/app/LearningRecord.h"

#include <algorithm>
#include <limits>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"

namespace game {

namespace {
constexpr int kHighestStep = 9;

bool known(int phase) {
    return phase >= 1 && phase <= 3;
}

// A value a damaged or hand-edited store may hold out of range reads as the nearest sound one.
int nonNegative(int v) {
    // A stored -3, for example, reads as 0.
    return std::max(v, 0);
}
} // namespace

std::string LearningRecord::key(int phase, const char* value) {
    return "LearnPhase" + std::to_string(phase) + "_" + value;
}

// Values are made sound on reading, so callers can rely on them: with 5 rounds and 8 first tries
// stored, firstTry reads as 5, and a highest step of 12 reads as 9.
LearningRecord::Phase LearningRecord::read(int phase) {
    Phase r;
    if (!known(phase)) return r;
    engine::UserDefault& store = game::childStore();
    // The index picks the name in kValues, so these numbers must follow the order of that array.
    auto get = [&](int i) { return nonNegative(store.getIntegerForKey(key(phase, kValues[i]).c_str())); };
    r.highestStep = std::min(get(0), kHighestStep);
    r.rounds = get(1);
    r.firstTry = std::min(get(2), r.rounds);
    r.largestNumber = get(3);
    r.lastDay = get(4);
    return r;
}

void LearningRecord::write(int phase, const Phase& r) {
    engine::UserDefault& store = game::childStore();
    // Same order as kValues; a value out of place would be stored under another one's key.
    const int values[5] = {r.highestStep, r.rounds, r.firstTry, r.largestNumber, r.lastDay};
    for (int i = 0; i < 5; ++i)
        store.setIntegerForKey(key(phase, kValues[i]).c_str(), values[i]);
    store.flush();
}

void LearningRecord::roundEnded(int phase, bool firstTry, int number) {
    if (!known(phase)) {
        engine::log("LearningRecord: no phase %d; the round is not recorded", phase);
        return;
    }
    Phase r = read(phase);
    // Counts saturate: a record that cannot grow any more stays at its top, not negative.
    if (r.rounds < std::numeric_limits<int>::max()) ++r.rounds;
    if (firstTry && r.firstTry < r.rounds) ++r.firstTry;
    r.largestNumber = std::max(r.largestNumber, number);
    r.lastDay = engine::todayYyyymmdd();
    write(phase, r);
}

void LearningRecord::progressReached(int phase, int step) {
    if (!known(phase)) return;
    Phase r = read(phase);
    // A step outside the range is pulled in first, so 12 counts as 9 and a negative one never
    // beats the stored step.
    const int reached = std::clamp(step, 0, kHighestStep);
    if (reached <= r.highestStep) return;
    game::childStore().setIntegerForKey(key(phase, kValues[0]).c_str(), reached);
}

void LearningRecord::clear(int phase) {
    if (!known(phase)) return;
    write(phase, Phase{});
}

} // namespace game
