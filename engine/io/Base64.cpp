// Strict base64 decoding.
#include "engine/io/Base64.h"

namespace engine {
namespace {

// Turns base64 text into bytes by shifting six bits per character into an accumulator and writing
// a byte whenever eight have gathered. A breach of the format gives nothing rather than the bytes
// decoded so far.
int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t acc = 0;
    int bits = 0, count = 0, padding = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding) return std::nullopt;  // data after padding
        const int v = valueOf(c);
        if (v < 0) return std::nullopt;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        ++count;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
            // Keeps only the bits not yet written, so that acc ends at zero unless the last
            // character carried extra ones.
            acc &= (1u << bits) - 1;
        }
    }
    const int rest = count % 4;
    if (rest == 1) return std::nullopt;
    // Two characters left over need "==", three need "=": "QQ==" gives the byte 0x41 and four zero
    // bits.
    if (padding && (rest == 0 || padding != 4 - rest)) return std::nullopt;
    if (acc != 0) return std::nullopt;  // stray bits in the last character
    return out;
}

}  // namespace engine
