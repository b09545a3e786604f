// Loaded bitmap fonts with their page textures, shared by every label.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/io/BitmapFont.h"
#include "engine/io/Texture.h"

namespace engine {

struct LoadedFont {
    BitmapFontData data;
    std::vector<RefPtr<Texture>> pages;  // by page id; placeholder when missing
};

class FontCache {
public:
    // The font behind a ".fnt" name, loaded once; null (logged once) when it
    // cannot be read.
    static std::shared_ptr<const LoadedFont> get(const std::string& fnt);
    // Forgets every font (tests).
    static void reset();
};

}  // namespace engine
