// Unturned-rectangle test for the software renderer's copy path.
#include "platform/sdl/ScreenRect.h"

#include <algorithm>
#include <cmath>

namespace velmora::desktop {

namespace {

constexpr float kPixelSlack = 1e-3f;

bool same(float a, float b) {
    return std::fabs(a - b) <= kPixelSlack;
}

bool samePoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y;
}

bool sameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A texture coordinate times the texture side as a whole texel count.
bool wholeTexel(float t, int side, int& out) {
    float v = t * static_cast<float>(side);
    float r = std::round(v);
    if (std::fabs(v - r) > 1e-2f) return false;
    out = static_cast<int>(r);
    return true;
}

// Pixel centres inside [a, b): the rasteriser's coverage rule.
void pixelSpan(float a, float b, int& start, int& length) {
    start = static_cast<int>(std::lround(a));
    length = static_cast<int>(std::lround(b)) - start;
}

}  // namespace

bool isOneColourQuad(const SDL_Vertex quad[6]) {
    if (!samePoint(quad[3], quad[0]) || !samePoint(quad[4], quad[2])) return false;
    for (int k = 1; k < 6; ++k)
        if (!sameColor(quad[k].color, quad[0].color)) return false;
    return true;
}

bool findScreenRect(const SDL_Vertex quad[6], int textureW, int textureH, ScreenRect& out) {
    if (!isOneColourQuad(quad)) return false;
    const SDL_Vertex* c[4] = {&quad[0], &quad[1], &quad[2], &quad[5]};

    // Corners in order around the quad: either a-b horizontal or a-b vertical.
    const auto& a = c[0]->position;
    const auto& b = c[1]->position;
    const auto& cc = c[2]->position;
    const auto& d = c[3]->position;
    bool abHorizontal = same(a.y, b.y) && same(b.x, cc.x) && same(cc.y, d.y) && same(d.x, a.x);
    bool abVertical = same(a.x, b.x) && same(b.y, cc.y) && same(cc.x, d.x) && same(d.y, a.y);
    if (abHorizontal == abVertical) return false;  // turned, sheared or degenerate

    // The corner at the smallest x and y, and the one opposite it.
    int lo = 0;
    for (int k = 1; k < 4; ++k)
        if (c[k]->position.x + c[k]->position.y < c[lo]->position.x + c[lo]->position.y) lo = k;
    const SDL_Vertex& tl = *c[lo];
    const SDL_Vertex& br = *c[(lo + 2) % 4];
    // The neighbours of the top-left corner: the one along x must keep v,
    // the one along y must keep u, or the picture is turned.
    const SDL_Vertex& n1 = *c[(lo + 1) % 4];
    const SDL_Vertex& n3 = *c[(lo + 3) % 4];
    const SDL_Vertex& alongX = same(n1.position.y, tl.position.y) ? n1 : n3;
    const SDL_Vertex& alongY = same(n1.position.y, tl.position.y) ? n3 : n1;
    if (alongX.tex_coord.y != tl.tex_coord.y || alongY.tex_coord.x != tl.tex_coord.x) return false;

    int tx0 = 0, tx1 = 0, tx = 0, ty = 0;
    pixelSpan(tl.position.x, br.position.x, tx0, tx);
    pixelSpan(tl.position.y, br.position.y, tx1, ty);
    if (tx <= 0 || ty <= 0) return false;
    out.target = {tx0, tx1, tx, ty};
    out.color = tl.color;
    if (textureW <= 0 || textureH <= 0) return true;

    // Mirrored pictures (u or v falling) stay on the triangle path.
    int u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    if (!wholeTexel(tl.tex_coord.x, textureW, u0) || !wholeTexel(br.tex_coord.x, textureW, u1) ||
        !wholeTexel(tl.tex_coord.y, textureH, v0) || !wholeTexel(br.tex_coord.y, textureH, v1))
        return false;
    if (u1 <= u0 || v1 <= v0) return false;
    if (u0 < 0 || v0 < 0 || u1 > textureW || v1 > textureH) return false;
    out.source = {u0, v0, u1 - u0, v1 - v0};
    return true;
}

}  // namespace velmora::desktop
