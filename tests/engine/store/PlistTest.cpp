// SPDX-License-Identifier: Apache-2.0
// The property-list reader: every value type, nesting, conversions and malformed documents.
#include <gtest/gtest.h>

#include <climits>
#include <iterator>

#include "../ServiceTestSupport.h"
#include "engine/base/FileUtils.h"
#include "engine/store/Plist.h"

using engine::PlistValue;
using zbtest::anyLineHas;

namespace {

// Wraps a body in the XML declaration, DOCTYPE and <plist> element, so a test writes just the
// value it is about. The body goes in as it is: text holding & or < must already be escaped, and
// an unclosed body gives a malformed document, which the "unclosed" case below relies on.
std::string doc(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>\n";
}

TEST(Plist, ReadsEveryValueType) {
    // Stands before the parse so that anything the reader logs is caught; the test ends by
    // expecting no lines at all.
    zbtest::TraceRecorder trace;
    // The raw string starts with a line break and indents its keys, so the reader also has to pass
    // over blanks between elements.
    PlistValue v = engine::plist::parse(doc(R"(
<dict>
  <key>name</key><string>Tom &amp; Jerry</string>
  <key>blank</key><string>  </string>
  <key>empty</key><string/>
  <key>count</key><integer>-42</integer>
  <key>big</key><integer>9000000000</integer>
  <key>rate</key><real>0.25</real>
  <key>sci</key><real>-1.5e3</real>
  <key>yes</key><true/>
  <key>no</key><false/>
  <key>when</key><date>2013-05-01T10:00:00Z</date>
  <key>blob</key><data>AAEC</data>
</dict>)"),
                                        "types.plist");
    ASSERT_TRUE(v.isDict());
    EXPECT_EQ(v.size(), 11u);
    EXPECT_EQ(v["name"].asString(), "Tom & Jerry");
    // The fallback "x" would show if blank text were trimmed away or taken for a missing value;
    // the two blanks must come back unchanged.
    EXPECT_EQ(v["blank"].asString("x"), "  ");
    EXPECT_TRUE(v["empty"].isString());
    EXPECT_EQ(v["empty"].asString("x"), "");
    EXPECT_EQ(v["count"].asInt(), -42);
    EXPECT_DOUBLE_EQ(v["count"].asDouble(), -42.0);
    // 9000000000 does not fit a 32-bit int, so it is read as a double; asInt would clamp it, as
    // the conversion table below shows for 5000000000.
    EXPECT_DOUBLE_EQ(v["big"].asDouble(), 9e9);
    EXPECT_DOUBLE_EQ(v["rate"].asDouble(), 0.25);
    // A real is cut towards zero: 0.25 gives 0, not the fallback 7, because the value is there and
    // converts.
    EXPECT_EQ(v["rate"].asInt(7), 0);
    EXPECT_DOUBLE_EQ(v["sci"].asDouble(), -1500.0);
    EXPECT_TRUE(v["yes"].asBool(false));
    EXPECT_FALSE(v["no"].asBool(true));
    // Dates and data blobs are kept as their source text, with no date parsing and no base64
    // decoding.
    EXPECT_EQ(v["when"].asString(), "2013-05-01T10:00:00Z");
    EXPECT_EQ(v["blob"].asString(), "AAEC");
    // Non-strings do not pretend to be strings, and missing keys are none.
    EXPECT_EQ(v["count"].asString("fallback"), "fallback");
    EXPECT_TRUE(v["absent"].isNone());
    EXPECT_EQ(v["absent"].asInt(9), 9);
    EXPECT_TRUE(trace.logs().empty());
}

TEST(Plist, ReadsNestedDictionariesAndArrays) {
    zbtest::TraceRecorder trace;
    PlistValue v = engine::plist::parse(doc(R"(
<dict>
  <key>Add up to 6</key>
  <array><string>Add up to 6</string><string>Suma hasta 6</string></array>
  <key>outer</key>
  <dict><key>inner</key><array><dict><key>n</key><integer>3</integer></dict><array/></array></dict>
  <key>none</key><array></array>
  <!-- comments are skipped -->
</dict>)"),
                                        "nested.plist");
    ASSERT_TRUE(v.isDict());
    const PlistValue& phrase = v["Add up to 6"];
    ASSERT_TRUE(phrase.isArray());
    ASSERT_EQ(phrase.size(), 2u);
    EXPECT_EQ(phrase[1].asString(), "Suma hasta 6");
    // The array holds two strings, so index 2 is one past the end and gives none.
    EXPECT_TRUE(phrase[2].isNone());
    // Walks dictionary, array, dictionary, integer in one chain. It needs no checks between the
    // steps, since a wrong step yields none, which can itself be indexed.
    EXPECT_EQ(v["outer"]["inner"][0]["n"].asInt(), 3);
    EXPECT_TRUE(v["outer"]["inner"][1].isArray());
    EXPECT_EQ(v["outer"]["inner"][1].size(), 0u);
    EXPECT_EQ(v["none"].size(), 0u);
    // Indexing the wrong kind of value gives none instead of failing.
    EXPECT_TRUE(phrase["key"].isNone());
    EXPECT_TRUE(v[0].isNone());
    EXPECT_TRUE(v["outer"]["inner"][0]["n"]["deeper"].isNone());
    EXPECT_TRUE(trace.logs().empty());

    // The root value may be an array as well as a dictionary.
    PlistValue top = engine::plist::parse(doc("<array><integer>1</integer><true/></array>"), "a.plist");
    ASSERT_TRUE(top.isArray());
    EXPECT_TRUE(top[1].asBool());
}

TEST(Plist, ConvertsBetweenNumbersAndStrings) {
    // One value and what each conversion must give. The number columns hold -1 where the
    // conversion has to fall back, as the loop passes -1 as the fallback.
    struct Case {
        PlistValue value;
        int asInt;
        double asDouble;
        bool asBool;
    };
    // Numbers are cut towards zero and clamped to int: "2.5" gives 2, 1e300 gives INT_MAX. A bool
    // is no number, so true gives -1 rather than 1. The bool fallback is false, so that column
    // cannot tell a converted "0" from a refused "word".
    const Case cases[] = {
        {PlistValue(std::string("12")), 12, 12.0, true},
        {PlistValue(std::string("2.5")), 2, 2.5, true},
        {PlistValue(std::string("0")), 0, 0.0, false},
        {PlistValue(std::string("true")), -1, -1.0, true},
        {PlistValue(std::string("word")), -1, -1.0, false},
        {PlistValue("+7"), 7, 7.0, true},
        {PlistValue(" 8\n"), 8, 8.0, true},
        {PlistValue("nan"), -1, -1.0, false},
        {PlistValue("0x10"), -1, -1.0, false},
        {PlistValue(std::string("")), -1, -1.0, false},
        {PlistValue(3.9), 3, 3.9, true},
        {PlistValue(1e300), INT_MAX, 1e300, true},
        {PlistValue(5000000000LL), INT_MAX, 5e9, true},
        {PlistValue(-5000000000LL), INT_MIN, -5e9, true},
        {PlistValue(true), -1, -1.0, true},
        {PlistValue(), -1, -1.0, false},
        {PlistValue(PlistValue::Array{}), -1, -1.0, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Names the failing row by its index, as the cases have no labels.
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        EXPECT_EQ(c.value.asInt(-1), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(-1.0), c.asDouble);
        EXPECT_EQ(c.value.asBool(false), c.asBool);
    }
}

TEST(Plist, NumbersAreTheWholeTextBetweenBlanks) {
    PlistValue v = engine::plist::parse(
        doc("<array><integer> +12\n</integer><integer>-9223372036854775808</integer><real>\t.5 </real>"
            "<real>+2E2</real></array>"),
        "numbers.plist");
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].asInt(), 12);
    // This is -2^63, the lowest 64-bit integer, which a double holds exactly. Its positive
    // counterpart, 9223372036854775808, is one past the range and is refused in the malformed
    // cases.
    EXPECT_DOUBLE_EQ(v[1].asDouble(), -9223372036854775808.0);
    EXPECT_DOUBLE_EQ(v[2].asDouble(), 0.5);
    EXPECT_DOUBLE_EQ(v[3].asDouble(), 200.0);
}

// C++ prefers turning a const char* into a bool over building a std::string from it, so a literal
// needs a constructor of its own. Had it become true, asBool(false) would give true here.
TEST(Plist, ATextLiteralIsAString) {
    PlistValue text("text");
    ASSERT_TRUE(text.isString()) << "a string literal must not become a bool";
    EXPECT_EQ(text.asString(), "text");
    EXPECT_FALSE(text.asBool(false));
}

TEST(Plist, AMalformedDocumentIsLoggedAndNone) {
    struct Case {
        const char* label;
        std::string xml;
        const char* logPart;
    };
    // The log part pins the cause, and the offset where it matters. Offsets count from 0: in
    // "mismatched", <plist> takes 7 bytes, <dict> 6 and "</" 2, so byte 15 is where the wrong
    // closing name starts. In "bad integer" byte 15 is the start of the element's name, not of the
    // text "12a".
    const Case cases[] = {
        {"empty", "", "at byte 0"},
        {"not xml", "hello", "at byte "},
        {"unclosed", doc("<dict><key>a</key><string>x</string>"), "at byte "},
        {"truncated", doc("<dict><key>a</key><string>x</str").substr(0, 140), "at byte "},
        {"mismatched", "<plist><dict></array></plist>", "at byte 15"},
        {"root is a dict", "<dict><key>a</key><string>x</string></dict>", "not <plist>"},
        {"root is html", "<html><body/></html>", "not <plist>"},
        {"empty plist", "<plist version=\"1.0\"/>", "empty <plist>"},
        {"two values", "<plist><dict/><array/></plist>", "more than one value"},
        {"unknown element", "<plist><dict><key>a</key><color>red</color></dict></plist>",
         "unknown element <color>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>", "without a value"},
        {"two keys in a row", "<plist><dict><key>a</key><key>b</key><true/></dict></plist>",
         "without a value"},
        {"value without key", "<plist><dict><string>x</string></dict></plist>", "without a <key>"},
        {"bad integer", "<plist><array><integer>12a</integer></array></plist>", "at byte 15"},
        {"empty integer", "<plist><integer/></plist>", "not a whole number"},
        {"bad real", "<plist><real>fast</real></plist>", "not a number"},
        {"integer past the range", "<plist><integer>9223372036854775808</integer></plist>",
         "not a whole number"},
        {"integer in hexadecimal", "<plist><integer>0x10</integer></plist>", "not a whole number"},
        {"real that is not a number", "<plist><real>nan</real></plist>", "not a number"},
        {"real past the range", "<plist><real>1e999</real></plist>", "not a number"},
        {"real in hexadecimal", "<plist><real>0x1p3</real></plist>", "not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new recorder for each case, so the count of one line below belongs to this document
        // alone.
        zbtest::TraceRecorder trace;
        PlistValue v = engine::plist::parse(c.xml, "bad.plist");
        EXPECT_TRUE(v.isNone());
        // An ASSERT, because the failure message further down reads the first line and needs it to
        // exist.
        ASSERT_EQ(trace.logs().size(), 1u);
        EXPECT_TRUE(anyLineHas(trace.logs(), {"Plist: cannot read 'bad.plist'", c.logPart}))
            << trace.logs()[0];
    }
}

TEST(Plist, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    zbtest::TraceRecorder trace;
    // Every tag is closed in the end, so the document is well formed and depth is the one ground
    // for refusing it.
    std::string xml = "<plist>";
    for (int i = 0; i < 20000; ++i)
        xml += "<array>";
    for (int i = 0; i < 20000; ++i)
        xml += "</array>";
    xml += "</plist>";
    EXPECT_TRUE(engine::plist::parse(xml, "deep.plist").isNone());
    EXPECT_TRUE(anyLineHas(trace.logs(), {"deep.plist", "nested too deeply"}));
}

TEST(Plist, LoadsDataFilesByName) {
    zbtest::TempDir assets;
    zbtest::TraceRecorder trace;
    // FileUtils is a singleton that outlives this test, so the root set here is put back to "." at
    // the end; otherwise later tests would look for data files in this temporary folder.
    engine::FileUtils::getInstance().setAssetRoot(assets.path().string());
    zbtest::writeFile(assets.file("MultiLanguage.plist"), doc("<dict><key>k</key><string>v</string></dict>"));

    EXPECT_EQ(engine::plist::load("MultiLanguage.plist")["k"].asString(), "v");
    EXPECT_TRUE(trace.logs().empty());

    EXPECT_TRUE(engine::plist::load("Missing.plist").isNone());
    EXPECT_TRUE(engine::plist::load("Missing.plist").isNone());
    // Two loads, one line: a missing file is reported once per name, and the reader adds no line
    // of its own.
    EXPECT_EQ(trace.logs(), std::vector<std::string>{"FileUtils: missing data file 'Missing.plist'"});

    trace.clear();
    // The name climbs out of the asset root. It must be turned down for its path, with a log line
    // that differs from the one for a missing file.
    EXPECT_TRUE(engine::plist::load("../MultiLanguage.plist").isNone());
    EXPECT_TRUE(anyLineHas(trace.logs(), {"refusing unsafe", "../MultiLanguage.plist"}));
    engine::FileUtils::getInstance().setAssetRoot(".");
}

} // namespace
