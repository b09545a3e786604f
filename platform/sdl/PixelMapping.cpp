// Design-to-pixel mapping for the renderer and the mouse.
#include "platform/sdl/PixelMapping.h"

#include <algorithm>

#include "engine/scene/View.h"

namespace velmora::desktop {

// Folds the view's scale and offset and the frame's place in the output into one linear map.
// forView turns the viewport's y around and hands it to compose, which gets the frame's area from
// fitFrame; a frame without a size takes the whole output.
engine::Rect fitFrame(float frameW, float frameH, float outW, float outH) {
    if (frameW <= 0 || frameH <= 0) return {0, 0, outW, outH};
    float s = std::min(outW / frameW, outH / frameH);
    float w = frameW * s, h = frameH * s;
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}

PixelMapping PixelMapping::compose(float viewScaleX, float viewScaleY, float viewOffsetX, float viewOffsetY,
                                   float frameW, float frameH, float outW, float outH) {
    engine::Rect shown = fitFrame(frameW, frameH, outW, outH);
    // The fit keeps the aspect ratio, so the width ratio serves both axes.
    float present = frameW > 0 ? shown.size.width / frameW : 1;
    PixelMapping m;
    m.scaleX = viewScaleX * present;
    m.scaleY = viewScaleY * present;
    m.originX = shown.origin.x + viewOffsetX * present;
    // The offset counts up from the frame's bottom while output y runs down. A 400 x 800 frame in
    // 800 x 800 has ratio 1, so offset 100 puts design y 0 at pixel 700.
    m.originY = shown.origin.y + (frameH - viewOffsetY) * present;
    m.frameRect = shown;
    return m;
}

PixelMapping PixelMapping::forView(const engine::View& view, float outW, float outH) {
    const engine::Size& frame = view.getFrameSize();
    engine::Rect vp = view.getViewportRect();  // y down in the frame
    float fromBottom = frame.height - (vp.origin.y + vp.size.height);
    return compose(view.getScaleX(), view.getScaleY(), vp.origin.x, fromBottom, frame.width, frame.height,
                   outW, outH);
}

}  // namespace velmora::desktop
