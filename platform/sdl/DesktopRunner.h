// Runs an application in a desktop window, or off-screen for a screenshot.
#pragma once

#include <string>

#include "platform/sdl/Application.h"
#include "platform/sdl/Options.h"

namespace velmora::desktop {

// Sets up files, sound and the view, launches app and runs it: in a window
// until it is closed, or off-screen for settings.afterSeconds of frames of
// 1/60 s before writing settings.screenshotPath. Returns the exit code (0
// on success, 1 with error set to one line otherwise).
int runDesktop(engine::Application& app, const Settings& settings, std::string& error);

// Off-screen only: no display, no audio device, a manual clock.
int runOffscreen(engine::Application& app, const Settings& settings, std::string& error);
// In a window; fails with a hint to use --screenshot when there is no display.
int runWindowed(engine::Application& app, const Settings& settings, std::string& error);

// The asset folder for settings (the explicit one, else the build's assets,
// else "assets" next to the program); found == false when it is missing.
AssetRootChoice findAssetRoot(const Settings& settings);

// Ends the window loop after the current frame (the demo's back key).
void requestQuit();

// Frames of 1/60 s that make up an off-screen run of seconds (at least one).
int offscreenFrameCount(double seconds);

}  // namespace velmora::desktop
