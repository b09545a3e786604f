// The body of a desktop program's main(): options, help, run, one-line errors.
#pragma once

#include "engine/scene/Application.h"

namespace velmora::desktop {

// Parses the command line and runs app on the desktop; returns the exit
// code (2 for bad options, 1 when the run failed, each with one line on stderr).
int desktopMain(engine::Application& app, int argc, char** argv);

}  // namespace velmora::desktop
