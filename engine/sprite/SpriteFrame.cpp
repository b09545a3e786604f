// Sprite frames.
#include "engine/sprite/SpriteFrame.h"

#include "engine/io/Texture.h"

namespace engine {

// Builds frames that keep their texture alive: init() refuses a null texture, otherwise takes one
// reference on it, and the destructor gives that reference back.
SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    Size s = texture->contentSize();
    return create(texture, Rect(0, 0, s.width, s.height));
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size originalSize) {
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    if (!texture) return false;
    texture->retain();
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    // An original size of 0 x 50 counts as not given, so a 40 x 30 rect becomes its own original
    // size.
    originalSize_ = (originalSize.width <= 0 || originalSize.height <= 0) ? rect.size : originalSize;
    return true;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

}  // namespace engine
