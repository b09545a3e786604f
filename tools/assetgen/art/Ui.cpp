// Interface kit: buttons, icons, panels, ribbons, stars and locks in the candy style.
#include "tools/assetgen/art/Ui.h"

#include <cmath>

#include "tools/assetgen/art/Palette.h"

namespace assetgen::art {

namespace {

// Icons are built as fill paths in a 100 x 100 box centred on the origin.
void iconPath(cairo_t* cr, Icon icon) {
    // Each case only adds to the current path and leaves stroking and filling to the caller, so
    // one icon can serve as shadow, outline and face. Pieces may overlap; the caller has to fill
    // with the winding rule.
    switch (icon) {
        case Icon::Play:
            // The triangle's bounds are off centre, from -22 to 34, because its weight lies near
            // the flat side: its centroid is at x = -3.3, close to the middle.
            cairo_move_to(cr, -22, -34);
            cairo_line_to(cr, 34, 0);
            cairo_line_to(cr, -22, 34);
            cairo_close_path(cr);
            break;
        case Icon::Pause:
            roundedRect(cr, -28, -32, 20, 64, 7);
            roundedRect(cr, 8, -32, 20, 64, 7);
            break;
        case Icon::Home:
            // One outline covers roof, walls and door. The notch between x = -8 and 8 is the
            // doorway, open at the bottom.
            cairo_move_to(cr, 0, -38);
            cairo_line_to(cr, 40, 0);
            cairo_line_to(cr, 28, 0);
            cairo_line_to(cr, 28, 34);
            cairo_line_to(cr, 8, 34);
            cairo_line_to(cr, 8, 12);
            cairo_line_to(cr, -8, 12);
            cairo_line_to(cr, -8, 34);
            cairo_line_to(cr, -28, 34);
            cairo_line_to(cr, -28, 0);
            cairo_line_to(cr, -40, 0);
            cairo_close_path(cr);
            break;
        case Icon::Restart: {
            // A ring that chases its own arrow head.
            const double a0 = -M_PI / 2 + 0.55, a1 = a0 + 1.55 * M_PI;
            cairo_new_sub_path(cr);
            // The outer arc runs forward and the inner one back, so closing the path makes a band
            // 15 units thick. It sweeps 279 degrees and leaves an 81-degree gap for the arrow
            // head.
            cairo_arc(cr, 0, 4, 34, a0, a1);
            cairo_arc_negative(cr, 0, 4, 19, a1, a0);
            cairo_close_path(cr);
            const double ux = std::cos(a0), uy = std::sin(a0);   // radial
            const double tx = std::sin(a0), ty = -std::cos(a0);  // tangent, against the ring's direction
            const double mx = 26.5 * ux, my = 4 + 26.5 * uy;
            // The head sits at the ring's starting end, around the middle radius 26.5. Its base
            // spans 20 units to either side along the radius, and its tip lies 22 units along the
            // tangent, inside the gap.
            cairo_move_to(cr, mx - 20 * ux - 2 * tx, my - 20 * uy - 2 * ty);
            cairo_line_to(cr, mx + 20 * ux - 2 * tx, my + 20 * uy - 2 * ty);
            cairo_line_to(cr, mx + 22 * tx, my + 22 * ty);
            cairo_close_path(cr);
            break;
        }
        case Icon::Next:
            cairo_move_to(cr, -34, -12);
            cairo_line_to(cr, 2, -12);
            cairo_line_to(cr, 2, -32);
            cairo_line_to(cr, 38, 0);
            cairo_line_to(cr, 2, 32);
            cairo_line_to(cr, 2, 12);
            cairo_line_to(cr, -34, 12);
            cairo_close_path(cr);
            break;
        case Icon::Back:
            // The same arrow as Next with every x negated, so a change to one shape has to be
            // repeated in the other.
            cairo_move_to(cr, 34, -12);
            cairo_line_to(cr, -2, -12);
            cairo_line_to(cr, -2, -32);
            cairo_line_to(cr, -38, 0);
            cairo_line_to(cr, -2, 32);
            cairo_line_to(cr, -2, 12);
            cairo_line_to(cr, 34, 12);
            cairo_close_path(cr);
            break;
        case Icon::Close:
            cairo_save(cr);
            // Draws a plus sign turned by 45 degrees. Points are transformed as they are added, so
            // restoring the matrix afterwards leaves the turned path intact.
            cairo_rotate(cr, M_PI / 4);
            roundedRect(cr, -38, -10, 76, 20, 10);
            roundedRect(cr, -10, -38, 20, 76, 10);
            cairo_restore(cr);
            break;
        case Icon::Music:
            // Without the new sub-path, cairo_arc would first draw a line from the current point
            // to the start of the circle.
            cairo_new_sub_path(cr);
            cairo_arc(cr, -18, 24, 13, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 22, 16, 13, 0, 2 * M_PI);
            // Both stems and the slanted beam are a single polygon. It overlaps the two note heads
            // and runs in the same direction as they do, so the overlaps stay filled.
            cairo_move_to(cr, -8, 24);
            cairo_line_to(cr, -8, -28);
            cairo_line_to(cr, 32, -38);
            cairo_line_to(cr, 32, 16);
            cairo_line_to(cr, 24, 16);
            cairo_line_to(cr, 24, -22);
            cairo_line_to(cr, 0, -16);
            cairo_line_to(cr, 0, 24);
            cairo_close_path(cr);
            break;
        case Icon::Sound:
            cairo_move_to(cr, -36, -12);
            cairo_line_to(cr, -18, -12);
            cairo_line_to(cr, 4, -32);
            cairo_line_to(cr, 4, 32);
            cairo_line_to(cr, -18, 12);
            cairo_line_to(cr, -36, 12);
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            // The sound wave is a closed band between radius 30 and 22, about 43 degrees up and
            // down from the axis.
            cairo_arc(cr, 8, 0, 30, -0.75, 0.75);
            cairo_arc_negative(cr, 8, 0, 22, 0.75, -0.75);
            cairo_close_path(cr);
            break;
        case Icon::Trophy:
            cairo_move_to(cr, -28, -34);
            cairo_line_to(cr, 28, -34);
            cairo_curve_to(cr, 28, 0, 16, 10, 7, 12);
            cairo_line_to(cr, 7, 22);
            cairo_line_to(cr, 20, 22);
            cairo_line_to(cr, 20, 34);
            cairo_line_to(cr, -20, 34);
            cairo_line_to(cr, -20, 22);
            cairo_line_to(cr, -7, 22);
            cairo_line_to(cr, -7, 12);
            cairo_curve_to(cr, -16, 10, -28, 0, -28, -34);
            cairo_close_path(cr);
            for (int side = -1; side <= 1; side += 2) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, side * 30, -18, 12, 0, 2 * M_PI);
                cairo_new_sub_path(cr);
                // The inner circle runs backwards, so under the winding rule it cancels the outer
                // one and opens a hole in the handle. Where the handle overlaps the cup the sum is
                // 1 + 1 - 1 = 1, so the cup stays solid.
                cairo_arc_negative(cr, side * 30, -18, 6, 2 * M_PI, 0);
            }
            break;
        case Icon::Heart:
            heartPath(cr, 0, 2, 80);
            break;
        case Icon::Star:
            starPath(cr, 0, 3, 40, 18, 5);
            break;
        case Icon::More:
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x) roundedRect(cr, -30 + x * 34, -30 + y * 34, 26, 26, 8);
            break;
        case Icon::Menu:
            for (int i = 0; i < 3; ++i) roundedRect(cr, -32, -28 + i * 22, 64, 13, 6.5);
            break;
        case Icon::Video:
            roundedRect(cr, -38, -24, 52, 48, 10);
            // The lens starts 4 units right of the camera body. The caller's outline reaches 4.5
            // units out from both shapes, so this gap is filled with the outline colour.
            cairo_move_to(cr, 18, -6);
            cairo_line_to(cr, 38, -20);
            cairo_line_to(cr, 38, 20);
            cairo_line_to(cr, 18, 6);
            cairo_close_path(cr);
            break;
        case Icon::Gift:
            roundedRect(cr, -32, -10, 64, 44, 6);
            roundedRect(cr, -38, -24, 76, 18, 6);
            cairo_new_sub_path(cr);
            cairo_arc(cr, -12, -32, 10, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 12, -32, 10, 0, 2 * M_PI);
            break;
        case Icon::Lock:
            roundedRect(cr, -30, -8, 60, 46, 10);
            cairo_new_sub_path(cr);
            // Angles from pi to 2 pi are the upper half, since y grows downwards. The path follows
            // the outer arc, steps in at the right leg and returns along the inner arc, giving a
            // strip 11 units thick that ends on the body's top edge at y = -8.
            cairo_arc(cr, 0, -14, 24, M_PI, 2 * M_PI);
            cairo_line_to(cr, 24, -8);
            cairo_line_to(cr, 13, -8);
            cairo_line_to(cr, 13, -14);
            cairo_arc_negative(cr, 0, -14, 13, 2 * M_PI, M_PI);
            cairo_line_to(cr, -13, -8);
            cairo_line_to(cr, -24, -8);
            cairo_close_path(cr);
            break;
        case Icon::None:
            break;
    }
}

}  // namespace

// Draws an icon centred on (cx, cy), with size as the side of its 100-unit design box. Icon::None
// returns before the canvas is touched. Everything up to the restore is measured in those design
// units.
void drawIcon(Canvas& canvas, Icon icon, double cx, double cy, double size, Rgb outline, bool crossed) {
    if (icon == Icon::None) return;
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size / 100.0, size / 100.0);
    // The path is wrapped in a callable because softShadow takes a shape to build and not a
    // finished path. The icon is captured by value.
    Shape shape = [icon](cairo_t* k) { iconPath(k, icon); };
    softShadow(canvas, shape, 0, size * 0.03, 2, 0.35);
    // Set explicitly because the trophy's handles and the overlapping parts of other icons depend
    // on it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    iconPath(cr, icon);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, outline);
    cairo_set_line_width(cr, 9);
    // The outline comes first and the fill then hides its inner half, leaving 4.5 units visible
    // outside the shape. At size 50 that is 2.25 pixels.
    cairo_stroke_preserve(cr);
    setVertical(cr, -40, {1, 1, 1}, 40, hex(0xf1ecff));
    cairo_fill(cr);
    if (crossed) {
        // One diagonal is stroked twice, 22 units wide in white and then 12 in red, which leaves a
        // white edge of 5 units on each side. It comes last to lie over the icon.
        cairo_move_to(cr, -36, -36);
        cairo_line_to(cr, 36, 36);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, {1, 1, 1});
        cairo_set_line_width(cr, 22);
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xf0304a));
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Shared look for labels. Outline and shadow grow with the text but have lower limits so that
// small text keeps them: size 30 gives an outline of 3.3, while size 10 would give 1.1 and is
// raised to 2. Callers may replace the outline colour afterwards.
TextStyle titleText(double size) {
    TextStyle s;
    s.size = size;
    s.top = {1, 1, 1};
    s.bottom = hex(0xfff0c8);
    s.outline = ui::outline();
    s.outlineWidth = std::max(2.0, size * 0.11);
    s.shadowAlpha = 0.35;
    s.shadowDy = std::max(1.5, size * 0.06);
    return s;
}

// Fills the whole canvas with one button, from back to front: shadow, lip, face, rim, gloss, then
// icon and label. All proportions come from the canvas size, so both states of a button need equal
// canvases.
void drawButton(Canvas& canvas, const ButtonStyle& style, bool pressed) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    // Margins, lip and face together use up the height. For h = 100 the margin is 5, the lip 8 and
    // the face 100 - 10 - 8 = 82; the face's top is at 5, or at 11.8 when pressed.
    const double margin = std::max(3.0, h * 0.05);
    const double lip = std::max(3.0, h * 0.08);
    const double bw = w - 2 * margin, bh = h - 2 * margin - lip;
    const double top = margin + (pressed ? lip * 0.85 : 0);
    const Rgb base = pressed ? darken(style.color, 0.14) : style.color;
    // Adds the outline with its top at y, so shadow, lip and face share one shape at different
    // heights.
    auto body = [&](cairo_t* k, double y) {
        switch (style.shape) {
            case ButtonShape::Round:
                cairo_new_sub_path(k);
                // A unit circle is stretched to the face, which gives an ellipse if the sides
                // differ. The matrix is restored before any stroke, so the border keeps an even
                // width.
                cairo_save(k);
                cairo_translate(k, margin + bw / 2, y + bh / 2);
                cairo_scale(k, bw / 2, bh / 2);
                cairo_arc(k, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(k);
                break;
            case ButtonShape::Pill:
                roundedRect(k, margin, y, bw, bh, bh / 2);
                break;
            case ButtonShape::Square:
                roundedRect(k, margin, y, bw, bh, std::min(bw, bh) * 0.26);
                break;
        }
    };
    // Shadow and lip: the pressed face keeps only a sliver of the lip.
    softShadow(
        canvas, [&](cairo_t* k) { body(k, top + (pressed ? lip * 0.2 : lip)); }, 0, 2, 4, 0.35);
    // The lip does not move when pressed: the face drops by 0.85 of the lip and 0.15 is added
    // here, so both states start it at margin + lip. Only the visible part shrinks.
    body(cr, top + (pressed ? lip * 0.15 : lip));
    // Lip and border take their shade from the style colour and not from base, so they look the
    // same in both states.
    setColor(cr, darken(style.color, 0.42));
    cairo_fill(cr);
    body(cr, top);
    setVertical(cr, top, lighten(base, 0.35), top + bh, darken(base, 0.08));
    cairo_fill_preserve(cr);
    setColor(cr, darken(style.color, 0.45));
    cairo_set_line_width(cr, std::max(1.5, h * 0.025));
    cairo_stroke(cr);
    // Inner white rim and the gloss band over the upper half.
    cairo_save(cr);
    // The path is built twice because cairo_clip consumes it. Stroking along the clip's own edge
    // shows only the inner half of the line, for h = 100 about 2.5 of 5 pixels. The clip is lifted
    // before icon and label are drawn.
    body(cr, top);
    cairo_clip(cr);
    body(cr, top);
    setColor(cr, {1, 1, 1}, pressed ? 0.2 : 0.45);
    cairo_set_line_width(cr, std::max(2.0, h * 0.05));
    cairo_stroke(cr);
    gloss(cr, margin + bw / 2, top + bh * 0.22, bw * 0.42, bh * 0.24, pressed ? 0.35 : 0.75);
    cairo_restore(cr);

    // Measured from the shifted top, so the icon and label sink together with the face.
    const double cy = top + bh / 2;
    const Rgb iconOutline = darken(style.color, 0.5);
    // With no label the icon stands alone in the middle and is slightly larger; without an icon as
    // well, the button stays blank.
    if (style.label.empty()) {
        drawIcon(canvas, style.icon, margin + bw / 2, cy, std::min(bw, bh) * 0.58, iconOutline,
                 style.crossed);
        return;
    }
    // A label size of zero or less means automatic: 46% of the face height, about 38 for an
    // 82-pixel face.
    double size = style.labelSize > 0 ? style.labelSize : bh * 0.46;
    TextStyle ts = titleText(size);
    ts.outline = iconOutline;
    if (style.icon != Icon::None) {
        const double iconSize = bh * 0.55;
        // Caps the label so that the icon and some side padding still fit. On a 300 x 100 button
        // the cap is 290 - 45.1 - 49.2 = 195.7. The face has to be wider than 1.15 times its
        // height for any label width to remain.
        const double tw = std::min(textWidth(style.label, size), bw - iconSize - bh * 0.6);
        const double total = iconSize + 6 + tw;
        // Centres icon, 6-pixel gap and label as one group. With a 120-pixel label on that same
        // button, total is 171.1 and the group starts at x = 64.45.
        const double x0 = margin + (bw - total) / 2;
        drawIcon(canvas, style.icon, x0 + iconSize / 2, cy, iconSize, iconOutline, style.crossed);
        drawText(canvas, style.label, x0 + iconSize + 6 + tw / 2, cy, ts, tw + ts.outlineWidth * 2);
    } else {
        drawText(canvas, style.label, margin + bw / 2, cy, ts, bw - bh * 0.5);
    }
}

// Saves both states with the same size and style, so swapping the pictures does not shift the
// button. Each state gets its own canvas, as drawButton paints over whatever is there.
void saveButtonPair(Output& out, const std::string& folder, const std::string& normal,
                    const std::string& pressed, int width, int height, const ButtonStyle& style) {
    Canvas a(width, height);
    drawButton(a, style, false);
    save(out, folder, normal, a);
    Canvas b(width, height);
    drawButton(b, style, true);
    save(out, folder, pressed, b);
}

// Draws a coloured frame with a paper area inset by 16 on all sides. The radius should be above
// 9.6, the amount taken off for the paper's corners, and the canvas needs some room around the
// rectangle for the outline and shadow.
void drawPanel(Canvas& canvas, Rgb frame, double x, double y, double w, double h, double radius) {
    cairo_t* cr = canvas.cr();
    Shape outer = [&](cairo_t* k) { roundedRect(k, x, y, w, h, radius); };
    softShadow(canvas, outer, 0, 6, 8, 0.4);
    outer(cr);
    setVertical(cr, y, lighten(frame, 0.3), y + h, darken(frame, 0.12));
    cairo_fill_preserve(cr);
    setColor(cr, darken(frame, 0.45));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Candy dots along the frame.
    const double band = 16;
    roundedRect(cr, x + 4, y + 4, w - 8, h - 8, radius - 3);
    setColor(cr, {1, 1, 1}, 0.45);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Paper.
    const double px = x + band, py = y + band, pw = w - 2 * band, ph = h - 2 * band;
    roundedRect(cr, px, py, pw, ph, radius - band * 0.6);
    setVertical(cr, py, hex(0xfffdf6), py + ph, hex(0xfff0dc));
    cairo_fill_preserve(cr);
    setColor(cr, darken(frame, 0.3));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Soft polka dots on the paper.
    cairo_save(cr);
    // The stroke above used up the path, so it is built again, this time as a clip that keeps the
    // dots on the paper.
    roundedRect(cr, px, py, pw, ph, radius - band * 0.6);
    cairo_clip(cr);
    // Rows are 28 pixels apart and odd ones move by 14. For the second row yy - py is 42, and 42 /
    // 28 truncates to 1, so its dots fall between those of the first.
    for (double yy = py + 14; yy < py + ph; yy += 28)
        for (double xx = px + 14 + (static_cast<int>((yy - py) / 28) % 2) * 14; xx < px + pw; xx += 28) {
            cairo_arc(cr, xx, yy, 3.2, 0, 2 * M_PI);
            setColor(cr, lighten(frame, 0.6), 0.35);
            cairo_fill(cr);
        }
    cairo_restore(cr);
    // Drawn after the clip is lifted, because this highlight lies on the top frame band, outside
    // the paper.
    gloss(canvas.cr(), x + w / 2, y + band * 0.5, w * 0.4, band * 0.45, 0.5);
}

// Sizes everything from the canvas height; for h = 100 the tails measure 42, the band is 66 high
// and its ends start at y = 13. Tails are drawn first so that the band and its shadow fall over
// their inner ends.
void drawRibbon(Canvas& canvas, const std::string& text, Rgb color) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const double tail = h * 0.42;
    const double bodyH = h * 0.66;
    const double by = (h - bodyH) / 2 - h * 0.04;
    // Folded tails behind the band.
    for (int side = -1; side <= 1; side += 2) {
        const double x0 = side < 0 ? 2 : w - 2;
        const double x1 = side < 0 ? tail + 6 : w - tail - 6;
        cairo_move_to(cr, x0, by + bodyH * 0.3);
        cairo_line_to(cr, x1, by + bodyH * 0.3);
        cairo_line_to(cr, x1, by + bodyH + h * 0.12);
        cairo_line_to(cr, x0, by + bodyH + h * 0.12);
        // Cuts the V into the tail's outer end. Multiplying by -side always moves the point
        // inwards: for h = 100 the left notch is at 2 + 18.9 = 20.9, and the right one mirrors it.
        cairo_line_to(cr, x0 + side * -tail * 0.45, by + bodyH * 0.72 + h * 0.06);
        cairo_close_path(cr);
        setColor(cr, darken(color, 0.22));
        cairo_fill_preserve(cr);
        setColor(cr, darken(color, 0.5));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    Shape band = [&](cairo_t* k) {
        cairo_move_to(k, tail * 0.55, by);
        // Top and bottom edges bow upwards alike, so the band keeps its height. Control points
        // raised by h * 0.1 lift the middle by three quarters of that, 7.5 pixels for h = 100.
        cairo_curve_to(k, w * 0.35, by - h * 0.1, w * 0.65, by - h * 0.1, w - tail * 0.55, by);
        cairo_line_to(k, w - tail * 0.55, by + bodyH);
        cairo_curve_to(k, w * 0.65, by + bodyH - h * 0.1, w * 0.35, by + bodyH - h * 0.1, tail * 0.55,
                       by + bodyH);
        cairo_close_path(k);
    };
    softShadow(canvas, band, 0, 3, 4, 0.35);
    band(cr);
    setVertical(cr, by, lighten(color, 0.3), by + bodyH, darken(color, 0.08));
    cairo_fill_preserve(cr);
    setColor(cr, darken(color, 0.5));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_save(cr);
    band(cr);
    cairo_clip(cr);
    gloss(cr, w / 2, by + bodyH * 0.15, w * 0.4, bodyH * 0.25, 0.55);
    cairo_restore(cr);
    TextStyle ts = titleText(bodyH * 0.58);
    ts.outline = darken(color, 0.55);
    // The text is centred slightly above the band's half height, in keeping with the upward bow,
    // and is given a width that leaves the tails free.
    drawText(canvas, text, w / 2, by + bodyH * 0.46, ts, w - tail * 1.6);
}

// Both states share one outline, so a lit star covers an unlit one drawn at the same place and
// radius. Only the lit star casts a shadow.
void drawStar(Canvas& canvas, double cx, double cy, double radius, bool lit) {
    cairo_t* cr = canvas.cr();
    Shape s = [&](cairo_t* k) { starPath(k, cx, cy + radius * 0.06, radius, radius * 0.5, 5); };
    // Set outside any save, so the round join stays on the canvas after the call.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (lit) {
        softShadow(canvas, s, 0, radius * 0.08, 3, 0.35);
        s(cr);
        // The bright spot lies up and left of the centre, which makes the star look raised. The
        // outer circle ends at 1.1 times the radius, beyond the tips, which reach at most 1.06
        // from (cx, cy).
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius * 0.2, cy - radius * 0.3, radius * 0.05,
                                                         cx, cy, radius * 1.1);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.85);
        cairo_pattern_add_color_stop_rgb(p, 0.5, 1, 0.82, 0.15);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.95, 0.55, 0.05);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColor(cr, hex(0xb35f00));
        cairo_set_line_width(cr, std::max(1.5, radius * 0.09));
        cairo_stroke(cr);
        cairo_save(cr);
        s(cr);
        cairo_clip(cr);
        gloss(cr, cx, cy - radius * 0.4, radius * 0.55, radius * 0.35, 0.75);
        cairo_restore(cr);
    } else {
        s(cr);
        setVertical(cr, cy - radius, hex(0xd9d4e6), cy + radius, hex(0xa9a2bd));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x6f6887));
        cairo_set_line_width(cr, std::max(1.5, radius * 0.09));
        cairo_stroke(cr);
        cairo_save(cr);
        s(cr);
        cairo_clip(cr);
        gloss(cr, cx, cy - radius * 0.4, radius * 0.55, radius * 0.3, 0.35);
        cairo_restore(cr);
    }
}

// Draws a closed lock in a 100-unit box centred on (cx, cy) and scaled to size. The shackle goes
// first so that the body hides its ends.
void drawLock(Canvas& canvas, double cx, double cy, double size) {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size / 100.0, size / 100.0);
    // Shackle.
    cairo_new_sub_path(cr);
    // An upper half circle stroked twice, 16 units wide in dark grey and 8 in light, leaving a
    // 4-unit dark edge on both sides. It ends at y = -10, just below the body's top at -12.
    cairo_arc(cr, 0, -10, 26, M_PI, 2 * M_PI);
    setColor(cr, hex(0x6f7488));
    cairo_set_line_width(cr, 16);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xd8dced));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The same transform is set up again after the restore, which has dropped the shackle's colour
    // and line width.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size / 100.0, size / 100.0);
    Shape body = [](cairo_t* k) { roundedRect(k, -36, -12, 72, 54, 12); };
    softShadow(canvas, body, 0, 3, 3, 0.35);
    body(cr);
    setVertical(cr, -12, hex(0xffe27a), 42, hex(0xf0a91c));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x9a5a00));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The keyhole is a circle and a tapering slot filled as one path. Both run in the same
    // direction, so the part where they overlap stays filled under cairo's default winding rule.
    cairo_arc(cr, 0, 8, 7, 0, 2 * M_PI);
    cairo_move_to(cr, -4, 10);
    cairo_line_to(cr, 4, 10);
    cairo_line_to(cr, 3, 28);
    cairo_line_to(cr, -3, 28);
    cairo_close_path(cr);
    setColor(cr, hex(0x7a4300));
    cairo_fill(cr);
    gloss(cr, 0, -4, 28, 7, 0.6);
    cairo_restore(cr);
}

}  // namespace assetgen::art
