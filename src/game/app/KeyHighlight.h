// SPDX-License-Identifier: Apache-2.0
// The keyboard's highlight: which of the screen's tap targets (TapTargets.h) a press of Enter
// or Space taps, moved by the arrows and Tab, and the ring that shows it above everything.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/app/TapTargets.h"

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace game {

class HighlightRing;
class ScreenLayer;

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
    /// scene over the highlighted thing. The highlight moves by itself only to help:
    /// - the likely target (ScreenLayer::likelyTapTarget) takes it when it is first listed (a
    ///   new screen, the answers of a round rising);
    /// - a thing that leaves the list while it is still on show (an animation, a shake) keeps
    ///   it, and a press waits, until it is listed again or goes;
    /// - once the thing is gone (hidden, or used up by a press) the highlight stands in on the
    ///   likely target, waiting for it while it is on its way, else on the thing now at its
    ///   place, else on nothing; a stand-in moves on to the likely target when that appears;
    /// - an overlay starts on its likely target or its first thing, and when it closes the
    ///   highlight goes back to where it was on the layer under it;
    /// - it never lands by itself on a way out (ScreenLayer::waysOut): only a key or a scan
    ///   step puts it there.
    void update();
    /// Moves the highlight (and shows it, the first time).
    void move(HighlightMove where);
    /// The design point a tap of the highlighted thing touches (inside it, outside every other
    /// listed thing), the highlight shown first; none while nothing can be tapped.
    std::optional<engine::Vec2> pressPoint();
    /// One-switch scanning (SwitchScan), once a frame of `seconds`: while the child's setting is
    /// on, the highlight shows from the start and steps to the next thing each step: the things
    /// in reading order, then the ways out, then round again; it waits while nothing but a way
    /// out is listed; after a press it starts again from the first thing that is not a way out.
    void scan(float seconds);
    /// True when a press counts: always, except while scanning within kPressGapSeconds of the
    /// last press that counted.
    bool pressCounts();
    bool scanning() const { return m_scanOn; }
    /// Forgets the highlight and takes the ring down (the game ended).
    void reset();
    /// The highlighted thing, or null. It may be unlisted for a while (see update), when a press
    /// taps nothing.
    engine::Node* current() const { return m_current.get(); }

private:
    /// Lets go of the screen's ring and where the highlight stood on it.
    void forgetScreen();
    /// The highlight on nothing yet, as on a list never seen: no thing, no press, the first
    /// place.
    void standNowhere();
    /// A new layer lists (an overlay opened or closed): where the highlight stood on the last
    /// one is kept, and it goes back to where it stood on this one, if it stood on it before.
    void changeLister(ScreenLayer* lister);
    /// Chooses the highlighted thing again for the list on show (update's rules).
    void follow(const TapTargets& targets, engine::Node* likely);
    /// The thing to stand in on for a highlighted thing that has gone.
    void standIn(const TapTargets& targets, engine::Node* likely);
    /// The highlight is on `targets[index]`, where a key or a press put it, or where it stays.
    void settle(const TapTargets& targets, size_t index);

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
    size_t m_index = 0;                          ///< where the highlighted thing last stood in the list
    /// True while the highlight stands in for a thing that has gone (or before anything was
    /// chosen): it is chosen again each frame until a key, a press, a scan step or the likely
    /// target settles it.
    bool m_standingIn = true;
    engine::RefPtr<engine::Node> m_pressed; ///< the thing last pressed: once unlisted, used up
    engine::RefPtr<ScreenLayer> m_lister;   ///< the layer whose list the highlight is on
    /// Where the highlight stood on each layer that listed before (an overlay's screen).
    std::vector<std::pair<engine::RefPtr<ScreenLayer>, engine::RefPtr<engine::Node>>> m_stoodOn;
    engine::Scene* m_scene = nullptr; ///< the scene the ring was put in
    engine::RefPtr<HighlightRing> m_ring;
};

} // namespace game
