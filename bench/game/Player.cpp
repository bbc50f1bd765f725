// SPDX-License-Identifier: Apache-2.0
// The benchmarks' player: timed frames over the simulator, and a child's way through each screen.
#include "bench/game/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TouchDispatcher.h"
#include "game/app/Layout.h"
#include "game/app/ScreenRegistry.h"
#include "game/phases/phase1/Phase_1.h"
#include "game/phases/phase2/Phase_2.h"
#include "game/phases/phase3/Phase_3.h"
#include "platform/headless/ScriptParser.h"

namespace bench {

double FrameStats::quantile(double q) const {
    if (micros.empty()) return 0;
    std::vector<float> sorted = micros;
    size_t k = std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(k), sorted.end());
    return sorted[k];
}

double FrameStats::maximum() const {
    return micros.empty() ? 0 : *std::max_element(micros.begin(), micros.end());
}

namespace {

headless::Options optionsFor(const std::string& screen, uint32_t seed) {
    headless::Options o;
    o.seed = seed;
    o.start = screen;
    return o;
}

// Reads one number from the process status. A line such as "VmRSS:   1234 kB" matches by its
// prefix; n + 1 steps over the name and the colon, and strtol skips the blanks and stops before
// the unit, giving 1234. The result is -1 when the field is absent or the file cannot be opened.
long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    size_t n = std::char_traits<char>::length(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::strtol(line.c_str() + n + 1, nullptr, 10);
    return -1;
}

} // namespace

long residentKb() {
    return statusKb("VmRSS");
}
long peakResidentKb() {
    return statusKb("VmHWM");
}
// When the file cannot be opened nothing changes, and peakResidentKb() goes on including the
// memory used before this call.
void resetPeakResident() {
    // Linux: writing 5 to clear_refs sets the peak back to the resident memory of now.
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// A failed startup ends the process with status 1, so callers never hold a Player whose simulator
// did not start.
Player::Player(const std::string& screen, uint32_t seed) : m_sim(optionsFor(screen, seed)) {
    std::string error;
    if (!m_sim.startup(&error)) {
        std::fprintf(stderr, "game_bench: %s\n", error.c_str());
        std::exit(1);
    }
    // The simulator keeps every trace event in memory; a phone keeps none. Without a sink the
    // game's frames and memory are measured, not the recording.
    engine::trace::setSink({});
    // Comes last so that the time spent in startup stays out of wallSeconds.
    resetStats();
}

// Clears only the measurements: the round count, the end time and the hooks stay. gameSeconds and
// wallSeconds are 0 from here until finish() is called.
void Player::resetStats() {
    m_stats = {};
    m_gameStart = time();
    m_wallStart = std::chrono::steady_clock::now();
}

// Both spans count from the last resetStats(), so they cover the same frames as micros.
void Player::finish() {
    m_stats.gameSeconds = time() - m_gameStart;
    m_stats.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wallStart).count();
}

// Every way of stepping the game ends up here, so this one check can stop a run from any depth of
// the child's loops. It comes before the input and the update, so a frame is either run whole or
// not at all; a tap, however, can be cut between its down and its up.
void Player::frame(const std::function<void()>& input) {
    if (m_end > 0 && time() >= m_end) throw TimeUp{};
    engine::Director* d = engine::Director::getInstance();
    // The span holds the input and the update only. The slow-frame message and the after-frame
    // hook run later, so painting in the hook adds to wallSeconds but not to micros.
    auto start = std::chrono::steady_clock::now();
    if (input) input();
    d->mainLoop(headless::Simulator::kFrameTime);
    auto end = std::chrono::steady_clock::now();
    float us = std::chrono::duration<float, std::micro>(end - start).count();
    m_stats.micros.push_back(us);
    // ZB_BENCH_SLOW=MS names every frame longer than MS milliseconds on standard error.
    static const double slow = std::getenv("ZB_BENCH_SLOW") ? std::atof(std::getenv("ZB_BENCH_SLOW")) : 0;
    // The limit is in milliseconds and us in microseconds: a setting of 8 reports frames above
    // 8000. The variable is read once, at the first frame, and without it the limit is 0, which
    // turns the report off.
    if (slow > 0 && us > slow * 1000)
        std::fprintf(stderr, "slow frame: t=%.3f %.2f ms in %s\n", time(), us / 1000.0,
                     m_sim.runningScene() ? engine::sceneDisplayName(m_sim.runningScene()).c_str() : "-");
    // The hook must not step the player: frame() would call the hook again from within itself.
    if (m_afterFrame) m_afterFrame();
}

void Player::frames(int n) {
    for (int i = 0; i < n; ++i)
        frame();
}

// Rounds to whole frames at 60 a second: 0.3 s is 18 frames, and anything under half a frame is
// none at all.
void Player::wait(double seconds) {
    frames(static_cast<int>(std::lround(seconds * 60.0)));
}

// The condition is tested before each frame, so one that already holds costs no frame, and once
// more at the end, so the last frame counts too. A timeout of 25 allows 1500 frames. As done may
// run twice in a row with no frame between, it should have no side effects.
bool Player::waitUntil(const std::function<bool()>& done, double timeout) {
    for (int i = 0; i < static_cast<int>(timeout * 60) && !done(); ++i)
        frame();
    return done();
}

// Callers give design points, but the dispatcher is fed window points, so the view converts them
// first. This happens inside the input callback and is therefore part of the timed frame.
void Player::touch(int phase, float x, float y) {
    frame([phase, x, y] {
        engine::Director* d = engine::Director::getInstance();
        engine::GLView* view = d->getOpenGLView();
        engine::Vec2 window = view->designToWindow(engine::Vec2(x, y));
        d->getTouchDispatcher()->handleTouches(static_cast<engine::TouchPhase>(phase),
                                               {engine::TouchPoint{0, window}});
    });
}

void Player::down(float x, float y) {
    touch(static_cast<int>(engine::TouchPhase::Began), x, y);
}
void Player::move(float x, float y) {
    touch(static_cast<int>(engine::TouchPhase::Moved), x, y);
}
void Player::up(float x, float y) {
    touch(static_cast<int>(engine::TouchPhase::Ended), x, y);
}

// Two frames, so the game runs an update between the press and the release.
void Player::tap(float x, float y) {
    down(x, y);
    up(x, y);
}

// The box is read once, before the press: the release goes to the same point even if the node
// moves in between. A missing node returns false without running a frame, so a loop that retries
// must advance the game itself.
bool Player::tapNode(const std::string& name) {
    engine::Node* node = m_sim.findNode(name);
    if (!node) return false;
    engine::Rect box = node->getWorldBoundingBox();
    tap(box.getMidX(), box.getMidY());
    return true;
}

void Player::back() {
    frame([] { engine::Director::getInstance()->getTouchDispatcher()->handleBackKey(); });
}

// A name for which makeScreen gives no scene leaves the running one in place.
void Player::open(const std::string& screen) {
    if (engine::Scene* scene = game::makeScreen(screen)) engine::Director::getInstance()->replaceScene(scene);
}

bool Player::runScript(const std::string& text, std::string* error) {
    std::vector<headless::Command> commands;
    // The whole text is parsed before anything runs, so a script with a parse error has no effect
    // on the game. A command that fails in execute() below stops the script with the earlier ones
    // already carried out.
    if (!headless::ScriptParser::parseScript(text, commands, error)) return false;
    using K = headless::CommandKind;
    for (const headless::Command& c : commands) {
        switch (c.kind) {
        case K::Wait:
        case K::Frames:
            frames(c.frames);
            break;
        case K::Tap:
            tap(c.x, c.y);
            break;
        case K::Down:
            down(c.x, c.y);
            break;
        case K::Move:
            move(c.x, c.y);
            break;
        case K::Up:
            up(c.x, c.y);
            break;
        case K::TapNode:
            // A child's tap on something that is not there yet is a tap that missed: no error.
            tapNode(c.name);
            break;
        case K::Back:
            back();
            break;
        case K::Quit:
            return true;
        default:
            if (!m_sim.execute(c, error)) return false;
        }
    }
    return true;
}

namespace {

/// The class name of the running scene's screen ("" during a transition).
std::string runningScreen(Player& p) {
    engine::Scene* scene = p.sim().runningScene();
    if (!scene || engine::Director::getInstance()->isInTransition()) return "";
    return engine::sceneDisplayName(scene);
}

/// Brings the child back to `screen` when the game went elsewhere (a finished phase moves on).
void stayOn(Player& p, const std::string& screen) {
    std::string now = runningScreen(p);
    // The empty name of a transition is let through, so a scene change under way is not replaced
    // by another. The callers come back here on their next round.
    if (!now.empty() && now != screen) {
        p.open(screen);
        // The new scene comes in with the next update, so one frame is run before the caller looks
        // for the screen's node.
        p.frame();
    }
}

// --- Phase 1: tap each fallen pin, then the right number ----------------------------------

void playPhase1(Player& p) {
    // Looks the screen up anew at each use. Any frame may replace the scene, so a pointer kept
    // from before a wait may no longer be valid.
    auto phase = [&] { return dynamic_cast<Phase_1*>(p.sim().findNode("Phase_1")); };
    // Numbers the two rows as one: 0 to 2 are dogPins and 3 to 5 are boyPins, so 4 is boyPins[1].
    auto pin = [](Phase_1* ph, int i) {
        return i < 3 ? ph->dogPins[static_cast<size_t>(i)] : ph->boyPins[static_cast<size_t>(i - 3)];
    };
    // A pin counts as lying from a rotation of 90 degrees; empty slots are passed over.
    auto fallen = [&](Phase_1* ph) {
        int n = 0;
        for (int i = 0; i < 6; ++i)
            if (pin(ph, i) && pin(ph, i)->getRotation() >= 90) ++n;
        return n;
    };
    // This loop has no exit of its own; the TimeUp thrown by a frame, or by the round hook, ends
    // it. The same holds for the other screens' loops.
    for (;;) {
        stayOn(p, "Phase_1");
        Phase_1* ph = phase();
        if (!ph) {
            // Game time moves only with frames: without this one the loop would spin here for
            // good, never reaching the screen or the end time.
            p.frame();
            continue;
        }
        // The balls are thrown by the round's own timer; the child waits for every pin to lie.
        if (!p.waitUntil(
                [&] {
                    // With a dogCount of 2 and a boyCount of 1, exactly three pins must lie. The
                    // test for dogCount above 0 keeps a round not yet set up, where 0 equals 0,
                    // from passing.
                    Phase_1* q = phase();
                    return q && q->dogCount > 0 && fallen(q) == q->dogCount + q->boyCount &&
                           q->isTouchEnabled();
                },
                25))
            continue;
        p.wait(0.5);
        for (int i = 0; i < 6; ++i) {
            Phase_1* q = phase();
            // Checked again for each pin because the waits between taps let the game go on; pins
            // already counted are not tapped twice.
            if (!q || !pin(q, i) || pin(q, i)->getRotation() < 90 || q->pinCounted[static_cast<size_t>(i)])
                continue;
            p.tapNode(i < 3 ? "dogPins[" + std::to_string(i) + "]"
                            : "boyPins[" + std::to_string(i - 3) + "]");
            p.wait(0.6);
        }
        bool up = p.waitUntil(
            [&] {
                Phase_1* q = phase();
                return q && q->rightButton && q->rightButton->getScale() > 0.9f * designScale();
            },
            10);
        if (!up) continue;
        p.wait(1.0);
        p.tapNode("rightButton");
        // The hook called here may throw TimeUp, so nothing after this line is sure to run.
        p.roundAnswered();
        p.wait(1.0);
    }
}

// --- Phase 2: tap the piles, then the board with the total -------------------------------

void playPhase2(Player& p) {
    auto phase = [&] { return dynamic_cast<Phase_2*>(p.sim().findNode("Phase_2")); };
    for (;;) {
        stayOn(p, "Phase_2");
        Phase_2* ph = phase();
        if (!ph) {
            p.frame();
            continue;
        }
        if (!p.waitUntil(
                [&] {
                    Phase_2* q = phase();
                    return q && q->isTouchEnabled() && q->frontBlocks[0]->getScale() > 0.6f;
                },
                20))
            continue;
        p.wait(0.5);
        p.tapNode("frontBlocks[0]");
        p.wait(0.4);
        p.tapNode("frontBlocks[5]");
        // Looked up again after the taps, since the screen may have gone; middle blocks are tapped
        // only in rounds that have some.
        if (phase() && phase()->middleCount > 0) {
            p.wait(0.4);
            p.tapNode("middleBlocks[0]");
        }
        bool up = p.waitUntil(
            [&] {
                Phase_2* q = phase();
                // Waits for the button to settle at its full size, within 0.0001, and not merely
                // to come near it as in Phase 1.
                return q && std::fabs(q->answerButtons[0]->getScale() - designScale()) < 1e-4f &&
                       q->isTouchEnabled();
            },
            10);
        if (!up) continue;
        p.wait(1.0);
        ph = phase();
        if (!ph) continue;
        // The fourth answer button takes part only when there is a middle pile.
        int buttons = ph->middleCount > 0 ? 4 : 3;
        for (int i = 0; i < buttons; ++i)
            if (ph->answerButtons[static_cast<size_t>(i)]->getTag() == ph->blockTotal) {
                // The button's tag holds its number, so the right one is found by comparing it
                // with blockTotal. If none matches, no round is reported and the loop starts over
                // after the wait.
                p.tapNode("answerButtons[" + std::to_string(i) + "]");
                p.roundAnswered();
                break;
            }
        p.wait(2.0);
    }
}

// --- Phase 3: take the asked things off the rug in groups, then tap the total ------------

std::string thingName(int tag) {
    // Turns a tag into the node name tapNode() looks for, by taking off the first tag of its
    // range: 14 is pencilItems[1], 53 is ballItems[2] and 104 is blockItems[3]. Whatever is
    // outside the first three ranges is taken for a block, so callers must pass only tags from
    // groupTaps() or kindTags().
    if (tag >= 1 && tag <= 5) return "toyItems[" + std::to_string(tag - 1) + "]";
    if (tag >= 13 && tag <= 22) return "pencilItems[" + std::to_string(tag - 13) + "]";
    if (tag >= 51 && tag <= 59) return "ballItems[" + std::to_string(tag - 51) + "]";
    return "blockItems[" + std::to_string(tag - 101) + "]";
}

/// One thing to tap per group for each kind (toys, blocks, pencils, balls) and arrangement
/// (1a, 1b, 1c, variant 2, variant 3).
const std::vector<int>& groupTaps(int kind, int column) {
    // Rows are kind - 1 and columns the arrangement: kind 2 in column 3 gives 101, 104 and 107.
    // The entries are tags as thingName() reads them. Kind 4 has none in the first three columns.
    static const std::vector<int> table[4][5] = {
        {{1, 4}, {1, 4}, {1, 4}, {1, 4, 5}, {1, 4, 5}},
        {{104, 107}, {103, 104}, {101, 104}, {101, 104, 107}, {101, 104, 107}},
        {{13, 17}, {13, 16}, {13, 16}, {13, 16, 17}, {13, 16, 19}},
        {{}, {}, {}, {51, 56, 57}, {56, 57, 58}},
    };
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<int> none;
    if (kind < 1 || kind > 4 || column < 0 || column > 4) return none;
    return table[kind - 1][column];
}

/// Tags of every thing of one kind.
std::vector<int> kindTags(int kind) {
    // The ranges must agree with those in thingName(): kind 2 gives the ten tags 101 to 110. An
    // unknown kind gives an empty list, which the caller must test before picking from it.
    std::vector<int> out;
    auto range = [&](int a, int b) {
        for (int t = a; t <= b; ++t)
            out.push_back(t);
    };
    if (kind == 1) range(1, 5);
    if (kind == 2) range(101, 110);
    if (kind == 3) range(13, 22);
    if (kind == 4) range(51, 59);
    return out;
}

// Returns the index of the button whose tag is the total, or -1. The scale test leaves out a
// button that carries the right number but has not grown to be seen yet. ph must not be null.
int phase3RightButton(Phase_3* ph) {
    for (int i = 0; i < 4; ++i)
        if (ph->answerButtons[i]->getTag() == ph->sumTotal && ph->answerButtons[i]->getScale() > 0.5f)
            return i;
    return -1;
}

void playPhase3(Player& p, std::mt19937& rng) {
    auto phase = [&] { return dynamic_cast<Phase_3*>(p.sim().findNode("Phase_3")); };
    auto touchOn = [&] {
        Phase_3* q = phase();
        return q && q->isTouchEnabled();
    };
    for (;;) {
        stayOn(p, "Phase_3");
        if (!p.waitUntil(touchOn, 30)) continue;
        Phase_3* ph = phase();
        // Variant 1 uses its arrangements 1 to 3 as columns 0 to 2; variants 2 and 3 become
        // columns 3 and 4. Other values fall outside the table and give no taps, leaving the round
        // to the random tapping below.
        int column = ph->layoutVariant == 1 ? ph->arrangement - 1 : ph->layoutVariant + 1;
        for (int tag : groupTaps(ph->currentKind, column)) {
            if (!p.waitUntil(touchOn, 10)) break;
            p.wait(0.3);
            p.tapNode(thingName(tag));
        }
        // A child who does not know the table taps things of the asked kind until the board
        // comes (also covers arrangements the table does not know).
        for (int tries = 0; tries < 20 && phase() && phase3RightButton(phase()) < 0; ++tries) {
            // Each try costs at least this wait, so the 20 tries take about 22 seconds of game
            // time at the least.
            p.wait(1.1);
            ph = phase();
            if (!ph || phase3RightButton(ph) >= 0 || !ph->isTouchEnabled()) continue;
            std::vector<int> tags = kindTags(ph->currentKind);
            if (tags.empty()) continue;
            int tag = tags[rng() % tags.size()];
            // Things that are missing or hidden are skipped, and the try still counts.
            engine::Sprite* thing = ph->thingByTag(tag);
            if (thing && thing->isVisible()) p.tapNode(thingName(tag));
        }
        if (!p.waitUntil(
                [&] {
                    Phase_3* q = phase();
                    return q && q->isTouchEnabled() && phase3RightButton(q) >= 0;
                },
                5))
            continue;
        p.wait(1.0);
        // Tested again because the board may have gone during the second's wait; only a button
        // still there is tapped and counted.
        if (Phase_3* q = phase(); q && phase3RightButton(q) >= 0) {
            p.tapNode("answerButtons[" + std::to_string(phase3RightButton(q)) + "]");
            p.roundAnswered();
        }
        p.wait(2.0);
    }
}

// --- Menus: a child looks around and taps where nothing leaves the screen -----------------

/// True when `at` (design point) is inside a button or a menu item of `node`'s subtree.
bool onButton(engine::Node* node, const engine::Vec2& at) {
    // Searches the whole subtree, as a child may reach outside its parent's box. Visibility is not
    // looked at, so a hidden button also keeps taps away.
    if (!node) return false;
    const std::string& name = node->getName();
    bool button = name.find("Button") != std::string::npos || dynamic_cast<engine::MenuItem*>(node);
    if (button && node->getWorldBoundingBox().containsPoint(at)) return true;
    for (engine::Node* child : node->getChildren())
        if (onButton(child, at)) return true;
    return false;
}

void playIdle(Player& p, const std::string& screen, std::mt19937& rng) {
    std::uniform_real_distribution<float> x(100, 900), y(300, 600);
    for (;;) {
        stayOn(p, screen);
        p.wait(2.0);
        // Only where no button is: the screen is measured, not the one a button leads to.
        engine::Vec2 at(x(rng), y(rng));
        // A point on a button is dropped, not drawn again: the next chance comes with the next
        // pass, two seconds later.
        if (!onButton(p.sim().runningScene(), at)) p.tap(at.x, at.y);
    }
}

bool isScreen(const std::string& name) {
    for (const std::string& n : game::screenNames())
        if (n == name) return true;
    return false;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

bool playScreen(Player& p, const std::string& screen, double seconds) {
    // A fixed seed, so each call draws the same sequence of random numbers and runs can be
    // compared.
    std::mt19937 rng(20261223);
    // Counted from the present game time, so one Player can play several screens in turn and give
    // each its full share.
    p.setEndTime(p.time() + seconds);
    try {
        if (screen == "Phase_1")
            playPhase1(p);
        else if (screen == "Phase_2")
            playPhase2(p);
        else if (screen == "Phase_3")
            playPhase3(p, rng);
        else if (screen.size() > 4 && screen.compare(screen.size() - 4, 4, ".sim") == 0) {
            // A script is replayed until the time is up.
            std::string text = readFile(screen), error;
            for (;;)
                if (!p.runScript(text, &error)) {
                    std::fprintf(stderr, "game_bench: %s: %s\n", screen.c_str(), error.c_str());
                    return false;
                }
        } else if (isScreen(screen))
            playIdle(p, screen, rng);
        else
            return false;
    } catch (const TimeUp&) {
    }
    // Lifts the limit, which has passed by now: otherwise the caller's next frame, such as one to
    // open another screen, would throw TimeUp with nothing here to catch it.
    p.setEndTime(0);
    return true;
}

} // namespace bench
