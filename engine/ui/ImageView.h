// A picture widget: shows one picture by name, stretched to its content size.
#pragma once

#include <string>

#include "engine/sprite/Picture.h"
#include "engine/ui/Widget.h"

namespace engine {

class ImageView : public Widget {
public:
    static ImageView* create(const std::string& name = "");
    bool init() override;
    bool init(const std::string& name);

    // A sprite-frame name or a file; the content size follows the picture
    // unless it was set explicitly.
    void loadTexture(const std::string& name);
    const std::string& getPictureName() const { return name_; }
    Size getPictureSize() const { return picture_.size(); }

    void setContentSize(const Size& size) override;
    void draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) override;

private:
    Picture picture_;
    std::string name_;
    bool customSize_ = false;
    bool sizing_ = false;
};

}  // namespace engine
