// A textured parallelogram on the output, resampled by us: every pixel shows
// the texel under its centre, whatever the scale, turn or mirror, and
// however a clip cuts it (SDL's software renderer shifts the sampling of a
// scaled copy that a clip cuts, and samples the two triangles of a quad
// differently).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace engine {
class Texture;
}

namespace velmora::desktop {

struct PictureQuad {
    // Output pixels: corner a, and the edges from a to b and from a to d.
    double ax = 0, ay = 0, e1x = 0, e1y = 0, e2x = 0, e2y = 0;
    // Texel coordinates (texture size times uv) at a, b and d.
    double ua = 0, va = 0, ub = 0, vb = 0, ud = 0, vd = 0;
    SDL_Color color{255, 255, 255, 255};

    // The output pixels whose centres lie inside (may be empty).
    SDL_Rect bounds() const;
    // Whether it lands as an unturned rectangle (edges along x and y).
    bool axisAligned() const;
};

// quad holds six vertices in output pixels as the render queue writes a
// quad, (a, b, c) and (a, c, d). Fails unless the four corners form a
// parallelogram in position and texture coordinates, with one colour.
bool findPictureQuad(const SDL_Vertex quad[6], int textureW, int textureH, PictureQuad& out);

// Writes the pixels of area (output pixels) that quad covers as ARGB8888
// with straight alpha, rows of area.w, the texel times the colour as SDL
// modulates; pixels outside the quad are transparent. Returns whether every
// pixel of area came out opaque.
bool resamplePicture(const engine::Texture& picture, const PictureQuad& quad, const SDL_Rect& area,
                     uint32_t* out);

}  // namespace velmora::desktop
