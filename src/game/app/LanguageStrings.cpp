// SPDX-License-Identifier: Apache-2.0
#include "game/app/LanguageStrings.h"

#include <cstring>
#include <optional>

#include "engine/base/Application.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/store/Plist.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/Globals.h"
#include "game/bridge/demoClass.h"

namespace game {

namespace {
// Device codes by LanguageID; index 10, English, takes every other code.
constexpr const char* kDeviceCodes[] = {"zh", "fr", "de", "es", "ru", "ko", "ja", "nl", "ar", "hi"};

// The translated strings, read once a run: a screen asks for many captions as it is built (the
// parental gate and the grown-ups' corner a dozen each time they open). Kept with the data folder
// they were read from, so that another folder is read afresh.
struct TranslatedStrings {
    std::string assetRoot;
    engine::PlistValue table;
};
std::optional<TranslatedStrings> g_translatedStrings;
constexpr const char* kStringsFile = "MultiLanguage.plist";
} // namespace

const engine::PlistValue& translatedStrings() {
    std::string root = engine::FileUtils::getInstance().getAssetRoot();
    if (!g_translatedStrings || g_translatedStrings->assetRoot != root)
        g_translatedStrings = TranslatedStrings{std::move(root), engine::plist::load(kStringsFile)};
    return g_translatedStrings->table;
}

void forgetTranslatedStrings() {
    g_translatedStrings.reset();
}

int languageIdForDeviceCode(const std::string& code) {
    for (int i = 0; i < 10; ++i)
        if (code == kDeviceCodes[i]) return i;
    return 10;
}

std::string languageCode(int id) {
    return (id >= 0 && id < 10) ? kDeviceCodes[id] : "en";
}

bool storedLanguage(int& id) {
    engine::UserDefault& store = game::childStore();
    if (!store.getBoolForKey("IsLocalAppLanguage")) return false;
    int stored = store.getIntegerForKey("MyMultiLanguageID");
    id = (stored >= 0 && stored <= 10) ? stored : 10;
    return true;
}

namespace {
// Sets LanguageID from the stored choice, or else from the device language; true for a stored one.
bool setChosenLanguage() {
    int id = 10;
    const bool stored = storedLanguage(id);
    LanguageID = stored ? id : languageIdForDeviceCode(engine::Application::getCurrentLanguageCode());
    return stored;
}
} // namespace

void applyLanguageAtStart() {
    setChosenLanguage();
    demoClass::My_LanguageCodeIs(LanguageID);
}

void applyDeviceLanguage() {
    const bool stored = setChosenLanguage();
    engine::log("LanguageID IsLocalAppLanguage %s %d", stored ? "true" : "false", LanguageID);
    demoClass::My_LanguageCodeIs(LanguageID);
}

} // namespace game

std::string OrbMultiLanguageString(const std::string& key) {
    int id = 10;
    if (game::storedLanguage(id)) LanguageID = id;
    const engine::PlistValue& entry = game::translatedStrings()[key][static_cast<size_t>(LanguageID)];
    if (!entry.isString()) {
        engine::log("MultiLanguage.plist: no text for '%s' in language %d; showing the key", key.c_str(),
                    LanguageID);
        return key;
    }
    std::string text = entry.asString();
    engine::log("String %s", text.c_str());
    engine::log("LanguageID %d", LanguageID);
    return text;
}
