// The C++ ends of the page's calls; the JavaScript ends are in page/library.js.
#include "platform/web/PageBridge.h"

#include <cstdlib>
#include <typeinfo>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

extern "C" {
void velmora_page_canvas_size(int* width, int* height);
char* velmora_page_gl_renderer();
void velmora_page_started();
void velmora_page_keep_save();
void velmora_page_frame_drawn(double seconds, const char* screen);
}

namespace velmora::web {

namespace {

// The running scene's name, or the type of the one screen an unnamed scene
// holds (the main menu's scene has no name).
std::string screenName() {
    const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return "";
    if (!scene->getName().empty()) return scene->getName();
    const engine::Node* shown = scene->getChildrenCount() == 1 ? scene->getChildren().at(0) : scene;
    return typeid(*shown).name();
}

}  // namespace

void pageCanvasSize(int& width, int& height) {
    velmora_page_canvas_size(&width, &height);
}

std::string pageGlRenderer() {
    char* text = velmora_page_gl_renderer();
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

void pageStarted() {
    velmora_page_started();
}

void pageKeepSave() {
    velmora_page_keep_save();
}

void pageFrameDrawn(double seconds) {
    velmora_page_frame_drawn(seconds, screenName().c_str());
}

}  // namespace velmora::web
