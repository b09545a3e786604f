// Effect pictures beside the art set's sparkles: double arrows, drops, smoke puffs and the reach frame.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/assetgen/Generators.h"

namespace assetgen {

namespace {

// Paints small pictures, white apart from the tinted arrow outline, with cairo and hands them to
// Output as PNG bytes in the "effect" folder. Each picture is a lambda passed to draw, which owns
// the surface and context, runs the lambda, encodes the result in memory and writes it. The
// helpers radial and arrowHead work on the lambda's context: the first paints straight away, the
// second only adds to the current path, so its caller must fill or stroke.
constexpr double kPi = 3.14159265358979323846;

// Cairo delivers the PNG in pieces, so this may run several times per picture; each piece is
// copied to the end of the vector behind closure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A new ARGB32 surface starts fully transparent, so pixels that paint leaves alone stay
// see-through. The context is only lent to paint, which must not destroy or keep it.
void draw(Output& out, const std::string& name, int w, int h, const std::function<void(cairo_t*)>& paint) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    paint(cr);
    cairo_destroy(cr);
    std::vector<uint8_t> bytes;
    cairo_surface_write_to_png_stream(s, appendBytes, &bytes);
    cairo_surface_destroy(s);
    out.write("effect", name, bytes);
}

// Opacity runs from a0 at the centre to a1 at the rim. The middle stop lies on the straight line
// between them: a0 0.75 and a1 0 give 0.4125 at 0.45.
void radial(cairo_t* cr, double cx, double cy, double r, double a0, double a1) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, a0);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 1, 1, 1, a0 * 0.55 + a1 * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, a1);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    // The context holds its own reference to the pattern as its source, so this drops only the
    // local one.
    cairo_pattern_destroy(p);
}

// dir is 1 for a tip to the right and -1 for the left; x is the base, not the tip.
void arrowHead(cairo_t* cr, double x, double y, double dir, double len, double half) {
    cairo_move_to(cr, x + dir * len, y);
    cairo_line_to(cr, x, y - half);
    cairo_line_to(cr, x, y + half);
    cairo_close_path(cr);
}

}  // namespace

void generateEffectPictures(Output& out) {
    // Vertical beam; line blasts stretch it along the column or turn it for a row.

    // Double arrow of a line prop, drawn horizontally.
    draw(out, "efx_arrows.png", 64, 28, [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_rectangle(cr, 14, 11, 36, 6);
        cairo_fill(cr);
        // The bar's path was used up by its fill, so only the two heads get the outline. Their
        // tips land at x 2 and 62, and their bases overlap the bar by 2 units.
        arrowHead(cr, 16, 14, -1, 14, 11);
        arrowHead(cr, 48, 14, 1, 14, 11);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.35, 0.2, 0.45, 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });

    draw(out, "efx_drop.png", 20, 24, [](cairo_t* cr) {
        cairo_move_to(cr, 10, 1);
        cairo_curve_to(cr, 14, 8, 18, 12, 18, 16);
        // With y pointing down, 0 to kPi passes through the bottom, from (18, 16) to (2, 16),
        // where the next curve picks up.
        cairo_arc(cr, 10, 16, 8, 0, kPi);
        cairo_curve_to(cr, 2, 12, 6, 8, 10, 1);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
        cairo_arc(cr, 7, 15, 2.5, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill(cr);
    });

    draw(out, "efx_smoke.png", 48, 48, [](cairo_t* cr) {
        // Each puff fades to nothing at its own radius, and all three circles stay inside the
        // 48-unit square, so no hard edge shows.
        radial(cr, 20, 26, 16, 0.75, 0.0);
        radial(cr, 30, 22, 15, 0.7, 0.0);
        radial(cr, 24, 16, 13, 0.6, 0.0);
    });

    // Link segment: starts at its left end (anchor 0, 0.5) and spans a diagonal cell step.

    // Dashed rounded frame marking a cell a prop will reach.
    draw(out, "efx_hint.png", 62, 62, [](cairo_t* cr) {
        double r = 12, x = 4, y = 4, w = 54, h = 54;
        cairo_new_sub_path(cr);
        // Cairo joins each arc to the previous one with a straight line, which makes three sides;
        // close_path adds the left one.
        cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
        cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
        cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
        // The path must survive this fill because the dashed stroke below follows it.
        cairo_fill_preserve(cr);
        const double dash[] = {8, 5};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, 3.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_stroke(cr);
    });
}

}  // namespace assetgen
