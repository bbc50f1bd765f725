// SPDX-License-Identifier: Apache-2.0
// The monkey: a seeded stream of random events (taps aimed at what is on screen, random taps,
// several fingers, the keys and the switch of switch scanning, held keys, the back key, pause
// and resume, a new GL surface, host callbacks with odd values, waits, jumps between screens)
// sent through the simulator, with the game's invariants checked after every one. Every event
// is a script line, so a failing run can be replayed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Node;
class UserDefault;
} // namespace engine

namespace headless {

class Simulator;

/// What must hold after any event: the running scene is one of the game's screens (or one
/// registered under its layer's name), the stored
/// progress values are 0..9, the running scene holds fewer than Monkey::kNodeCap nodes; after
/// a frame, the keyboard's highlight is on a thing the screen lists, at a place a press
/// reaches; a held key's repeat taps nothing.
/// "" when everything holds, else what is broken.
std::string checkInvariants(const Simulator& sim);

/// Bytes the process has allocated and not freed (the sanitizer's count under ASan).
size_t allocatedBytes();

/// What the monkey's events are made of. Both send every kind of event but the keys.
enum class MonkeyInput {
    /// Taps, fingers and the rest, no keys: the stream the monkey has always sent, so a seed
    /// still leads where it led before.
    Taps,
    /// Keys for the most part, as a child who plays with the keyboard does (the arrows, Tab,
    /// Shift+Tab, Enter, Space, Escape, keys held down), with a tap now and then; a child with
    /// switch scanning on (the store's setting) presses the switch (`monkey N SEED keys`).
    Keys,
};
/// The outcome of one monkey run.
struct MonkeyReport {
    bool ok = true;
    /// The game itself failed (an exception reached the simulator).
    bool gameFailed = false;
    /// What broke, with the event's number and script line.
    std::string failure;
    uint32_t seed = 0;
    uint64_t eventsRun = 0;
    /// Game time the run covered, in seconds.
    double gameSeconds = 0;
    /// Every screen that was running at some point.
    std::set<std::string> screens;
    /// Events sent while each screen was running (after the event).
    std::map<std::string, uint64_t> eventsOnScreen;
    /// The screens entered by the game's own way (not right after a start line).
    std::set<std::string> screensByPlay;
    /// Of those, the screens entered while the last input was a key or the switch, not a finger.
    std::set<std::string> screensByKey;
    /// The highest value stored under each progress key during the run.
    std::map<std::string, int> progressMax;
    /// Stretches of steady play in a phase (see Monkey::run).
    uint64_t focusStretches = 0;
    /// Key lines sent (held keys' repeats among them), and presses of the switch.
    uint64_t keys = 0, keyRepeats = 0, switchPresses = 0;
    /// Screen jumps the monkey made itself (start lines).
    uint64_t jumps = 0;
    /// Store files read back after a flush.
    uint64_t storeReads = 0;
    size_t maxNodes = 0;
    /// Mean allocated bytes over the second and the last tenth of the run (0 for short runs).
    size_t memoryEarly = 0, memoryLate = 0;
    /// Where the replay script of a failed run was written ("" when none).
    std::string replayFile;
    /// A few lines for people: events, screens, nodes, memory, and the failure.
    std::string summary() const;
};

/// The outcome of random tapping against the parental gate.
struct GateReport {
    uint64_t attempts = 0;
    /// Attempts the taps got through.
    uint64_t passed = 0;
    /// Attempts that ended at the 30 s limit rather than on a wrong key.
    uint64_t timedOut = 0;
    uint64_t taps = 0;
    double gameSeconds = 0;
    /// One line: attempts, passes and the pass rate.
    std::string summary() const;
};

/// Sends random events to a started simulator and checks the invariants after each.
class Monkey {
public:
    /// Most nodes the running scene may hold.
    static constexpr size_t kNodeCap = 4000;
    /// Runs at least this long are checked for growth of memory and node count.
    static constexpr uint64_t kGrowthCheckEvents = 5000;

    /// `sim` must be started; `seed` fixes the event stream (with the game's own seed).
    Monkey(Simulator& sim, uint32_t seed, MonkeyInput input = MonkeyInput::Taps);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    /// Sends `events` script lines, checking after each; stops at the first failure, whose
    /// replay script is then written (see replayFile in the report). Now and then, in a phase,
    /// the monkey plays steadily for a stretch (no back key, no way-out buttons, answers first,
    /// time for the rounds' timers), so that rounds are won and progress is stored.
    MonkeyReport run(uint64_t events);
    /// Opens the title screen's parental gate `attempts` times (the title screen is started if
    /// another runs) and sends each gate the monkey's random taps, aimed at what is on screen as
    /// in run(), plus taps anywhere and several fingers, until it closes or lets them through.
    GateReport tryGate(uint64_t attempts);
    /// The script lines sent so far, one a line.
    const std::string& script() const { return m_script; }
    /// The replay script: a header saying how to run it, every line sent, then check.
    std::string replayScript(const std::string& why) const;
    /// The replay script's header: why, and the zumbalo-sim command line that replays it (the
    /// run's options and the store the monkey started from).
    std::string replayHeader(const std::string& why) const;

private:
    struct Target;
    uint64_t next();
    uint64_t below(uint64_t n);
    float between(float lo, float hi);
    bool chance(unsigned percent);
    void plan();
    void planTap();
    void planDrag();
    void planFingers();
    void planHost();
    void planJump();
    std::vector<Target> targets() const;
    unsigned weightOf(const engine::Node* node, const engine::Node* right, bool background) const;
    const engine::Node* nextRightTap() const;
    void planFocused();
    void planKey();
    void planAimedKey();
    void planRandomKey();
    void planHeldKey();
    void planPress();
    std::string randomBannerText();
    std::string point(float x, float y) const;
    std::string checkStore();
    std::string checkStoreFile(engine::UserDefault& store, bool setAfterFlush);
    void writeReplay(const std::string& why);

    Simulator& m_sim;
    uint32_t m_seed;
    MonkeyInput m_input;
    uint64_t m_state;
    std::deque<std::string> m_pending;
    std::string m_script;
    /// The store when run() began, as --set pairs for the replay line.
    std::vector<std::pair<std::string, std::string>> m_startStore;
    std::string m_replayPath;
    MonkeyReport m_report;
    uint64_t m_sinceNewScreen = 0;
    bool m_lastWasJump = false;
    /// The last input line was a key or the switch (not a finger).
    bool m_lastInputWasKey = false;
    /// Events left of a stretch of steady play in a phase (no way out, answers first).
    uint64_t m_focus = 0;
    std::string m_lastScreen;
    /// The listed thing the keys are taking the highlight to.
    engine::RefPtr<engine::Node> m_aim;
};

} // namespace headless
