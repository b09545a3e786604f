// Renderer choice for the desktop window.
#include "platform/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/base/Log.h"

namespace velmora::desktop {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

int driverIndex(const char* name) {
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

std::string rendererName(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && info.name ? info.name : "unknown";
}

// GL_RENDERER of the context an OpenGL-backed SDL renderer made current.
std::string glRendererString(SDL_Renderer* r) {
    if (rendererName(r).rfind("opengl", 0) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* s = getString ? getString(kGlRenderer) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

SDL_Renderer* software(SDL_Window* window) {
    return SDL_CreateRenderer(window, driverIndex("software"), SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* accelerated(SDL_Window* window, int index) {
    return SDL_CreateRenderer(window, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
}

void logChoice(SDL_Renderer* r, const std::string& reason) {
    VLOG("renderer: %s (%s)", r ? rendererName(r).c_str() : "none", reason.c_str());
}

}  // namespace

bool parseRendererMode(const std::string& text, RendererMode& out) {
    if (text == "auto")
        out = RendererMode::Auto;
    else if (text == "software")
        out = RendererMode::Software;
    else if (text == "opengl")
        out = RendererMode::OpenGL;
    else
        return false;
    return true;
}

const char* rendererModeName(RendererMode mode) {
    switch (mode) {
        case RendererMode::Software:
            return "software";
        case RendererMode::OpenGL:
            return "opengl";
        default:
            return "auto";
    }
}

bool isSoftwareRasteriser(const std::string& glRenderer) {
    std::string s = glRenderer;
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (s.find(name) != std::string::npos) return true;
    return false;
}

SDL_Renderer* createWindowRenderer(SDL_Window* window, RendererMode mode) {
    // SDL turns batching off when a driver is named (SDL_RENDER_DRIVER or by
    // index); every one of ours replays many small draws and wants it.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Renderer* r = nullptr;
    if (mode == RendererMode::Software) {
        r = software(window);
        logChoice(r, "asked for");
        return r;
    }
    if (mode == RendererMode::OpenGL) {
        int index = driverIndex("opengl");
        if (index < 0) index = driverIndex("opengles2");
        r = index >= 0 ? accelerated(window, index) : nullptr;
        if (r) {
            logChoice(r, "asked for; OpenGL " + glRendererString(r));
            return r;
        }
        std::string why =
            std::string("no OpenGL renderer: ") + (index < 0 ? "none built in" : SDL_GetError());
        r = software(window);
        logChoice(r, why);
        return r;
    }
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    r = accelerated(window, -1);
    if (!r) {
        std::string why = std::string("no accelerated renderer: ") + SDL_GetError();
        r = software(window);
        logChoice(r, why);
        return r;
    }
    if (named && *named) {
        logChoice(r, std::string("SDL_RENDER_DRIVER=") + named);
        return r;
    }
    std::string gl = glRendererString(r);
    if (isSoftwareRasteriser(gl)) {
        SDL_DestroyRenderer(r);
        r = software(window);
        logChoice(r, "auto: the only OpenGL is " + gl + ", a software rasteriser");
        return r;
    }
    logChoice(r, gl.empty() ? "auto" : "auto: OpenGL " + gl);
    return r;
}

}  // namespace velmora::desktop
