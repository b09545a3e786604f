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
// software rasterisers (llvmpipe, softpipe, swrast) or SwiftShader (the
// CPU rasteriser browsers fall back to for WebGL), which draw on the CPU
// at a cost of several cores.
bool isSoftwareRasteriser(const std::string& glRenderer);

// The GL_RENDERER string of the OpenGL the display offers, asked for in a
// short-lived child process, so that a software rasteriser (and the LLVM it
// brings, some 60 MiB) is never loaded into this one. Empty when it cannot
// be told within timeoutMs. Call before SDL_Init: the child opens its own
// display connection.
std::string probeOpenGLRenderer(int timeoutMs = 3000);

// Creates the window's renderer for mode and logs the choice and its reason
// once. Auto takes SDL's software renderer when probedGl (from
// probeOpenGLRenderer, empty when unknown) names a software rasteriser, else
// the accelerated renderer, dropping that too when its own OpenGL turns out
// to be one. Batching stays on whichever driver is named. Null (with SDL's
// error) when nothing can be made.
SDL_Renderer* createWindowRenderer(SDL_Window* window, RendererMode mode, const std::string& probedGl = "");

}  // namespace velmora::desktop
