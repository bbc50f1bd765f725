// SPDX-License-Identifier: Apache-2.0
// What the three phases share: the opening notices to the host, the home button, and what
// their overlays (settings panel, progress layer) need of them.
#pragma once

#include <functional>

#include "engine/scene/Menu.h"
#include "game/app/ScreenLayer.h"

class commonProgressBar;

namespace game {

/// Base of Phase_1, Phase_2 and Phase_3. The settings panel reaches the phase's progress layer
/// through this accessor on its parent, never by a lookup by tag.
class PhaseLayer : public ScreenLayer {
public:
    /// Tag of an action that only turns a character to its next idle pose: it plays nothing and
    /// changes nothing of the round, so it goes on while the phase leaves.
    static constexpr int kIdlePoseActionTag = 7301;

    /// The phase's progress layer (bar and curtain), or null before it is built.
    virtual commonProgressBar* getProgressLayer() const = 0;
    /// What a child who plays the round right taps next (a pile to count, the right answer),
    /// or null while nothing is asked for (the simulator's monkey plays rounds through it).
    virtual engine::Node* nextRightTap() const = 0;
    engine::Node* likelyTapTarget() const override { return nextRightTap(); }
    /// The home button.
    std::vector<const engine::Node*> waysOut() const override { return {m_homeButton}; }

    /// Ends the round for good as the phase starts to leave (home button, back key, next-phase
    /// arrow): the phase takes no touch, back key or home button any more; its timers and
    /// actions, its overlays' timers and every action below it stop, so no sound, burst or scene
    /// change of the round follows; a progress step the child has earned but not yet been shown
    /// is stored at once.
    void stopRound();
    /// True once stopRound has run.
    bool isLeaving() const { return m_leaving; }

    /// On the stage, with every shift of the layout made: keeps the next-phase arrow and the
    /// progress bar inside the design area.
    void onEnter() override;

protected:
    /// What a phase does first when built: sets cur_level, hides the host's cross-promotion
    /// button, tells the host the title screen is not showing and sends the screen name.
    void announcePhase(int level, const char* screenName);
    /// Builds the home button ("Setting_Menu.png", tag 1001) in a menu of its own at (60, 70),
    /// z-order 10000, disabled: the phase enables it 2 s later. Fills `button` and `menu`.
    void buildHomeButton(std::function<void()> onTap, engine::MenuItemImage*& button, engine::Menu*& menu);
    /// Leaves for the level screen through the round fade (home button and back key): stops the
    /// round (stopRound), stops every sound, then plays "Other button.mp3" when `withClick`.
    void leaveForLevelScreen(bool withClick);

private:
    engine::MenuItemImage* m_homeButton = nullptr;
    bool m_leaving = false;
};

} // namespace game
