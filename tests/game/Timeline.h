// SPDX-License-Identifier: Apache-2.0
// A round's timeline after a tap: what the game sends out (sounds, store writes, animations
// asked for, scene changes, bursts) and when the phase's touch and back key switch, each with
// its time after the tap; and the comparison with an expected table, event by event.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "platform/headless/Simulator.h"

namespace zbtest {

struct TimelineEvent {
    double t; // seconds after the tap
    std::string what;
};

/// One line per event of the trace entry `e`, or "" for events a timeline leaves out.
inline std::string describeEvent(const nlohmann::json& e) {
    const std::string ev = e["ev"];
    if (ev == "sfx.play") return "sound " + e["file"].get<std::string>();
    if (ev == "store.set") return "store " + e["key"].get<std::string>() + "=" + e["value"].dump();
    if (ev == "scene") return "scene " + e["name"].get<std::string>();
    if (ev == "transition") return "transition " + e["to"].get<std::string>();
    if (ev == "anim" && (e["op"] == "set" || e["op"] == "add"))
        return "anim " + e["node"].get<std::string>() + " " + e["name"].get<std::string>();
    return "";
}

/// Records a timeline from the moment it is made (just before the tap): `run` then steps
/// frame by frame and returns every event since, with the switches of `phase`'s touch input
/// and back key, timed from that moment.
class TimelineRecorder {
public:
    TimelineRecorder(headless::Simulator& sim, engine::Layer* phase)
        : m_sim(sim), m_phase(phase), m_from(sim.trace().size()), m_zero(sim.time()),
          m_touch(phase->isTouchEnabled()), m_back(phase->isBackKeyEnabled()) {}

    std::vector<TimelineEvent> run(double seconds) {
        std::vector<TimelineEvent> out;
        size_t next = m_from;
        auto collect = [&] {
            for (; next < m_sim.trace().size(); ++next) {
                std::string what = describeEvent(m_sim.trace()[next]);
                if (!what.empty()) out.push_back({m_sim.trace()[next]["t"].get<double>() - m_zero, what});
            }
        };
        auto switches = [&] {
            if (!m_phase->isRunning()) return;
            if (m_phase->isTouchEnabled() != m_touch) {
                m_touch = !m_touch;
                out.push_back({m_sim.time() - m_zero, m_touch ? "touch on" : "touch off"});
            }
            if (m_phase->isBackKeyEnabled() != m_back) {
                m_back = !m_back;
                out.push_back({m_sim.time() - m_zero, m_back ? "back key on" : "back key off"});
            }
        };
        collect();
        switches();
        while (m_sim.time() < m_zero + seconds - 1e-9) {
            m_sim.frames(1);
            collect();
            switches();
        }
        return out;
    }

private:
    headless::Simulator& m_sim;
    // Held so that a phase that replaces itself (Phase 1 builds a new scene every round) is
    // still there to be asked whether it runs.
    engine::RefPtr<engine::Layer> m_phase;
    size_t m_from;
    double m_zero;
    bool m_touch, m_back;
};

/// The table as code rows, for a message that shows what happened.
inline std::string timelineRows(const std::vector<TimelineEvent>& events) {
    std::string s;
    char line[160];
    for (const TimelineEvent& e : events) {
        std::snprintf(line, sizeof line, "    {%.3f, \"%s\"},\n", e.t < 0.0005 ? 0.0 : e.t, e.what.c_str());
        s += line;
    }
    return s;
}

/// Every expected event happened at its time, within a frame, and nothing else happened. Each
/// difference is one failure that names the event.
inline void expectTimeline(const std::vector<TimelineEvent>& actual,
                           const std::vector<TimelineEvent>& expected) {
    constexpr double kTolerance = 1.0 / 60 + 1e-6;
    std::vector<bool> used(actual.size(), false);
    bool failed = false;
    for (const TimelineEvent& want : expected) {
        int best = -1;
        for (size_t i = 0; i < actual.size(); ++i) {
            if (used[i] || actual[i].what != want.what) continue;
            if (best < 0 ||
                std::fabs(actual[i].t - want.t) < std::fabs(actual[static_cast<size_t>(best)].t - want.t))
                best = static_cast<int>(i);
        }
        if (best < 0) {
            ADD_FAILURE() << "'" << want.what << "' expected at " << want.t << " s never happened";
            failed = true;
        } else if (std::fabs(actual[static_cast<size_t>(best)].t - want.t) > kTolerance) {
            ADD_FAILURE() << "'" << want.what << "' expected at " << want.t << " s happened at "
                          << actual[static_cast<size_t>(best)].t << " s";
            used[static_cast<size_t>(best)] = true;
            failed = true;
        } else {
            used[static_cast<size_t>(best)] = true;
        }
    }
    for (size_t i = 0; i < actual.size(); ++i) {
        if (used[i]) continue;
        ADD_FAILURE() << "unexpected '" << actual[i].what << "' at " << actual[i].t << " s";
        failed = true;
    }
    if (failed) ADD_FAILURE() << "the whole timeline:\n" << timelineRows(actual);
}

} // namespace zbtest
