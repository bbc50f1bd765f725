// SPDX-License-Identifier: Apache-2.0
// Effect ids against a host's stream ids: what stopping an id stops.
#include <gtest/gtest.h>

#include "audio/EffectStreams.h"

namespace {

TEST(EffectStreams, StoppingAnIdStopsOnlyItsOwnStream) {
    // Each case plays effects (id, the host's answer, loop), then asks which stream stopping
    // `stop` reaches.
    struct Play {
        unsigned id;
        int stream;
        bool loop;
    };
    struct Case {
        const char* what;
        std::vector<Play> plays;
        unsigned stop;
        int want;
    } cases[] = {
        {"an effect stops its stream", {{1, 7, false}}, 1, 7},
        {"a sound still loading (host answered 0) has nothing to stop", {{1, 0, false}}, 1, 0},
        {"a refused play (negative answer) has nothing to stop", {{1, -1, false}}, 1, 0},
        {"an id never played stops nothing", {{1, 7, false}}, 2, 0},
        {"a stream handed out again belongs to the newer id", {{1, 7, false}, {2, 7, false}}, 1, 0},
        {"the newer id keeps the reused stream", {{1, 7, false}, {2, 7, false}}, 2, 7},
        {"a loading sound does not take over another's stream", {{1, 7, true}, {2, 0, false}}, 1, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        audio::EffectStreams streams;
        for (const auto& p : c.plays)
            streams.started(p.id, p.stream, p.loop);
        EXPECT_EQ(streams.take(c.stop), c.want);
        // Once stopped, the id reaches nothing any more.
        EXPECT_EQ(streams.take(c.stop), 0);
    }
}

TEST(EffectStreams, OldSingleShotsAreForgottenButLoopsAreKept) {
    audio::EffectStreams streams;
    streams.started(1, 1000, true);
    unsigned last = 1 + static_cast<unsigned>(audio::EffectStreams::kRemembered) * 3;
    for (unsigned id = 2; id <= last; ++id)
        streams.started(id, static_cast<int>(id), false);
    EXPECT_EQ(streams.size(), audio::EffectStreams::kRemembered + 1);
    EXPECT_EQ(streams.streamOf(2), 0);                         // long ended on any host
    EXPECT_EQ(streams.streamOf(last), static_cast<int>(last)); // the newest is known
    EXPECT_EQ(streams.take(1), 1000);                          // a loop can always be stopped
    streams.clear();
    EXPECT_EQ(streams.take(last), 0);
}

} // namespace
