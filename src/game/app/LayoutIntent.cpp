// SPDX-License-Identifier: Apache-2.0
#include "game/app/LayoutIntent.h"

namespace {

/// A pair of member names (an index in brackets and the path before the last name left out).
struct Pair {
    std::string_view a, b;
};
constexpr Pair kOnPurpose[] = {
    // Each level button's caption lies on its plate.
    {"level1Plate", "level1Label"},
    {"level2Plate", "level2Label"},
    {"level3Plate", "level3Label"},
    // The title's monkey hangs by its rope from the branch behind the settings panel, its tail
    // over the sitting boy's head.
    {"monkey", "settingsButton"},
    {"monkey", "musicButton"},
    {"monkey", "effectsButton"},
    {"monkey", "lockButton"},
    {"monkey", "cornerBoy"},
    // The opened settings panel reaches over the empty top of the title's cloud.
    {"localizedTitle", "effectsButton"},
    {"localizedTitle", "shareButton"},
    // Boxes that share an empty corner, not their pictures: Phase 2's help board and the boy's
    // raised hand below it; on a tall phone the girl's hair and the next-phase arrow.
    {"helpMonkey", "boy"},
    {"girl", "nextButton"},
    // A progress step flies the bar to the middle of the screen, over the characters.
    {"barSprite", "boy"},
    {"barSprite", "girl"},
    {"barSprite", "dog"},
};

/// Member names of things that run on past the screen's edge.
constexpr std::string_view kPastTheEdge[] = {
    // The help monkey hangs on its rope from above the screen.
    "helpMonkey",
};

std::string_view memberOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    return path.substr(0, path.find('['));
}

} // namespace

namespace game {

bool overlapsOnPurpose(std::string_view a, std::string_view b) {
    const std::string_view ma = memberOf(a), mb = memberOf(b);
    for (const Pair& p : kOnPurpose)
        if ((p.a == ma && p.b == mb) || (p.a == mb && p.b == ma)) return true;
    return false;
}

bool reachesPastTheEdgeOnPurpose(std::string_view path) {
    const std::string_view member = memberOf(path);
    for (std::string_view name : kPastTheEdge)
        if (name == member) return true;
    return false;
}

} // namespace game
