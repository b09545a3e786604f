// Nearest-texel resampling of textured parallelograms.
#include "platform/sdl/PictureQuad.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/io/Texture.h"
#include "platform/sdl/ScreenRect.h"

namespace velmora::desktop {

namespace {

constexpr double kSlack = 1e-3;  // pixels and texels
constexpr double kFar = 1e7;     // pixels or texels
// Texel columns of the unturned case, kept between calls (main thread only).
thread_local std::vector<int> texelColumns;

bool near(double a, double b) {
    return std::fabs(a - b) <= kSlack;
}

// std::floor for the values at hand, without a library call per pixel.
inline int floorInt(double d) {
    if (!(d > -1e9 && d < 1e9)) return d > 0 ? 1000000000 : -1000000000;  // clamped after
    int i = static_cast<int>(d);
    return i - (d < i);
}

// An RGBA texel (bytes R, G, B, A) as ARGB8888, read in one load rather
// than byte by byte.
inline uint32_t argbOf(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
    v = SDL_Swap32(v);
#endif
    // A, B, G, R from the top byte down: R and B change places.
    return (v & 0xff00ff00u) | ((v & 0xffu) << 16) | ((v >> 16) & 0xffu);
}

}  // namespace

SDL_Rect PictureQuad::bounds() const {
    const double xs[4] = {ax, ax + e1x, ax + e2x, ax + e1x + e2x};
    const double ys[4] = {ay, ay + e1y, ay + e2y, ay + e1y + e2y};
    double x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
    double y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
    // Pixel i has its centre at i + 0.5.
    int ix0 = static_cast<int>(std::floor(x0 - 0.5)), iy0 = static_cast<int>(std::floor(y0 - 0.5));
    int ix1 = static_cast<int>(std::ceil(x1 - 0.5)), iy1 = static_cast<int>(std::ceil(y1 - 0.5));
    return {ix0, iy0, std::max(0, ix1 - ix0 + 1), std::max(0, iy1 - iy0 + 1)};
}

bool PictureQuad::axisAligned() const {
    return (e1y == 0 && e2x == 0) || (e1x == 0 && e2y == 0);
}

bool findPictureQuad(const SDL_Vertex q[6], int textureW, int textureH, PictureQuad& out) {
    if (textureW <= 0 || textureH <= 0 || !isOneColourQuad(q)) return false;
    // Far beyond any screen or picture (or not a number): left to SDL.
    for (int k = 0; k < 6; ++k)
        if (!(std::fabs(q[k].position.x) < kFar && std::fabs(q[k].position.y) < kFar &&
              std::fabs(q[k].tex_coord.x * textureW) < kFar && std::fabs(q[k].tex_coord.y * textureH) < kFar))
            return false;
    const SDL_Vertex &a = q[0], &b = q[1], &c = q[2], &d = q[5];
    // c = b + d - a, on the screen and on the picture.
    if (!near(c.position.x, b.position.x + d.position.x - a.position.x) ||
        !near(c.position.y, b.position.y + d.position.y - a.position.y))
        return false;
    const double tw = textureW, th = textureH;
    if (!near(c.tex_coord.x * tw, (b.tex_coord.x + d.tex_coord.x - a.tex_coord.x) * tw) ||
        !near(c.tex_coord.y * th, (b.tex_coord.y + d.tex_coord.y - a.tex_coord.y) * th))
        return false;
    out.ax = a.position.x, out.ay = a.position.y;
    out.e1x = double(b.position.x) - a.position.x, out.e1y = double(b.position.y) - a.position.y;
    out.e2x = double(d.position.x) - a.position.x, out.e2y = double(d.position.y) - a.position.y;
    if (std::fabs(out.e1x * out.e2y - out.e1y * out.e2x) < 1e-6) return false;  // no area
    out.ua = a.tex_coord.x * tw, out.va = a.tex_coord.y * th;
    out.ub = b.tex_coord.x * tw, out.vb = b.tex_coord.y * th;
    out.ud = d.tex_coord.x * tw, out.vd = d.tex_coord.y * th;
    out.color = a.color;
    return true;
}

bool resamplePicture(const engine::Texture& picture, const PictureQuad& q, const SDL_Rect& area,
                     uint32_t* out) {
    const int tw = picture.pixelWidth(), th = picture.pixelHeight();
    const uint8_t* px = picture.pixels().data();
    // Output pixel to (s, t), the place along the two edges, 0..1 inside.
    const double det = q.e1x * q.e2y - q.e1y * q.e2x;
    const double sdx = q.e2y / det, sdy = -q.e2x / det, tdx = -q.e1y / det, tdy = q.e1x / det;
    // (s, t) to texels.
    const double us = q.ub - q.ua, ut = q.ud - q.ua, vs = q.vb - q.va, vt = q.vd - q.va;
    // Texels the quad shows, so rounding never reads a neighbour.
    const int umin =
        std::max(0, static_cast<int>(std::floor(std::min({q.ua, q.ub, q.ud, q.ub + ut}) + kSlack)));
    const int vmin =
        std::max(0, static_cast<int>(std::floor(std::min({q.va, q.vb, q.vd, q.vb + vt}) + kSlack)));
    const int umax =
        std::min(tw, static_cast<int>(std::ceil(std::max({q.ua, q.ub, q.ud, q.ub + ut}) - kSlack))) - 1;
    const int vmax =
        std::min(th, static_cast<int>(std::ceil(std::max({q.va, q.vb, q.vd, q.vb + vt}) - kSlack))) - 1;
    const std::size_t count = static_cast<std::size_t>(area.w) * area.h;
    if (umax < umin || vmax < vmin) {
        std::fill(out, out + count, 0u);
        return false;
    }
    const SDL_Color& c = q.color;
    const bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    // Each channel times the colour's, over 255, as SDL modulates: looked
    // up rather than multiplied per pixel.
    static thread_local uint8_t times[4][256];
    static thread_local uint32_t timesColor = 0xffffffffu;
    const uint32_t key = uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
    if (!plain && key != timesColor) {
        const uint32_t by[4] = {c.r, c.g, c.b, c.a};
        for (int k = 0; k < 4; ++k)
            for (uint32_t v = 0; v < 256; ++v) times[k][v] = static_cast<uint8_t>(v * by[k] / 255u);
        timesColor = key;
    }
    bool opaque = true;
    // Every pixel is worked out from its own centre, never by steps from
    // its neighbour, so it comes out the same whatever area it is drawn in.
    auto tinted = [&](uint32_t v) {
        return uint32_t(times[3][v >> 24]) << 24 | uint32_t(times[0][(v >> 16) & 0xff]) << 16 |
               uint32_t(times[1][(v >> 8) & 0xff]) << 8 | times[2][v & 0xff];
    };
    auto texel = [&](const uint8_t* p) {
        uint32_t v = argbOf(p);
        if (!plain) v = tinted(v);
        opaque = opaque && (v >> 24) == 255;
        return v;
    };
    if (sdy == 0 && tdx == 0 && ut == 0 && vs == 0) {
        // Unturned: u follows x alone and v follows y alone. The columns
        // inside form one run; the byte offset of each one's texel is
        // worked out once.
        int first = area.w, last = 0;
        texelColumns.resize(static_cast<std::size_t>(area.w));
        for (int x = 0; x < area.w; ++x) {
            const double s = sdx * (area.x + x + 0.5 - q.ax);
            if (!(s >= 0 && s < 1)) continue;
            texelColumns[x] = std::clamp(floorInt(q.ua + s * us), umin, umax) * 4;
            first = std::min(first, x), last = x + 1;
        }
        if (first >= last) {
            std::fill(out, out + count, 0u);
            return false;
        }
        if (first > 0 || last < area.w) opaque = false;
        uint32_t alphas = 255;  // all the alphas written, anded
        for (int y = 0; y < area.h; ++y) {
            uint32_t* row = out + static_cast<std::size_t>(y) * area.w;
            const double t = tdy * (area.y + y + 0.5 - q.ay);
            if (!(t >= 0 && t < 1)) {
                std::fill(row, row + area.w, 0u);
                opaque = false;
                continue;
            }
            const uint8_t* source =
                px + static_cast<std::size_t>(std::clamp(floorInt(q.va + t * vt), vmin, vmax)) * tw * 4;
            std::fill(row, row + first, 0u);
            std::fill(row + last, row + area.w, 0u);
            const int* column = texelColumns.data();
            if (plain) {
                for (int x = first; x < last; ++x) {
                    const uint32_t v = argbOf(source + column[x]);
                    alphas &= v >> 24;
                    row[x] = v;
                }
            } else {
                for (int x = first; x < last; ++x) {
                    const uint32_t v = tinted(argbOf(source + column[x]));
                    alphas &= v >> 24;
                    row[x] = v;
                }
            }
        }
        return opaque && alphas == 255;
    }
    for (int y = 0; y < area.h; ++y) {
        uint32_t* row = out + static_cast<std::size_t>(y) * area.w;
        const double py = area.y + y + 0.5 - q.ay;
        for (int x = 0; x < area.w; ++x) {
            const double pxc = area.x + x + 0.5 - q.ax;
            const double s = sdx * pxc + sdy * py, t = tdx * pxc + tdy * py;
            if (!(s >= 0 && s < 1 && t >= 0 && t < 1)) {
                row[x] = 0;
                opaque = false;
                continue;
            }
            const int u = std::clamp(floorInt(q.ua + s * us + t * ut), umin, umax);
            const int v = std::clamp(floorInt(q.va + s * vs + t * vt), vmin, vmax);
            row[x] = texel(px + (static_cast<std::size_t>(v) * tw + u) * 4);
        }
    }
    return opaque;
}

}  // namespace velmora::desktop
