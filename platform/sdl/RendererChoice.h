// Which SDL renderer the window gets: --renderer auto|software|opengl.
#pragma once

#include <SDL.h>

#include <string>

namespace velmora::desktop {

enum class RendererMode { Auto, Software, OpenGL };

// "auto", "software" or "opengl"; false for anything else.
bool parseRendererMode(const std::string& text, RendererMode& out);
const char* rendererModeName(RendererMode mode);

// Whether an OpenGL renderer string (GL_RENDERER) names one of Mesa's
// software rasterisers (llvmpipe, softpipe, swrast), which draw on the CPU
// at a cost of several cores.
bool isSoftwareRasteriser(const std::string& glRenderer);

// Creates the window's renderer for mode and logs the choice and its reason
// once. Auto takes the accelerated renderer unless its OpenGL is a software
// rasteriser, and then SDL's software renderer. Batching stays on whichever
// driver is named. Null (with SDL's error) when nothing can be made.
SDL_Renderer* createWindowRenderer(SDL_Window* window, RendererMode mode);

}  // namespace velmora::desktop
