// A picture cut out of a texture: the rectangle, rotation and trim of a sheet entry.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace engine {

class Texture;

class SpriteFrame : public Ref {
public:
    // The whole texture as one frame (null for a null texture).
    static SpriteFrame* createWithTexture(Texture* texture);
    // rect: pixels from the texture's top-left, unrotated size; rotated: the
    // picture is stored turned 90 degrees clockwise (occupying h x w);
    // offset: trim offset of the rect's centre from the original centre,
    // pixels, y up; originalSize: the untrimmed size.
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated = false, Vec2 offset = Vec2(),
                               Size originalSize = Size());
    ~SpriteFrame() override;

    Texture* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

    SpriteFrame() = default;
    bool init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);

private:
    Texture* texture_ = nullptr;  // retained
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
