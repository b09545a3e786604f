// Sprites: picture selection, content size from the frame, one quad per draw.
#include "engine/sprite/Sprite.h"

#include "engine/base/Log.h"
#include "engine/io/Texture.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Redraw.h"
#include "engine/scene/RenderQueue.h"
#include "engine/sprite/Quad.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace engine {

namespace {

// Builds sprites and draws their picture as one quad. The create functions share this helper,
// which deletes a sprite whose initialiser fails and autoreleases one that succeeds. The setters
// end in setPicture, which replaces texture, region, trim and content size together and drops the
// cached frame. getSpriteFrame rebuilds that frame on demand, and draw works from the stored
// fields without needing it.
template <typename F>
Sprite* makeSprite(F&& initialise) {
    auto* s = new Sprite();
    if (!initialise(s)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

}  // namespace

Sprite::Sprite() {
    anchor_ = Vec2(0.5f, 0.5f);
}

Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    return makeSprite([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& name) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(name); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

// An unknown name gives null here, whereas create(name) goes on to try it as a file.
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        VLOG("Sprite: no sprite frame named \"%s\"", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithFile(const std::string& name) {
    if (name.empty()) return false;
    if (!Node::init()) return false;
    setTexture(name);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture || !Node::init()) return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!texture || !Node::init()) return false;
    // The rectangle counts as an untrimmed picture, so its size also becomes the content size.
    setPicture(texture, rect, false, Vec2(), rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !Node::init()) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setPicture(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    Redraw::request();
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    // The old frame no longer describes the new fields. Clearing it makes getSpriteFrame build a
    // fresh one unless setSpriteFrame stores its own afterwards.
    frame_ = nullptr;
    setContentSize(originalSize);
}

void Sprite::setTexture(Texture* texture) {
    if (!texture) {
        setPicture(nullptr, Rect(), false, Vec2(), Size());
        return;
    }
    Size s = texture->contentSize();
    setPicture(texture, Rect(0, 0, s.width, s.height), false, Vec2(), s);
}

void Sprite::setTexture(const std::string& name) {
    // Frame names win over files, so a cached frame hides a file of the same name.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name)) {
        setSpriteFrame(frame);
        return;
    }
    setTexture(TextureCache::instance().addImage(name));
}

void Sprite::setTextureRect(const Rect& rect) {
    Redraw::request();
    // Rotation and trim from an earlier frame are dropped; only the texture is kept.
    setPicture(texture_.get(), rect, false, Vec2(), rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    Redraw::request();
    // Null keeps the current picture, unlike setTexture, where null clears it.
    if (!frame) return;
    // The argument may be the frame that frame_ already holds. setPicture clears frame_, which
    // could release the last reference while the frame is still in use, so this one keeps it
    // alive.
    RefPtr<SpriteFrame> keep(frame);
    setPicture(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
               frame->getOriginalSize());
    // Must come after setPicture, which resets frame_.
    frame_ = keep;
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    Redraw::request();
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) {
        VLOG("Sprite: no sprite frame named \"%s\"", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // Sprites set from a texture get their frame on first request and reuse it until the picture
    // changes. Without a texture the result is null.
    if (!frame_ && texture_)
        frame_ = SpriteFrame::create(texture_.get(), rect_, rotated_, offset_, originalSize_);
    return frame_.get();
}

Ref* Sprite::currentDisplayFrame() const {
    return getSpriteFrame();
}

void Sprite::showDisplayFrame(Ref* frame) {
    // Null or an object of another type fails the cast and leaves the picture as it is.
    if (auto* f = dynamic_cast<SpriteFrame*>(frame)) setSpriteFrame(f);
}

Rect Sprite::pictureRectInNode() const {
    Size cs = getContentSize();
    // The trimmed picture sits at its offset from the centre of the
    // original size; content size normally equals the original size.
    float w = rect_.size.width, h = rect_.size.height;
    // A content size changed after the picture was set stretches the picture and its trim alike;
    // an original size of 0 falls back to scale 1 to avoid dividing by it.
    float sx = originalSize_.width > 0 ? cs.width / originalSize_.width : 1.0f;
    float sy = originalSize_.height > 0 ? cs.height / originalSize_.height : 1.0f;
    // With original width 100, trimmed width 60, offset 10 and content width 200, sx is 2, x is 60
    // and the drawn width 120.
    float x = ((originalSize_.width - w) / 2 + offset_.x) * sx;
    float y = ((originalSize_.height - h) / 2 + offset_.y) * sy;
    return Rect(x, y, w * sx, h * sy);
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    Rect r = pictureRectInNode();
    // Flipping mirrors the picture inside the content box, trim included.
    Size cs = getContentSize();
    // A picture at 60..180 in a 200 wide box moves to 20..140, so the margins change sides.
    if (flipX_) r.origin.x = cs.width - r.maxX();
    if (flipY_) r.origin.y = cs.height - r.maxY();
    // The coordinates must be mirrored as well, since moving the rectangle alone would shift the
    // picture without flipping it.
    QuadUv uv = flipQuadUv(quadUvForRect(texture_.get(), rect_, rotated_), flipX_, flipY_);
    emitQuad(queue, texture_.get(), world, r, uv, vertexColor(getDisplayedColor(), displayedOpacity));
}

}  // namespace engine
