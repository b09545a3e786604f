// Strict, locale-free number parsing for the file readers.
#pragma once

#include <string_view>

namespace engine {

// Trims ASCII white space at both ends.
std::string_view trimSpace(std::string_view s);
// A whole decimal integer (optional sign, surrounding spaces) within
// [min, max]; false for anything else.
bool parseInteger(std::string_view s, long long min, long long max, long long& out);
// A whole finite decimal number; false for anything else, NaN or infinity.
bool parseFinite(std::string_view s, double& out);
// The same, also within the range of float.
bool parseFiniteFloat(std::string_view s, float& out);

}  // namespace engine
