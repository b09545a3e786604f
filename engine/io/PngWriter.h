// Encodes RGBA8 pixels as PNG (screenshots, tools, test fixtures).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// PNG bytes for straight RGBA8 pixels (rows top first); nothing when the
// sizes do not match or libpng fails.
std::optional<std::vector<uint8_t>> encodePng(int width, int height, const std::vector<uint8_t>& rgba);
// Writes the same to a file; false (with error set when given) on failure.
bool writePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                  std::string* error = nullptr);

}  // namespace engine
