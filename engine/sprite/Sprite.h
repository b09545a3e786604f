// A node that shows one picture (a texture or a sprite frame) as a quad.
#pragma once

#include <string>

#include "engine/actions/FrameTarget.h"
#include "engine/base/Ref.h"
#include "engine/io/Texture.h"
#include "engine/scene/Node.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine {

class Sprite : public Node, public FrameTarget {
public:
    // A sprite with no picture (draws nothing).
    static Sprite* create();
    // A sprite-frame name in the frame cache first, else a picture file
    // through the texture cache (a missing file shows the placeholder).
    // Null for an empty name.
    static Sprite* create(const std::string& fileOrFrameName);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null (and logged) when the cache has no frame of that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    ~Sprite() override;
    bool init() override;
    bool initWithFile(const std::string& fileOrFrameName);
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows the whole texture.
    void setTexture(Texture* texture);
    // Shows a picture by frame or file name as create() finds it.
    void setTexture(const std::string& fileOrFrameName);
    Texture* getTexture() const { return texture_.get(); }
    // Shows rect (pixels, from the texture's top-left) of the texture; the
    // content size becomes the rect's size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // The frame shown now (made on demand for a texture sprite).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame && frame == frame_.get(); }

    void setFlippedX(bool flip) {
        Redraw::request();
        flipX_ = flip;
    }
    void setFlippedY(bool flip) {
        Redraw::request();
        flipY_ = flip;
    }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    // Frame animation: the frame shown, and showing one.
    Ref* currentDisplayFrame() const override;
    void showDisplayFrame(Ref* frame) override;

    void draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) override;

    // Where the picture lies in node space (the trimmed rect inside the
    // original size), for hit tests and cropping.
    Rect pictureRectInNode() const;

protected:
    void setPicture(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);

    RefPtr<Texture> texture_;
    mutable RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace engine
