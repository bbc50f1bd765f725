// SPDX-License-Identifier: Apache-2.0
// The monkey against the parental gate: how often random tapping gets through.
#include <cstdio>

#include "engine/scene/Director.h"
#include "game/screens/Main_screen.h"
#include "game/screens/ParentalGate.h"
#include "platform/headless/Monkey.h"
#include "platform/headless/Simulator.h"

namespace headless {

// Both ratios fall back to 0 when their divisor is 0, so an empty run or one with no passes still
// prints. With 200 attempts and 4 passed the line reads 0.020000, 1 in 50.
std::string GateReport::summary() const {
    char line[256];
    std::snprintf(
        line, sizeof line,
        "gatemonkey: %llu attempts, %llu passed (%.6f, 1 in %.0f), %llu timed out, %llu taps, %.0f s "
        "of game time\n",
        static_cast<unsigned long long>(attempts), static_cast<unsigned long long>(passed),
        attempts ? static_cast<double>(passed) / static_cast<double>(attempts) : 0.0,
        passed ? static_cast<double>(attempts) / static_cast<double>(passed) : 0.0,
        static_cast<unsigned long long>(timedOut), static_cast<unsigned long long>(taps), gameSeconds);
    return line;
}

GateReport Monkey::tryGate(uint64_t attempts) {
    GateReport report;
    const double startTime = m_sim.time();
    // Looked up afresh at each use, since an event may have changed the running screen; null when
    // no Main_screen is found.
    auto title = [&] { return dynamic_cast<Main_screen*>(m_sim.findNode("Main_screen")); };
    if (!title()) {
        m_sim.start("Main_screen");
        m_sim.wait(2.0);
    }
    engine::Size win = engine::Director::getInstance()->getWinSize();
    // Ends early if the title screen is gone, so the report may count fewer attempts than were
    // asked for.
    for (uint64_t a = 0; a < attempts && title(); ++a) {
        bool passed = false;
        title()->openParentalGate([&passed] { passed = true; });
        const double opened = m_sim.time();
        while (title() && title()->grownUpsLayer) {
            // Of 100 rolls about 85 are aimed taps, 10 are taps anywhere in the window and 5 use
            // several fingers.
            uint64_t r = below(100);
            if (r < 85)
                planTap();
            else if (r < 95)
                m_pending.push_back("tap " + point(between(0, win.width), between(0, win.height)));
            else
                planFingers();
            // One plan may queue several lines; all are drained before the next roll, even if the
            // gate closes halfway.
            while (!m_pending.empty()) {
                ParseResult parsed = ScriptParser::parseLine(m_pending.front(), 1);
                m_pending.pop_front();
                if (!parsed.ok) continue;
                // Once the gate has closed, only the lifting of fingers still down goes on: a
                // tap on the title screen under it is no attempt.
                const Command& c = parsed.command;
                // Lifts must still go through, or a finger put down on this gate would stay down
                // into the next attempt.
                const bool lifts = c.kind == CommandKind::Up ||
                                   (c.kind == CommandKind::Touches && c.phase != CommandKind::Down &&
                                    c.phase != CommandKind::Move);
                Main_screen* screen = title();
                if ((!screen || !screen->grownUpsLayer) && !lifts) continue;
                if (parsed.command.kind == CommandKind::Tap || parsed.command.kind == CommandKind::Down)
                    ++report.taps;
                std::string error;
                m_sim.execute(parsed.command, &error);
            }
            m_sim.clearTrace();
        }
        ++report.attempts;
        if (passed) ++report.passed;
        // The 0.05 s of slack allows for the clock stopping just short of the limit: with 30 s, an
        // unpassed attempt counts from 29.95 s.
        if (!passed && m_sim.time() - opened >= ParentalGate::kTimeoutSeconds - 0.05) ++report.timedOut;
    }
    // Includes the 2 s wait when the title screen had to be started first.
    report.gameSeconds = m_sim.time() - startTime;
    return report;
}

} // namespace headless
