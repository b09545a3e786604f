// The body of a desktop program's main(): options, help, run, one-line errors.
#pragma once

#include <functional>

#include "engine/scene/Application.h"
#include "platform/sdl/Options.h"

namespace velmora::desktop {

// Called with the parsed settings just before the run (the game picks its
// Java side there).
using BeforeRun = std::function<void(const Settings&)>;

// Parses the command line and runs app on the desktop; returns the exit
// code (2 for bad options, 1 when the run failed, each with one line on stderr).
int desktopMain(engine::Application& app, int argc, char** argv, const BeforeRun& beforeRun = nullptr);

}  // namespace velmora::desktop
