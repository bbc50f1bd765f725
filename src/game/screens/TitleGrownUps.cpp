// SPDX-License-Identifier: Apache-2.0
// The title screen's way into the grown-ups' part: the parental gate, and past it the corner
// (or the share sheet). While either is open it covers the screen and takes its back key.
#include "game/screens/GrownUpsCorner.h"
#include "game/screens/Main_screen.h"
#include "game/screens/ParentalGate.h"

void Main_screen::openParentalGate(std::function<void()> passed) {
    if (grownUpsLayer) return;
    grownUpsLayer = ParentalGate::open(
        this,
        [this, passed] {
            grownUpsLayer = nullptr;
            if (passed) passed();
        },
        [this] { grownUpsLayer = nullptr; });
}

void Main_screen::openGrownUpsCorner() {
    if (grownUpsLayer) return;
    grownUpsLayer = GrownUpsCorner::open(this, [this] { grownUpsLayer = nullptr; });
}

void Main_screen::closeGrownUps() {
    if (auto* gate = dynamic_cast<ParentalGate*>(grownUpsLayer))
        gate->closeGate("back key");
    else if (auto* corner = dynamic_cast<GrownUpsCorner*>(grownUpsLayer))
        corner->closeCorner();
}
