// SPDX-License-Identifier: Apache-2.0
#include "audio/EffectStreams.h"

namespace audio {

// Keeps two maps in step, effect id to host stream and stream back to id, with a count of the
// non-looping entries. Recording an effect first drops the id's old entry and any other id on the
// same stream, then trims single-shot effects over the limit. Forgetting an id updates both maps
// and the count together.
void EffectStreams::started(unsigned id, int stream, bool loop) {
    if (stream <= 0 || id == 0) return;
    forget(id);
    if (auto old = m_idOfStream.find(stream); old != m_idOfStream.end()) forget(old->second);
    m_streams[id] = {stream, loop};
    m_idOfStream[stream] = id;
    if (!loop) ++m_singles;
    for (auto it = m_streams.begin(); m_singles > kRemembered && it != m_streams.end();) {
        // Loops are passed over and do not count towards the limit, so the 65th single-shot effect
        // pushes out the lowest non-looping id.
        if (it->second.loop) {
            ++it;
            continue;
        }
        m_idOfStream.erase(it->second.stream);
        it = m_streams.erase(it);
        --m_singles;
    }
}

int EffectStreams::take(unsigned id) {
    int stream = streamOf(id);
    forget(id);
    return stream;
}

int EffectStreams::streamOf(unsigned id) const {
    auto it = m_streams.find(id);
    return it == m_streams.end() ? 0 : it->second.stream;
}

void EffectStreams::clear() {
    m_streams.clear();
    m_idOfStream.clear();
    m_singles = 0;
}

void EffectStreams::forget(unsigned id) {
    auto it = m_streams.find(id);
    if (it == m_streams.end()) return;
    if (!it->second.loop) --m_singles;
    m_idOfStream.erase(it->second.stream);
    m_streams.erase(it);
}

} // namespace audio
