// A large picture drawn scaled (unevenly), overhanging, cut by a clip and
// turned, on the software renderer and on OpenGL: every pixel must show the
// texel under its centre, as a reference resample works it out.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/base/AutoreleasePool.h"
#include "engine/io/Texture.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "platform/sdl/SdlRenderer.h"

using namespace velmora::desktop;
using engine::Color4B;
using engine::RenderBatch;
using engine::Vec2;

namespace {

constexpr int kPicW = 400, kPicH = 300;     // texels
constexpr int kOutW = 320, kOutH = 240;     // output pixels
const Color4B kBackground{0, 0, 255, 255};  // blue 255: never a texel's

// Each texel says where it is: red and green the low bits of u and v, blue
// their high bits.
engine::RefPtr<engine::Texture> addressPicture() {
    std::vector<uint8_t> px;
    px.reserve(kPicW * kPicH * 4);
    for (int v = 0; v < kPicH; ++v)
        for (int u = 0; u < kPicW; ++u)
            px.insert(px.end(), {uint8_t(u & 255), uint8_t(v & 255), uint8_t((u >> 8) | (v >> 8) << 4), 255});
    return engine::Texture::createWithPixels(kPicW, kPicH, px, "address");
}

// The picture on a parallelogram: corner at (x, y) in design space (y up,
// one unit a pixel), the picture's width along (cos, -sin) times w and its
// height along (sin, cos) times h, turned by degrees clockwise.
struct Placement {
    const char* name;
    float x, y, w, h, degrees;
    bool clipped;
};

RenderBatch place(const Placement& p, engine::Texture* tex) {
    float r = p.degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
    auto at = [&](float a, float b) { return Vec2(p.x + a * c + b * s, p.y - a * s + b * c); };
    const Color4B white{255, 255, 255, 255};
    engine::Vertex bl{at(0, 0), {0, 1}, white}, br{at(p.w, 0), {1, 1}, white},
        tr{at(p.w, p.h), {1, 0}, white}, tl{at(0, p.h), {0, 0}, white};
    RenderBatch b;
    b.texture = tex;
    b.vertices = {bl, br, tr, bl, tr, tl};
    if (p.clipped) {
        b.clipped = true;
        b.clip = engine::Rect(37.5f, 41.25f, 203.3f, 131.6f);
    }
    return b;
}

const Placement kPlacements[] = {
    {"uneven 1.37 x 0.61", 11.3f, 20.7f, kPicW * 1.37f, kPicH * 0.61f, 0, false},
    {"enlarged 2.3 x 1.9, overhanging", -151.6f, -97.2f, kPicW * 2.3f, kPicH * 1.9f, 0, false},
    {"shrunk 0.45 x 0.8", 60.4f, 3.1f, kPicW * 0.45f, kPicH * 0.8f, 0, false},
    {"1.61 x 1.13 cut by a clip", -20.2f, -13.9f, kPicW * 1.61f, kPicH * 1.13f, 0, true},
    {"turned 30, 0.7 x 0.55", 40.2f, 30.6f, kPicW * 0.7f, kPicH * 0.55f, 30, false},
    {"turned 200, 1.2 x 0.9, overhanging", 300.3f, 230.8f, kPicW * 1.2f, kPicH * 0.9f, 200, false},
};

// Compares every pixel with the texel under its centre. Pixels whose centre
// lies within a hair of the picture's edge, the clip's edge or a texel edge
// may go either way and are left out.
void expectReferenceSampling(const std::vector<uint8_t>& px, const Placement& p) {
    ASSERT_EQ(px.size(), std::size_t(kOutW) * kOutH * 4);
    const double r = p.degrees * 3.14159265 / 180, c = std::cos(r), s = std::sin(r);
    const double hair = 0.02;
    int wrong = 0, checked = 0;
    for (int y = 0; y < kOutH; ++y)
        for (int x = 0; x < kOutW; ++x) {
            // The pixel centre in design space, then along the picture's edges.
            const double dx = x + 0.5 - p.x, dy = (kOutH - (y + 0.5)) - p.y;
            const double a = dx * c - dy * s, b = dx * s + dy * c;  // undo the turn
            const double fu = a / p.w * kPicW, fv = (1 - b / p.h) * kPicH;
            bool inside = a > 0 && a < p.w && b > 0 && b < p.h;
            bool edge = std::fabs(a) < hair || std::fabs(a - p.w) < hair || std::fabs(b) < hair ||
                        std::fabs(b - p.h) < hair;
            if (p.clipped) {
                const double cx = x + 0.5, cy = kOutH - (y + 0.5);
                const bool inClip = cx > 37.5 && cx < 37.5 + 203.3 && cy > 41.25 && cy < 41.25 + 131.6;
                edge = edge || std::fabs(cx - 37.5) < hair || std::fabs(cx - 240.8) < hair ||
                       std::fabs(cy - 41.25) < hair || std::fabs(cy - 172.85) < hair;
                inside = inside && inClip;
            }
            if (edge) continue;
            const uint8_t* q = &px[(std::size_t(y) * kOutW + x) * 4];
            ++checked;
            if (!inside) {
                if (!(q[0] == 0 && q[1] == 0 && q[2] == 255) && ++wrong <= 5)
                    ADD_FAILURE() << p.name << ": pixel " << x << "," << y << " outside shows " << int(q[0])
                                  << "," << int(q[1]) << "," << int(q[2]);
                continue;
            }
            if (std::fabs(fu - std::round(fu)) < hair || std::fabs(fv - std::round(fv)) < hair) continue;
            const int wantU = int(std::floor(fu)), wantV = int(std::floor(fv));
            const int gotU = q[0] | (q[2] & 15) << 8, gotV = q[1] | (q[2] >> 4) << 8;
            if ((gotU != wantU || gotV != wantV) && ++wrong <= 5)
                ADD_FAILURE() << p.name << ": pixel " << x << "," << y << " shows texel " << gotU << ","
                              << gotV << ", the reference " << wantU << "," << wantV;
        }
    EXPECT_EQ(wrong, 0) << p.name << " (" << checked << " pixels checked)";
    EXPECT_GT(checked, kOutW * kOutH / 2);
}

}  // namespace

TEST(PictureSampling, SoftwarePathShowsTheTexelUnderEachPixelCentre) {
    engine::RefPtr<engine::Texture> tex = addressPicture();
    ASSERT_TRUE(tex);
    std::string error;
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.name);
        auto canvas = OffscreenCanvas::create(kOutW, kOutH, error);
        ASSERT_TRUE(canvas) << error;
        SdlRenderer r(canvas->renderer());
        r.setMapping(PixelMapping::compose(1, 1, 0, 0, kOutW, kOutH, kOutW, kOutH));
        // The first frame resamples on the fly, the next ones copy what was
        // kept; both must match.
        for (int frame = 0; frame < 3; ++frame) {
            r.beginFrame(kBackground);
            r.render({place(p, tex.get())});
            expectReferenceSampling(canvas->pixels(), p);
        }
    }
    engine::AutoreleasePool::current().drain();
}

// An X server of the test's own (Xvfb, which the test command installs) when
// none is given, so the OpenGL case always runs; gone with the object.
class PrivateDisplay {
public:
    PrivateDisplay() {
        if (std::getenv("DISPLAY")) return;
        for (int n = 141; n < 200 && pid_ <= 0; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            struct stat st;
            if (stat(socket.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
            const std::string display = ":" + std::to_string(n);
            pid_ = fork();
            if (pid_ == 0) {
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            for (int i = 0; i < 100 && stat(socket.c_str(), &st) != 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (stat(socket.c_str(), &st) != 0) {
                stop();
                why_ = "Xvfb did not start on " + display;
                return;
            }
            setenv("DISPLAY", display.c_str(), 1);
        }
    }
    ~PrivateDisplay() { stop(); }
    // Why no display could be had; empty when one is there.
    const std::string& why() const { return why_; }

private:
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
        unsetenv("DISPLAY");
    }
    pid_t pid_ = 0;
    std::string why_;
};

TEST(PictureSampling, OpenGLPathShowsTheTexelUnderEachPixelCentre) {
    PrivateDisplay display;
    ASSERT_EQ(display.why(), "");
#if defined(__SANITIZE_ADDRESS__)
    // X11's D-Bus helper and the GL driver keep what they allocate until the
    // process ends; the software case checks the renderer's own memory.
    __lsan::ScopedDisabler systemLibrariesKeepTheirs;
#endif
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    const std::string saved = driver ? driver : "";
    SDL_setenv("SDL_VIDEODRIVER", "x11", 1);
    const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (driver)
        SDL_setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        SDL_setenv("SDL_VIDEODRIVER", "", 1);
    ASSERT_TRUE(up) << "no X11 video: " << SDL_GetError();
    SDL_Window* window =
        SDL_CreateWindow("sampling", 0, 0, kOutW, kOutH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Renderer* gl =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
               : nullptr;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    SDL_RendererInfo info{};
    if (!gl || SDL_GetRendererInfo(gl, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) {
        if (gl) SDL_DestroyRenderer(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        FAIL() << "no OpenGL renderer: " << SDL_GetError();
    }
    SDL_Texture* target =
        SDL_CreateTexture(gl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kOutW, kOutH);
    ASSERT_NE(target, nullptr) << SDL_GetError();
    SDL_SetRenderTarget(gl, target);
    engine::RefPtr<engine::Texture> tex = addressPicture();
    {
        SdlRenderer r(gl);
        r.setMapping(PixelMapping::compose(1, 1, 0, 0, kOutW, kOutH, kOutW, kOutH));
        for (const Placement& p : kPlacements) {
            SCOPED_TRACE(p.name);
            r.beginFrame(kBackground);
            r.render({place(p, tex.get())});
            expectReferenceSampling(readRgba(gl, kOutW, kOutH), p);
        }
    }
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(gl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    engine::AutoreleasePool::current().drain();
}
