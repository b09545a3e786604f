// Recognises a quad that lands on the screen as an unturned rectangle, so
// the software renderer can copy it instead of rasterising two triangles.
#pragma once

#include <SDL.h>

namespace velmora::desktop {

// An unturned, unmirrored textured quad as a plain copy (or, with no
// texture, a fill): whole pixels on both sides, one colour.
struct ScreenRect {
    SDL_Rect source{0, 0, 0, 0};  // texels; unused for fills
    SDL_Rect target{0, 0, 0, 0};  // output pixels
    SDL_Color color{255, 255, 255, 255};
};

// Whether six vertices are one quad as the render queue writes it, (a, b, c)
// and (a, c, d), in one colour.
bool isOneColourQuad(const SDL_Vertex quad[6]);

// quad holds six vertices in output pixels as the render queue writes a
// quad: (a, b, c) and (a, c, d). Fails for turned, mirrored or sheared
// quads, texture coordinates between texels, and mixed vertex colours;
// textureW/H of 0 mean a solid-colour quad.
bool findScreenRect(const SDL_Vertex quad[6], int textureW, int textureH, ScreenRect& out);

}  // namespace velmora::desktop
