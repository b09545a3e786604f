// A bitmap-font text widget: a label whose box is the widget's content.
#pragma once

#include <string>

#include "engine/label/Label.h"
#include "engine/ui/Widget.h"

namespace engine {

class Text : public Widget {
public:
    static Text* create(const std::string& text = "", const std::string& fnt = "");
    bool init() override;
    bool init(const std::string& text, const std::string& fnt);

    void setFntFile(const std::string& fnt);
    // The content size follows the text.
    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    Label* getLabel() const { return label_.get(); }

    void draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) override;

private:
    RefPtr<Label> label_;
};

}  // namespace engine
