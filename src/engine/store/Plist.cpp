// SPDX-License-Identifier: Apache-2.0
// Property-list XML read with pugixml into PlistValue trees.
#include "engine/store/Plist.h"

#include <cstring>
#include <limits>
#include <string_view>

#include <pugixml.hpp>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Numbers.h"

namespace engine {

namespace {
// A single shared none value lets the subscript operators return a reference even when a lookup
// finds nothing. Subscripting none gives none again, so a chain of lookups through absent entries
// ends in this object and needs no check at each step.
const PlistValue& noneValue() {
    static const PlistValue none;
    return none;
}

// The text of an <integer> or <real> may stand between blanks and line breaks.
std::string_view withoutBlanks(std::string_view s) {
    constexpr std::string_view kBlanks = " \t\n\r";
    // For " 42\n", first is 1 and the last non-blank is at 2, so two characters, "42", remain.
    // Text made of blanks alone has to leave early, because substr throws when it starts at npos.
    size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Writes `out` only on success. The bounds are the full 64-bit range; narrowing to int is left to
// asInt, which clamps.
bool parseLong(const std::string& s, long long& out) {
    auto v = parseWholeNumber(withoutBlanks(s), std::numeric_limits<long long>::min(),
                              std::numeric_limits<long long>::max());
    if (!v) return false;
    out = *v;
    return true;
}

bool parseDouble(const std::string& s, double& out) {
    auto v = parseDecimalNumber(withoutBlanks(s));
    if (!v) return false;
    out = *v;
    return true;
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int clampToInt(long long v) {
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

int clampToInt(double d) {
    // NaN fails both range tests below, and casting it or an out-of-range double to int is
    // undefined, so these cases are settled before the cast. What remains is cut toward zero: -2.7
    // gives -2.
    if (d != d) return 0; // NaN
    if (d <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (d >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(d);
}

// Walks one document by recursion between value() and dict(). A returned none does not itself
// signal an error; `ok` does, so it is checked after each nested read, and a Reader serves a
// single document.
struct Reader {
    std::string name;
    bool ok = true;

    void fail(const pugi::xml_node& node, const char* what) {
        if (!ok) return; // one line per document
        ok = false;
        log("Plist: cannot read '%s' at byte %td: %s", name.c_str(), node.offset_debug(), what);
    }

    // Nesting beyond this is refused so a hostile file cannot exhaust the stack.
    static constexpr int kMaxDepth = 256;

    PlistValue value(const pugi::xml_node& node, int depth) {
        // The value under the root has depth 0 and each enclosing container adds one, so depth 256
        // is still read and 257 is refused.
        if (depth > kMaxDepth) {
            fail(node, "nested too deeply");
            return {};
        }
        const std::string tag = node.name();
        if (tag == "dict") return dict(node, depth);
        if (tag == "array") {
            PlistValue::Array items;
            for (pugi::xml_node child : node.children()) {
                // Stray text between the elements is skipped, not treated as a fault.
                if (child.type() != pugi::node_element) continue;
                items.push_back(value(child, depth + 1));
                if (!ok) return {};
            }
            return PlistValue(std::move(items));
        }
        // Dates and data stay as their raw text: nothing is decoded or checked, and isString() is
        // true for them. An empty element gives an empty string.
        if (tag == "string" || tag == "date" || tag == "data")
            return PlistValue(std::string(node.text().get()));
        if (tag == "integer") {
            long long v = 0;
            if (!parseLong(node.text().get(), v)) {
                fail(node, "an <integer> that is not a whole number");
                return {};
            }
            return PlistValue(v);
        }
        if (tag == "real") {
            double v = 0;
            if (!parseDouble(node.text().get(), v)) {
                fail(node, "a <real> that is not a number");
                return {};
            }
            return PlistValue(v);
        }
        if (tag == "true") return PlistValue(true);
        if (tag == "false") return PlistValue(false);
        fail(node, ("an unknown element <" + tag + ">").c_str());
        return {};
    }

    // Reads strictly alternating pairs: a <key> sets haveKey, and the next element is stored under
    // it and clears the flag. Entries are one level deeper than the dictionary itself.
    PlistValue dict(const pugi::xml_node& node, int depth) {
        PlistValue::Dict entries;
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") == 0) {
                if (haveKey) {
                    fail(child, "a <key> without a value");
                    return {};
                }
                key = child.text().get();
                haveKey = true;
                continue;
            }
            if (!haveKey) {
                fail(child, "a value without a <key>");
                return {};
            }
            PlistValue v = value(child, depth + 1);
            if (!ok) return {};
            // A repeated key is accepted, and its later value replaces the earlier one.
            entries[key] = std::move(v);
            haveKey = false;
        }
        // A trailing key has no following element to reveal the gap, so it is caught after the
        // loop and reported at the dictionary's own position.
        if (haveKey) {
            fail(node, "a <key> without a value");
            return {};
        }
        return PlistValue(std::move(entries));
    }
};
} // namespace

const PlistValue& PlistValue::operator[](const std::string& key) const {
    // Uses find, so looking up an absent key never adds an entry. A found reference points into
    // this value and lives no longer than it does.
    const Dict* d = dict();
    if (!d) return noneValue();
    auto it = d->find(key);
    return it == d->end() ? noneValue() : it->second;
}

const PlistValue& PlistValue::operator[](size_t index) const {
    const Array* a = array();
    if (!a || index >= a->size()) return noneValue();
    return (*a)[index];
}

size_t PlistValue::size() const {
    if (const Array* a = array()) return a->size();
    if (const Dict* d = dict()) return d->size();
    return 0;
}

double PlistValue::asDouble(double fallback) const {
    if (const double* d = std::get_if<double>(&m_v)) return *d;
    // Integers beyond 2^53 may lose their lowest digits here. A boolean is not converted and gives
    // the fallback.
    if (const long long* i = std::get_if<long long>(&m_v)) return static_cast<double>(*i);
    if (const std::string* s = std::get_if<std::string>(&m_v)) {
        double v = 0;
        if (parseDouble(*s, v)) return v;
    }
    return fallback;
}

int PlistValue::asInt(int fallback) const {
    if (const long long* i = std::get_if<long long>(&m_v)) return clampToInt(*i);
    if (const double* d = std::get_if<double>(&m_v)) return clampToInt(*d);
    if (const std::string* s = std::get_if<std::string>(&m_v)) {
        long long i = 0;
        // Whole numbers are tried first because going through double could round a large one;
        // other numeric text is then truncated, so "12.9" gives 12.
        if (parseLong(*s, i)) return clampToInt(i);
        double d = 0;
        if (parseDouble(*s, d)) return clampToInt(d);
    }
    return fallback;
}

bool PlistValue::asBool(bool fallback) const {
    if (const bool* b = std::get_if<bool>(&m_v)) return *b;
    if (const long long* i = std::get_if<long long>(&m_v)) return *i != 0;
    if (const double* d = std::get_if<double>(&m_v)) return *d != 0.0;
    if (const std::string* s = std::get_if<std::string>(&m_v)) {
        // These words must match exactly, including case and surrounding blanks; only the numeric
        // attempt below trims blanks.
        if (*s == "true" || *s == "YES") return true;
        if (*s == "false" || *s == "NO") return false;
        double v = 0;
        if (parseDouble(*s, v)) return v != 0.0;
    }
    return fallback;
}

std::string PlistValue::asString(const std::string& fallback) const {
    // Numbers and booleans are not formatted as text: an <integer> gives the fallback.
    if (const std::string* s = std::get_if<std::string>(&m_v)) return *s;
    return fallback;
}

PlistValue plist::parse(const std::string& xml, const std::string& name) {
    pugi::xml_document doc;
    // parse_ws_pcdata_single keeps blank text that is an element's only child, so a <string>
    // holding one space stays a space; the default flags alone would drop it. The encoding is
    // fixed to UTF-8, not detected.
    pugi::xml_parse_result result = doc.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!result) {
        log("Plist: cannot read '%s' at byte %td: %s", name.c_str(), result.offset, result.description());
        return {};
    }
    Reader reader{name};
    pugi::xml_node root = doc.document_element();
    // A missing root is a null node whose name is empty, so the comparison is still valid and the
    // message tells the two cases apart.
    if (std::strcmp(root.name(), "plist") != 0) {
        reader.fail(root, root ? "the root element is not <plist>" : "no root element");
        return {};
    }
    pugi::xml_node top;
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        // Exactly one element may stand under the root; a second is refused, not ignored.
        if (top) {
            reader.fail(child, "more than one value under <plist>");
            return {};
        }
        top = child;
    }
    if (!top) {
        reader.fail(root, "an empty <plist>");
        return {};
    }
    PlistValue v = reader.value(top, 0);
    // One fault anywhere rejects the whole document, so callers never get a partly read tree.
    return reader.ok ? v : PlistValue();
}

PlistValue plist::load(const std::string& fileName) {
    std::optional<std::string> text = FileUtils::getInstance().readDataFile(fileName);
    // A failed read ends here with none; otherwise the file name also labels parse()'s log lines.
    if (!text) return {};
    return parse(*text, fileName);
}

} // namespace engine
