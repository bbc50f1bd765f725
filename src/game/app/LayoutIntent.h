// SPDX-License-Identifier: Apache-2.0
// Things a child reads or taps that are meant to lie over one another (a caption on its plate,
// the progress bar flying over the scene) or past the screen's edge. Layout checks take every
// other overlap of two such things, and every other thing cut by the edge, for a fault.
#pragma once

#include <string_view>

namespace game {

/// True when the nodes at `a` and `b` (paths of member names from the scene, "A/B") may
/// overlap, in either order.
bool overlapsOnPurpose(std::string_view a, std::string_view b);
/// True when the node at `path` runs on past the screen's edge by design.
bool reachesPastTheEdgeOnPurpose(std::string_view path);

} // namespace game
