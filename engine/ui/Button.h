// A button: normal, pressed and disabled pictures, pressed zoom, click on release inside.
#pragma once

#include <string>

#include "engine/sprite/Picture.h"
#include "engine/ui/Widget.h"

namespace engine {

class Button : public Widget {
public:
    // The pressed and disabled pictures default to the normal one.
    static Button* create(const std::string& normal = "", const std::string& pressed = "",
                          const std::string& disabled = "");
    Button();
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    // The content size follows the normal picture unless set explicitly.
    void loadTextureNormal(const std::string& name);
    void loadTexturePressed(const std::string& name);
    void loadTextureDisabled(const std::string& name);

    // While held, the pictures are drawn at 1 + zoomScale of their size
    // around the centre (the game's -0.1 shrinks them to 90 %).
    void setPressedActionEnabled(bool enabled) { pressedActionEnabled_ = enabled; }
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }
    // The scale the pictures are drawn at now.
    float getRendererScale() const;

    enum class State { NORMAL, PRESSED, DISABLED };
    State getState() const;

    // The picture drawn for the current state (normal, pressed or disabled).
    const Picture& currentPicture() const;

    void setContentSize(const Size& size) override;
    void draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity) override;

private:
    Picture normal_, pressed_, disabled_;
    bool customSize_ = false;
    bool sizing_ = false;
    bool pressedActionEnabled_ = false;
    float zoomScale_ = -0.1f;
};

}  // namespace engine
