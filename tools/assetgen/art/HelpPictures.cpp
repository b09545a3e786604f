// Help pictures of the tutorial steps: one per step, drawn once for each fruit kind the step's chain
// may have ("<name>_<kind>_jelly.png"; the game fills the kind in), plus the plain names the loading
// screen preloads.
#include "tools/assetgen/art/HelpPictures.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/assetgen/art/Board.h"
#include "tools/assetgen/art/Fruits.h"
#include "tools/assetgen/art/Palette.h"
#include "tools/assetgen/art/Ui.h"

namespace assetgen::art {

namespace {

using Points = std::vector<std::pair<double, double>>;

// The dialog puts the next button just below the picture's centre line (15 units down, then its
// 66 high): the drawing and the text sit in the upper half, the lower part of the card stays plain.
constexpr int kWidth = 320;
// The card spans y 6 to 292, so its middle is near 150. The second text line is centred at y 145,
// which keeps scene and sentence in the upper half that the layout needs.
constexpr int kHeight = 300;

// One help picture in the making. The constructor paints the empty card at once, and the other
// methods add to the same canvas, so later calls cover earlier ones. A scene therefore draws from
// back to front: ground, chain, then marks on top.
struct Tip {
    Canvas canvas{kWidth, kHeight};
    // Scenes pass this on to drawFruit. The generator hands in 1 to 6.
    int kind = 1;  // the fruit of the step's chain

    // frame() runs after the canvas and kind are set up, so a scene can never draw on a canvas
    // that has no card yet.
    explicit Tip(int fruit) : kind(fruit) { frame(); }

    // Draws the card and the lilac picture band. The outline is held as a function because it is
    // needed twice, once by the shadow and once for the fill and rim.
    void frame() {
        cairo_t* cr = canvas.cr();
        Shape s = [](cairo_t* k) { roundedRect(k, 6, 6, kWidth - 12, kHeight - 14, 28); };
        softShadow(canvas, s, 0, 4, 6, 0.35);
        s(cr);
        // The gradient ends at kHeight - 8 = 292, the card's bottom edge (6 + 286), so the full
        // colour range shows.
        setVertical(cr, 6, hex(0xfffdf6), kHeight - 8, hex(0xffeedd));
        // Preserving the path lets the rim follow the same outline; a plain fill would clear it
        // and the stroke would draw nothing.
        cairo_fill_preserve(cr);
        setColor(cr, ui::candy());
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        // The band covers y 16 to 106, so its centre line is 16 + 45 = 61. That is why so many
        // scenes place their row at y 61.
        roundedRect(cr, 20, 16, 280, 90, 18);
        setColor(cr, hex(0xe9defa), 0.9);
        cairo_fill(cr);
    }
    // Writes the two lines of the tip 23 pixels apart under the band. The caller splits the text
    // by hand; nothing here wraps it. The width of 292 passed along leaves 8 pixels on each side
    // of the 308 wide card.
    void sentence(const std::string& line1, const std::string& line2) {
        TextStyle ts = titleText(19);
        ts.top = hex(0x7a3b1c);
        ts.bottom = hex(0x5a2a12);
        ts.outline = {1, 1, 1};
        ts.outlineWidth = 2.5;
        ts.shadowAlpha = 0;
        drawText(canvas, line1, 160, 122, ts, 292);
        drawText(canvas, line2, 160, 145, ts, 292);
    }
    // Draws a line through the points in the order given. No points, or a single one, leave no
    // segment to stroke, so nothing appears.
    void link(const Points& pts) {
        cairo_t* cr = canvas.cr();
        for (size_t i = 0; i < pts.size(); ++i) {
            // The first point must start a new sub-path; the others extend it.
            if (i == 0)
                cairo_move_to(cr, pts[i].first, pts[i].second);
            else
                cairo_line_to(cr, pts[i].first, pts[i].second);
        }
        // Cap and join are not restored afterwards, so later strokes on this canvas keep the round
        // style until something sets another.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, {1, 1, 1});
        cairo_set_line_width(cr, 11);
        // The same path is stroked twice: white at 11 wide, then gold at 6 on top, which leaves a
        // white rim of 2.5 pixels on either side.
        cairo_stroke_preserve(cr);
        setColor(cr, ui::gold());
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    // The step's chain: the link under the fruits, the finger at its end.
    void chain(const Points& pts, double size, bool finger = true) {
        // The line goes first so that the fruits hide it at their centres and only the stretches
        // between them show.
        link(pts);
        for (const auto& p : pts) drawFruit(canvas, kind, p.first, p.second, size);
        // The finger is drawn last, slightly right of and below the final point. back() needs at
        // least one point, so an empty list is only allowed with finger off.
        if (finger) pointer(pts.back().first + 6, pts.back().second + 9);
    }
    // Draws the pointing hand near (x, y) by moving and shrinking the shared hand outline.
    void pointer(double x, double y) {
        cairo_t* cr = canvas.cr();
        cairo_save(cr);
        // The shift comes before the scale, so 14 and 12 are canvas pixels. After the scale they
        // would shrink to 5.6 and 4.8.
        cairo_translate(cr, x - 14, y - 12);
        cairo_scale(cr, 0.4, 0.4);
        handPath(cr);
        setColor(cr, {1, 1, 1});
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x4a4f66));
        // The stroke happens while the 0.4 scale is still active, so this width comes out as 5 x
        // 0.4 = 2 pixels.
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // Draws a block arrow around (x, y) that points right at angle 0. Angles are in radians and
    // turn clockwise because y grows downwards, so M_PI / 2 points down.
    void arrow(double x, double y, double angle = 0) {
        cairo_t* cr = canvas.cr();
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        cairo_move_to(cr, -14, -6);
        cairo_line_to(cr, 2, -6);
        cairo_line_to(cr, 2, -14);
        cairo_line_to(cr, 16, 0);
        cairo_line_to(cr, 2, 14);
        cairo_line_to(cr, 2, 6);
        cairo_line_to(cr, -14, 6);
        cairo_close_path(cr);
        // Restoring drops the rotation but keeps the path, which cairo does not save with the
        // state. The painting below therefore still gets the turned arrow.
        cairo_restore(cr);
        setColor(cr, ui::coral());
        cairo_fill_preserve(cr);
        setColor(cr, {1, 1, 1});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // The sparkle ring a long chain shows where it will earn a prop.
    void sparkle(double x, double y, double r) {
        cairo_t* cr = canvas.cr();
        glow(cr, x, y, r * 1.5, ui::gold(), 0.9);
        for (int i = 0; i < 4; ++i) {
            // The extra quarter of M_PI puts the four glints on the diagonals. With r = 17 each
            // lies about 12 pixels across and 12 up or down from the centre, clear of the chain's
            // own line.
            const double a = i * M_PI / 2 + M_PI / 4;
            starPath(cr, x + r * std::cos(a), y + r * std::sin(a), 6, 2.2, 4, 0);
            setColor(cr, {1, 1, 1});
            cairo_fill(cr);
        }
    }
    // A white box with a coloured rim, as the HUD's target panel.
    void panel(double x, double y, double w, double h, double r, Rgb rim) {
        cairo_t* cr = canvas.cr();
        // The rim is centred on this edge, so half of its 3 pixels fall outside the box the caller
        // asked for.
        roundedRect(cr, x, y, w, h, r);
        setColor(cr, {1, 1, 1});
        cairo_fill_preserve(cr);
        setColor(cr, rim);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Single label in one colour, shaded slightly darker towards the bottom. The white outline
    // keeps it readable where it lies over a drawing.
    void bold(const std::string& text, double x, double y, double size, Rgb colour) {
        TextStyle ts = titleText(size);
        ts.top = colour;
        ts.bottom = darken(colour, 0.2);
        ts.outline = {1, 1, 1};
        ts.outlineWidth = 3;
        ts.shadowAlpha = 0;
        drawText(canvas, text, x, y, ts);
    }
};

// Returns n points from left to right, so a chain built on them ends, and gets its finger, at the
// right. row(90, 70, 61, 3) gives x 90, 160 and 230, centred on the 320 wide card.
Points row(double x0, double step, double y, int n) {
    Points p;
    for (int i = 0; i < n; ++i) p.push_back({x0 + i * step, y});
    return p;
}

// A conveyor belt under a row of cells, its chevrons pointing along.
void belt(Canvas& c, double x0, double x1, double y) {
    // y is the centre line of the belt, the same value the fruits on it use. Draw the belt before
    // the chain or it will cover them.
    cairo_t* cr = c.cr();
    roundedRect(cr, x0, y - 22, x1 - x0, 44, 12);
    setColor(cr, hex(0x8d8aa8));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x4a4f66));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // All chevrons gather in one path and are stroked once after the loop. For a belt from 50 to
    // 270 they start at x 64, 86 and so on up to 262.
    for (double x = x0 + 14; x < x1 - 6; x += 22) {
        cairo_move_to(cr, x, y - 14);
        cairo_line_to(cr, x + 8, y);
        cairo_line_to(cr, x, y + 14);
    }
    setColor(cr, hex(0xd7d4ee));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A fence bar along a row; stone ones are grey and studded.
void fenceBar(Canvas& c, double x0, double x1, double y, bool stone) {
    cairo_t* cr = c.cr();
    // y is the middle of the bar, which is 10 pixels thick.
    roundedRect(cr, x0, y - 5, x1 - x0, 10, 5);
    if (stone)
        setVertical(cr, y - 5, hex(0xb9bccb), y + 5, hex(0x6b6f82));
    else
        setVertical(cr, y - 5, hex(0xf7c98a), y + 5, hex(0xd9843a));
    cairo_fill_preserve(cr);
    setColor(cr, stone ? hex(0x3a3d4d) : hex(0x7a3b1c));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Wooden bars are finished here; the studs below belong to stone alone.
    if (!stone) return;
    // Studs start 12 pixels in and repeat every 24. A bar from 62 to 118 gets two, at x 74 and 98.
    for (double x = x0 + 12; x < x1 - 6; x += 24) {
        cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
        setColor(cr, hex(0x3a3d4d));
        cairo_fill(cr);
    }
}

// White burst that marks the spot where something breaks. Scenes draw it after the obstacle so
// that it stays on top.
void crack(cairo_t* cr, double x, double y) {
    starPath(cr, x, y, 10, 3.5, 4, 0);
    setColor(cr, {1, 1, 1});
    cairo_fill(cr);
}

// A stopwatch: its face carries the time budget, so it has no hands to cross the number.
void clockFace(Canvas& c, double x, double y, double r) {
    cairo_t* cr = c.cr();
    // The button on top ends at y - r, where the face begins. The face is drawn afterwards and its
    // rim covers the joint.
    roundedRect(cr, x - 6, y - r - 10, 12, 10, 3);
    setColor(cr, ui::coral());
    cairo_fill(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setVertical(cr, y - r, hex(0xfff1f4), y + r, hex(0xffc9d6));
    cairo_fill_preserve(cr);
    setColor(cr, ui::coral());
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Four ticks at the quarters, outside the number's room.
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        // Each tick begins with its own move, so the four stay separate lines in one path. For r =
        // 30 they run from 23.4 to 27.6 pixels from the centre.
        cairo_move_to(cr, x + std::cos(a) * r * 0.78, y + std::sin(a) * r * 0.78);
        cairo_line_to(cr, x + std::cos(a) * r * 0.92, y + std::sin(a) * r * 0.92);
    }
    setColor(cr, ui::outline());
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void portalMouth(Canvas& c, double x, double y, Rgb col) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Squashes a circle of radius 28 into an ellipse 56 wide and about 18 high.
    cairo_scale(cr, 1, 0.33);
    cairo_arc(cr, 0, 0, 28, 0, 2 * M_PI);
    // The scale is undone before the stroke, otherwise the rim would be only about 1 pixel thick
    // at top and bottom.
    cairo_restore(cr);
    setColor(cr, darken(col, 0.5), 0.9);
    cairo_fill_preserve(cr);
    setColor(cr, lighten(col, 0.3));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Cover tiles as on the board, one of them cleared to show a glimpse of the picture under it.
void coverTiles(Canvas& c, double x0, double y0, int cols, int rows, double size) {
    cairo_t* cr = c.cr();
    // The open cell is the last but one column of the bottom row, so the grid needs at least two
    // columns and one row. For 6 x 2 tiles it is column 4, row 1, counted from 0.
    const int openI = cols - 2, openJ = rows - 1;
    // The star's reach of 0.4 of a cell keeps it inside the gap that the loop below leaves free.
    starPath(cr, x0 + (openI + 0.5) * size, y0 + (openJ + 0.5) * size, size * 0.4, size * 0.18, 5);
    setColor(cr, ui::gold());
    cairo_fill_preserve(cr);
    setColor(cr, ui::outline());
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j)
            if (i != openI || j != openJ) drawCover(c, x0 + (i + 0.5) * size, y0 + (j + 0.5) * size, size);
}

// A numbered badge, as count-down pieces carry.
void badge(Canvas& c, double x, double y, const std::string& text) {
    cairo_t* cr = c.cr();
    cairo_arc(cr, x, y, 12, 0, 2 * M_PI);
    setColor(cr, ui::coral());
    cairo_fill_preserve(cr);
    setColor(cr, {1, 1, 1});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The style is filled in by position, so this line depends on the order of TextStyle's
    // members.
    drawText(c, text, x, y, {15, {1, 1, 1}, {1, 1, 1}, ui::outline(), 1.5, 0, 0});
}

// Two arrow heads on a line through a fruit: the line prop.
void lineMarks(Canvas& c, double x, double y, double half) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x - half, y);
    cairo_line_to(cr, x + half, y);
    // The factor mirrors one arrow head to both ends. With half = 26 the tips lie 26 pixels from
    // the centre and the barbs 17, so half must exceed 9 for the heads to point outwards.
    for (double s : {-1.0, 1.0}) {
        cairo_move_to(cr, x + s * (half - 9), y - 8);
        cairo_line_to(cr, x + s * half, y);
        cairo_line_to(cr, x + s * (half - 9), y + 8);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, ui::outline());
    cairo_set_line_width(cr, 8);
    // Dark at 8 wide under white at 4 leaves a 2 pixel border around the whole mark.
    cairo_stroke_preserve(cr);
    setColor(cr, {1, 1, 1});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void areaRing(Canvas& c, double x, double y, double r) {
    cairo_t* cr = c.cr();
    // The ring is only stroked, never filled, so the fruit drawn before it stays visible inside.
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColor(cr, ui::outline());
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    setColor(cr, ui::gold());
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
}

// One entry of the picture table: a file name stem and the scene that goes with it.
struct HelpPicture {
    const char* name;  // "<name>_<kind>_jelly.png" for each kind, "<name>_jelly.png" for kind 1
    // Receives a fresh Tip with the card already painted. The scene has to take its fruits from
    // the Tip's kind, or the six versions would look alike.
    std::function<void(Tip&)> draw;
};

// The table is built on the first call and kept for the program's life, so the returned reference
// stays valid. Adding an entry is enough to get its files written.
const std::vector<HelpPicture>& helpPictures() {
    static const std::vector<HelpPicture> pictures = {
        {"level001_help1",
         [](Tip& t) {
             belt(t.canvas, 50, 270, 61);
             t.chain(row(90, 70, 61, 3), 54);
             t.sentence("Link 3 or more of the same", "fruit, then let go to score!");
         }},
        {"level001_help2",
         [](Tip& t) {
             belt(t.canvas, 40, 280, 61);
             t.chain(row(75, 57, 61, 4), 48);
             t.sentence("Belts carry fruit along after", "each move. Score 1000 to win!");
         }},
        {"level002_help1",
         [](Tip& t) {
             // Tiles use the same x values as the row below (90, 160, 230); change both together.
             // They are drawn first so the fruits lie on them.
             for (int i = 0; i < 3; ++i) drawLand(t.canvas, 90 + i * 70, 61, 62, 1);
             t.chain(row(90, 70, 61, 3), 48);
             t.sentence("Link fruit on the pink land", "to clear it. Clear all of it!");
         }},
        {"level003_help1",
         [](Tip& t) {
             // The step's chain zigzags: each link a diagonal one.
             t.chain({{44, 80}, {88, 40}, {132, 80}, {176, 40}}, 40);
             t.panel(214, 24, 74, 74, 16, ui::candy());
             drawFruit(t.canvas, t.kind, 251, 52, 40);
             t.bold("40", 251, 85, 18, ui::outline());
             t.sentence("Links may go diagonally.", "Clear 40 of each target fruit!");
         }},
        {"level004_help1",
         [](Tip& t) {
             // Seven fruits at x 36 to 198, nearly touching. The sparkle takes the finger's place
             // on the last one, the seventh.
             const Points p = row(36, 27, 61, 7);
             t.link(p);
             for (const auto& q : p) drawFruit(t.canvas, t.kind, q.first, q.second, 28);
             t.sparkle(p.back().first, p.back().second, 17);
             t.arrow(236, 61);
             drawFruit(t.canvas, t.kind, 276, 61, 48);
             lineMarks(t.canvas, 276, 61, 26);
             t.sentence("Link 7: the sparkle on the 7th", "earns a line prop. Link it to fire!");
         }},
        {"level006_help1",
         [](Tip& t) {
             Points p = row(34, 26, 80, 7);
             // The first seven points run right to x 190. These four go back left above them at x
             // 190, 164, 138 and 112, which makes the 11 that the sentence names.
             for (int i = 0; i < 4; ++i) p.push_back({190 - i * 26.0, 42});
             p[7].first = 190;
             t.link(p);
             for (const auto& q : p) drawFruit(t.canvas, t.kind, q.first, q.second, 26);
             t.sparkle(p.back().first, p.back().second, 16);
             t.arrow(226, 60);
             drawFruit(t.canvas, t.kind, 262, 44, 34);
             areaRing(t.canvas, 262, 44, 22);
             drawRainbowBall(t.canvas, 282, 82, 30);
             t.sentence("Link 11 to earn an area prop", "or a rainbow that takes one fruit!");
         }},
        {"level008_help1",
         [](Tip& t) {
             t.chain(row(90, 70, 44, 3), 44);
             // Picks the next kind, wrapping 6 to 1, so the frozen fruit always differs from the
             // chain's. The ice then goes over it and the crack over both.
             drawFruit(t.canvas, t.kind % 6 + 1, 160, 86, 32);
             drawIce(t.canvas, 160, 86, 36, 1);
             crack(t.canvas.cr(), 140, 70);
             t.sentence("Link beside the ice to crack", "it. Break all the ice to win!");
         }},
        {"level010_help1",
         [](Tip& t) {
             // The face is filled, so the number has to come after it.
             clockFace(t.canvas, 66, 61, 30);
             t.bold("70", 66, 61 + 2, 20, ui::outline());
             t.chain(row(140, 58, 61, 3), 46);
             t.sentence("70 seconds! The clock starts", "at your first touch.");
         }},
        {"level011_help1",
         [](Tip& t) {
             t.chain(row(90, 70, 76, 3), 44);
             // Fruits of size 44 around y 76 reach up to about 54 and the bar ends at 49, so the
             // fence runs above the chain, not across it.
             fenceBar(t.canvas, 60, 260, 44, false);
             crack(t.canvas.cr(), 200, 34);
             t.sentence("Fences stop links. Link next", "to a fence to break it.");
         }},
        {"level015_help1",
         [](Tip& t) {
             t.chain(row(90, 70, 42, 3), 42);
             drawMud(t.canvas, 160, 86, 34, 1);
             crack(t.canvas.cr(), 140, 70);
             t.sentence("Link next to mud blocks", "to break them.");
         }},
        {"level035_help1",
         [](Tip& t) {
             // The step's row lies right under the cat.
             drawKitten(t.canvas, 100, 36, 38);
             // The row's middle fruit is at x 100, directly below the first kitten. The second
             // kitten, past the arrow, shows it lower down.
             t.chain(row(60, 40, 82, 3), 34);
             t.arrow(172, 62, M_PI / 2);
             drawKitten(t.canvas, 232, 70, 44);
             t.bold("x4", 272, 96, 18, ui::coral());
             t.sentence("Clear the fruit under a cat", "to bring it down. Bring 4 down!");
         }},
        {"level045_help1",
         [](Tip& t) {
             // The step's chain starts on the numbered fruit.
             t.chain(row(80, 70, 61, 3), 48);
             // Sits on the upper right of the first fruit, at (80, 61), and comes after the chain
             // so that the fruit does not cover it.
             badge(t.canvas, 98, 42, "25");
             t.sentence("A chain through a numbered fruit", "counts it down by its length.");
         }},
        {"level050_help1",
         [](Tip& t) {
             t.chain(row(90, 70, 76, 3), 44);
             // Over the two end cells of the step's row.
             fenceBar(t.canvas, 62, 118, 44, true);
             fenceBar(t.canvas, 202, 258, 44, true);
             t.sentence("Stone fences never break:", "link your chains around them.");
         }},
        {"level056_help1",
         [](Tip& t) {
             t.chain(row(60, 50, 61, 3), 40);
             t.arrow(190, 61);
             // In at the bottom of the upper cell, out at the top of the lower one.
             drawFruit(t.canvas, t.kind, 240, 30, 26);
             // The order makes the fall readable: the upper fruit is drawn before its mouth and
             // sinks into it, the lower one after its mouth and comes out in front.
             portalMouth(t.canvas, 240, 42, hex(0xb36cff));
             portalMouth(t.canvas, 240, 70, hex(0x35d0ff));
             drawFruit(t.canvas, t.kind, 240, 86, 26);
             t.sentence("Fruit falls into a purple portal", "and out of the blue one below.");
         }},
        {"level070_help1",
         [](Tip& t) {
             t.chain(row(90, 70, 44, 3), 42);
             drawMonster(t.canvas, 160, 86, 34);
             crack(t.canvas.cr(), 140, 70);
             t.sentence("Link next to a monster to beat", "it before it spreads!");
         }},
        {"level097_help1",
         [](Tip& t) {
             // Tile centres start at (77, 47) and are 34 apart, so the chain below falls exactly
             // on the first three cells of the top row.
             coverTiles(t.canvas, 60, 30, 6, 2, 34);
             t.chain(row(77, 34, 47, 3), 30);
             t.sentence("Chains clear the tiles. Uncover", "every hidden picture to win!");
         }},
        {"level140_help1",
         [](Tip& t) {
             t.chain(row(46, 44, 61, 5), 38);
             t.panel(244, 30, 50, 40, 14, ui::grape());
             t.bold("#", 269, 50, 22, ui::grape());
             t.sentence("Link as many fruit as each", "number target asks, in its fruit.");
         }},
        {"level200_help1",
         [](Tip& t) {
             t.chain(row(70, 58, 61, 3), 44);
             drawFruit(t.canvas, t.kind % 6 + 1, 244, 61, 46);
             drawLinkIce(t.canvas, 244, 61, 52, 1);
             t.sentence("Fruit under link ice still links:", "each chain through it cracks it.");
         }},
        {"level215_help1",
         [](Tip& t) {
             // Built from parts because chain() would put a fruit on every point, and the first
             // one here is the ladybug. The loop starts at 1 for that reason, and the finger keeps
             // chain()'s offset of 6 and 9.
             t.link({{60, 61}, {120, 61}, {180, 61}});
             drawLadybug(t.canvas, 60, 61, 44);
             for (int i = 1; i < 3; ++i) drawFruit(t.canvas, t.kind, 60 + i * 60, 61, 44);
             t.pointer(186, 70);
             t.arrow(220, 61);
             drawFlower(t.canvas, 266, 61, 48);
             t.sentence("Chains from a ladybug carry it", "along. Walk it to the flower!");
         }},
    };
    return pictures;
}

}  // namespace

// Writes seven files for each table entry: one per fruit kind, and kind 1 a second time under the
// plain name.
void generateHelpPictures(Output& out) {
    const std::string folder = "csb_ui/ui_help";
    for (const HelpPicture& p : helpPictures())
        for (int kind = 1; kind <= 6; ++kind) {
            // A new Tip for each kind, since drawing only ever adds to a canvas and a reused one
            // would show the previous fruits beneath.
            Tip t(kind);
            p.draw(t);
            save(out, folder, std::string(p.name) + "_" + std::to_string(kind) + "_jelly.png", t.canvas);
            if (kind == 1) save(out, folder, std::string(p.name) + "_jelly.png", t.canvas);
        }
}

}  // namespace assetgen::art
