// SPDX-License-Identifier: Apache-2.0
// Delivers touches and the back key to the running scene.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Layer;
class Menu;
class Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// One finger's report from the platform: its id and window point (pixels, y down).
struct TouchPoint {
    int id;
    Vec2 window;
};

/// Menus are served first: among them the one that entered the scene last is asked first, and
/// a menu claims (swallows) a touch that begins on one of its enabled, visible items. The rest
/// of the set then goes to every layer whose touch handling is on, in drawing order. Nothing
/// reaches the screens while a transition runs.
class TouchDispatcher {
public:
    ~TouchDispatcher();
    /// Dispatches one phase for a set of fingers.
    void handleTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
    /// Sends the back key to every layer of the running scene whose back-key handling is on.
    void handleBackKey();
    /// Forgets every finger (a scene change drops touches in flight).
    void reset();

    /// The most fingers followed at once. One more coming down cancels the finger that has been
    /// down longest (logged once): its lift was lost, and a platform that never reports lifts
    /// would otherwise have every finger kept for ever.
    static constexpr size_t kMaxFingers = 10;
    /// The fingers down now, as far as the dispatcher follows them.
    size_t fingersDown() const { return m_fingers.size(); }

private:
    struct Finger {
        RefPtr<Touch> touch;
        RefPtr<Menu> claimedBy;
        Vec2 window;            ///< its last window point
        unsigned long down = 0; ///< when it came down, in the dispatcher's count of fingers
    };
    /// Cancels the finger that has been down longest, making room for one more.
    void cancelOldestFinger();

    std::map<int, std::unique_ptr<Finger>> m_fingers;
    unsigned long m_downs = 0;
    bool m_loggedTooMany = false;
};

} // namespace engine
