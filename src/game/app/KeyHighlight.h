// SPDX-License-Identifier: Apache-2.0
// The keyboard's highlight: which of the screen's tap targets (TapTargets.h) a press of Enter
// or Space taps, moved by the arrows and Tab, and the ring that shows it above everything.
#pragma once

#include <optional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/app/TapTargets.h"

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace game {

class HighlightRing;

/// Where the highlight moves: Next, Previous and the arrows along a line step in reading order
/// (Right is the next thing in a left-to-right language, the previous one in Arabic); Up and
/// Down go to the nearest thing above or below.
enum class HighlightMove { Next, Previous, Left, Right, Up, Down };

class KeyHighlight {
public:
    KeyHighlight();
    ~KeyHighlight();
    KeyHighlight(const KeyHighlight&) = delete;
    KeyHighlight& operator=(const KeyHighlight&) = delete;

    /// Follows the screen on show, once a key has been used: the ring sits in the running
    /// scene over the highlighted target. A target that is no longer listed hands the highlight
    /// to the one now at its place in the list; the screen's likely target takes it when it is
    /// first listed (a new screen, the answers of a round rising).
    void update();
    /// Moves the highlight (and shows it, the first time).
    void move(HighlightMove where);
    /// The design point a tap of the highlighted thing touches (inside it, outside every other
    /// listed thing), the highlight shown first; none while nothing can be tapped.
    std::optional<engine::Vec2> pressPoint();
    /// One-switch scanning (SwitchScan), once a frame of `seconds`: while the child's setting is
    /// on, the highlight shows from the start and steps to the next thing each step; after a
    /// press it starts again from the first thing.
    void scan(float seconds);
    /// True when a press counts: always, except while scanning within kPressGapSeconds of the
    /// last press that counted.
    bool pressCounts();
    bool scanning() const { return m_scanOn; }
    /// Forgets the highlight and takes the ring down (the game ended).
    void reset();
    /// The highlighted thing, or null.
    engine::Node* current() const { return m_current.get(); }

private:
    /// Lets go of the screen's ring and where the highlight stood on it.
    void forgetScreen();
    /// The highlighted target's index in `targets`, chosen again when it left the list.
    size_t choose(const TapTargets& targets);

    /// Tells every screen layer on show that a key or a scan step moved the highlight.
    void tellActivity() const;

    bool m_active = false;
    // Scanning: the setting, read again on each new scene and after the corner changes it.
    bool m_scanOn = false;
    float m_scanStep = 1.5f;
    engine::Scene* m_scanScene = nullptr;
    int m_scanSettingsSeen = -1;
    float m_scanClock = 0;  ///< since the last step
    float m_sincePress = 1; ///< since the last press that counted
    bool m_restartScan = false;
    engine::RefPtr<engine::Node> m_current;
    engine::RefPtr<engine::Node> m_likelyListed; ///< the likely target last seen listed
    size_t m_index = 0;                          ///< the highlighted target's place in the list
    engine::Scene* m_scene = nullptr;            ///< the scene the ring was put in
    engine::RefPtr<HighlightRing> m_ring;
};

} // namespace game
