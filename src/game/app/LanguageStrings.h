// SPDX-License-Identifier: Apache-2.0
// The language table, translated strings and the device-language mapping.
#pragma once

#include <string>

#include "engine/store/Plist.h"

/// The translated text of `key` in the current language, from "MultiLanguage.plist" (read at
/// the first call of a run). A key the file lacks (or a short array, or a missing file) gives the key itself.
std::string OrbMultiLanguageString(const std::string& key);

namespace game {

/// LanguageID of a two-letter device code; 10 (English) for any code not in the table.
int languageIdForDeviceCode(const std::string& code);
/// Two-letter code of a LanguageID ("en" for 10 and anything outside the table); it names the
/// folder of that language's voice lines.
std::string languageCode(int id);
/// Sets LanguageID from the stored choice, or else from the device language, and tells the host:
/// at launch, so the game speaks the child's language whatever screen it starts on.
void applyLanguageAtStart();
/// The same, with its log line (the title screen does this each time it is built).
void applyDeviceLanguage();
/// Every translated string by key, one entry per LanguageID, read from "MultiLanguage.plist" at
/// the first call after start, after forgetTranslatedStrings() or in another data folder (an empty
/// table if unreadable).
const engine::PlistValue& translatedStrings();
/// Drops the table read by translatedStrings(), so that the next game run reads the file again.
void forgetTranslatedStrings();
/// The stored language choice, if the child made one (an index outside 0..10 reads as 10).
bool storedLanguage(int& id);

} // namespace game
