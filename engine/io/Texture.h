// A decoded picture: RGBA pixels in memory, uploaded by a renderer on use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace engine {

class Texture : public Ref {
public:
    // A new autoreleased texture over straight (not premultiplied) RGBA8
    // pixels, rows top first; null when the sizes do not match the pixels.
    static Texture* createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                     const std::string& key);
    // A new autoreleased 2x2 transparent stand-in for a picture that could
    // not be loaded.
    static Texture* createPlaceholder(const std::string& key);
    ~Texture() override;

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    Size contentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // The name it was loaded under (full path or cache key).
    const std::string& key() const { return key_; }
    bool isPlaceholder() const { return placeholder_; }
    // Unique per texture made in this process: tells a new texture from a
    // dead one that had the same address.
    uint64_t serial() const { return serial_; }

    // A renderer stores its own handle here on first draw (main thread only);
    // the releaser runs when the texture dies.
    void setRendererHandle(void* handle, std::function<void(void*)> releaser);
    void* rendererHandle() const { return rendererHandle_; }

private:
    Texture();
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string key_;
    bool placeholder_ = false;
    uint64_t serial_ = 0;
    void* rendererHandle_ = nullptr;
    std::function<void(void*)> releaseHandle_;
};

}  // namespace engine
