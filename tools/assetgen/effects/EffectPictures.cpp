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

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

}  // namespace

void generateEffectPictures(Output& out) {
    // Vertical beam; line blasts stretch it along the column or turn it for a row.

    // Double arrow of a line prop, drawn horizontally: a bold white arrow with a dark outline, so it
    // reads on every fruit at phone size.
    draw(out, "efx_arrows.png", 76, 36, [](cairo_t* cr) {
        cairo_move_to(cr, 3, 18);
        cairo_line_to(cr, 21, 3);
        cairo_line_to(cr, 21, 12);
        cairo_line_to(cr, 55, 12);
        cairo_line_to(cr, 55, 3);
        cairo_line_to(cr, 73, 18);
        cairo_line_to(cr, 55, 33);
        cairo_line_to(cr, 55, 24);
        cairo_line_to(cr, 21, 24);
        cairo_line_to(cr, 21, 33);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, 0.2, 0.1, 0.3, 1);
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill(cr);
    });

    // Badges of a chain position that will earn a prop: a ring wider than the fruit (the fruit
    // covers the middle) with four arrows (a line prop) or eight points (area or colour) outside it.
    for (int kind = 0; kind < 2; ++kind) {
        draw(out, kind == 0 ? "efx_earn_line.png" : "efx_earn_star.png", 124, 124, [kind](cairo_t* cr) {
            const double c = 62, r = 44, tip = kind == 0 ? 60 : 58, half = kind == 0 ? 0.22 : 0.13;
            const int points = kind == 0 ? 4 : 8;
            auto spikes = [&] {
                for (int i = 0; i < points; ++i) {
                    const double a = i * 2 * kPi / points;
                    cairo_move_to(cr, c + tip * std::cos(a), c + tip * std::sin(a));
                    cairo_line_to(cr, c + (r + 2) * std::cos(a + half), c + (r + 2) * std::sin(a + half));
                    cairo_line_to(cr, c + (r + 2) * std::cos(a - half), c + (r + 2) * std::sin(a - half));
                    cairo_close_path(cr);
                }
            };
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // Dark edge first, then the white ring and the white points over it.
            spikes();
            cairo_new_sub_path(cr);
            cairo_arc(cr, c, c, r, 0, 2 * kPi);
            cairo_set_source_rgba(cr, 0.25, 0.12, 0.05, 0.95);
            cairo_set_line_width(cr, 11);
            cairo_stroke(cr);
            cairo_arc(cr, c, c, r, 0, 2 * kPi);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            spikes();
            cairo_fill(cr);
        });
    }

    draw(out, "efx_drop.png", 20, 24, [](cairo_t* cr) {
        cairo_move_to(cr, 10, 1);
        cairo_curve_to(cr, 14, 8, 18, 12, 18, 16);
        cairo_arc(cr, 10, 16, 8, 0, kPi);
        cairo_curve_to(cr, 2, 12, 6, 8, 10, 1);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
        cairo_arc(cr, 7, 15, 2.5, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill(cr);
    });

    draw(out, "efx_smoke.png", 48, 48, [](cairo_t* cr) {
        radial(cr, 20, 26, 16, 0.75, 0.0);
        radial(cr, 30, 22, 15, 0.7, 0.0);
        radial(cr, 24, 16, 13, 0.6, 0.0);
    });

    // Frame marking a cell a prop will reach: a light wash and bold corner brackets with a dark edge
    // (tinted by the node file), clear of the fruit's middle.
    draw(out, "efx_hint.png", 62, 62, [](cairo_t* cr) {
        roundedRect(cr, 4, 4, 54, 54, 12);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
        cairo_fill(cr);
        const double lo = 5, hi = 57, arm = 17;
        const double corners[4][2] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
        for (int pass = 0; pass < 2; ++pass) {
            for (auto& k : corners) {
                const double sx = k[0] < 31 ? 1 : -1, sy = k[1] < 31 ? 1 : -1;
                cairo_move_to(cr, k[0] + sx * arm, k[1]);
                cairo_line_to(cr, k[0] + sx * 6, k[1]);
                cairo_curve_to(cr, k[0], k[1], k[0], k[1], k[0], k[1] + sy * 6);
                cairo_line_to(cr, k[0], k[1] + sy * arm);
            }
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            if (pass == 0) {
                cairo_set_source_rgba(cr, 0.3, 0.12, 0.02, 0.95);
                cairo_set_line_width(cr, 8);
            } else {
                cairo_set_source_rgba(cr, 1, 1, 1, 1);
                cairo_set_line_width(cr, 4);
            }
            cairo_stroke(cr);
        }
    });
}

}  // namespace assetgen
