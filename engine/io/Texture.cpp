// Texture creation and renderer-handle clean-up.
#include "engine/io/Texture.h"

#include <atomic>
#include <utility>

#include "engine/base/Log.h"
#include "engine/io/PixelMemory.h"

namespace engine {

namespace {
// Both factories fill a fresh object and autorelease it, so a caller that keeps the texture must
// hold its own reference; destruction hands back the renderer handle and the pixel buffer.
std::atomic<uint64_t> nextSerial{1};  // loader threads make textures too
}  // namespace

// Relaxed order is enough: the atomic increment alone makes serials unique, and no other data is
// published through it.
Texture::Texture() : serial_(nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

Texture* Texture::createWithPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& key) {
    // Signs are checked before the casts, which would turn a negative size into a huge one; a 2x2
    // picture needs exactly 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        VLOG("Texture: %dx%d does not match %zu bytes of pixels for \"%s\"", width, height, rgba.size(),
             key.c_str());
        return nullptr;
    }
    auto* t = new Texture();
    t->width_ = width;
    t->height_ = height;
    t->pixels_ = std::move(rgba);
    t->key_ = key;
    t->autorelease();
    return t;
}

Texture* Texture::createPlaceholder(const std::string& key) {
    auto* t = new Texture();
    t->width_ = 2;
    t->height_ = 2;
    t->pixels_.assign(2 * 2 * 4, 0);
    t->key_ = key;
    t->placeholder_ = true;
    t->autorelease();
    return t;
}

Texture::~Texture() {
    if (releaseHandle_ && rendererHandle_) releaseHandle_(rendererHandle_);
    PixelMemory::give(std::move(pixels_));
}

void Texture::setRendererHandle(void* handle, std::function<void(void*)> releaser) {
    // Runs before the assignments because the old handle needs its old releaser; setting the same
    // handle again releases nothing and just replaces the releaser.
    if (releaseHandle_ && rendererHandle_ && rendererHandle_ != handle) releaseHandle_(rendererHandle_);
    rendererHandle_ = handle;
    releaseHandle_ = std::move(releaser);
}

}  // namespace engine
