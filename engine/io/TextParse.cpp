// Number parsing through std::from_chars, which ignores the C locale.
#include "engine/io/TextParse.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace engine {

// Trims the text, lets std::from_chars read a number and accepts it only when nothing is left over
// and the value is in range. The parsers write to out on success alone, so a caller's default
// survives a failure.
std::string_view trimSpace(std::string_view s) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

bool parseInteger(std::string_view s, long long min, long long max, long long& out) {
    s = trimSpace(s);
    // std::from_chars accepts a leading minus but not a plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < min || v > max) return false;
    out = v;
    return true;
}

bool parseFinite(std::string_view s, double& out) {
    s = trimSpace(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    double v = 0;
#ifdef __EMSCRIPTEN__
    // Its C++ library has no floating-point from_chars; its C library knows
    // only the "C" locale, so strtod reads the same numbers, once the forms
    // from_chars refuses (space, hexadecimal) are kept out.
    if (std::isspace(static_cast<unsigned char>(s.front())) ||
        s.find_first_of("xXpP") != std::string_view::npos)
        return false;
    const std::string text(s);
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
#else
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
#endif
    out = v;
    return true;
}

bool parseFiniteFloat(std::string_view s, float& out) {
    double v = 0;
    // Tested before the cast, as converting a double such as 1e39 that float cannot hold is
    // undefined.
    if (!parseFinite(s, v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace engine
