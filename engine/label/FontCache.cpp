// Bitmap-font cache.
#include "engine/label/FontCache.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/io/TextureCache.h"

namespace engine {

namespace {

// The table is a function-local static, so it is built on first use rather than at program start.
// A null entry means that loading that name has already failed.
std::map<std::string, std::shared_ptr<const LoadedFont>>& fonts() {
    static std::map<std::string, std::shared_ptr<const LoadedFont>> table;
    return table;
}

}  // namespace

std::shared_ptr<const LoadedFont> FontCache::get(const std::string& fnt) {
    auto& table = fonts();
    auto it = table.find(fnt);
    if (it != table.end()) return it->second;
    std::string error;
    auto data = loadBitmapFont(fnt, &error);
    std::shared_ptr<const LoadedFont> font;
    if (!data) {
        VLOG("Label: cannot load font \"%s\": %s", fnt.c_str(), error.c_str());
    } else {
        auto f = std::make_shared<LoadedFont>();
        f->data = std::move(*data);
        // Pages are added in file order, so a glyph's page number indexes this vector directly.
        for (const std::string& page : f->data.pages)
            f->pages.emplace_back(TextureCache::instance().addImage(page));
        font = f;
    }
    table[fnt] = font;  // a broken font is not read again
    return font;
}

// Labels that still hold a font keep it alive through their own shared pointer; only the table's
// references go.
void FontCache::reset() {
    fonts().clear();
}

}  // namespace engine
