// Board pictures: obstacles, fences, conveyor roads, floor tiles, the border kit and small board helpers.
#include "tools/assetgen/art/Board.h"

#include <cmath>

#include "tools/assetgen/art/Fruits.h"
#include "tools/assetgen/art/Palette.h"
#include "tools/assetgen/art/Random.h"

namespace assetgen::art {

namespace {

// Draws the board's pictures with Cairo and saves them as PNG files by folder and name.
// generateBoardPictures runs the helpers; a helper makes a canvas, paints it from back to front
// and saves it. The obstacle drawings are laid out on a 64-unit square and placed through Box, so
// one drawing serves both board tiles and smaller target icons. Path, colour, line width, caps and
// dashes live in the Cairo context: a plain fill or stroke uses up the current path, the preserve
// forms keep it, and outlineStroke here expects a path left by such a call.
void outlineStroke(cairo_t* cr, Rgb c, double width) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Ice is see-through so the fruit under it keeps its colour and shape: the body is a faint tint and
// the frost sits in the corners; two layers are frostier, with a second rim and cracks.
void iceCube(Canvas& c, int layers, Rgb tint) {
    cairo_t* cr = c.cr();
    const double inset = 3;
    Shape s = [&](cairo_t* k) { roundedRect(k, inset, inset, 64 - 2 * inset, 64 - 2 * inset, 11); };
    s(cr);
    const double a = layers >= 2 ? 0.16 : 0.08;
    setColor(cr, tint, a);
    cairo_fill_preserve(cr);
    // Frost only in the corners, outside the round silhouette a fruit fills: the fruit's own
    // outline stays in view, so its shape reads as well as its colour.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, 64, 64);
    cairo_arc(cr, 32, 33, layers >= 2 ? 29 : 30.5, 0, 2 * M_PI);
    setColor(cr, lighten(tint, 0.35), layers >= 2 ? 0.9 : 0.75);
    cairo_fill(cr);
    cairo_restore(cr);
    s(cr);
    setColor(cr, {1, 1, 1}, 0.95);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke_preserve(cr);
    setColor(cr, darken(tint, 0.4), 0.95);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Bevel highlight along the top-left rim.
    cairo_move_to(cr, 8, 48);
    cairo_line_to(cr, 8, 14);
    cairo_curve_to(cr, 8, 10, 10, 8, 14, 8);
    cairo_line_to(cr, 48, 8);
    setColor(cr, {1, 1, 1}, 0.95);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Glints in the corners, clear of the fruit.
    cairo_move_to(cr, 12, 22);
    cairo_line_to(cr, 22, 12);
    cairo_move_to(cr, 44, 54);
    cairo_line_to(cr, 54, 44);
    setColor(cr, {1, 1, 1}, 0.8);
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    if (layers >= 2) {
        // Frost cracks in the corners and a second rim mark the second layer.
        roundedRect(cr, 6, 6, 52, 52, 9);
        setColor(cr, {1, 1, 1}, 0.75);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        const double cracks[][4] = {{52, 12, 46, 20}, {52, 12, 56, 22}, {12, 52, 20, 46}, {12, 52, 22, 57}};
        for (auto& k : cracks) {
            cairo_move_to(cr, k[0], k[1]);
            cairo_line_to(cr, k[2], k[3]);
        }
        setColor(cr, {1, 1, 1}, 0.95);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        starPath(cr, 50, 14, 5, 1.6, 4, 0);
        setColor(cr, {1, 1, 1});
        cairo_fill(cr);
    }
}

// Adds one link centred on (x, y). The corner radius is half the height, so the ends are full half
// circles: length 14 gives a 14 by 7.84 pill with radius 3.92. Cairo keeps a finished path when
// the transform is restored, so the link stays rotated while the strokes run in the caller's
// coordinates. The wide dark stroke goes first and shows 1.2 on both sides of the light one.
void chainLink(cairo_t* cr, double x, double y, double angle, double len) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    roundedRect(cr, -len / 2, -len * 0.28, len, len * 0.56, len * 0.28);
    cairo_restore(cr);
    setColor(cr, hex(0x4a4f66));
    cairo_set_line_width(cr, 4.6);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xd7dcef));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

}  // namespace

// The layer count has just two looks: 2 or more is the thick one, and anything lower is the thin
// one. The named Box stays alive until the drawing is done, which is why it is a variable even
// though it isn't used again.
void drawIce(Canvas& canvas, double cx, double cy, double size, int layers) {
    Box b(canvas, cx, cy, size);
    iceCube(canvas, layers, hex(0x9fdcff));
}

void drawLinkIce(Canvas& canvas, double cx, double cy, double size, int layers) {
    Box b(canvas, cx, cy, size);
    iceCube(canvas, layers, hex(0xb9b4ff));
    cairo_t* cr = canvas.cr();
    // Chains run in from the corners along a diagonal and stop short of the middle, so the fruit
    // under them stays whole; the second layer adds the other diagonal.
    for (int i : {0, 3}) chainLink(cr, 11 + i * 14, 11 + i * 14, M_PI / 4, 13);
    chainLink(cr, 20, 20, M_PI / 4, 10);
    chainLink(cr, 44, 44, M_PI / 4, 10);
    if (layers >= 2) {
        for (int i : {0, 3}) chainLink(cr, 53 - i * 14, 11 + i * 14, -M_PI / 4, 13);
        chainLink(cr, 44, 20, -M_PI / 4, 10);
        chainLink(cr, 20, 44, -M_PI / 4, 10);
    }
}

void drawLand(Canvas& canvas, double cx, double cy, double size, int layers) {
    Box b(canvas, cx, cy, size);
    cairo_t* cr = canvas.cr();
    // A jam layer under the piece: pink for one layer, deep berry for two.
    const Rgb base = layers >= 2 ? hex(0xd2457f) : hex(0xff9cc2);
    roundedRect(cr, 1, 1, 62, 62, 9);
    setVertical(cr, 0, lighten(base, 0.25), 64, darken(base, 0.08));
    cairo_fill_preserve(cr);
    outlineStroke(cr, darken(base, 0.3), 1.6);
    // The seed depends on the layer count alone, 17 for one layer and 34 for two, so the same
    // layer gets the same bubbles on the board tile and in the target icon.
    Random rnd(layers * 17);
    for (int i = 0; i < 9; ++i) {
        // Centres keep 8 units from the sides and the radius is at most 3.2, so a bubble can't
        // cross the outline of the tile.
        cairo_arc(cr, rnd.range(8, 56), rnd.range(8, 56), rnd.range(1.5, 3.2), 0, 2 * M_PI);
        setColor(cr, lighten(base, 0.55), 0.8);
        cairo_fill(cr);
    }
    roundedRect(cr, 4, 4, 56, 20, 8);
    setColor(cr, {1, 1, 1}, 0.22);
    cairo_fill(cr);
    if (layers >= 2) {
        roundedRect(cr, 6, 6, 52, 52, 6);
        setColor(cr, lighten(base, 0.4), 0.9);
        cairo_set_line_width(cr, 2);
        const double dash[] = {5, 4};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_stroke(cr);
        // The dash pattern is context state like the line width; without this reset, later strokes
        // under the same state would come out dashed too.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

void drawMud(Canvas& canvas, double cx, double cy, double size, int layers) {
    Box b(canvas, cx, cy, size);
    cairo_t* cr = canvas.cr();
    // A chocolate block; the second layer wears a cream top with drips.
    const Rgb choc = hex(0x8a5231);
    // Kept as a function because the outline is needed twice, first for the shadow and then for
    // the block itself.
    Shape s = [](cairo_t* k) { roundedRect(k, 3, 4, 58, 57, 10); };
    softShadow(canvas, s, 0, 2, 3, 0.3);
    s(cr);
    setVertical(cr, 4, lighten(choc, 0.2), 61, darken(choc, 0.25));
    cairo_fill_preserve(cr);
    outlineStroke(cr, darken(choc, 0.55), 2);
    // Chocolate-bar grooves.
    for (int i = 1; i < 3; ++i) {
        // The two grooves each way split the 58 by 57 block into nine pieces: uprights at about
        // 22.3 and 41.7, level ones at 23 and 42.
        cairo_move_to(cr, 3 + i * 58 / 3.0, 8);
        cairo_line_to(cr, 3 + i * 58 / 3.0, 58);
        cairo_move_to(cr, 6, 4 + i * 57 / 3.0);
        cairo_line_to(cr, 58, 4 + i * 57 / 3.0);
    }
    setColor(cr, darken(choc, 0.45), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 1; i < 3; ++i) {
        // The same grid again, moved 1.5 right and down and drawn thin and light, gives each dark
        // groove a lit edge so it looks pressed in.
        cairo_move_to(cr, 4.5 + i * 58 / 3.0, 8);
        cairo_line_to(cr, 4.5 + i * 58 / 3.0, 58);
        cairo_move_to(cr, 6, 5.5 + i * 57 / 3.0);
        cairo_line_to(cr, 58, 5.5 + i * 57 / 3.0);
    }
    setColor(cr, lighten(choc, 0.3), 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (layers >= 2) {
        // The cream outline starts at the left, runs over the top and down the right side to (60,
        // 22), and then comes back leftwards along the drips.
        cairo_move_to(cr, 4, 14);
        cairo_curve_to(cr, 4, 7, 8, 4, 14, 4);
        cairo_line_to(cr, 50, 4);
        cairo_curve_to(cr, 56, 4, 60, 7, 60, 14);
        cairo_line_to(cr, 60, 22);
        // Points alternate between a low tip and a high gap and must stay ordered from right to
        // left, because the outline is travelling that way; another order would make it cross
        // itself.
        const double drips[][2] = {{52, 30}, {44, 20}, {36, 34}, {27, 21}, {18, 28}, {10, 20}};
        double lastX = 60;
        for (auto& d : drips) {
            // The curve leaves the previous point near height 22 and comes in from below and right
            // of the next one, which rounds the tip. For the first drip the controls are (58, 22)
            // and (55, 34), ending at (52, 30).
            cairo_curve_to(cr, lastX - 2, 22, d[0] + 3, d[1] + 4, d[0], d[1]);
            lastX = d[0];
        }
        cairo_curve_to(cr, 7, 20, 4, 22, 4, 20);
        cairo_close_path(cr);
        setVertical(cr, 4, hex(0xfffaf0), 30, hex(0xf4dcc4));
        cairo_fill_preserve(cr);
        outlineStroke(cr, hex(0xc99a78), 1.3);
    }
    // Cream shines more than bare chocolate, hence twice the strength.
    gloss(cr, 22, 12, 14, 5, layers >= 2 ? 0.7 : 0.35);
}

void drawMonster(Canvas& canvas, double cx, double cy, double size) {
    Box b(canvas, cx, cy, size);
    cairo_t* cr = canvas.cr();
    const Rgb slime = hex(0x7ad13a);
    // One closed outline: up over the head in two curves, then back along the bottom in four,
    // which make the wavy slime hem.
    Shape s = [](cairo_t* k) {
        cairo_move_to(k, 6, 56);
        cairo_curve_to(k, 2, 40, 6, 10, 32, 8);
        cairo_curve_to(k, 58, 10, 62, 40, 58, 56);
        cairo_curve_to(k, 52, 60, 48, 54, 44, 58);
        cairo_curve_to(k, 40, 61, 36, 55, 32, 58);
        cairo_curve_to(k, 28, 61, 24, 55, 20, 58);
        cairo_curve_to(k, 16, 61, 11, 60, 6, 56);
        cairo_close_path(k);
    };
    softShadow(canvas, s, 0, 2, 3, 0.3);
    s(cr);
    // The small inner circle lies up and left of the outer one, so the light spot falls there and
    // the body darkens towards the lower right.
    cairo_pattern_t* p = cairo_pattern_create_radial(24, 22, 2, 30, 34, 34);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.8, 1, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0.5, slime.r, slime.g, slime.b);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.25, 0.5, 0.12);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    outlineStroke(cr, hex(0x2f5e14), 2);
    // Horns.
    for (int side = -1; side <= 1; side += 2) {
        // The side is -1 or 1 and mirrors the horn about the centre line at 32. For -1 the corners
        // are x 20, 14 and 12, with the tip at height 1.5.
        cairo_move_to(cr, 32 + side * 12, 12);
        cairo_line_to(cr, 32 + side * 18, 1.5);
        cairo_line_to(cr, 32 + side * 20, 14);
        cairo_close_path(cr);
        setColor(cr, hex(0xffe7a3));
        cairo_fill_preserve(cr);
        outlineStroke(cr, hex(0x8a6a2a), 1.3);
    }
    // One big eye: it reads at a glance as "not a fruit".
    cairo_arc(cr, 32, 28, 11, 0, 2 * M_PI);
    setColor(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    outlineStroke(cr, hex(0x2f5e14), 1.6);
    // The pupil sits 1.5 right and down of the eye's centre, and the small white glint 2 left and
    // 2.5 up of the pupil.
    cairo_arc(cr, 33.5, 29.5, 5.5, 0, 2 * M_PI);
    setColor(cr, hex(0x3a1a4a));
    cairo_fill(cr);
    cairo_arc(cr, 31.5, 27, 1.8, 0, 2 * M_PI);
    setColor(cr, {1, 1, 1});
    cairo_fill(cr);
    // Grin with fangs.
    cairo_move_to(cr, 20, 43);
    cairo_curve_to(cr, 26, 51, 38, 51, 44, 43);
    cairo_close_path(cr);
    setColor(cr, hex(0x5a1a2a));
    cairo_fill_preserve(cr);
    outlineStroke(cr, hex(0x2f5e14), 1.4);
    for (int side = -1; side <= 1; side += 2) {
        // Mirrored like the horns: the left fang spans x 24 to 27 and points down to 49. Both hang
        // from just below the straight upper edge of the mouth.
        cairo_move_to(cr, 32 + side * 8, 44.5);
        cairo_line_to(cr, 32 + side * 5, 44.5);
        cairo_line_to(cr, 32 + side * 6.5, 49);
        cairo_close_path(cr);
        setColor(cr, {1, 1, 1});
        cairo_fill(cr);
    }
    gloss(cr, 22, 17, 9, 4.5, 0.6);
}

namespace {

// The value serves as the look and as the number in the file name: 1 is plain wood, 2 is darker
// wood with bands, and 99 is the grey metal bar. Other values would be drawn as plain wood under
// their own number.
void fence(Output& out, int layers) {
    // Upright bar along a cell's left edge: 60 units long, drawn a little longer so neighbours overlap.
    Canvas c(18, 66);
    cairo_t* cr = c.cr();
    const Rgb wood = layers == 99 ? hex(0x8c95a8) : (layers == 2 ? hex(0xd9843a) : hex(0xf2b35e));
    Shape bar = [](cairo_t* k) { roundedRect(k, 4, 2, 10, 62, 5); };
    softShadow(c, bar, 1, 1, 2, 0.35);
    bar(cr);
    // Shading runs across the bar, dark at both sides and lightest at 35 percent of its width,
    // which makes the flat shape look round. It doesn't change along the length, so overlapping
    // ends match.
    cairo_pattern_t* p = cairo_pattern_create_linear(4, 0, 14, 0);
    const Rgb hi = lighten(wood, 0.45), lo = darken(wood, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, lo.r, lo.g, lo.b);
    cairo_pattern_add_color_stop_rgb(p, 0.35, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    outlineStroke(cr, darken(wood, 0.55), 1.4);
    if (layers == 2) {
        for (int i = 0; i < 3; ++i) {
            // Bands sit at 12, 30 and 48 and stick out half a unit past the bar on both sides, so
            // they seem wrapped around it.
            cairo_rectangle(cr, 3.5, 12 + i * 18, 11, 4);
            setColor(cr, hex(0xfff2c8));
            cairo_fill_preserve(cr);
            outlineStroke(cr, darken(wood, 0.55), 1);
        }
    } else if (layers == 99) {
        // Rivets: this one never breaks.
        for (int i = 0; i < 4; ++i) {
            cairo_arc(cr, 9, 9 + i * 16, 2.4, 0, 2 * M_PI);
            setColor(cr, hex(0xe9eef8));
            cairo_fill_preserve(cr);
            outlineStroke(cr, hex(0x4a5064), 0.9);
        }
    }
    save(out, "map", "lineshu" + std::to_string(layers) + "_jelly.png", c);
}

// Conveyor belt. Flow runs left to right in road1, left to top in road9, right to top in road8.
void chevron(cairo_t* cr, double x, double y, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The tip lies on the positive x axis, so angle 0 points right and, with y running down, a
    // negative angle turns it upwards. The path is built under the rotation and stroked after the
    // restore.
    cairo_move_to(cr, -5, -9);
    cairo_line_to(cr, 4, 0);
    cairo_line_to(cr, -5, 9);
    cairo_restore(cr);
    setColor(cr, {1, 1, 1}, 0.9);
    cairo_set_line_width(cr, 4.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

const Rgb kBelt = hex(0xf0a86a);

// Draws one 80 by 80 belt piece. Value 1 is the straight one, 9 bends around the top left corner,
// and other values bend around the top right. Both kinds meet the edge at its middle with the same
// width, so pieces join.
void road(Output& out, int which) {
    Canvas c(80, 80);
    cairo_t* cr = c.cr();
    const double half = 26;  // half the belt width
    auto beltPath = [&](cairo_t* k, double offset) {
        if (which == 1) {
            cairo_rectangle(k, 0, 40 - offset, 80, offset * 2);
        } else {
            // The bend is a half ring around the corner at mean radius 40. For the full width it
            // reaches from 14 to 66, and the half outside the canvas is cut off.
            const double ox = which == 9 ? 0 : 80;
            cairo_new_sub_path(k);
            cairo_arc(k, ox, 0, 40 + offset, 0, M_PI);
            // The inner arc runs backwards so that the two arcs enclose a ring. The clamp keeps
            // the radius from going negative if the belt were made wider than 40 to a side.
            cairo_arc_negative(k, ox, 0, std::max(0.0, 40 - offset), M_PI, 0);
            cairo_close_path(k);
        }
    };
    // Three belts are laid over one another, at half widths 26, 22 and 16, so each leaves a strip
    // of the one below as border. They have to go from widest to narrowest.
    beltPath(cr, half);
    setColor(cr, darken(kBelt, 0.35));
    cairo_fill(cr);
    beltPath(cr, half - 4);
    setColor(cr, kBelt);
    cairo_fill(cr);
    beltPath(cr, half - 10);
    setColor(cr, lighten(kBelt, 0.2));
    cairo_fill(cr);
    if (which == 1) {
        for (int i = 0; i < 3; ++i) chevron(cr, 14 + i * 26, 40, 0);
    } else {
        // Chevrons follow the quarter arc toward the top edge.
        const double ox = which == 9 ? 0 : 80;
        for (int i = 0; i < 3; ++i) {
            // Places the arrows at 1/6, 1/2 and 5/6 of the way. In road9 that is 75, 45 and 15
            // degrees, starting near the left edge and ending near the top; in road8 it is 105,
            // 135 and 165, starting near the right edge.
            const double t = (i + 0.5) / 3.0;
            const double a = which == 9 ? (M_PI / 2) * (1 - t) : M_PI / 2 + (M_PI / 2) * t;
            // Point on the arc; heading is the arc tangent toward the exit.
            const double x = ox + 40 * std::cos(a), y = 40 * std::sin(a);
            // The two bends are travelled in opposite senses, so the tangent is taken a quarter
            // turn to either side. The first arrow of road9 heads -15 degrees, slightly up from
            // right, and the last -75, nearly straight up.
            const double heading = which == 9 ? a - M_PI / 2 : a + M_PI / 2;
            chevron(cr, x, y, heading);
        }
    }
    save(out, "map", "road" + std::to_string(which) + "_jelly.png", c);
}

void floorTile(Output& out, int which) {
    Canvas c(64, 64);
    cairo_t* cr = c.cr();
    const Rgb base = which == 1 ? hex(0xfdf7ff) : hex(0xe9defa);
    // The base covers the whole canvas with square corners, so neighbouring tiles leave no gaps;
    // the rounded look comes from the inner line alone.
    cairo_rectangle(cr, 0, 0, 64, 64);
    setColor(cr, base, 0.9);
    cairo_fill(cr);
    // Soft bevel so the checkerboard looks like jelly tiles.
    roundedRect(cr, 2, 2, 60, 60, 8);
    setColor(cr, {1, 1, 1}, 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    gloss(cr, 32, 12, 24, 8, 0.25);
    save(out, "map", "di" + std::to_string(which) + "_jam.png", c);
}

// The band is flat cream with a pink rim on its outer side; overlapping pieces therefore join seamlessly.
const Rgb kBandFill = hex(0xfff3f7);
const Rgb kBandRim = hex(0xff86b4);
const Rgb kBandEdge = hex(0xd9497f);
constexpr int kRim = 4;
constexpr int kEdge = 2;

// Band of a straight edge: transparent board side on top, the band below the centre line.
void edgePiece(Output& out, const std::string& name, int width) {
    const int t = kBorderBand, b = kBorderReach;
    Canvas c(width, 2 * t);
    cairo_t* cr = c.cr();
    // Inner shadow falling onto the board.
    cairo_pattern_t* sh = cairo_pattern_create_linear(0, t, 0, t - 8);
    cairo_pattern_add_color_stop_rgba(sh, 0, 0.4, 0.15, 0.3, 0.28);
    cairo_pattern_add_color_stop_rgba(sh, 1, 0.4, 0.15, 0.3, 0);
    cairo_rectangle(cr, 0, t - 8, width, 8);
    cairo_set_source(cr, sh);
    cairo_fill(cr);
    cairo_pattern_destroy(sh);
    cairo_rectangle(cr, 0, t, width, b - kRim);
    setColor(cr, kBandFill);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, t + b - kRim, width, kRim);
    setColor(cr, kBandRim);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, t + b - kEdge, width, kEdge);
    setColor(cr, kBandEdge);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, t + 1, width, 2);
    setColor(cr, {1, 1, 1});
    cairo_fill(cr);
    save(out, "map", name, c);
}

void borderPieces(Output& out) {
    const int t = kBorderBand, b = kBorderReach;
    edgePiece(out, "b2_fruit.png", 126);   // one cell side (60 units at scale 0.48)
    edgePiece(out, "b22_fruit.png", 105);  // a side shortened by 10 units next to a corner joint
    {
        // Outer corner (drawn for the bottom-right corner): a quarter disc of band outside the corner.
        Canvas c(2 * t, 2 * t);
        cairo_t* cr = c.cr();
        cairo_move_to(cr, t, t);
        cairo_arc(cr, t, t, b, 0, M_PI / 2);
        cairo_close_path(cr);
        setColor(cr, kBandEdge);
        cairo_fill(cr);
        cairo_move_to(cr, t, t);
        cairo_arc(cr, t, t, b - kEdge, 0, M_PI / 2);
        cairo_close_path(cr);
        setColor(cr, kBandRim);
        cairo_fill(cr);
        cairo_move_to(cr, t, t);
        cairo_arc(cr, t, t, b - kRim, 0, M_PI / 2);
        cairo_close_path(cr);
        setColor(cr, kBandFill);
        cairo_fill(cr);
        save(out, "map", "b1_fruit.png", c);
    }
    {
        // Inner corner (drawn in an absent cell, for its bottom-right corner). When both diagonals of a side
        // are present that side gets no edge piece, so each arm covers half a cell side (30 units) and the
        // four corners of a one-cell hole frame it completely. The concave corner is rounded.
        const int arm = 64;
        const int f = 10;
        const int size = 2 * arm;
        const double q = arm;  // the corner point
        Canvas c(size, size);
        cairo_t* cr = c.cr();
        auto lShape = [&](double band, double radius) {
            const double ax = q - arm, cx = q - b - f;  // fillet centre is (cx, cx)
            cairo_move_to(cr, ax, q - band);
            cairo_line_to(cr, cx, q - band);
            cairo_arc_negative(cr, cx, cx, radius, M_PI / 2, 0);
            cairo_line_to(cr, q - band, ax);
            cairo_line_to(cr, q, ax);
            cairo_line_to(cr, q, q);
            cairo_line_to(cr, ax, q);
            cairo_close_path(cr);
        };
        // Shadow on the board side, as the straight edges have.
        cairo_pattern_t* sh = cairo_pattern_create_linear(q, 0, q + 8, 0);
        cairo_pattern_add_color_stop_rgba(sh, 0, 0.4, 0.15, 0.3, 0.28);
        cairo_pattern_add_color_stop_rgba(sh, 1, 0.4, 0.15, 0.3, 0);
        cairo_rectangle(cr, q, q - arm, 8, arm);
        cairo_set_source(cr, sh);
        cairo_fill(cr);
        cairo_pattern_destroy(sh);
        sh = cairo_pattern_create_linear(0, q, 0, q + 8);
        cairo_pattern_add_color_stop_rgba(sh, 0, 0.4, 0.15, 0.3, 0.28);
        cairo_pattern_add_color_stop_rgba(sh, 1, 0.4, 0.15, 0.3, 0);
        cairo_rectangle(cr, q - arm, q, arm, 8);
        cairo_set_source(cr, sh);
        cairo_fill(cr);
        cairo_pattern_destroy(sh);
        lShape(b, f);
        setColor(cr, kBandEdge);
        cairo_fill(cr);
        lShape(b - kEdge, f + kEdge);
        setColor(cr, kBandRim);
        cairo_fill(cr);
        lShape(b - kRim, f + kRim);
        setColor(cr, kBandFill);
        cairo_fill(cr);
        cairo_rectangle(cr, q - arm, q - 3, arm - 2, 2);
        cairo_rectangle(cr, q - 3, q - arm, 2, arm - 3);
        setColor(cr, {1, 1, 1});
        cairo_fill(cr);
        save(out, "map", "b3_fruit.png", c);
    }
    {
        // Joint where two cells touch only at a corner: four band stubs around the point and a bead on top.
        const int arm = 24;
        const int size = 2 * (arm + 2);
        const double p = size / 2.0;
        Canvas c(size, size);
        cairo_t* cr = c.cr();
        struct Stub {
            double x, y, w, h;
            int rimSide;  // 0 top, 1 right, 2 bottom, 3 left
        };
        const Stub stubs[] = {
            {p - arm, p - b, arm, b, 0}, {p, p, b, arm, 1}, {p, p, arm, b, 2}, {p - b, p - arm, b, arm, 3}};
        for (const Stub& s : stubs) {
            cairo_rectangle(cr, s.x, s.y, s.w, s.h);
            setColor(cr, kBandFill);
            cairo_fill(cr);
            switch (s.rimSide) {
                case 0:
                    cairo_rectangle(cr, s.x, s.y, s.w, kRim);
                    break;
                case 1:
                    cairo_rectangle(cr, s.x + s.w - kRim, s.y, kRim, s.h);
                    break;
                case 2:
                    cairo_rectangle(cr, s.x, s.y + s.h - kRim, s.w, kRim);
                    break;
                default:
                    cairo_rectangle(cr, s.x, s.y, kRim, s.h);
                    break;
            }
            setColor(cr, kBandRim);
            cairo_fill(cr);
        }
        Shape bead = [&](cairo_t* k) { cairo_arc(k, p, p, b * 1.15, 0, 2 * M_PI); };
        softShadow(c, bead, 0, 1.5, 3, 0.3);
        bead(cr);
        setColor(cr, kBandFill);
        cairo_fill_preserve(cr);
        setColor(cr, kBandRim);
        cairo_set_line_width(cr, kRim);
        cairo_stroke(cr);
        gloss(cr, p - 2, p - 5, 7, 4, 0.9);
        save(out, "map", "b2x_fruit.png", c);
    }
}

// Saves the four layered obstacles in a one-layer and a two-layer picture, with the count in the
// name, such as "ice2_jelly.png". The monster has no layers and is drawn once.
void blocks(Output& out) {
    for (int layers = 1; layers <= 2; ++layers) {
        const std::string n = std::to_string(layers);
        {
            Canvas c(64, 64);
            drawIce(c, 32, 32, 64, layers);
            save(out, "other", "ice" + n + "_jelly.png", c);
        }
        {
            Canvas c(64, 64);
            drawLinkIce(c, 32, 32, 64, layers);
            save(out, "other", "link_ice" + n + "_jelly.png", c);
        }
        {
            Canvas c(64, 64);
            drawLand(c, 32, 32, 64, layers);
            save(out, "other", "land" + n + "_jelly.png", c);
        }
        {
            Canvas c(64, 64);
            drawMud(c, 32, 32, 64, layers);
            save(out, "other", "nikuan" + n + "_jelly.png", c);
        }
    }
    Canvas m(64, 64);
    drawMonster(m, 32, 32, 64);
    save(out, "other", "guaiwu1_jelly.png", m);
}

void coverTile(Canvas& c, double cx, double cy, double size) {
    Box b(c, cx, cy, size);
    cairo_t* cr = c.cr();
    // Opaque wrapping over a hidden picture: mint paper with a dotted pattern and a small question mark.
    const Rgb paper = hex(0x7fd8c0);
    cairo_rectangle(cr, 0, 0, 64, 64);
    setVertical(cr, 0, lighten(paper, 0.2), 64, darken(paper, 0.08));
    cairo_fill(cr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Odd rows are shifted by 8, half the spacing, which staggers the dots. Their last dot
            // is centred on x = 64, so the tile's edge cuts it in half.
            cairo_arc(cr, 8 + x * 16 + (y % 2) * 8, 8 + y * 16, 2.2, 0, 2 * M_PI);
            setColor(cr, {1, 1, 1}, 0.35);
            cairo_fill(cr);
        }
    roundedRect(cr, 1, 1, 62, 62, 6);
    setColor(cr, darken(paper, 0.25), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    useFont(cr, 30);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "?", &e);
    // Centred by the advance width; the baseline is fixed at 43 to suit font size 30, so a new
    // size needs a new baseline.
    cairo_move_to(cr, 32 - e.x_advance / 2, 43);
    cairo_text_path(cr, "?");
    setColor(cr, darken(paper, 0.3), 0.9);
    cairo_set_line_width(cr, 4);
    // The outline is stroked first and the white fill covers its inner half, leaving 2 of the 4
    // units visible around the glyph.
    cairo_stroke_preserve(cr);
    setColor(cr, {1, 1, 1});
    cairo_fill(cr);
}

void targetIcons(Output& out) {
    const int s = 56;
    auto icon = [&](const std::string& name, const std::function<void(Canvas&)>& draw) {
        Canvas c(s, s);
        draw(c);
        save(out, "symbol", name, c);
    };
    // The clear ice reads as ice in a target icon only with something frozen in it: a blueberry.
    icon("mu_ice1_jelly.png", [](Canvas& c) {
        drawFruit(c, 3, 28, 28, 50);
        drawIce(c, 28, 28, 54, 2);
    });
    icon("mu_link_ice1_jelly.png", [](Canvas& c) {
        drawFruit(c, 5, 28, 28, 50);
        drawLinkIce(c, 28, 28, 54, 1);
    });
    icon("mu_land1_jelly.png", [](Canvas& c) {
        drawLand(c, 28, 28, 52, 1);
        // On the pale HUD box the board's light jam would all but vanish: deepen it and ring it.
        cairo_t* cr = c.cr();
        const Rgb jam = hex(0xff9cc2);
        roundedRect(cr, 2.5, 2.5, 51, 51, 7.5);
        setColor(cr, darken(jam, 0.1), 0.45);
        cairo_fill_preserve(cr);
        outlineStroke(cr, darken(jam, 0.5), 2.5);
    });
    icon("mu_nikuan1_jelly.png", [](Canvas& c) { drawMud(c, 28, 28, 54, 1); });
    icon("mu_guaiwu1_jelly.png", [](Canvas& c) { drawMonster(c, 28, 28, 54); });
    icon("mu_djmao_jelly.png", [](Canvas& c) { drawKitten(c, 28, 28, 54); });
    icon("mu_frommode_jelly.png", [](Canvas& c) { drawLadybug(c, 28, 28, 54); });
    icon("mu_modecount_jelly.png", [](Canvas& c) {
        drawFruit(c, 2, 26, 28, 50);
        Shape badge = [](cairo_t* k) { cairo_arc(k, 40, 40, 12, 0, 2 * M_PI); };
        badge(c.cr());
        setColor(c.cr(), ui::coral());
        cairo_fill_preserve(c.cr());
        setColor(c.cr(), {1, 1, 1});
        cairo_set_line_width(c.cr(), 2);
        cairo_stroke(c.cr());
        drawText(c, "3", 40, 40, {16, {1, 1, 1}, {1, 1, 1}, ui::outline(), 0, 0, 0});
    });
    icon("mu_clearmacnumber_jelly.png", [](Canvas& c) {
        cairo_t* cr = c.cr();
        roundedRect(cr, 6, 6, 44, 36, 12);
        cairo_move_to(cr, 22, 42);
        cairo_line_to(cr, 28, 52);
        cairo_line_to(cr, 34, 42);
        setColor(cr, {1, 1, 1});
        cairo_fill_preserve(cr);
        setColor(cr, ui::grape());
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        drawText(c, "#", 28, 24, {24, ui::grape(), darken(ui::grape(), 0.3), {1, 1, 1}, 0, 0, 0});
    });
}

void boardHelpers(Output& out) {
    {
        // Dimming mask over a piece (shown at scale 0.63, so 96 pixels cover one cell). A pale
        // veil rather than a dark one: a dark veil over orange reads as brown, a pale one keeps
        // every fruit's colour and only fades it back.
        Canvas c(96, 96);
        roundedRect(c.cr(), 1, 1, 94, 94, 20);
        setColor(c.cr(), hex(0xf6f2fb), 0.62);
        cairo_fill(c.cr());
        save(out, "other", "zylayer_jelly.png", c);
    }
    {
        // Invisible placeholder used only to run a timed action.
        Canvas c(2, 2);
        save(out, "other", "kongge_jelly.png", c);
    }
    {
        // Count-down layer placeholder: a small clock badge.
        Canvas c(48, 48);
        cairo_t* cr = c.cr();
        Shape s = [](cairo_t* k) { cairo_arc(k, 24, 24, 19, 0, 2 * M_PI); };
        softShadow(c, s, 0, 2, 2, 0.3);
        s(cr);
        setVertical(cr, 5, hex(0xfff1f4), 43, hex(0xffc9d6));
        cairo_fill_preserve(cr);
        outlineStroke(cr, ui::coral(), 3);
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            cairo_move_to(cr, 24 + 13 * std::cos(a), 24 + 13 * std::sin(a));
            cairo_line_to(cr, 24 + 16 * std::cos(a), 24 + 16 * std::sin(a));
        }
        setColor(cr, ui::coral());
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_move_to(cr, 24, 24);
        cairo_line_to(cr, 24, 13);
        cairo_move_to(cr, 24, 24);
        cairo_line_to(cr, 31, 27);
        setColor(cr, ui::outline());
        cairo_set_line_width(cr, 2.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        save(out, "other", "modecount_jelly.png", c);
    }
    {
        // Chain-length bubble; the number sits at the picture's centre.
        Canvas c(76, 66);
        cairo_t* cr = c.cr();
        Shape s = [](cairo_t* k) {
            roundedRect(k, 4, 4, 68, 50, 22);
            cairo_move_to(k, 30, 53);
            cairo_line_to(k, 38, 63);
            cairo_line_to(k, 46, 53);
            cairo_close_path(k);
        };
        softShadow(c, s, 0, 2, 3, 0.35);
        s(cr);
        setVertical(cr, 4, {1, 1, 1}, 60, hex(0xffe8f1));
        cairo_fill(cr);
        roundedRect(cr, 4, 4, 68, 50, 22);
        setColor(cr, ui::candy());
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        gloss(cr, 38, 14, 24, 7, 0.6);
        save(out, "other", "numberpaddle_jelly.png", c);
    }
    {
        // Backing ring of a prop preview, over the cell where the prop will fire: a bold gold ring
        // edged dark with only a light wash inside, so the fruit there stays readable.
        Canvas c(64, 64);
        cairo_t* cr = c.cr();
        cairo_arc(cr, 32, 32, 27, 0, 2 * M_PI);
        setColor(cr, {1, 1, 1}, 0.15);
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x6a3a00));
        cairo_set_line_width(cr, 7);
        cairo_stroke_preserve(cr);
        setColor(cr, ui::gold());
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        save(out, "other", "daojubk_jelly.png", c);
    }
    {
        Canvas c(62, 62);
        coverTile(c, 31, 31, 62);
        save(out, "other", "hideimg_jelly.png", c);
    }
    // Portal mouths: the entrance under a cell and the exit above one.
    for (int end = 1; end <= 2; ++end) {
        Canvas c(70, 30);
        cairo_t* cr = c.cr();
        const Rgb col = end == 1 ? hex(0xb36cff) : hex(0x35d0ff);
        cairo_save(cr);
        cairo_translate(cr, 35, 15);
        cairo_scale(cr, 1, 0.33);
        glow(cr, 0, 0, 36, lighten(col, 0.3), 0.9);
        cairo_arc(cr, 0, 0, 28, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, darken(col, 0.5), 0.9);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, 35, 15);
        cairo_scale(cr, 1, 0.33);
        cairo_arc(cr, 0, 0, 28, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, lighten(col, 0.4));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        save(out, "other", end == 1 ? "kaishi_jelly.png" : "jiesu_jelly.png", c);
    }
    {
        // Tutorial hand; the fingertip is a little above and left of the centre.
        Canvas c(88, 100);
        cairo_t* cr = c.cr();
        Shape hand = [](cairo_t* k) { handPath(k); };
        softShadow(c, hand, 3, 4, 4, 0.35);
        hand(cr);
        setVertical(cr, 20, {1, 1, 1}, 96, hex(0xe6e9f5));
        cairo_fill_preserve(cr);
        outlineStroke(cr, hex(0x4a4f66), 3);
        const double creases[][4] = {{41, 52, 42, 62}, {53, 54, 54, 64}, {65, 58, 65, 66}};
        for (auto& k : creases) {
            cairo_move_to(cr, k[0], k[1]);
            cairo_line_to(cr, k[2], k[3]);
        }
        setColor(cr, hex(0x4a4f66), 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Cuff.
        roundedRect(cr, 36, 84, 38, 14, 5);
        setColor(cr, ui::candy());
        cairo_fill_preserve(cr);
        outlineStroke(cr, hex(0x4a4f66), 2.4);
        save(out, "other", "hand1_jelly.png", c);
    }
}

// Link-ice shatter: frame 1 is whole, later frames throw shards outward and fade them.
void shatterFrames(Output& out) {
    // Nine frames, with t going from 0.125 in frame 2 to 1 in frame 9. The 64-pixel ice on a
    // 96-pixel canvas leaves 16 on each side for the shards to fly into.
    for (int f = 1; f <= 9; ++f) {
        Canvas c(96, 96);
        cairo_t* cr = c.cr();
        if (f == 1) {
            drawLinkIce(c, 48, 48, 64, 1);
        } else {
            const double t = (f - 1) / 8.0;
            glow(cr, 48, 48, 20 + 30 * t, {1, 1, 1}, 0.8 * (1 - t));
            // Seeded anew with the same number in each frame, so a shard keeps its direction,
            // speed, size and spin from one frame to the next. The draws below must therefore not
            // depend on the frame; one extra draw in some frames would make the shards jump.
            Random rnd(99);
            for (int i = 0; i < 12; ++i) {
                const double a = i * (2 * M_PI / 12) + rnd.range(-0.2, 0.2);
                const double speed = rnd.range(22, 40);
                // A shard starts 6 from the centre and moves out evenly, while the t squared term
                // pulls it down. With speed 30 and t = 0.5 it is 6 + 15 = 21 out and 14 * 0.25 =
                // 3.5 lower.
                const double x = 48 + std::cos(a) * (6 + speed * t),
                             y = 48 + std::sin(a) * (6 + speed * t) + 14 * t * t;
                const double sz = rnd.range(6, 11) * (1 - 0.5 * t);
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, a + t * rnd.range(2, 5));
                cairo_move_to(cr, -sz, -sz * 0.4);
                cairo_line_to(cr, sz * 0.6, -sz * 0.7);
                cairo_line_to(cr, sz, sz * 0.5);
                cairo_line_to(cr, -sz * 0.3, sz * 0.6);
                cairo_close_path(cr);
                cairo_restore(cr);
                // The fill fades from 0.9 towards 0.18 and doesn't reach zero, so faint shards
                // remain in the last frame.
                setColor(cr, lighten(hex(0xb9b4ff), 0.3), 0.9 * (1 - t * 0.8));
                cairo_fill_preserve(cr);
                setColor(cr, {1, 1, 1}, 1 - t * 0.8);
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
            }
            for (int i = 0; i < 4; ++i) {
                const double a = i * M_PI / 2 + 0.6;
                // Four sparkles move out to 30 while their size drops from 8 towards 1. Their
                // opacity is 1 - t, so they are gone in the last frame.
                starPath(cr, 48 + std::cos(a) * 30 * t, 48 + std::sin(a) * 30 * t, 7 * (1 - t) + 1, 2, 4, 0);
                setColor(cr, {1, 1, 1}, 1 - t);
                cairo_fill(cr);
            }
        }
        char name[32];
        // Two digits keep the frame names in order, "bing2_2_01_jelly.png" to
        // "bing2_2_09_jelly.png"; at 20 characters they fit the buffer.
        std::snprintf(name, sizeof name, "bing2_2_%02d_jelly.png", f);
        save(out, "effect", name, c);
    }
}

}  // namespace

void drawCover(Canvas& canvas, double cx, double cy, double size) {
    coverTile(canvas, cx, cy, size);
}

// The numbers in the loops pick the look and become part of the file names, so adding one adds a
// file. No helper reads what another has drawn.
void generateBoardPictures(Output& out) {
    blocks(out);
    for (int layers : {1, 2, 99}) fence(out, layers);
    for (int which : {1, 8, 9}) road(out, which);
    floorTile(out, 1);
    floorTile(out, 2);
    borderPieces(out);
    targetIcons(out);
    boardHelpers(out);
    shatterFrames(out);
}

}  // namespace assetgen::art
