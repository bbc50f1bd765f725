// SPDX-License-Identifier: Apache-2.0
// The library's effect ids against a host's own stream ids, for hosts that number what they
// play themselves (a phone's sound pool, a browser's audio nodes).
#pragma once

#include <cstddef>
#include <map>

namespace audio {

/// Which host stream each effect id plays on. A host answering 0 (a sound still loading)
/// gives the id no stream; a stream the host hands out again belongs to the newer id from
/// then on, so stopping the older id never stops the newer sound.
class EffectStreams {
public:
    /// Most single-shot effects remembered: older ones have long ended on any host (a sound
    /// pool plays a few streams at once). Loops are kept until they are stopped.
    static constexpr size_t kRemembered = 64;

    /// Records that effect `id` plays on host stream `stream` (nothing for a stream <= 0).
    void started(unsigned id, int stream, bool loop);
    /// The stream to stop for `id`, forgetting it; 0 when there is none to stop.
    int take(unsigned id);
    /// The stream of `id`, or 0.
    int streamOf(unsigned id) const;
    /// Every effect stopped at once.
    void clear();
    size_t size() const { return m_streams.size(); }

private:
    void forget(unsigned id);
    struct Stream {
        int stream;
        bool loop;
    };
    std::map<unsigned, Stream> m_streams; // ids grow, so the first is the oldest
    std::map<int, unsigned> m_idOfStream;
    size_t m_singles = 0;
};

} // namespace audio
