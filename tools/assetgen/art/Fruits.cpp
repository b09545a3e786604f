// Glossy jelly fruits: each kind has its own colour and its own silhouette.
#include "tools/assetgen/art/Fruits.h"

#include <cmath>

#include "tools/assetgen/art/Palette.h"

namespace assetgen::art {

namespace {

// Shadow, body gradient and outline of a jelly shape whose light centre is near (lx, ly).
void jellyBody(Canvas& c, const Shape& shape, Rgb base, double lx, double ly, double r, bool shadow = true) {
    // Fills before stroking, so the inner half of the outline lies over the body. Lengths are in
    // the current user units, which a Box scales with the picture. The path is used up at the end,
    // leaving the context ready for the next shape.
    cairo_t* cr = c.cr();
    if (shadow) softShadow(c, shape, 0, 2, 3, 0.3);
    // A leftover path would be filled and outlined together with the shape.
    cairo_new_path(cr);
    shape(cr);
    // The outer circle is shifted right and down from the light centre, which pushes the dark stop
    // to the far side. For r = 28 at (24, 26), the inner radius is 1.4 and the outer circle has
    // radius 37.8 around (29.6, 34.4).
    cairo_pattern_t* p = cairo_pattern_create_radial(lx, ly, r * 0.05, lx + r * 0.2, ly + r * 0.3, r * 1.35);
    const Rgb hi = lighten(base, 0.55), lo = darken(base, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference once the pattern is its source, so this one can be
    // dropped before the stroke.
    cairo_pattern_destroy(p);
    setColor(cr, darken(base, 0.5));
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The wet shine: a gloss oval and a bounce light at the bottom, clipped to the shape.
void jellyShine(cairo_t* cr, const Shape& shape, double gx, double gy, double rx, double ry) {
    // The clip holds the gloss inside the silhouette. It stays in force until the restore, so
    // without the save and restore pair it would cut off whatever is drawn next, such as a stem or
    // leaf.
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
    gloss(cr, gx, gy, rx, ry, 0.8);
    cairo_restore(cr);
    // A small sparkle makes it read as jelly rather than plastic.
    cairo_save(cr);
    setColor(cr, {1, 1, 1}, 0.9);
    // Sits left of the gloss centre and is drawn after the clip is lifted. The radius has a floor:
    // rx = 12 gives 1.44, while the cherry's rx = 6 would give 0.72 and is raised to 1.2.
    cairo_arc(cr, gx - rx * 0.55, gy + ry * 0.2, std::max(1.2, rx * 0.12), 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The leaf is built along the x axis from its base at the origin, then turned about that base.
// Since y points down, negative angles lift the tip: -25 points up and right, -150 up and left.
void leaf(cairo_t* cr, double x, double y, double len, double angleDeg, Rgb col) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angleDeg * M_PI / 180);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.45, len * 0.8, -len * 0.35, len, 0);
    cairo_curve_to(cr, len * 0.7, len * 0.3, len * 0.3, len * 0.3, 0, 0);
    cairo_close_path(cr);
    // Set inside the rotated space, so the light edge turns with the leaf.
    setVertical(cr, -len * 0.4, lighten(col, 0.3), len * 0.3, darken(col, 0.1));
    cairo_fill_preserve(cr);
    setColor(cr, darken(col, 0.45));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_move_to(cr, len * 0.1, 0);
    cairo_line_to(cr, len * 0.8, -len * 0.02);
    setColor(cr, lighten(col, 0.5), 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The control points make the stem leave (x0, y0) vertically and reach (x1, y1) horizontally,
// which gives the bend.
void stem(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0, (y0 + y1) / 2, (x0 + x1) / 2, y1, x1, y1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, hex(0x6b3f1d));
    cairo_set_line_width(cr, width + 1.6);
    // Keeps the path so the lighter, narrower stroke runs along the same curve. The extra 1.6
    // leaves a dark rim of 0.8 on each side.
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0x9a6232));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

const Rgb kLeaf = hex(0x43b649);

void strawberry(Canvas& c) {
    cairo_t* cr = c.cr();
    Shape s = [](cairo_t* k) {
        cairo_move_to(k, 32, 59);
        cairo_curve_to(k, 17, 53, 5, 39, 7, 26);
        cairo_curve_to(k, 9, 15, 22, 13, 32, 17);
        cairo_curve_to(k, 42, 13, 55, 15, 57, 26);
        cairo_curve_to(k, 59, 39, 47, 53, 32, 59);
        cairo_close_path(k);
    };
    const Rgb base = fruitColor(1);
    jellyBody(c, s, base, 24, 26, 28);
    // Seeds.
    cairo_save(cr);
    s(cr);
    cairo_clip(cr);
    // Seven seeds per row, 8 apart, with odd rows shifted by 4 to stagger them. The rows run from
    // x = 8 to x = 60, past the fruit's edge, and the clip cuts the excess.
    for (int row = 0; row < 5; ++row) {
        for (int col = -3; col <= 3; ++col) {
            const double x = 32 + col * 8 + (row % 2) * 4;
            const double y = 25 + row * 7;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, 1.1, 1.6);
            cairo_arc(cr, 0, 0, 1.1, 0, 2 * M_PI);
            // Restoring before the fill is fine because cairo has already transformed the path's
            // points: the seed remains an ellipse with radii 1.21 and 1.76, while later drawing is
            // back in box units.
            cairo_restore(cr);
            setColor(cr, hex(0xfff0a0), 0.95);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    jellyShine(cr, s, 24, 25, 12, 7);
    // Sepal crown.
    starPath(cr, 32, 16, 13, 5, 5, 90);
    setVertical(cr, 6, lighten(kLeaf, 0.25), 24, darken(kLeaf, 0.1));
    cairo_fill_preserve(cr);
    setColor(cr, darken(kLeaf, 0.45));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    stem(cr, 32, 14, 34, 5, 2.4);
}

void orange(Canvas& c) {
    cairo_t* cr = c.cr();
    Shape s = [](cairo_t* k) { cairo_arc(k, 32, 35, 24, 0, 2 * M_PI); };
    const Rgb base = fruitColor(2);
    jellyBody(c, s, base, 24, 26, 26);
    // Peel pores.
    cairo_save(cr);
    s(cr);
    cairo_clip(cr);
    for (int i = 0; i < 26; ++i) {
        const double a = i * 2.399;  // golden angle spreads them evenly
        // Square-root growth matches the area of the disc, so pores do not thin out towards the
        // rim. The last one, i = 25, lies at 23.5, just inside the body radius of 24.
        const double r = 4 + std::sqrt(i) * 3.9;
        cairo_arc(cr, 32 + r * std::cos(a), 35 + r * std::sin(a), 0.9, 0, 2 * M_PI);
        setColor(cr, darken(base, 0.2), 0.45);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    jellyShine(cr, s, 25, 23, 12, 7);
    cairo_arc(cr, 32, 12.5, 2.2, 0, 2 * M_PI);
    setColor(cr, hex(0x6e8a1f));
    cairo_fill(cr);
    leaf(cr, 33, 12, 16, -25, kLeaf);
}

void blueberry(Canvas& c) {
    cairo_t* cr = c.cr();
    // The scale is undone inside the path builder, so the caller gets an ellipse of 25 by 22.5
    // without a changed transform, and its outline keeps an even width.
    Shape s = [](cairo_t* k) {
        cairo_save(k);
        cairo_translate(k, 32, 35);
        cairo_scale(k, 1.0, 0.9);
        cairo_arc(k, 0, 0, 25, 0, 2 * M_PI);
        cairo_restore(k);
    };
    const Rgb base = fruitColor(3);
    jellyBody(c, s, base, 24, 26, 27);
    // Dusty bloom on the skin.
    cairo_save(cr);
    s(cr);
    cairo_clip(cr);
    // This circle reaches y = 60, below the berry's bottom at 57.5, so the clip is what stops it
    // from tinting the background.
    glow(cr, 40, 44, 16, lighten(base, 0.6), 0.25);
    cairo_restore(cr);
    jellyShine(cr, s, 24, 24, 12, 6.5);
    // The five-pointed crown on top is the blueberry's mark.
    starPath(c.cr(), 32, 17, 8.5, 3.8, 5, -90);
    setColor(cr, darken(base, 0.45));
    cairo_fill_preserve(cr);
    setColor(cr, darken(base, 0.65));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_arc(cr, 32, 17, 2.5, 0, 2 * M_PI);
    setColor(cr, hex(0x1c2a66));
    cairo_fill(cr);
}

void apple(Canvas& c) {
    cairo_t* cr = c.cr();
    // The two halves mirror each other about x = 32 (7 with 57, 19 with 45, 25 with 39), so a
    // change to one side needs its partner on the other.
    Shape s = [](cairo_t* k) {
        cairo_move_to(k, 32, 20);
        cairo_curve_to(k, 25, 13, 7, 14, 7, 33);
        cairo_curve_to(k, 7, 49, 19, 61, 32, 57);
        cairo_curve_to(k, 45, 61, 57, 49, 57, 33);
        cairo_curve_to(k, 57, 14, 39, 13, 32, 20);
        cairo_close_path(k);
    };
    const Rgb base = fruitColor(4);
    jellyBody(c, s, base, 22, 28, 28);
    jellyShine(cr, s, 22, 27, 10, 7);
    // Starts one unit below the notch at (32, 20), so the stem overlaps the body without a gap.
    stem(cr, 32, 21, 35, 7, 2.6);
    leaf(cr, 35, 11, 15, -20, hex(0x2f9a3a));
}

void grape(Canvas& c) {
    cairo_t* cr = c.cr();
    const Rgb base = fruitColor(5);
    // Back to front: the bunch reads as a downward triangle of berries.
    const double berries[][2] = {{20, 24}, {32, 22}, {44, 24}, {14, 36}, {26, 35}, {38, 35},
                                 {50, 36}, {20, 46}, {32, 46}, {44, 46}, {26, 56}, {38, 56}};
    // Serves just the shadow. One shadow for the whole bunch lets the berries below pass false to
    // jellyBody; separate shadows would fall on berries already painted.
    Shape bunch = [&](cairo_t* k) {
        for (auto& b : berries) {
            // Without a new sub-path, cairo_arc would draw a straight line from the end of the
            // previous circle to the start of this one.
            cairo_new_sub_path(k);
            cairo_arc(k, b[0], b[1], 8, 0, 2 * M_PI);
        }
    };
    softShadow(c, bunch, 0, 2, 3, 0.3);
    // Array order is paint order: the rows go from top to bottom, so lower berries overlap the
    // ones above.
    for (auto& b : berries) {
        Shape one = [&](cairo_t* k) { cairo_arc(k, b[0], b[1], 7.8, 0, 2 * M_PI); };
        jellyBody(c, one, base, b[0] - 3, b[1] - 3, 8, false);
        cairo_save(cr);
        gloss(cr, b[0] - 2, b[1] - 3.5, 4, 2.4, 0.75);
        cairo_restore(cr);
    }
    stem(cr, 32, 15, 30, 5, 2.6);
    leaf(cr, 32, 12, 15, -150, kLeaf);
}

void lemon(Canvas& c) {
    cairo_t* cr = c.cr();
    // Drawn lying flat around its own centre with tips at x = -29 and 29, then turned by -0.45
    // radians, about 26 degrees, which raises the right tip.
    Shape s = [](cairo_t* k) {
        cairo_save(k);
        cairo_translate(k, 32, 34);
        cairo_rotate(k, -0.45);
        cairo_move_to(k, -29, 0);
        cairo_curve_to(k, -25, -3, -24, -19, 0, -19);
        cairo_curve_to(k, 24, -19, 25, -3, 29, 0);
        cairo_curve_to(k, 25, 3, 24, 19, 0, 19);
        cairo_curve_to(k, -24, 19, -25, 3, -29, 0);
        cairo_close_path(k);
        cairo_restore(k);
    };
    const Rgb base = fruitColor(6);
    jellyBody(c, s, base, 24, 26, 28);
    jellyShine(cr, s, 26, 25, 12, 6);
    leaf(cr, 50, 17, 12, -60, kLeaf);
}

void cherry(Canvas& c) {
    cairo_t* cr = c.cr();
    const Rgb base = fruitColor(7);
    // The stalks go first because both start inside a cherry, at (20, 42) and (44, 44), and the
    // balls painted later hide those ends. They meet at (36, 8), where the leaf is attached.
    cairo_move_to(cr, 20, 42);
    cairo_curve_to(cr, 22, 28, 28, 16, 36, 8);
    cairo_move_to(cr, 44, 44);
    cairo_curve_to(cr, 42, 30, 39, 18, 36, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, hex(0x3f7a2a));
    cairo_set_line_width(cr, 3.4);
    cairo_stroke(cr);
    leaf(cr, 36, 9, 15, 10, kLeaf);
    const double balls[][2] = {{19, 46}, {45, 47}};
    for (auto& b : balls) {
        Shape s = [&](cairo_t* k) { cairo_arc(k, b[0], b[1], 13, 0, 2 * M_PI); };
        jellyBody(c, s, base, b[0] - 4, b[1] - 5, 13);
        jellyShine(cr, s, b[0] - 3, b[1] - 5, 6, 3.5);
    }
}

void starFruit(Canvas& c) {
    cairo_t* cr = c.cr();
    Shape s = [](cairo_t* k) {
        // A rounded five-point star: the carambola slice.
        const double cx = 32, cy = 35;
        // Even steps are tips at radius 28 and odd steps are notches at radius 14, 36 degrees
        // apart. Step 0 is the top tip at (32, 7), and step 10 returns to it so that the last side
        // is drawn like the others.
        for (int i = 0; i <= 10; ++i) {
            const double a = (-90 + i * 36) * M_PI / 180;
            const double r = (i % 2 == 0) ? 28 : 14;
            const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
            if (i == 0)
                cairo_move_to(k, x, y);
            else {
                // Rebuilds the previous vertex from i - 1. The control points sit 30 percent in
                // from either end of the line between the two vertices, so the sides are straight
                // and the softened tips come from the round line join.
                const double pa = (-90 + (i - 1) * 36) * M_PI / 180;
                const double pr = ((i - 1) % 2 == 0) ? 28 : 14;
                const double px = cx + pr * std::cos(pa), py = cy + pr * std::sin(pa);
                cairo_curve_to(k, px + (x - px) * 0.3 + (i % 2 ? 0 : 0), py + (y - py) * 0.3,
                               x - (x - px) * 0.3, y - (y - py) * 0.3, x, y);
            }
        }
        cairo_close_path(k);
    };
    const Rgb base = fruitColor(8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    jellyBody(c, s, base, 26, 28, 28);
    // Seeds in the centre star.
    starPath(cr, 32, 35, 8, 4, 5, -90);
    setColor(cr, lighten(base, 0.6), 0.8);
    cairo_fill(cr);
    jellyShine(cr, s, 27, 27, 9, 5);
}

void coconut(Canvas& c) {
    cairo_t* cr = c.cr();
    Shape s = [](cairo_t* k) {
        cairo_save(k);
        cairo_translate(k, 32, 35);
        cairo_scale(k, 1.0, 0.94);
        cairo_arc(k, 0, 0, 25, 0, 2 * M_PI);
        cairo_restore(k);
    };
    const Rgb base = fruitColor(9);
    jellyBody(c, s, base, 24, 26, 27);
    // Fibre strokes.
    cairo_save(cr);
    s(cr);
    cairo_clip(cr);
    for (int i = 0; i < 9; ++i) {
        // Nine strokes spread from x = 14 to x = 50. The remainder by 3 staggers their tops at 16,
        // 18 and 20, and the clip trims the ends that run past the curved bottom.
        const double x = 14 + i * 4.5;
        cairo_move_to(cr, x, 16 + (i % 3) * 2);
        cairo_curve_to(cr, x - 3, 30, x + 3, 42, x - 1, 58);
        setColor(cr, darken(base, 0.3), 0.35);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Three eyes: the coconut's mark.
    const double eyes[][2] = {{26, 24}, {38, 24}, {32, 33}};
    for (auto& e : eyes) {
        cairo_arc(cr, e[0], e[1], 3.2, 0, 2 * M_PI);
        setColor(cr, hex(0x4a2a12));
        cairo_fill(cr);
    }
    jellyShine(cr, s, 22, 22, 9, 5);
}

void watermelon(Canvas& c) {
    cairo_t* cr = c.cr();
    // A half-round wedge, round side down.
    Shape s = [](cairo_t* k) {
        cairo_move_to(k, 5, 24);
        cairo_line_to(k, 59, 24);
        // With y pointing down, sweeping from 0 to pi passes through the bottom, from the right
        // corner (59, 24) to the left one (5, 24), so the arc continues the flat top edge.
        cairo_arc(k, 32, 24, 27, 0, M_PI);
        cairo_close_path(k);
    };
    const Rgb rind = fruitColor(10);
    jellyBody(c, s, rind, 24, 30, 28);
    Shape flesh = [](cairo_t* k) {
        cairo_move_to(k, 10, 24);
        cairo_line_to(k, 54, 24);
        cairo_arc(k, 32, 24, 22, 0, M_PI);
        cairo_close_path(k);
    };
    cairo_new_path(cr);
    // The rind, this pale layer and the flesh are half discs of radius 27, 24 and 22 around the
    // same centre. Painting them from large to small leaves bands of 3 and 2 units; changing one
    // radius changes the band beside it.
    cairo_move_to(cr, 8, 24);
    cairo_line_to(cr, 56, 24);
    cairo_arc(cr, 32, 24, 24, 0, M_PI);
    cairo_close_path(cr);
    setColor(cr, hex(0xeafbd8));
    cairo_fill(cr);
    flesh(cr);
    // Ends at 46 because the flesh reaches 24 + 22 there.
    setVertical(cr, 24, hex(0xff8a8a), 46, hex(0xf0464f));
    cairo_fill(cr);
    const double seeds[][2] = {{20, 31}, {32, 34}, {44, 31}, {26, 40}, {38, 40}};
    for (auto& p : seeds) {
        cairo_save(cr);
        cairo_translate(cr, p[0], p[1]);
        cairo_scale(cr, 1.2, 1.9);
        cairo_arc(cr, 0, 0, 1.3, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, hex(0x2a1a14));
        cairo_fill(cr);
    }
    jellyShine(cr, s, 24, 27, 12, 3);
}

}  // namespace

// Kinds 1 to 9 have their own case, and the default takes 10 along with any value outside the
// range, so 0 or 11 also gives a watermelon. The Box restores the context on return, undoing the
// line widths, caps and joins that the fruit left set.
void drawFruit(Canvas& canvas, int kind, double cx, double cy, double size) {
    Box box(canvas, cx, cy, size);
    switch (kind) {
        case 1:
            strawberry(canvas);
            break;
        case 2:
            orange(canvas);
            break;
        case 3:
            blueberry(canvas);
            break;
        case 4:
            apple(canvas);
            break;
        case 5:
            grape(canvas);
            break;
        case 6:
            lemon(canvas);
            break;
        case 7:
            cherry(canvas);
            break;
        case 8:
            starFruit(canvas);
            break;
        case 9:
            coconut(canvas);
            break;
        default:
            watermelon(canvas);
            break;
    }
}

void drawRainbowBall(Canvas& canvas, double cx, double cy, double size) {
    Box box(canvas, cx, cy, size);
    cairo_t* cr = canvas.cr();
    Shape s = [](cairo_t* k) { cairo_arc(k, 32, 33, 26, 0, 2 * M_PI); };
    softShadow(canvas, s, 0, 2, 3, 0.3);
    // Six swirled wedges, one per level colour.
    for (int i = 0; i < 6; ++i) {
        // Each wedge covers 60 degrees. Starting at the centre makes cairo_arc add the first
        // straight edge, and closing the path adds the second.
        const double a0 = i * M_PI / 3, a1 = a0 + M_PI / 3;
        cairo_move_to(cr, 32, 33);
        cairo_arc(cr, 32, 33, 26, a0, a1);
        cairo_close_path(cr);
        setColor(cr, fruitColor(i + 1));
        cairo_fill(cr);
    }
    // A see-through layer over the flat wedges: white at 0.85 near the upper left, fading to 0.15,
    // then black at 0.25 towards the rim. It shades all six colours without replacing them.
    cairo_pattern_t* p = cairo_pattern_create_radial(24, 24, 1, 32, 33, 27);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.15);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.25);
    s(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The fill above used up the path, so it is built again for the rim. White at width 3 goes
    // under a darker line at 1.2, which leaves 0.9 of white on each side.
    s(cr);
    setColor(cr, {1, 1, 1});
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    setColor(cr, ui::outline(), 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    starPath(cr, 32, 33, 9, 4, 5);
    setColor(cr, {1, 1, 1}, 0.95);
    cairo_fill(cr);
    jellyShine(cr, s, 26, 20, 13, 7);
}

void drawLinkBall(Canvas& canvas, double cx, double cy, double size) {
    Box box(canvas, cx, cy, size);
    cairo_t* cr = canvas.cr();
    Shape s = [](cairo_t* k) { cairo_arc(k, 32, 33, 26, 0, 2 * M_PI); };
    jellyBody(canvas, s, hex(0xeef2ff), 24, 24, 28);
    // Rainbow band around the middle.
    cairo_save(cr);
    s(cr);
    cairo_clip(cr);
    for (int i = 0; i < 6; ++i) {
        // The stripes step by 9 but are 9.5 wide, so the half-unit overlap hides seams between
        // antialiased edges. They run from x = 6 to 60.5, and the clip trims them to the ball.
        cairo_rectangle(cr, 6 + i * 9, 26, 9.5, 14);
        setColor(cr, fruitColor(i + 1), 0.9);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Two chain links across the band.
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 25 + i * 14, 33);
        cairo_rotate(cr, -0.6);
        roundedRect(cr, -8, -4.5, 16, 9, 4.5);
        cairo_restore(cr);
        setColor(cr, ui::outline());
        cairo_set_line_width(cr, 5);
        // A dark stroke of 5 under a pale one of 2.6 leaves a rim of 1.2 on both sides of the
        // link. The second link is painted later, so it wins where the strokes meet.
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xfff3c4));
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
    }
    jellyShine(cr, s, 26, 19, 13, 6);
}

void drawKitten(Canvas& canvas, double cx, double cy, double size) {
    Box box(canvas, cx, cy, size);
    cairo_t* cr = canvas.cr();
    const Rgb fur = hex(0xf2f0f6), ear = hex(0xffa8c5), line = hex(0x5d4a66);
    Shape head = [](cairo_t* k) {
        cairo_move_to(k, 9, 26);
        cairo_line_to(k, 12, 6);
        cairo_line_to(k, 25, 16);
        cairo_curve_to(k, 29, 15, 35, 15, 39, 16);
        cairo_line_to(k, 52, 6);
        cairo_line_to(k, 55, 26);
        cairo_curve_to(k, 60, 36, 58, 56, 32, 57);
        cairo_curve_to(k, 6, 56, 4, 36, 9, 26);
        cairo_close_path(k);
    };
    jellyBody(canvas, head, fur, 24, 26, 30);
    // Ear insides and a grey tabby patch.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 32 + side * 19, 22);
        cairo_line_to(cr, 32 + side * 18.5, 11);
        cairo_line_to(cr, 32 + side * 10, 18);
        cairo_close_path(cr);
        setColor(cr, ear);
        cairo_fill(cr);
    }
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, 32 + i * 5, 17);
        cairo_line_to(cr, 32 + i * 4, 23);
        setColor(cr, hex(0xb9b3c6));
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // Eyes, nose, mouth, cheeks.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, 32 + side * 10, 35);
        cairo_scale(cr, 1, 1.2);
        cairo_arc(cr, 0, 0, 4.3, 0, 2 * M_PI);
        // The scale stretches the eye to 4.3 by 5.16 and is undone here, so the highlight and
        // cheek that follow stay round.
        cairo_restore(cr);
        setColor(cr, hex(0x2f2440));
        cairo_fill(cr);
        // The shift of -1.4 is not multiplied by side, so both eyes catch the light from the left.
        cairo_arc(cr, 32 + side * 10 - 1.4, 33, 1.5, 0, 2 * M_PI);
        setColor(cr, {1, 1, 1});
        cairo_fill(cr);
        cairo_arc(cr, 32 + side * 15, 44, 4, 0, 2 * M_PI);
        setColor(cr, ear, 0.6);
        cairo_fill(cr);
        // Whiskers.
        for (int w = 0; w < 2; ++w) {
            // The whiskers fan out: the upper one rises from y = 43 to 41, and the lower one runs
            // level at 46.
            cairo_move_to(cr, 32 + side * 13, 43 + w * 3);
            cairo_line_to(cr, 32 + side * 25, 41 + w * 5);
        }
        setColor(cr, line, 0.7);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    }
    starPath(cr, 32, 42, 2.6, 2.0, 3, 90);
    setColor(cr, hex(0xff6f9a));
    cairo_fill(cr);
    cairo_move_to(cr, 28, 45);
    // Two curves meeting at (32, 45), just below the nose, form the mouth.
    cairo_curve_to(cr, 29, 48, 32, 48, 32, 45);
    cairo_curve_to(cr, 32, 48, 35, 48, 36, 45);
    setColor(cr, line);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    jellyShine(cr, head, 24, 24, 10, 4);
}

void drawLadybug(Canvas& canvas, double cx, double cy, double size) {
    Box box(canvas, cx, cy, size);
    cairo_t* cr = canvas.cr();
    // Legs and antennae behind the shell.
    for (int side = -1; side <= 1; side += 2) {
        // The legs fan out, starting at heights 30, 39 and 48 and ending at 27, 38 and 49. Legs
        // and antennae collect in one path that is stroked once after the loop, and the head and
        // shell painted later cover their inner ends.
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, 32 + side * 14, 30 + i * 9);
            cairo_line_to(cr, 32 + side * 27, 27 + i * 11);
        }
        cairo_move_to(cr, 32 + side * 4, 14);
        cairo_curve_to(cr, 32 + side * 6, 7, 32 + side * 10, 5, 32 + side * 13, 5);
    }
    setColor(cr, hex(0x2a2230));
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, 32 + side * 13, 5, 2.4, 0, 2 * M_PI);
        setColor(cr, hex(0x2a2230));
        cairo_fill(cr);
    }
    Shape headShape = [](cairo_t* k) { cairo_arc(k, 32, 19, 10, 0, 2 * M_PI); };
    // The head is painted before the shell, whose top edge at about 17 covers the head's lower
    // part.
    jellyBody(canvas, headShape, hex(0x3a3042), 28, 15, 10);
    Shape shell = [](cairo_t* k) {
        cairo_save(k);
        cairo_translate(k, 32, 38);
        cairo_scale(k, 1, 0.95);
        cairo_arc(k, 0, 0, 22, 0, 2 * M_PI);
        cairo_restore(k);
    };
    jellyBody(canvas, shell, hex(0xff3a3a), 25, 30, 24);
    cairo_move_to(cr, 32, 17.5);
    cairo_line_to(cr, 32, 59);
    setColor(cr, hex(0x2a2230));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    const double spots[][3] = {{22, 31, 4.2}, {42, 31, 4.2}, {19, 44, 3.6},
                               {45, 44, 3.6}, {27, 52, 3},   {37, 52, 3}};
    for (auto& sp : spots) {
        cairo_arc(cr, sp[0], sp[1], sp[2], 0, 2 * M_PI);
        setColor(cr, hex(0x2a2230));
        cairo_fill(cr);
    }
    // Drawn after the shell because the eyes, centred at y = 17, straddle its upper edge and would
    // otherwise be partly covered.
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, 32 + side * 4.5, 17, 2.4, 0, 2 * M_PI);
        setColor(cr, {1, 1, 1});
        cairo_fill(cr);
        cairo_arc(cr, 32 + side * 4.5, 17.5, 1.2, 0, 2 * M_PI);
        setColor(cr, hex(0x111111));
        cairo_fill(cr);
    }
    jellyShine(cr, shell, 25, 28, 9, 5);
}

void drawFlower(Canvas& canvas, double cx, double cy, double size) {
    Box box(canvas, cx, cy, size);
    cairo_t* cr = canvas.cr();
    const Rgb petal = hex(0xff9ad0);
    // Collects all petals for one shared shadow. The positions and the radius must match the loop
    // that paints the petals one by one, or the shadow drifts away from them.
    Shape petals = [](cairo_t* k) {
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3 - M_PI / 2;
            cairo_new_sub_path(k);
            cairo_arc(k, 32 + 16 * std::cos(a), 33 + 16 * std::sin(a), 11.5, 0, 2 * M_PI);
        }
    };
    softShadow(canvas, petals, 0, 2, 3, 0.3);
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3 - M_PI / 2;
        // Neighbouring centres are 16 apart, while two radii make 23, so each petal overlaps the
        // one before it.
        const double x = 32 + 16 * std::cos(a), y = 33 + 16 * std::sin(a);
        Shape p = [&](cairo_t* k) { cairo_arc(k, x, y, 11.5, 0, 2 * M_PI); };
        jellyBody(canvas, p, petal, x - 3, y - 4, 12, false);
    }
    Shape centre = [](cairo_t* k) { cairo_arc(k, 32, 33, 10, 0, 2 * M_PI); };
    // The petals stop 4.5 units short of the middle (16 - 11.5), and this disc of radius 10 covers
    // that hole and their inner ends.
    jellyBody(canvas, centre, ui::gold(), 29, 30, 10, false);
    // A smile: the goal is friendly.
    cairo_arc(cr, 28.5, 31, 1.4, 0, 2 * M_PI);
    // Cairo joins the two eyes with a line, but both arcs start at the same height, so the line
    // encloses no area and the fill shows just two dots.
    cairo_arc(cr, 35.5, 31, 1.4, 0, 2 * M_PI);
    setColor(cr, hex(0x6a3a10));
    cairo_fill(cr);
    // From 0.3 to pi - 0.3 the arc runs below its centre, since y points down, which makes it a
    // smile.
    cairo_arc(cr, 32, 34, 4, 0.3, M_PI - 0.3);
    setColor(cr, hex(0x6a3a10));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    jellyShine(cr, centre, 29, 28, 5, 3);
}

namespace {

// Works in pixels of the 66 x 66 canvas, centred on (33, 33); drawFruit sets up its own box for
// the fruit in the middle.
void ringPiece(Canvas& c, int kind) {
    cairo_t* cr = c.cr();
    const Rgb col = fruitColor(kind);
    glow(cr, 33, 33, 33, lighten(col, 0.4), 0.7);
    // A sparkling ring of beads around a smaller fruit: the ring prop.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        const double x = 33 + 27 * std::cos(a), y = 33 + 27 * std::sin(a);
        Shape bead = [&](cairo_t* k) { cairo_arc(k, x, y, 3.6, 0, 2 * M_PI); };
        // Odd beads are gold and even ones take the fruit's lightened colour. At radius 27 with
        // beads of 3.6, the ring reaches 30.6 and stays within the 33 pixels to the edge.
        jellyBody(c, bead, (i % 2) ? ui::gold() : lighten(col, 0.3), x - 1, y - 1, 4, false);
    }
    // A 46-pixel box extends 23 pixels from its centre, about where the beads begin at 27 - 3.6 =
    // 23.4.
    drawFruit(c, kind, 33, 34, 46);
    for (int i = 0; i < 4; ++i) {
        // The sparkles start at 45 degrees, which places them midway between beads at 30 and 60.
        const double a = M_PI / 4 + i * M_PI / 2;
        starPath(cr, 33 + 27 * std::cos(a), 33 + 27 * std::sin(a), 5.5, 2, 4, 0);
        setColor(cr, {1, 1, 1});
        cairo_fill(cr);
    }
}

void selectedPiece(Canvas& c, int kind) {
    cairo_t* cr = c.cr();
    // The selected look: a white halo, a slightly larger fruit and a pale centre for the count.
    glow(cr, 33, 34, 33, {1, 1, 0.85}, 0.95);
    drawFruit(c, kind, 33, 34, 64);
    glow(cr, 33, 36, 16, {1, 1, 1}, 0.75);
}

// Coordinates are pixels of the 48 x 48 canvas that the caller creates, so the disc of radius 18
// around (24, 24) leaves 6 pixels for the outline and shadow.
void dotIcon(Canvas& c, int kind) {
    const Rgb col = fruitColor(kind);
    Shape s = [](cairo_t* k) { cairo_arc(k, 24, 24, 18, 0, 2 * M_PI); };
    jellyBody(c, s, col, 18, 17, 20);
    jellyShine(c.cr(), s, 19, 15, 9, 5);
}

}  // namespace

void generateFruitPictures(Output& out) {
    const std::string folder = "other";
    // Each picture gets a fresh canvas because nothing clears one between drawings. The loop
    // number goes into both the drawing call and the file name, so renumbering a kind renames its
    // picture.
    for (int k = 1; k <= 10; ++k) {
        Canvas c(66, 66);
        // A size of 64 centred on 33 places the box's corner at (1, 1) with scale 1, so one box
        // unit is one pixel and a one-pixel margin remains around it.
        drawFruit(c, k, 33, 33, 64);
        save(out, folder, "fruit" + std::to_string(k) + "_jelly.png", c);
    }
    for (int k = 1; k <= 6; ++k) {
        Canvas sel(66, 66);
        selectedPiece(sel, k);
        save(out, folder, "fruitmove" + std::to_string(k) + "_jelly.png", sel);
        Canvas ring(66, 66);
        ringPiece(ring, k);
        save(out, folder, "zhouweibian" + std::to_string(k) + "_jelly.png", ring);
    }
    {
        Canvas c(66, 66);
        drawRainbowBall(c, 33, 33, 64);
        save(out, folder, "color_jelly.png", c);
    }
    {
        Canvas c(66, 66);
        drawLinkBall(c, 33, 33, 64);
        save(out, folder, "linkcolor_jelly.png", c);
    }
    {
        Canvas c(66, 66);
        drawKitten(c, 33, 33, 64);
        save(out, folder, "djmao_jelly.png", c);
    }
    {
        Canvas c(66, 66);
        drawLadybug(c, 33, 33, 64);
        save(out, folder, "frommode_jelly.png", c);
    }
    {
        Canvas c(66, 66);
        drawFlower(c, 33, 33, 64);
        save(out, folder, "fromtomode_jelly.png", c);
    }
    for (int k = 9; k <= 10; ++k) {
        Canvas c(48, 48);
        dotIcon(c, k);
        save(out, folder, "dot" + std::to_string(k) + "_jelly.png", c);
    }
}

}  // namespace assetgen::art
