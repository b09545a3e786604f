// Renderer choice for the desktop window.
#include "platform/sdl/RendererChoice.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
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
    // SDL would otherwise open an OpenGL context of its own to decide how to
    // show the window surface, loading the very rasteriser avoided here.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, driverIndex("software"), SDL_RENDERER_SOFTWARE);
}

// In the child: GL_RENDERER of a hidden window's context, or "".
std::string childGlRenderer() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return "";
    SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return "";
    SDL_GLContext context = SDL_GL_CreateContext(w);
    if (!context) return "";
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* s = getString ? getString(kGlRenderer) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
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
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (s.find(name) != std::string::npos) return true;
    return false;
}

std::string probeOpenGLRenderer(int timeoutMs) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return "";
    }
    if (child == 0) {
        close(fds[0]);
        std::string name = childGlRenderer();
        ssize_t ignored = write(fds[1], name.data(), name.size());
        (void)ignored;
        // No clean-up: nothing of this process is worth the time.
        _exit(0);
    }
    close(fds[1]);
    std::string name;
    char buffer[256];
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, timeoutMs) > 0) {
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        name.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return name;
}

SDL_Renderer* createWindowRenderer(SDL_Window* window, RendererMode mode, const std::string& probedGl) {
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
    if (!(named && *named) && isSoftwareRasteriser(probedGl)) {
        r = software(window);
        logChoice(r, "auto: the only OpenGL is " + probedGl + ", a software rasteriser");
        return r;
    }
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
