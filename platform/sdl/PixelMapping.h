// Where design-space points land on the renderer's output, in pixels.
#pragma once

#include "engine/math/Geometry.h"

namespace engine {
class View;
}

namespace velmora::desktop {

// Design space has y up from the bottom-left; output pixels have y down from
// the top-left. The engine's view maps design units to frame pixels (show-all
// scale and offset); when a phone frame is emulated, the frame is then shown
// scaled and centred in the window.
struct PixelMapping {
    float scaleX = 1, scaleY = 1;
    float originX = 0, originY = 0;  // output pixel of design (0, 0)
    engine::Rect frameRect;          // the frame's area in output pixels (y down)

    engine::Vec2 toPixels(engine::Vec2 design) const {
        return {originX + design.x * scaleX, originY - design.y * scaleY};
    }
    engine::Vec2 toDesign(engine::Vec2 pixel) const {
        return {(pixel.x - originX) / scaleX, (originY - pixel.y) / scaleY};
    }

    // viewScale/viewOffset: design units to frame pixels (bottom-left origin),
    // as the view computes them; frame is shown inside an output of outW x outH.
    static PixelMapping compose(float viewScaleX, float viewScaleY, float viewOffsetX, float viewOffsetY,
                                float frameW, float frameH, float outW, float outH);
    // The same for the engine's view, its frame shown inside outW x outH.
    static PixelMapping forView(const engine::View& view, float outW, float outH);
};

// A frame of frameW x frameH shown as large as fits, centred, in outW x outH.
engine::Rect fitFrame(float frameW, float frameH, float outW, float outH);

}  // namespace velmora::desktop
