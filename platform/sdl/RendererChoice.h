// Which SDL renderer the window gets: --renderer auto|software|opengl.
#pragma once

#include <SDL.h>

#include <functional>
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

// Asks for the GL_RENDERER string of the OpenGL the display offers in a
// short-lived child process, so that a software rasteriser (and the LLVM it
// brings, some 60 MiB) is never loaded into this one, and so that the
// asking (some 60 ms) runs beside the start instead of before it.
class OpenGLProbe {
public:
    OpenGLProbe() = default;
    // Kills a child still asking.
    ~OpenGLProbe();
    OpenGLProbe(const OpenGLProbe&) = delete;
    OpenGLProbe& operator=(const OpenGLProbe&) = delete;

    // Makes the child, which waits for release() before it asks. Call
    // before SDL_Init and before any thread starts: the child opens its own
    // display connection. False when no child can be made.
    bool start();
    // Lets the child ask (after the first frame, so it does not compete
    // with it); the answer is due within timeoutMs from now.
    void release(int timeoutMs = 3000);
    // Without blocking: true once the answer is in, or the child gave up,
    // died or ran out of time (the answer is then empty).
    bool poll();
    bool started() const { return child_ > 0 || done_; }
    bool done() const { return done_; }
    const std::string& answer() const { return answer_; }

private:
    void finish();

    int child_ = -1;
    int goFd_ = -1;      // write end: one byte lets the child ask
    int answerFd_ = -1;  // read end of the child's answer
    long long deadlineMs_ = 0;
    bool done_ = false;
    std::string answer_;
};

// What decides the probe's answer on this machine: the display, the
// environment that steers SDL and the OpenGL drivers, SDL's version and the
// set of installed libraries (the time and size of the dynamic loader's
// cache, which changes with every installed driver). getenv-like lookup.
std::string probeCacheKey(const std::function<const char*(const char*)>& env,
                          const std::string& libraryCache = "/etc/ld.so.cache");
// The answer stored in folder for key; false when there is none for this
// key (none at all, another key, an unreadable file).
bool readProbeAnswer(const std::string& folder, const std::string& key, std::string& answer);
// Stores answer for key in folder (creating it), replacing the file whole;
// false (and logged) when it cannot be written.
bool storeProbeAnswer(const std::string& folder, const std::string& key, const std::string& answer);

// Creates the window's renderer for mode and logs the choice and its reason
// once. Auto takes SDL's software renderer when probedGl (from the probe,
// empty when unknown) names a software rasteriser, else the accelerated
// renderer, dropping that too when its own OpenGL turns out to be one.
// Batching stays on whichever driver is named. Null (with SDL's error) when
// nothing can be made.
SDL_Renderer* createWindowRenderer(SDL_Window* window, RendererMode mode, const std::string& probedGl = "");
// SDL's software renderer for a window whose OpenGL is not known yet; logs
// why.
SDL_Renderer* createSoftwareRenderer(SDL_Window* window, const std::string& reason);

}  // namespace velmora::desktop
