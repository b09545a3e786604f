// Strict base64 decoding for map layers and property-list data.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Decodes standard base64; white space is skipped, padding is optional at
// the very end. Nothing for any other character, misplaced padding or a
// dangling final character.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

}  // namespace engine
