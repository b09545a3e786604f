// Runs an application in the page's canvas on the browser's animation frames.
#pragma once

#include <string>

#include "engine/scene/Application.h"
#include "platform/sdl/Options.h"

namespace velmora::web {

// Sets up files, sound, the store's folder and the canvas, launches app and
// returns at once: the browser calls the frame loop from then on. Returns
// 0, or 1 with error set when the launch failed.
int runInPage(engine::Application& app, const desktop::Settings& settings, std::string& error);

}  // namespace velmora::web
