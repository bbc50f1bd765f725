// SPDX-License-Identifier: Apache-2.0
// Every key the game keeps in the store (docs/store.md, "The keys"): its progress, the learning
// record and the settings. The store may drop any other key (only a foreign or damaged file
// holds one) to keep its file within what it reads back.
#pragma once

#include <string>

namespace game {

/// True for a key the game reads or writes.
bool isGameStoreKey(const std::string& key);

} // namespace game
