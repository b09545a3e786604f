// Hidden pictures revealed under the covers: cute illustrations sized in whole 60-unit cells.
#include <cmath>

#include "tools/assetgen/art/Board.h"
#include "tools/assetgen/art/Palette.h"

namespace assetgen::art {

namespace {

// Paints six small illustrations, each on its own canvas whose sides are multiples of 60, and
// hands each finished canvas to the output. Every painter starts with the same pale card, which
// covers nearly the whole canvas, then stacks shapes from back to front and adds a smiling face
// near the end. The helpers share one cairo context, so the order of calls is the drawing order,
// and line width, cap and colour carry over from one step to the next. Fill and stroke empty the
// current path, and each painter finishes one path that way before a helper begins another.
void backdrop(Canvas& c, Rgb color) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The 3 pixel inset leaves room for the white border: a 5 pixel stroke reaches 2.5 pixels
    // outwards, so its outer edge stays half a pixel inside the canvas.
    roundedRect(cr, 3, 3, w - 6, h - 6, 18);
    setVertical(cr, 0, lighten(color, 0.55), h, lighten(color, 0.25));
    cairo_fill_preserve(cr);
    setColor(cr, {1, 1, 1});
    cairo_set_line_width(cr, 5);
    // The path is kept for a second, thinner stroke along the same line. The 1.5 pixel dark line
    // leaves 1.75 pixels of white showing on either side of it.
    cairo_stroke_preserve(cr);
    setColor(cr, darken(color, 0.2));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Sparkles in the corners.
    const double spots[][2] = {{0.15, 0.15}, {0.85, 0.2}, {0.2, 0.85}, {0.85, 0.85}};
    for (auto& s : spots) {
        starPath(cr, w * s[0], h * s[1], 6, 2, 4, 0);
        setColor(cr, {1, 1, 1}, 0.9);
        cairo_fill(cr);
    }
}

// The shape is a function that adds a path, so the same outline serves the shadow and the body. y0
// and y1 are canvas heights where the gradient starts and ends, and callers pass roughly the top
// and bottom of the shape: the sun's disc at 60 with radius 30 uses 30 and 90. A path still
// pending on the context would be painted along with the shape.
void filled(Canvas& c, const Shape& s, Rgb top, Rgb bottom, double y0, double y1, Rgb line) {
    cairo_t* cr = c.cr();
    softShadow(c, s, 0, 3, 4, 0.25);
    s(cr);
    setVertical(cr, y0, top, y1, bottom);
    cairo_fill_preserve(cr);
    setColor(cr, line);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// All offsets and line widths are fractions of s, so one number resizes the face. With s = 40 the
// eyes sit 14 pixels either side of the centre with a radius of 4.
void face(cairo_t* cr, double cx, double cy, double s) {
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, cx + side * s * 0.35, cy, s * 0.1, 0, 2 * M_PI);
        setColor(cr, hex(0x3a2030));
        cairo_fill(cr);
        cairo_arc(cr, cx + side * s * 0.55, cy + s * 0.22, s * 0.12, 0, 2 * M_PI);
        setColor(cr, hex(0xff7fa0), 0.55);
        cairo_fill(cr);
    }
    // Cairo angles grow downwards from the right, so an arc from 0.2 to just under pi runs through
    // the bottom of the circle and gives a smile.
    cairo_arc(cr, cx, cy + s * 0.12, s * 0.2, 0.2, M_PI - 0.2);
    setColor(cr, hex(0x3a2030));
    cairo_set_line_width(cr, s * 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void sun(Output& out) {
    Canvas c(120, 120);
    backdrop(c, hex(0x9fd8ff));
    cairo_t* cr = c.cr();
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        // Each ray is a triangle with its base on radius 30, the edge of the disc, and its tip on
        // radius 50. For i = 0 the tip is (110, 60) and the base corners are near (89.4, 54) and
        // (89.4, 66). The disc is painted afterwards and hides the straight bases.
        cairo_move_to(cr, 60 + 30 * std::cos(a - 0.2), 60 + 30 * std::sin(a - 0.2));
        cairo_line_to(cr, 60 + 50 * std::cos(a), 60 + 50 * std::sin(a));
        cairo_line_to(cr, 60 + 30 * std::cos(a + 0.2), 60 + 30 * std::sin(a + 0.2));
        cairo_close_path(cr);
    }
    setColor(cr, hex(0xffb21f));
    cairo_fill(cr);
    filled(
        c, [](cairo_t* k) { cairo_arc(k, 60, 60, 30, 0, 2 * M_PI); }, hex(0xfff07a), hex(0xffc21f), 30, 90,
        hex(0xd88a00));
    face(cr, 60, 56, 40);
    gloss(cr, 52, 40, 14, 6, 0.7);
    save(out, "other", "hidepic1_jelly.png", c);
}

void cupcake(Output& out) {
    Canvas c(120, 120);
    backdrop(c, hex(0xffc3dc));
    cairo_t* cr = c.cr();
    filled(
        c,
        [](cairo_t* k) {
            cairo_move_to(k, 30, 62);
            cairo_line_to(k, 90, 62);
            cairo_line_to(k, 82, 104);
            cairo_line_to(k, 38, 104);
            cairo_close_path(k);
        },
        hex(0x8fd8ff), hex(0x3ea8f0), 62, 104, hex(0x1d6fa8));
    for (int i = 0; i < 5; ++i) {
        // The pleats start 11 pixels apart at the top and end 9 apart at the bottom, so they lean
        // inwards with the wrapper's sides.
        cairo_move_to(cr, 38 + i * 11, 64);
        cairo_line_to(cr, 42 + i * 9, 102);
    }
    setColor(cr, {1, 1, 1}, 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    filled(
        c,
        [](cairo_t* k) {
            cairo_arc(k, 60, 56, 32, M_PI, 2 * M_PI);
            cairo_curve_to(k, 96, 66, 24, 66, 28, 56);
            cairo_close_path(k);
            // Without a new sub-path, the arc would be joined to the dome by a straight line,
            // which the outline stroke would show.
            cairo_new_sub_path(k);
            cairo_arc(k, 60, 36, 16, 0, 2 * M_PI);
        },
        hex(0xfff4fa), hex(0xffb3d1), 20, 66, hex(0xd9497f));
    const uint32_t sprinkles[] = {0xff3b52, 0xffd21f, 0x4fcf3c, 0x3f7bff, 0xa556f0};
    for (int i = 0; i < 10; ++i) {
        cairo_save(cr);
        // The remainders scatter the sprinkles the same way on every run, within x 38 to 83 and y
        // 34 to 57. For i = 1 the position is (75, 57).
        cairo_translate(cr, 38 + (i * 37) % 46, 34 + (i * 23) % 24);
        cairo_rotate(cr, i * 0.8);
        roundedRect(cr, -4, -1.5, 8, 3, 1.5);
        // Cairo does not save the path with the graphics state, so the rotated sprinkle survives
        // the restore and can be filled afterwards.
        cairo_restore(cr);
        setColor(cr, hex(sprinkles[i % 5]));
        cairo_fill(cr);
    }
    filled(
        c, [](cairo_t* k) { cairo_arc(k, 60, 17, 7, 0, 2 * M_PI); }, hex(0xff7a8a), hex(0xe0203a), 10, 24,
        hex(0x901020));
    face(cr, 60, 84, 26);
    save(out, "other", "hidepic2_jelly.png", c);
}

void rainbow(Output& out) {
    Canvas c(180, 120);
    backdrop(c, hex(0xb8e6ff));
    cairo_t* cr = c.cr();
    for (int i = 0; i < 6; ++i) {
        // Radii shrink by 9 from 72 to 27 while the stroke is 9.5 wide, so neighbouring bands
        // overlap by half a pixel and no sky shows between them.
        cairo_arc(cr, 90, 104, 72 - i * 9, M_PI, 2 * M_PI);
        setColor(cr, fruitColor(i + 1));
        cairo_set_line_width(cr, 9.5);
        cairo_stroke(cr);
    }
    for (int side = -1; side <= 1; side += 2) {
        const double x = 90 + side * 62;
        filled(
            c,
            [x](cairo_t* k) {
                const double puffs[][3] = {{0, 0, 18}, {-16, 6, 13}, {16, 6, 13}};
                for (auto& p : puffs) {
                    cairo_new_sub_path(k);
                    cairo_arc(k, x + p[0], 96 + p[1], p[2], 0, 2 * M_PI);
                }
            },
            {1, 1, 1}, hex(0xe4ecf8), 78, 118, hex(0x9fb0cc));
        face(cr, x, 98, 16);
    }
    save(out, "other", "hidepic3_jelly.png", c);
}

void iceCream(Output& out) {
    Canvas c(120, 180);
    backdrop(c, hex(0xc9f2df));
    cairo_t* cr = c.cr();
    filled(
        c,
        [](cairo_t* k) {
            cairo_move_to(k, 30, 88);
            cairo_line_to(k, 90, 88);
            cairo_line_to(k, 60, 166);
            cairo_close_path(k);
        },
        hex(0xffd28a), hex(0xe0983a), 88, 166, hex(0x9a5a1a));
    // The clip keeps the waffle lines inside the cone, since they run past its sides and tip.
    // Clipping uses up the path, so the lines start a fresh one.
    cairo_save(cr);
    cairo_move_to(cr, 30, 88);
    cairo_line_to(cr, 90, 88);
    cairo_line_to(cr, 60, 166);
    cairo_close_path(cr);
    cairo_clip(cr);
    for (int i = -3; i < 6; ++i) {
        cairo_move_to(cr, 20 + i * 14, 88);
        cairo_line_to(cr, 60 + i * 14, 170);
        cairo_move_to(cr, 100 - i * 14, 88);
        cairo_line_to(cr, 60 - i * 14, 170);
    }
    setColor(cr, hex(0xb0702a), 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Dropping the clip here matters: the scoops that follow are wider than the cone and would be
    // cut to its triangle.
    cairo_restore(cr);
    filled(
        c, [](cairo_t* k) { cairo_arc(k, 60, 80, 30, 0, 2 * M_PI); }, hex(0xffd6e8), hex(0xff8fbf), 50, 110,
        hex(0xd9497f));
    filled(
        c, [](cairo_t* k) { cairo_arc(k, 60, 42, 24, 0, 2 * M_PI); }, hex(0xfff4c8), hex(0xffd86a), 18, 66,
        hex(0xc89a1a));
    filled(
        c, [](cairo_t* k) { cairo_arc(k, 60, 16, 7, 0, 2 * M_PI); }, hex(0xff7a8a), hex(0xe0203a), 9, 23,
        hex(0x901020));
    face(cr, 60, 78, 30);
    gloss(cr, 52, 62, 12, 5, 0.7);
    save(out, "other", "hidepic4_jelly.png", c);
}

void cake(Output& out) {
    Canvas c(180, 180);
    backdrop(c, hex(0xe3d2ff));
    cairo_t* cr = c.cr();
    filled(
        c, [](cairo_t* k) { roundedRect(k, 24, 100, 132, 60, 12); }, hex(0xffe9c9), hex(0xf3c48a), 100, 160,
        hex(0xa86a2a));
    filled(
        c, [](cairo_t* k) { roundedRect(k, 44, 58, 92, 48, 12); }, hex(0xffd6e8), hex(0xff9cc6), 58, 106,
        hex(0xd9497f));
    // Frosting drips.
    for (int i = 0; i < 6; ++i) {
        // Half discs hang from y 104 over the seam between the tiers, and their centres run from
        // 34 to 146.5, which spans the lower tier.
        cairo_arc(cr, 34 + i * 22.5, 104, 11, 0, M_PI);
        setColor(cr, hex(0xfff4fa));
        cairo_fill(cr);
    }
    for (int i = 0; i < 3; ++i) {
        const double x = 66 + i * 24;
        // Candles reach y 60, two pixels below the top of the upper tier, so no gap shows under
        // them. The centres are 66, 90 and 114.
        filled(
            c, [x](cairo_t* k) { roundedRect(k, x - 4, 30, 8, 30, 3); }, hex(0x9fdcff), hex(0x3f7bff), 30, 60,
            hex(0x1d4f9a));
        glow(cr, x, 22, 12, hex(0xffd21f), 0.9);
        cairo_move_to(cr, x, 14);
        cairo_curve_to(cr, x + 6, 22, x + 4, 28, x, 28);
        cairo_curve_to(cr, x - 4, 28, x - 6, 22, x, 14);
        setColor(cr, hex(0xff9a1f));
        cairo_fill(cr);
    }
    for (int i = 0; i < 5; ++i) {
        cairo_arc(cr, 44 + i * 23, 136, 6, 0, 2 * M_PI);
        setColor(cr, fruitColor(1 + i));
        cairo_fill(cr);
    }
    face(cr, 90, 78, 30);
    save(out, "other", "hidepic5_jelly.png", c);
}

void balloon(Output& out) {
    Canvas c(180, 180);
    backdrop(c, hex(0xa8dcff));
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 30, 150);
    cairo_curve_to(cr, 40, 140, 60, 150, 70, 142);
    cairo_move_to(cr, 110, 146);
    cairo_curve_to(cr, 124, 140, 140, 150, 152, 144);
    setColor(cr, {1, 1, 1}, 0.8);
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 90 + side * 30, 112);
        cairo_line_to(cr, 90 + side * 14, 140);
    }
    setColor(cr, hex(0x7a4a2a));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Shape envelope = [](cairo_t* k) {
        cairo_move_to(k, 90, 16);
        cairo_curve_to(k, 140, 16, 150, 70, 120, 108);
        cairo_line_to(k, 60, 108);
        cairo_curve_to(k, 30, 70, 40, 16, 90, 16);
        cairo_close_path(k);
    };
    // The shadow comes before the clip, which would otherwise cut off the part that falls outside
    // the envelope.
    softShadow(c, envelope, 0, 3, 4, 0.25);
    cairo_save(cr);
    envelope(cr);
    cairo_clip(cr);
    for (int i = 0; i < 6; ++i) {
        // Six stripes of 18 pixels cover x 36 to 144, wider than the envelope, and the clip trims
        // them to its curve.
        cairo_rectangle(cr, 36 + i * 18, 0, 18, 120);
        setColor(cr, fruitColor(i + 1));
        cairo_fill(cr);
    }
    gloss(cr, 74, 34, 24, 12, 0.6);
    cairo_restore(cr);
    // The outline is redrawn after the clip is gone, because inside it only the inner half of the
    // stroke would appear.
    envelope(cr);
    setColor(cr, hex(0x6a3a5a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    filled(
        c, [](cairo_t* k) { roundedRect(k, 74, 138, 32, 24, 6); }, hex(0xe0a060), hex(0xa8642a), 138, 162,
        hex(0x6a3a1a));
    face(cr, 90, 62, 34);
    save(out, "other", "hidepic6_jelly.png", c);
}

}  // namespace

// Each painter has its own canvas and file name, so the order here does not affect any picture.
void generateHiddenPictures(Output& out) {
    sun(out);
    cupcake(out);
    rainbow(out);
    iceCream(out);
    cake(out);
    balloon(out);
}

}  // namespace assetgen::art
