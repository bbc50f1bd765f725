// What the overlays of a phase (its settings panel and progress layer) need of the phase.
#pragma once

#include "game/app/ScreenLayer.h"

class commonProgressBar;

namespace game {

/// Base of Phase_1, Phase_2 and Phase_3. The settings panel reaches the phase's progress layer
/// through this accessor on its parent, never by a lookup by tag.
class PhaseLayer : public ScreenLayer {
public:
    /// The phase's progress layer (bar and curtain), or null before it is built.
    virtual commonProgressBar* getProgressLayer() const = 0;
};

} // namespace game
