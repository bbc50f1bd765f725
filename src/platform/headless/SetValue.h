// Values of --set KEY=VALUE: an integer, or true / false.
#pragma once

#include <string>

namespace headless {

/// A value to store under a key before start-up.
struct SetValue {
    bool isBool = false;
    bool boolValue = false;
    int intValue = 0;
};

/// Reads "true", "false" or a decimal integer in the int range; false for anything else.
bool parseSetValue(const std::string& text, SetValue& out);

} // namespace headless
