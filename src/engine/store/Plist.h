// SPDX-License-Identifier: Apache-2.0
// Reader for XML property lists (dictionaries, arrays, strings, integers, reals, booleans).
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// One property-list value; a default-constructed value is "none" (missing or malformed).
class PlistValue {
public:
    using Array = std::vector<PlistValue>;
    using Dict = std::map<std::string, PlistValue>;

    PlistValue() = default;
    PlistValue(std::string s) : m_v(std::move(s)) {}
    /// Text, not a bool: without it a string literal would take the bool constructor.
    PlistValue(const char* s) : m_v(std::string(s ? s : "")) {}
    PlistValue(long long i) : m_v(i) {}
    PlistValue(double d) : m_v(d) {}
    PlistValue(bool b) : m_v(b) {}
    PlistValue(Array a) : m_v(std::move(a)) {}
    PlistValue(Dict d) : m_v(std::move(d)) {}

    bool isNone() const { return m_v.index() == 0; }
    bool isDict() const { return std::holds_alternative<Dict>(m_v); }
    bool isArray() const { return std::holds_alternative<Array>(m_v); }
    bool isString() const { return std::holds_alternative<std::string>(m_v); }

    /// Dictionary entry, or a none value when this is not a dictionary or lacks the key.
    const PlistValue& operator[](const std::string& key) const;
    /// Array element, or a none value when out of range or not an array.
    const PlistValue& operator[](size_t index) const;
    /// Element count of an array or dictionary, else 0.
    size_t size() const;

    /// Numbers convert between int and real; strings holding a number convert too; else fallback.
    double asDouble(double fallback = 0.0) const;
    int asInt(int fallback = 0) const;
    bool asBool(bool fallback = false) const;
    /// The string, or `fallback` when this is not a string.
    std::string asString(const std::string& fallback = "") const;
    const Dict* dict() const { return std::get_if<Dict>(&m_v); }
    const Array* array() const { return std::get_if<Array>(&m_v); }

private:
    std::variant<std::monostate, std::string, long long, double, bool, Array, Dict> m_v;
};

namespace plist {
/// Parses property-list XML; a malformed document is logged with `name` and the byte offset,
/// and gives a none value.
PlistValue parse(const std::string& xml, const std::string& name);
/// Reads and parses a data file by name (missing: logged once, none value).
PlistValue load(const std::string& fileName);
} // namespace plist

} // namespace engine
