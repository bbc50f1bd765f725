// SPDX-License-Identifier: Apache-2.0
// The monkey's event stream, its invariant checks and the replay script of a failed run.
#include "platform/headless/Monkey.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>

#include "engine/base/FileSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "engine/transitions/TransitionScene.h"
#include "game/app/AppEntry.h"
#include "game/app/Children.h"
#include "game/app/Globals.h"
#include "game/app/PhaseLayer.h"
#include "game/app/ScreenRegistry.h"
#include "game/app/TapTargets.h"
#include "platform/headless/CommandLine.h"
#include "platform/headless/Dump.h"
#include "platform/headless/ScriptParser.h"
#include "platform/headless/Simulator.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature; both lead to the same
// switch, which picks the heap counter and the death hook below.
#define ZB_MONKEY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZB_MONKEY_ASAN 1
#endif
#endif

#ifdef ZB_MONKEY_ASAN
extern "C" {
size_t __sanitizer_get_current_allocated_bytes();
void __sanitizer_set_death_callback(void (*callback)());
}
#endif

namespace headless {
namespace {

// The run whose replay a crash writes out (one monkey runs at a time).
Monkey* g_running = nullptr;
// Filled by run before the hooks are set, so the death handler finds the path and header ready and
// need not build strings in a broken process.
std::string g_crashPath;
std::string g_crashHeader;

// write may take only part of the buffer, so the loop goes on from where it stopped; an error or a
// zero result ends it.
void writeAllTo(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// Runs when the process dies (a sanitizer report, a fatal signal): only plain system calls on
// buffers that already exist.
void writeReplayOnDeath() {
    if (!g_running || g_crashPath.empty()) return;
    int fd = ::open(g_crashPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    writeAllTo(fd, g_crashHeader.data(), g_crashHeader.size());
    const std::string& s = g_running->script();
    writeAllTo(fd, s.data(), s.size());
    writeAllTo(fd, "check\n", 6);
    ::close(fd);
    static const char note[] = "\nmonkey: the process died; its replay script is ";
    writeAllTo(2, note, sizeof note - 1);
    writeAllTo(2, g_crashPath.data(), g_crashPath.size());
    writeAllTo(2, "\n", 1);
}

#ifndef ZB_MONKEY_ASAN
constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void onFatalSignal(int sig) {
    writeReplayOnDeath();
    // Default handling is put back before the signal is raised again, so the process still ends
    // with the original signal and its usual exit status.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
#endif

// One of the game's screens, or a screen a driver registered by that name (a test screen).
bool isScreenName(const std::string& name) {
    const auto& names = game::gameScreenNames();
    if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    const std::vector<std::string> registered = game::screenNames();
    return std::find(registered.begin(), registered.end(), name) != registered.end();
}

// A transition's incoming and outgoing scenes are held apart from its children, so their subtrees
// are added here; during a transition the count covers both screens.
size_t countNodes(const engine::Scene* scene) {
    size_t n = scene->countSubtree();
    if (auto* t = dynamic_cast<const engine::TransitionScene*>(scene)) {
        if (t->getInScene()) n += t->getInScene()->countSubtree();
        if (t->getOutScene()) n += t->getOutScene()->countSubtree();
    }
    return n;
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string format(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// The keys that move the highlight, the arrows among them, and every key a held key may be.
constexpr const char* kMoveKeys[] = {"tab", "shift+tab", "left", "right", "up", "down"};
constexpr const char* kArrowKeys[] = {"left", "right", "up", "down"};
constexpr const char* kAllKeys[] = {"tab",  "shift+tab", "left",  "right", "up",
                                    "down", "enter",     "space", "escape"};

size_t indexIn(const game::TapTargets& list, const engine::Node* node) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].node.get() == node) return i;
    return list.size();
}

// Whether the last input was a key after a line of `kind`: a key or the switch, a finger, or,
// for lines that are no input, what it was before.
bool inputIsKey(CommandKind kind, bool before) {
    switch (kind) {
    case CommandKind::Key:
    case CommandKind::Switch:
        return true;
    case CommandKind::Tap:
    case CommandKind::TapNode:
    case CommandKind::Down:
    case CommandKind::Move:
    case CommandKind::Up:
    case CommandKind::Touches:
        return false;
    default:
        return before;
    }
}

std::string boxText(const engine::Rect& box) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f %.0f %.0f x %.0f)", box.origin.x, box.origin.y, box.size.width,
                  box.size.height);
    return buf;
}

// True when `node` is shown and belongs to the layer that lists what can be tapped now.
bool shownOnTheListingLayer(const Simulator& sim, const engine::Node* node) {
    const engine::Node* lister = game::listingLayerOnShow(sim.runningScene());
    for (const engine::Node* n = node; n && lister; n = n->getParent())
        if (n == lister) return game::shownOnScreen(node);
    return false;
}

// The keys' rules. After a frame the highlight has followed the screen: it is on a thing the
// screen lists now, at a place a press reaches, or waits on one of the listing layer's shown
// things that is away from the list for a moment or still coming in, where a press taps
// nothing (an overlay lists alone, so the highlight never stays under it). A held key's repeat
// leaves no press down.
std::string checkKeys(const Simulator& sim) {
    if (sim.lastWasKeyRepeat() && sim.keyPressDown()) return "a held key's repeat tapped again";
    const engine::Node* on = sim.highlighted();
    if (!on || !sim.lastRanFrame()) return "";
    const game::TapTargets list = game::tapTargetsOnShow(sim.runningScene());
    const size_t at = indexIn(list, on);
    if (at == list.size()) {
        if (shownOnTheListingLayer(sim, on)) return "";
        return "the highlight is on '" + on->getName() + "', which the screen does not list nor show";
    }
    // A banner request that squashes the screen under half its height (the monkey asks for any
    // height; no real banner takes that much) brings things that wait far below it into view,
    // on top of each other.
    const engine::Scene* scene = sim.runningScene();
    const bool squashed = !scene->getChildren().empty() && scene->getChildren().front()->getScaleY() < 0.5f;
    if (squashed || game::tapPoint(list, at)) return "";
    std::string covers;
    for (const game::TapTarget& t : list)
        if (t.node.get() != on && t.box.intersectsRect(list[at].box))
            covers += " '" + t.node->getName() + "' " + boxText(t.box);
    return "the highlight is on '" + on->getName() + "' " + boxText(list[at].box) +
           ", which other listed things cover whole:" + covers;
}

} // namespace

size_t allocatedBytes() {
#ifdef ZB_MONKEY_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    // uordblks counts bytes in use in the heap and hblkhd those in separately mapped blocks, so
    // large allocations are included.
    struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::string checkInvariants(const Simulator& sim) {
    engine::Scene* scene = sim.runningScene();
    if (!scene) return "no scene is running";
    std::string name = engine::sceneDisplayName(scene);
    if (!isScreenName(name)) return "the running scene is '" + name + "', not one of the game's screens";
    engine::UserDefault& store = game::childStore();
    for (const char* key : {::DoneValOfPhase1, ::DoneValOfPhase2, ::DoneValOfPhase3}) {
        int v = store.getIntegerForKey(key, 0);
        if (v < 0 || v > 9) return std::string("the stored progress ") + key + " is " + std::to_string(v);
    }
    size_t nodes = countNodes(scene);
    if (nodes >= Monkey::kNodeCap)
        return "the running scene holds " + std::to_string(nodes) + " nodes (cap " +
               std::to_string(Monkey::kNodeCap) + ")";
    return checkKeys(sim);
}

std::string MonkeyReport::summary() const {
    std::string s = "monkey seed " + std::to_string(seed) + ": " + std::to_string(eventsRun) + " events, " +
                    format("%.0f", gameSeconds) + " s of game time, " + std::to_string(jumps) +
                    " screen jumps, " + std::to_string(focusStretches) + " steady stretches, " +
                    std::to_string(storeReads) + " store read-backs, " + std::to_string(keys) + " keys (" +
                    std::to_string(keyRepeats) + " held repeats), " + std::to_string(switchPresses) +
                    " switch presses, at most " + std::to_string(maxNodes) + " nodes";
    if (memoryEarly || memoryLate)
        s += ", memory " + format("%.1f", memoryEarly / 1048576.0) + " -> " +
             format("%.1f", memoryLate / 1048576.0) + " MiB";
    s += "\nmonkey screens reached (events on each):";
    for (const std::string& name : screens) {
        auto it = eventsOnScreen.find(name);
        s += " " + name + " (" + std::to_string(it == eventsOnScreen.end() ? 0 : it->second) + ")";
    }
    s += "\nmonkey highest stored progress:";
    for (const auto& [key, value] : progressMax)
        s += " " + key + "=" + std::to_string(value);
    s += "\nmonkey screens reached by play (not right after a jump):";
    for (const std::string& name : screensByPlay)
        s += " " + name;
    if (keys || switchPresses) {
        s += "\nmonkey screens reached by a key or the switch:";
        for (const std::string& name : screensByKey)
            s += " " + name;
    }
    s += "\n";
    if (!ok) {
        s += "monkey FAILED: " + failure + "\n";
        if (!replayFile.empty()) s += "monkey replay script: " + replayFile + "\n";
    }
    return s;
}

// A tappable area: the visible part of a node's box in window coordinates, with a weight that
// means something only relative to the other targets.
struct Monkey::Target {
    float x0, y0, x1, y1;
    unsigned weight;
};

Monkey::Monkey(Simulator& sim, uint32_t seed, MonkeyInput input)
    : m_sim(sim), m_seed(seed), m_input(input),
      m_state(0x9E3779B97F4A7C15ull ^ (uint64_t(seed) * 0xD1B54A32D192ED03ull)) {
    const char* dir = std::getenv("ZB_MONKEY_REPLAY_DIR");
    m_replayPath = std::string(dir && *dir ? dir : ".") + "/monkey-replay-" + std::to_string(seed) + ".sim";
}

Monkey::~Monkey() {
    // Keeps the death handler from following a pointer to a destroyed monkey if run was left early
    // by an exception.
    if (g_running == this) g_running = nullptr;
}

uint64_t Monkey::next() {
    // splitmix64: the monkey's own stream, apart from the game's random source, so a replay
    // that sends the same lines sees the same game.
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Gives 0 to n - 1, so below(151) ends at 150; n = 0 gives 0 without drawing from the stream.
uint64_t Monkey::below(uint64_t n) {
    return n ? next() % n : 0;
}

// The top 53 bits, divided by 2^53, make a fraction from 0 up to but not including 1, as fine as a
// double can hold exactly.
float Monkey::between(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>((next() >> 11) * (1.0 / 9007199254740992.0));
}

// chance(15) holds for draws 0 to 14 out of 100.
bool Monkey::chance(unsigned percent) {
    return below(100) < percent;
}

// The rounding to two decimals happens before the event is sent, because the monkey acts through
// script text; a replay therefore gets the very same coordinates.
std::string Monkey::point(float x, float y) const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f %.2f", x, y);
    return buf;
}

const engine::Node* Monkey::nextRightTap() const {
    // In a phase the monkey knows the right next tap, as a child who counts does.
    engine::Scene* scene = m_sim.runningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    auto* phase = dynamic_cast<game::PhaseLayer*>(scene->getChildren().front());
    return phase ? phase->nextRightTap() : nullptr;
}

unsigned Monkey::weightOf(const engine::Node* node, const engine::Node* right, bool background) const {
    const std::string name = lower(node->getName());
    const bool contains[] = {
        name.find("button") != std::string::npos, name.find("answer") != std::string::npos,
        name.find("right") != std::string::npos, name.find("wrong") != std::string::npos};
    const bool answer = contains[1] || contains[2] || contains[3];
    // Steady play keeps to the round: no settings, level or phase buttons.
    if (m_focus > 0 && contains[0] && !answer) return 0;
    unsigned weight = 0;
    if (auto* item = dynamic_cast<const engine::MenuItem*>(node)) {
        if (!item->isEnabled()) return 0;
        weight = 8;
    } else if (dynamic_cast<const engine::Sprite*>(node)) {
        weight = name.empty() ? 1 : 4;
    } else if (!name.empty()) {
        weight = 2;
    }
    if (weight == 0) return 0;
    // The ways forward: play, phase and next-phase buttons, and the right answer.
    if (m_focus > 0 && node == right)
        weight += 300;
    else if (m_focus > 0 && answer)
        weight += right != nullptr ? 5 : contains[2] ? 100 : contains[3] ? 5 : 40;
    else if (m_focus > 0 && !name.empty())
        weight += 10;
    else if (name.find("play") != std::string::npos || name.find("phase") != std::string::npos ||
             name.find("next") != std::string::npos)
        weight += 40;
    else if (name.find("right") != std::string::npos)
        weight += 20;
    else if (name.find("button") != std::string::npos)
        weight += 8;
    // Backgrounds are hit by random taps anyway.
    return background ? 1 : weight;
}

std::vector<Monkey::Target> Monkey::targets() const {
    std::vector<Target> out;
    engine::Scene* scene = m_sim.runningScene();
    if (!scene) return out;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    const float screenArea = std::max(1.0f, win.width * win.height);
    const engine::Node* right = nextRightTap();
    // Depth first through what is drawn; an invisible node hides its subtree.
    std::vector<engine::Node*> stack(1, scene);
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        if (!node->isVisible()) continue;
        for (engine::Node* child : dumpChildren(node))
            stack.push_back(child);
        if (dynamic_cast<engine::Layer*>(node) || dynamic_cast<engine::Scene*>(node)) continue;
        engine::Rect box = node->getWorldBoundingBox();
        float x0 = std::max(0.0f, box.origin.x), y0 = std::max(0.0f, box.origin.y);
        float x1 = std::min(win.width, box.origin.x + box.size.width);
        float y1 = std::min(win.height, box.origin.y + box.size.height);
        if (!(x1 - x0 >= 2) || !(y1 - y0 >= 2)) continue;
        const unsigned weight = weightOf(node, right, (x1 - x0) * (y1 - y0) > screenArea / 2);
        if (weight > 0) out.push_back({x0, y0, x1, y1, weight});
    }
    return out;
}

void Monkey::planTap() {
    std::vector<Target> all = targets();
    uint64_t total = 0;
    for (const Target& t : all)
        total += t.weight;
    float x, y;
    if (total == 0) {
        engine::Size win = engine::Director::getInstance()->getWinSize();
        x = between(0, win.width);
        y = between(0, win.height);
    } else {
        // With weights 8, 4 and 1 a pick of 9 passes the first target, becomes 1, and falls inside
        // the second. The pick is below the total, so the loop finds a target before the list
        // ends.
        uint64_t pick = below(total);
        const Target* t = &all.back();
        for (const Target& c : all) {
            if (pick < c.weight) {
                t = &c;
                break;
            }
            pick -= c.weight;
        }
        // Six picks in ten go to the centre, the rest anywhere in the visible part.
        if (chance(60)) {
            x = (t->x0 + t->x1) / 2;
            y = (t->y0 + t->y1) / 2;
        } else {
            x = between(t->x0, t->x1);
            y = between(t->y0, t->y1);
        }
    }
    if (chance(15)) {
        // A press held for a moment.
        m_pending.push_back("down " + point(x, y));
        m_pending.push_back("frames " + std::to_string(1 + below(40)));
        m_pending.push_back("up " + point(x, y));
    } else {
        m_pending.push_back("tap " + point(x, y));
        if (chance(10)) m_pending.push_back("tap " + point(x, y));
    }
}

// Starts up to 20 points outside the window and wanders in 1 to 6 steps of at most 150 points per
// axis, held within 50 points of the window. The finger goes up where the last move ended, so the
// queue holds a complete gesture.
void Monkey::planDrag() {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    float x = between(-20, win.width + 20), y = between(-20, win.height + 20);
    m_pending.push_back("down " + point(x, y));
    for (uint64_t i = 0, n = 1 + below(6); i < n; ++i) {
        x = std::clamp(x + between(-150, 150), -50.0f, win.width + 50);
        y = std::clamp(y + between(-150, 150), -50.0f, win.height + 50);
        m_pending.push_back("move " + point(x, y));
    }
    m_pending.push_back("up " + point(x, y));
}

// Plans two or three fingers, each on a target or at a random point, then sends them either as
// joint reports or one by one. Each finger that goes down is also lifted or cancelled in the same
// plan.
void Monkey::planFingers() {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    std::vector<Target> all = targets();
    const int n = 2 + static_cast<int>(below(2));
    std::vector<std::pair<float, float>> at;
    for (int i = 0; i < n; ++i) {
        if (!all.empty() && chance(50)) {
            const Target& t = all[below(all.size())];
            at.emplace_back(between(t.x0, t.x1), between(t.y0, t.y1));
        } else {
            at.emplace_back(between(0, win.width), between(0, win.height));
        }
    }
    // Builds one joint report, such as "touches down 1 10.00 20.00 2 30.00 40.00"; finger ids
    // start at 1.
    auto line = [&](const char* phase) {
        std::string s = std::string("touches ") + phase;
        for (int i = 0; i < n; ++i)
            s += " " + std::to_string(i + 1) + " " + point(at[i].first, at[i].second);
        return s;
    };
    if (chance(50)) {
        // Every finger in each report, as a hand lands flat.
        m_pending.push_back(line("down"));
        // Offsets add up across the 0 to 3 moves, and the final report uses the last positions,
        // since line reads them anew at each call.
        for (uint64_t k = 0, moves = below(4); k < moves; ++k) {
            for (auto& p : at)
                p = {p.first + between(-40, 40), p.second + between(-40, 40)};
            m_pending.push_back(line("move"));
        }
        // Now and then the system takes the touches away (a call, a notification shade).
        m_pending.push_back(line(chance(10) ? "cancel" : "up"));
    } else {
        // Fingers one after the other, lifted in any order.
        for (int i = 0; i < n; ++i)
            m_pending.push_back("down " + point(at[i].first, at[i].second) + " " + std::to_string(i + 1));
        for (int i = 0; i < n; ++i)
            if (chance(50))
                m_pending.push_back("move " +
                                    point(at[i].first + between(-30, 30), at[i].second + between(-30, 30)) +
                                    " " + std::to_string(i + 1));
        std::vector<int> order;
        for (int i = 0; i < n; ++i)
            order.push_back(i);
        // Fisher-Yates shuffle: each place from the end swaps with itself or an earlier one, so
        // every lifting order can come up.
        for (int i = n - 1; i > 0; --i)
            std::swap(order[static_cast<size_t>(i)], order[below(static_cast<uint64_t>(i) + 1)]);
        for (int i : order)
            m_pending.push_back("up " + point(at[i].first, at[i].second) + " " + std::to_string(i + 1));
    }
}

// Text for the ScaleMyView call: four in ten are plain numbers from 0 to 150, the others bring
// signs, values around the integer limits, fractions, trailing text and non-numbers.
std::string Monkey::randomBannerText() {
    switch (below(10)) {
    case 0:
    case 1:
    case 2:
    case 3:
        return std::to_string(below(151));
    case 4:
        return "-" + std::to_string(1 + below(500));
    case 5: {
        static const char* const huge[] = {"2147483647", "2147483648",           "-2147483648", "-2147483649",
                                           "1e308",      "99999999999999999999", "-0",          "0x7fffffff"};
        return huge[below(std::size(huge))];
    }
    case 6:
        return format("%.3f", between(-200, 200));
    case 7:
        return std::to_string(below(200)) + (chance(50) ? "px" : " and more");
    default: {
        // Printable bytes and some UTF-8; no '#' (it starts a comment in a script line).
        static const char* const pieces[] = {"a",
                                             "Z",
                                             "-",
                                             "+",
                                             ".",
                                             "e",
                                             "9",
                                             " ",
                                             "%s",
                                             "%n",
                                             "\\",
                                             "\"",
                                             "{",
                                             "}",
                                             "é",
                                             "数",
                                             "\xf0\x9f\x90\x92"};
        // The leading x means the text does not start as a number, even when a digit piece
        // follows; up to 29 pieces come after it.
        std::string s = "x";
        for (uint64_t i = 0, n = below(30); i < n; ++i)
            s += pieces[below(std::size(pieces))];
        return s;
    }
    }
}

void Monkey::planHost() {
    // How often each of the host's native methods is called, in the order of their list: the
    // banner request most, with texts of every kind.
    constexpr uint64_t kWeights[] = {70, 14, 12, 4};
    static_assert(std::size(kWeights) == std::size(game::kNativeMethods), "a weight for each native method");
    uint64_t r = below(100);
    size_t i = 0;
    while (i + 1 < std::size(kWeights) && r >= kWeights[i])
        r -= kWeights[i++];
    const game::NativeMethod& m = game::kNativeMethods[i];
    std::string line = std::string("host ") + m.name;
    if (m.argument == game::NativeArgument::Text) line += " " + randomBannerText();
    m_pending.push_back(line);
}

// Picks among the registered screens, seven times in ten from those not seen yet if there are any.
// With no screens registered it queues nothing, and run plans again.
void Monkey::planJump() {
    std::vector<std::string> known = game::screenNames(), unseen;
    for (const std::string& name : known)
        if (!m_report.screens.count(name)) unseen.push_back(name);
    const std::vector<std::string>& from = !unseen.empty() && chance(70) ? unseen : known;
    if (from.empty()) return;
    m_pending.push_back("start " + from[below(from.size())]);
    ++m_report.jumps;
}

void Monkey::planKey() {
    if (chance(60))
        planAimedKey();
    else
        planRandomKey();
}

void Monkey::planPress() {
    // With scanning on, mostly the switch, now and then bouncing (a second press at once).
    if (m_sim.scanning() && chance(85)) {
        m_pending.push_back("switch");
        if (chance(10)) m_pending.push_back("switch");
    } else {
        m_pending.push_back(chance(50) ? "key enter" : "key space");
    }
}

void Monkey::planAimedKey() {
    // The keys take the highlight to a listed thing chosen as a tap's target is (the right tap
    // in steady play, the ways forward most), then press it; the scan is waited for.
    const game::TapTargets list = game::tapTargetsOnShow(m_sim.runningScene());
    if (list.empty()) {
        m_aim = nullptr;
        m_pending.push_back("frames " + std::to_string(1 + below(10)));
        return;
    }
    const engine::Node* right = nextRightTap();
    size_t aim = indexIn(list, m_aim.get());
    if (m_focus > 0 && indexIn(list, right) < list.size()) aim = indexIn(list, right);
    // In steady play the round is mostly given time until its right tap can be taken.
    if (m_focus > 0 && aim == list.size() && chance(80)) {
        m_pending.push_back("wait " + format("%.2f", between(0.2f, 1.5f)));
        return;
    }
    if (aim == list.size()) {
        engine::Size win = engine::Director::getInstance()->getWinSize();
        std::vector<unsigned> weights;
        uint64_t total = 0;
        for (const game::TapTarget& t : list) {
            const bool background = t.box.size.width * t.box.size.height > win.width * win.height / 2;
            // Outside steady play everything listed may be aimed at.
            weights.push_back(std::max(weightOf(t.node.get(), right, background), m_focus > 0 ? 0u : 1u));
            total += weights.back();
        }
        if (total == 0) {
            planRandomKey();
            return;
        }
        uint64_t pick = below(total);
        for (aim = 0; pick >= weights[aim]; ++aim)
            pick -= weights[aim];
    }
    m_aim = list[aim].node;
    const size_t at = indexIn(list, m_sim.highlighted());
    if (at == aim) {
        planPress();
        m_aim = nullptr;
    } else if (m_sim.scanning()) {
        m_pending.push_back(chance(85) ? "frames " + std::to_string(5 + below(20)) : "key tab");
    } else if (at == list.size() || chance(80)) {
        // The first key shows the highlight where it starts; then along the reading order.
        m_pending.push_back(at == list.size() || aim > at ? "key tab" : "key shift+tab");
    } else {
        m_pending.push_back(std::string("key ") + kArrowKeys[below(std::size(kArrowKeys))]);
    }
}

void Monkey::planRandomKey() {
    uint64_t r = below(100);
    if (r < 50)
        m_pending.push_back(std::string("key ") + kMoveKeys[below(std::size(kMoveKeys))]);
    else if (r < 80)
        planPress();
    else if (r < 86)
        m_pending.push_back("key escape");
    else
        planHeldKey();
}

void Monkey::planHeldKey() {
    // A key held down: the platform repeats it every frame or few, and the game takes it once.
    const std::string key = kAllKeys[below(std::size(kAllKeys))];
    m_pending.push_back("key " + key);
    for (uint64_t i = 0, n = 1 + below(15); i < n; ++i) {
        if (chance(40)) m_pending.push_back("frames " + std::to_string(1 + below(3)));
        m_pending.push_back("key " + key + " repeat");
    }
}

void Monkey::planFocused() {
    if (m_input == MonkeyInput::Keys && chance(70)) {
        // Steady play keeps to the round: besides the aimed keys only moves, no back key and
        // no press of whatever the highlight happens to be on.
        if (chance(90))
            planAimedKey();
        else
            m_pending.push_back(std::string("key ") + kMoveKeys[below(std::size(kMoveKeys))]);
        return;
    }
    uint64_t r = below(100);
    if (r < 50) {
        planTap();
    } else if (r < 56) {
        planFingers();
    } else if (r < 60) {
        planDrag();
    } else if (r < 90) {
        m_pending.push_back("wait " + format("%.2f", between(0.2f, 2.5f)));
    } else if (r < 95) {
        m_pending.push_back("frames " + std::to_string(1 + below(20)));
    } else if (r < 98) {
        planHost();
    } else {
        m_pending.push_back("pause");
        m_pending.push_back("resume");
    }
}

void Monkey::plan() {
    // In a phase, now and then a stretch of steady play: often right as the phase is entered
    // (before its next-phase arrow is found), rarely later.
    const std::string screen = engine::sceneDisplayName(m_sim.runningScene());
    const bool inPhase = screen.rfind("Phase_", 0) == 0;
    const bool entered = screen != m_lastScreen;
    m_lastScreen = screen;
    if (entered) m_aim = nullptr;
    if (m_focus > 0 && !inPhase) m_focus = 0;
    if (m_focus == 0 && inPhase && below(entered ? 2 : 100) == 0) {
        m_focus = 300 + below(1200);
        ++m_report.focusStretches;
    }
    if (m_focus > 0) {
        --m_focus;
        planFocused();
        return;
    }
    // A screen that the events have not led to for a long time is opened directly.
    if (m_sinceNewScreen > 2500) {
        m_sinceNewScreen = 0;
        for (const std::string& name : game::screenNames())
            if (!m_report.screens.count(name)) {
                m_pending.push_back("start " + name);
                ++m_report.jumps;
                return;
            }
    }
    if (m_input == MonkeyInput::Keys && chance(60)) {
        planKey();
        return;
    }
    engine::Size win = engine::Director::getInstance()->getWinSize();
    uint64_t r = below(1000);
    if (r < 380) {
        planTap();
    } else if (r < 460) {
        m_pending.push_back("tap " + point(between(-10, win.width + 10), between(-10, win.height + 10)));
    } else if (r < 520) {
        planDrag();
    } else if (r < 580) {
        planFingers();
    } else if (r < 720) {
        uint64_t w = below(10);
        if (w < 6)
            m_pending.push_back("frames " + std::to_string(1 + below(10)));
        else if (w < 9)
            m_pending.push_back("wait " + format("%.2f", between(0.1f, 2.0f)));
        else
            m_pending.push_back("wait " + format("%.2f", between(2.0f, 12.0f)));
    } else if (r < 770) {
        m_pending.push_back("back");
    } else if (r < 800) {
        m_pending.push_back("pause");
        if (chance(50)) m_pending.push_back("surface");
        m_pending.push_back("resume");
    } else if (r < 815) {
        m_pending.push_back("surface");
    } else if (r < 875) {
        planHost();
    } else if (r < 880) {
        planJump();
    } else {
        m_pending.push_back("frames " + std::to_string(1 + below(3)));
    }
}

std::string Monkey::checkStore() {
    bool flushed = false, setAfterFlush = false;
    for (const nlohmann::json& e : m_sim.trace()) {
        const std::string ev = e.value("ev", "");
        if (ev == "store.flush") {
            flushed = true;
            setAfterFlush = false;
        } else if (ev == "store.delete") {
            setAfterFlush = true;
        } else if (ev == "store.set") {
            setAfterFlush = true;
            const std::string key = e.value("key", "");
            if (key == DoneValOfPhase1 || key == DoneValOfPhase2 || key == DoneValOfPhase3) {
                int& top = m_report.progressMax[key];
                top = std::max(top, e.value("value", 0));
            }
        } else if (ev == "scene") {
            const std::string name = e.value("name", "");
            if (m_report.screens.insert(name).second) m_sinceNewScreen = 0;
            if (!m_lastWasJump) m_report.screensByPlay.insert(name);
            if (!m_lastWasJump && m_lastInputWasKey) m_report.screensByKey.insert(name);
        }
    }
    // The events are read once: memory stays flat however long the run.
    m_sim.clearTrace();
    if (!flushed) return "";

    // The device's file and the current child's each hold what their store holds.
    for (engine::UserDefault* store : {&engine::UserDefault::getInstance(), &game::childStore()})
        if (std::string broken = checkStoreFile(*store, setAfterFlush); !broken.empty()) return broken;
    ++m_report.storeReads;
    return "";
}

std::string Monkey::checkStoreFile(engine::UserDefault& store, bool setAfterFlush) {
    const std::string path = store.filePath();
    // A folder that takes no writes (read-only, full) is the device's fault, not the game's: the
    // store logs it and the game plays on. What is there is then the last state written, if any.
    const bool written = !store.lastFlushFailed();
    engine::FileRead read = engine::fileSystem().read(path, engine::UserDefault::kFileLimit);
    if (!written && read.status.error == engine::FileError::Missing) return "";
    // A store that was never flushed has no file yet (a child whose keys were never written).
    if (read.status.error == engine::FileError::Missing && store.values().empty()) return "";
    if (!read.status.ok())
        return "the store file '" + path + "' does not read after a flush: " + read.status.cause;
    std::map<std::string, engine::UserDefault::Value> values;
    if (!engine::UserDefault::parse(read.bytes, path, values))
        return "the store file does not read back after a flush";
    for (const char* key : {::DoneValOfPhase1, ::DoneValOfPhase2, ::DoneValOfPhase3}) {
        auto it = values.find(key);
        const int* v = it == values.end() ? nullptr : std::get_if<int>(&it->second);
        if (v && (*v < 0 || *v > 9))
            return std::string("the store file holds ") + key + " = " + std::to_string(*v);
    }
    if (setAfterFlush || !written) return "";
    // Nothing was written since the flush: the file holds exactly what the store holds.
    for (const auto& [key, value] : values) {
        bool same = std::holds_alternative<bool>(value)
                        ? store.getBoolForKey(key.c_str(), !std::get<bool>(value)) == std::get<bool>(value)
                        : store.getIntegerForKey(key.c_str(), ~std::get<int>(value)) == std::get<int>(value);
        if (!same) return "the store file's '" + key + "' differs from the store after a flush";
    }
    return "";
}

std::string Monkey::replayHeader(const std::string& why) const {
    // The run's own options from the shared table, and the store the monkey started from as
    // --set lines in place of the folder it left behind; a fresh folder and no trace.
    shell::Choices choices = choicesOf(m_sim.options());
    choices.dataDir.clear();
    choices.sets = m_startStore;
    choices.traceFile = "/dev/null";
    std::vector<std::string> words = {"zumbalo-sim"};
    for (std::string& w : shell::commandLineFor(shell::Program::Simulator, choices))
        words.push_back(std::move(w));
    const std::string input = m_input == MonkeyInput::Keys ? " (keys)" : "";
    return "# Monkey seed " + std::to_string(m_seed) + input + ": " + why + "\n" +
           "# Replay: " + shell::shellWords(words) + " THIS_FILE\n" +
           "# (the lines the monkey sent; commands that ran before it in the same script are not here)\n";
}

std::string Monkey::replayScript(const std::string& why) const {
    return replayHeader(why) + m_script + "check\n";
}

void Monkey::writeReplay(const std::string& why) {
    std::ofstream out(m_replayPath, std::ios::binary | std::ios::trunc);
    out << replayScript(why);
    if (out) m_report.replayFile = m_replayPath;
}

MonkeyReport Monkey::run(uint64_t events) {
    m_report.seed = m_seed;
    const double startTime = m_sim.time();
    if (engine::Scene* s = m_sim.runningScene()) m_report.screens.insert(engine::sceneDisplayName(s));
    m_sim.clearTrace();
    // No off-screen drawing while the monkey runs: the software GL keeps a shared screen's
    // textures in ordinary memory, which would read as the game's memory growing. Sharing still
    // runs; only its picture stays empty.
    struct NoPainter : engine::OffscreenPainter {
        bool paint(const std::vector<engine::Node*>&, int, int, const engine::DesignArea&,
                   std::vector<unsigned char>&) override {
            return false;
        }
    } noPainter;
    engine::OffscreenPainter* previousPainter = engine::getOffscreenPainter();
    engine::setOffscreenPainter(&noPainter);
    struct RestorePainter {
        engine::OffscreenPainter* painter;
        ~RestorePainter() { engine::setOffscreenPainter(painter); }
    } restorePainter{previousPainter};

    // The device's store and the current child's: --set puts each key back into the one it is in.
    m_startStore.clear();
    engine::UserDefault &device = engine::UserDefault::getInstance(), &child = game::childStore();
    for (engine::UserDefault* store : {&device, &child}) {
        if (store == &child && &child == &device) break;
        for (const auto& [key, value] : store->values())
            m_startStore.emplace_back(key, std::holds_alternative<bool>(value)
                                               ? std::string(std::get<bool>(value) ? "true" : "false")
                                               : std::to_string(std::get<int>(value)));
    }
    g_running = this;
    g_crashPath = m_replayPath;
    g_crashHeader = replayHeader("the process died at the last line");
#ifdef ZB_MONKEY_ASAN
    __sanitizer_set_death_callback(writeReplayOnDeath);
#else
    std::array<void (*)(int), kFatalSignals.size()> previous{};
    for (size_t i = 0; i < kFatalSignals.size(); ++i)
        previous[i] = std::signal(kFatalSignals[i], onFatalSignal);
#endif

    // Per tenth of the run: summed memory samples, their count, the most nodes seen.
    std::array<double, 10> memory{};
    std::array<uint64_t, 10> samples{};
    std::array<size_t, 10> nodes{};
    auto fail = [&](const std::string& why) {
        m_report.ok = false;
        m_report.failure = why;
        writeReplay(why);
    };

    for (uint64_t i = 0; i < events; ++i) {
        while (m_pending.empty())
            plan();
        std::string line = std::move(m_pending.front());
        m_pending.pop_front();
        m_script += line;
        m_script += '\n';
        const std::string where = "event " + std::to_string(i + 1) + " (" + line + ")";
        ParseResult parsed =
            ScriptParser::parseLine(line, static_cast<int>(std::min<uint64_t>(i + 1, 2000000000)));
        if (!parsed.ok) {
            fail(where + ": the monkey made a bad line: " + parsed.error);
            break;
        }
        std::string error;
        if (!m_sim.execute(parsed.command, &error)) {
            m_report.gameFailed = m_sim.gameFailed();
            fail(where + ": " + error);
            break;
        }
        m_report.eventsRun = i + 1;
        m_report.keys += parsed.command.kind == CommandKind::Key;
        m_report.keyRepeats += parsed.command.kind == CommandKind::Key && parsed.command.repeat;
        m_report.switchPresses += parsed.command.kind == CommandKind::Switch;
        m_lastWasJump = line.rfind("start ", 0) == 0;
        m_lastInputWasKey = inputIsKey(parsed.command.kind, m_lastInputWasKey);
        ++m_sinceNewScreen;
        std::string broken = checkInvariants(m_sim);
        if (broken.empty()) broken = checkStore();
        if (!broken.empty()) {
            fail(where + ": " + broken);
            break;
        }
        engine::Scene* scene = m_sim.runningScene();
        const std::string screen = engine::sceneDisplayName(scene);
        if (m_report.screens.insert(screen).second) m_sinceNewScreen = 0;
        ++m_report.eventsOnScreen[screen];
        const size_t tenth = static_cast<size_t>(i * 10 / std::max<uint64_t>(events, 1));
        const size_t n = countNodes(scene);
        nodes[tenth] = std::max(nodes[tenth], n);
        m_report.maxNodes = std::max(m_report.maxNodes, n);
        if (i % 16 == 0) {
            // The replay buffer grows with the run by design; it is not the game's memory.
            memory[tenth] +=
                static_cast<double>(allocatedBytes() - std::min(allocatedBytes(), m_script.capacity()));
            ++samples[tenth];
        }
    }

    m_report.gameSeconds = m_sim.time() - startTime;
    if (m_report.ok && events >= kGrowthCheckEvents && samples[1] && samples[9]) {
        m_report.memoryEarly = static_cast<size_t>(memory[1] / static_cast<double>(samples[1]));
        m_report.memoryLate = static_cast<size_t>(memory[9] / static_cast<double>(samples[9]));
        const size_t slack = std::max<size_t>(16u << 20, m_report.memoryEarly / 4);
        size_t earlierNodes = 0;
        for (size_t t = 0; t < 9; ++t)
            earlierNodes = std::max(earlierNodes, nodes[t]);
        if (m_report.memoryLate > m_report.memoryEarly + slack)
            fail("memory grew from " + std::to_string(m_report.memoryEarly) + " to " +
                 std::to_string(m_report.memoryLate) + " bytes between the second and the last tenth");
        else if (nodes[9] > earlierNodes * 2 + 100)
            fail("the node count grew from at most " + std::to_string(earlierNodes) + " to " +
                 std::to_string(nodes[9]) + " in the last tenth");
    }

#ifdef ZB_MONKEY_ASAN
    __sanitizer_set_death_callback(nullptr);
#else
    for (size_t i = 0; i < kFatalSignals.size(); ++i)
        std::signal(kFatalSignals[i], previous[i]);
#endif
    g_running = nullptr;
    return m_report;
}

} // namespace headless
