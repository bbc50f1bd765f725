// SPDX-License-Identifier: Apache-2.0
// The process's allocator settings for a game that draws: called once at start by every process
// that draws pictures (each shell through the runtime, the renderer's tests, game_bench).
#pragma once

namespace shell {

/// Textures, decoded pictures and read-back frames are large blocks that come and go with the
/// screens: each gets a mapping of its own that goes back to the system when freed. Left to
/// itself the C library raises that limit after the first such free and keeps later blocks in
/// its heap, resident after they are freed. Does nothing outside glibc.
void setAllocatorForPictures();

} // namespace shell
