// SPDX-License-Identifier: Apache-2.0
// Translated strings and the device-language mapping.
#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "engine/base/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "game/app/Children.h"
#include "game/app/Globals.h"
#include "game/app/LanguageStrings.h"
#include "../../engine/ServiceTestSupport.h"

namespace {

// Checks how a device code or a stored choice becomes LanguageID, and how OrbMultiLanguageString
// turns an English key into the caption for that index. LanguageID, the device code, the asset
// root and the stores outlive a single test, so the fixture resets them around each one and keeps
// stored data in a temporary folder. The trace recorder holds the log lines by which the tests see
// which choice was applied.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::resetGlobals();
        engine::FileUtils::getInstance().setWritablePath(data.path().string());
        engine::UserDefault::reset();
        // Set anew for each test because BadStringsFilesShowTheEnglishKey leaves the root on a
        // fixture folder.
        engine::FileUtils::getInstance().setAssetRoot(ZB_BUILT_ASSETS);
    }
    void TearDown() override {
        // SetUp does not set the device code, so without this the "zh" of one test would carry
        // over into the next.
        engine::Application::setCurrentLanguageCode("en");
        engine::UserDefault::reset();
        game::resetGlobals();
    }
    zbtest::TempDir data;
    zbtest::TraceRecorder trace;
};

// A code outside the table gives 10, as "pt" and the empty code do. Matching is case-sensitive:
// "zh" is 0 but "ZH" is 10.
TEST_F(LanguageTest, DeviceCodesMapByTheTable) {
    struct Case {
        const char* code;
        int id;
    } cases[] = {{"zh", 0}, {"fr", 1}, {"de", 2}, {"es", 3},  {"ru", 4},  {"ko", 5}, {"ja", 6},
                 {"nl", 7}, {"ar", 8}, {"hi", 9}, {"en", 10}, {"pt", 10}, {"", 10},  {"ZH", 10}};
    for (const auto& c : cases)
        EXPECT_EQ(game::languageIdForDeviceCode(c.code), c.id) << c.code;
}

TEST_F(LanguageTest, StoredChoiceWinsOverTheDevice) {
    engine::Application::setCurrentLanguageCode("pt");
    game::applyDeviceLanguage();
    EXPECT_EQ(LanguageID, 10);
    EXPECT_EQ(trace.logs().back(), "LanguageID IsLocalAppLanguage false 10");

    game::childStore().setBoolForKey("IsLocalAppLanguage", true);
    game::childStore().setIntegerForKey("MyMultiLanguageID", 3);
    // The device now says "zh", which alone would give 0, so the 3 below can only come from the
    // store.
    engine::Application::setCurrentLanguageCode("zh");
    game::applyDeviceLanguage();
    EXPECT_EQ(LanguageID, 3);
    EXPECT_EQ(trace.logs().back(), "LanguageID IsLocalAppLanguage true 3");

    // The flag is still true and the device still says "zh": getting 10 and not 0 shows that a bad
    // index does not fall back to the device.
    game::childStore().setIntegerForKey("MyMultiLanguageID", 42);
    game::applyDeviceLanguage();
    EXPECT_EQ(LanguageID, 10) << "an index outside the table reads as English";
}

TEST_F(LanguageTest, EveryCaptionIsTranslatedInEveryLanguage) {
    for (const char* key : {"Add up to 6", "Add up to 10", "Add up to 15"}) {
        std::string english;
        LanguageID = 10;
        english = OrbMultiLanguageString(key);
        EXPECT_EQ(english, key);
        // A failed lookup returns the key itself, so a caption missing from one language shows up
        // here as text equal to the English.
        for (int id = 0; id < 10; ++id) {
            LanguageID = id;
            std::string text = OrbMultiLanguageString(key);
            EXPECT_FALSE(text.empty());
            EXPECT_NE(text, english) << key << " in language " << id;
        }
    }
    LanguageID = 1;
    // Leaves only the log lines of the one lookup below, the second of which carries the index
    // used.
    trace.clear();
    EXPECT_EQ(OrbMultiLanguageString("Add up to 10"), "Additions jusqu'à 10");
    ASSERT_EQ(trace.logs().size(), 2u);
    EXPECT_EQ(trace.logs()[1], "LanguageID 1");
}

TEST_F(LanguageTest, BadStringsFilesShowTheEnglishKey) {
    for (const char* dir : {"missing", "truncated", "short"}) {
        engine::FileUtils::getInstance().setAssetRoot(std::string(ZB_TEST_FIXTURES) + "/strings/" + dir);
        LanguageID = 5;
        EXPECT_EQ(OrbMultiLanguageString("Add up to 6"), "Add up to 6") << dir;
        LanguageID = 1;
        std::string unknown = OrbMultiLanguageString("Add up to 99");
        EXPECT_EQ(unknown, "Add up to 99") << dir;
    }
}

} // namespace
