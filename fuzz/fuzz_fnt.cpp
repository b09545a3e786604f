// Fuzzes the bitmap-font reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/io/BitmapFont.h"

// Parses the bytes as a font and aborts when the result is inconsistent: a refusal needs an error
// text, an accepted font at least one page.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto font = engine::parseBitmapFont(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!font) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (font->pages.empty()) std::abort();
    for (const auto& [id, c] : font->chars) {
        if (id != c.id || id > 0x10FFFF || c.width < 0 || c.height < 0) std::abort();
        // A negative page turns huge in the cast and fails here too.
        if (static_cast<std::size_t>(c.page) >= font->pages.size()) std::abort();
    }
    return 0;
}
