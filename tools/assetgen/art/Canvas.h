// Drawing kit shared by the picture generators: a Cairo surface with encoders and common shapes.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/Output.h"

namespace assetgen::art {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// 0xRRGGBB to a colour.
Rgb hex(uint32_t rgb);
// Linear blend of two colours, t = 0 gives a.
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighten(Rgb c, double t);
Rgb darken(Rgb c, double t);

// An ARGB picture being drawn. Pixels start fully transparent.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Encoded file bytes. JPEG drops alpha (composited over white).
    std::vector<uint8_t> png();
    std::vector<uint8_t> jpeg(int quality);

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Writes the canvas under the name, as JPEG for ".jpg" names and PNG otherwise.
void save(Output& out, const std::string& folder, const std::string& name, Canvas& canvas);

// Paths (they only build the path; the caller fills or strokes).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double turnDeg = -90);
void heartPath(cairo_t* cr, double cx, double cy, double size);
// The pointing hand's outline in an 88 x 100 box, fingertip near (35, 22).
void handPath(cairo_t* cr);

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
// Vertical two-colour gradient from y0 to y1 as the current source.
void setVertical(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom, double alpha = 1.0);

// A path builder: adds a closed outline to the context.
using Shape = std::function<void(cairo_t*)>;

// Maps a 64 x 64 drawing box onto a square of `size` centred on (cx, cy)
// for as long as it lives; pieces are drawn once in box units.
struct Box {
    Box(Canvas& c, double cx, double cy, double size) : cr(c.cr()) {
        cairo_save(cr);
        cairo_translate(cr, cx - size / 2, cy - size / 2);
        cairo_scale(cr, size / 64.0, size / 64.0);
    }
    ~Box() { cairo_restore(cr); }
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;
    cairo_t* cr;
};

// Paints a soft, blurred shadow of whatever `shape` fills, offset by (dx, dy).
void softShadow(Canvas& canvas, const Shape& shape, double dx, double dy, int blur, double alpha,
                Rgb color = {0, 0, 0});
// Soft round glow of a colour around a centre (radial fade to transparent).
void glow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha);
// The jelly shine: an oval highlight that fades from white at the top.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

// Rounded text (the game's one font). Sizes are pixel em sizes.
struct TextStyle {
    double size = 24;
    Rgb top = {1, 1, 1};
    Rgb bottom = {1, 1, 1};
    Rgb outline = {0.35, 0.2, 0.1};
    double outlineWidth = 3;
    double shadowAlpha = 0.35;
    double shadowDy = 2;
};
// Width of the text at a size.
double textWidth(const std::string& text, double size);
// Draws the text centred on (cx, cy); shrinks it to maxWidth when given.
void drawText(Canvas& canvas, const std::string& text, double cx, double cy, TextStyle style,
              double maxWidth = 0);
// Puts the font on a context (for callers that build text paths themselves).
void useFont(cairo_t* cr, double size);

// A separable box blur (three passes, close to Gaussian) of an A8 surface.
void blurAlpha(cairo_surface_t* surface, int radius);

}  // namespace assetgen::art
