// Renderer choice for the desktop window.
#include "platform/sdl/RendererChoice.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"

namespace velmora::desktop {

namespace {

// Creates the SDL renderer for a window and can find out beforehand, in a forked child, which
// OpenGL renderer the machine offers. A probe goes through start, release and then poll until it
// returns true; its answer can be kept in a file under a key describing the graphics setup.
// createWindowRenderer takes such an answer as probedGl and, in auto mode, uses SDL's software
// renderer when the name is that of a software rasteriser. The creating functions log what they
// chose and return null when even the software renderer fails.
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

int driverIndex(const char* name) {
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    // SDL_CreateRenderer takes -1 as "the first driver that fits the flags", so software() still
    // asks for a software one.
    return -1;
}

std::string rendererName(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && info.name ? info.name : "unknown";
}

// GL_RENDERER of the context an OpenGL-backed SDL renderer made current.
std::string glRendererString(SDL_Renderer* r) {
    // Matches at the start only, so "opengl" and "opengles2" both pass; for other drivers there
    // may be no current context to ask.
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
    // Each failure here ends as "", which isSoftwareRasteriser does not count as software, so auto
    // mode still tries an accelerated renderer.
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
    VDEBUG("renderer: %s (%s)", r ? rendererName(r).c_str() : "none", reason.c_str());
}

long long steadyMilliseconds() {
    using namespace std::chrono;
    // A steady clock, so setting the system time cannot stretch or cut the probe's deadline.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The stored answer sits on lines of its own.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return text;
}

std::string probeFile(const std::string& folder) {
    return (std::filesystem::path(folder) / "renderer-probe.txt").string();
}

}  // namespace

// Matches exactly, case included; out is left alone when the text is unknown.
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
    // Works on a lower-case copy, so the names below must be in lower case. The lambda takes
    // unsigned char because tolower is undefined for negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (s.find(name) != std::string::npos) return true;
    return false;
}

OpenGLProbe::~OpenGLProbe() {
    finish();
}

bool OpenGLProbe::start() {
    if (started()) return true;
    // A socket for the go-ahead: sending to a child that died must not
    // raise SIGPIPE here.
    int go[2], out[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, go) != 0) return false;
    if (pipe(out) != 0) {
        close(go[0]);
        close(go[1]);
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        for (int fd : {go[0], go[1], out[0], out[1]}) close(fd);
        return false;
    }
    if (child == 0) {
        // The child's own copy of the parent's end would keep the read below from ever seeing that
        // the parent is gone.
        close(go[1]);
        close(out[0]);
        char byte = 0;
        // The go-ahead, or the parent gone (nobody wants the answer then).
        if (read(go[0], &byte, 1) != 1) _exit(0);
        std::string name = childGlRenderer();
        ssize_t ignored = write(out[1], name.data(), name.size());
        (void)ignored;
        // No clean-up: nothing of this process is worth the time.
        _exit(0);
    }
    close(go[0]);
    // Likewise the parent must not hold the writing end, or poll would never read the 0 that marks
    // the child's exit.
    close(out[1]);
    // Lets poll return at once when no answer has come yet.
    fcntl(out[0], F_SETFL, fcntl(out[0], F_GETFL) | O_NONBLOCK);
    child_ = child;
    goFd_ = go[1];
    answerFd_ = out[0];
    return true;
}

// Works once per start, as the closed goFd_ turns later calls away. The time limit counts from
// here, not from the fork.
void OpenGLProbe::release(int timeoutMs) {
    if (goFd_ < 0) return;
    const char byte = 1;
    // A failed send can be ignored: the child has then ended, and poll sees its pipe closed.
    ssize_t ignored = send(goFd_, &byte, 1, MSG_NOSIGNAL);
    (void)ignored;
    close(goFd_);
    goFd_ = -1;
    deadlineMs_ = steadyMilliseconds() + timeoutMs;
}

// Meant to be called repeatedly; true means the probe is over, with or without an answer. An empty
// answer stands for failure or running out of time.
bool OpenGLProbe::poll() {
    if (done_) return true;
    if (child_ <= 0 || goFd_ >= 0) return false;  // not started, or not let go yet
    char buffer[256];
    for (;;) {
        ssize_t n = read(answerFd_, buffer, sizeof buffer);
        if (n > 0) {
            answer_.append(buffer, static_cast<std::size_t>(n));
            // The answer may come in pieces, so reading goes on until the pipe is closed or empty.
            continue;
        }
        if (n == 0) {  // the child is through
            finish();
            return true;
        }
        if (errno == EINTR) continue;
        break;  // nothing more yet
    }
    // Released at 1000 ms with a limit of 500, the probe is given up from 1500 on.
    if (steadyMilliseconds() < deadlineMs_) return false;
    // Part of a name could be misjudged, so whatever came before the deadline is dropped.
    answer_.clear();
    finish();
    return true;
}

// Can be called again without harm, since each descriptor and the child are set to -1 once dealt
// with. The answer is kept.
void OpenGLProbe::finish() {
    for (int* fd : {&goFd_, &answerFd_})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    if (child_ > 0) {
        kill(child_, SIGKILL);
        // Collects the killed child, which would otherwise stay behind as a zombie.
        waitpid(child_, nullptr, 0);
        child_ = -1;
    }
    done_ = true;
}

// Joins what can change which OpenGL driver gets loaded, so a stored answer stops matching when
// any of it changes. An unset variable and an empty one give the same text.
std::string probeCacheKey(const std::function<const char*(const char*)>& env,
                          const std::string& libraryCache) {
    SDL_version v;
    SDL_GetVersion(&v);
    std::string key =
        "sdl=" + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_VIDEO_X11_FORCE_EGL", "LIBGL_ALWAYS_SOFTWARE",
          "LIBGL_DRIVERS_PATH", "GALLIUM_DRIVER", "MESA_LOADER_DRIVER_OVERRIDE", "__GLX_VENDOR_LIBRARY_NAME",
          "__EGL_VENDOR_LIBRARY_FILENAMES", "LD_LIBRARY_PATH", "LD_PRELOAD"}) {
        const char* value = env(name);
        key += std::string(" ") + name + "=" + (value ? value : "");
    }
    struct stat st;
    // Size and modification time stand in for the file's content; if it cannot be read, this part
    // is left out of the key.
    if (stat(libraryCache.c_str(), &st) == 0)
        key += " libraries=" + std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
               std::to_string(st.st_mtim.tv_nsec);
    return oneLine(key);
}

// A missing file, a missing line and another key all give false and leave answer alone. A stored
// empty answer is still an answer and gives true.
bool readProbeAnswer(const std::string& folder, const std::string& key, std::string& answer) {
    std::ifstream in(probeFile(folder));
    std::string storedKey, storedAnswer;
    if (!std::getline(in, storedKey) || !std::getline(in, storedAnswer)) return false;
    // The key is flattened as it was when stored; otherwise one with a line break would never
    // match.
    if (storedKey != oneLine(key)) return false;
    answer = storedAnswer;
    return true;
}

bool storeProbeAnswer(const std::string& folder, const std::string& key, const std::string& answer) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Written beside the final file and then renamed over it, so a reader meets the old answer or
    // the new one, not half of it.
    const std::string path = probeFile(folder), part = path + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << oneLine(key) << "\n" << oneLine(answer) << "\n";
        // Closed before the test, because a write error may show only when the buffer is flushed.
        out.close();
        if (!out) {
            VLOG("renderer: cannot store the OpenGL probe's answer in %s", folder.c_str());
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    std::filesystem::rename(part, path, ec);
    if (ec) {
        VLOG("renderer: cannot store the OpenGL probe's answer in %s: %s", folder.c_str(),
             ec.message().c_str());
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

SDL_Renderer* createSoftwareRenderer(SDL_Window* window, const std::string& reason) {
    // Set before the renderer is made, as SDL reads this hint at creation.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Renderer* r = software(window);
    logChoice(r, reason);
    return r;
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
        // Desktop OpenGL comes first, OpenGL ES 2 only when SDL has no such driver.
        if (index < 0) index = driverIndex("opengles2");
        r = index >= 0 ? accelerated(window, index) : nullptr;
        if (r) {
            logChoice(r, "asked for; OpenGL " + glRendererString(r));
            return r;
        }
        // Built before software() runs, whose own SDL calls could replace the error text.
        std::string why =
            std::string("no OpenGL renderer: ") + (index < 0 ? "none built in" : SDL_GetError());
        r = software(window);
        logChoice(r, why);
        return r;
    }
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // Decided before any OpenGL renderer is made, which saves loading the rasteriser. A driver
    // named through the hint goes first and skips this test.
    if (!(named && *named) && isSoftwareRasteriser(probedGl)) {
        r = software(window);
        logChoice(r, "auto: the only OpenGL is " + probedGl + ", a software rasteriser");
        return r;
    }
    // With index -1 SDL picks the driver itself and follows the hint if one is set.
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
    // Catches a rasteriser that probedGl did not reveal, as when it is empty.
    if (isSoftwareRasteriser(gl)) {
        // Has to go before the software one is made, since a window holds one renderer at a time;
        // gl is a copy and outlives it.
        SDL_DestroyRenderer(r);
        r = software(window);
        logChoice(r, "auto: the only OpenGL is " + gl + ", a software rasteriser");
        return r;
    }
    logChoice(r, gl.empty() ? "auto" : "auto: OpenGL " + gl);
    return r;
}

}  // namespace velmora::desktop
