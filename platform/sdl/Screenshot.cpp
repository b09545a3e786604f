// The running scene drawn off-screen through the software renderer and written as a PNG.
#include "platform/sdl/Screenshot.h"

#include <cstdint>
#include <vector>

#include "engine/io/PngWriter.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/View.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "platform/sdl/PixelMapping.h"
#include "platform/sdl/SdlRenderer.h"

namespace velmora::desktop {

// Draws the current scene once more, into memory, and saves it as a PNG. The director fills a
// render queue, an SdlRenderer replays it onto an off-screen canvas, and the canvas's pixels go to
// the PNG writer. A missing view, canvas or file ends it with false and a reason in error.
bool saveScreenshot(const std::string& path, std::string& error) {
    auto& director = engine::Director::getInstance();
    engine::View* view = director.getView();
    if (!view) {
        error = "no view to draw";
        return false;
    }
    int w = static_cast<int>(view->getFrameSize().width), h = static_cast<int>(view->getFrameSize().height);
    auto canvas = OffscreenCanvas::create(w, h, error);
    if (!canvas) return false;
    engine::RenderQueue queue;
    director.drawScene(queue);
    std::vector<uint8_t> pixels;
    {
        SdlRenderer renderer(canvas->renderer());
        // The output is as large as the frame, so the fit adds no scaling or margin and only the
        // view's own scale and offset remain.
        renderer.setMapping(PixelMapping::forView(*view, static_cast<float>(w), static_cast<float>(h)));
        renderer.beginFrame();
        renderer.render(queue);
        pixels = canvas->pixels();
    }
    std::string writeError;
    if (!engine::writePngFile(path, w, h, pixels, &writeError)) {
        error = writeError.empty() ? "cannot write " + path : writeError;
        return false;
    }
    return true;
}

}  // namespace velmora::desktop
