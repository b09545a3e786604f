// Full screens and menus: backgrounds (JPEG), the title, chapter cards, level selection, loading.
#include "tools/assetgen/art/Screens.h"

#include <cmath>

#include "tools/assetgen/art/Board.h"
#include "tools/assetgen/art/Fruits.h"
#include "tools/assetgen/art/Palette.h"
#include "tools/assetgen/art/Random.h"
#include "tools/assetgen/art/Ui.h"

namespace assetgen::art {

namespace {

// Paints the full-screen and menu pictures with cairo and saves them under their folder and file
// names. generateScreenPictures runs the backgrounds, the title, the level-selection set and the
// loading set; each picture gets its own Canvas, is layered from back to front and ends in save.
// The kThemes table ties a chapter to its name, colours and fruit, and both the chapter cards and
// the chapter ribbons read it. Scattered details come from a Random seeded for that one picture,
// so adding or removing a draw shifts every later detail in it.
struct Theme {
    const char* name;
    Rgb sky, ground;
    // Fruit kind as numbered in Palette.h; it selects the fruit drawn on the card and, through
    // fruitColor, the border, text outline and ribbon colour.
    int fruit;
};

// Chapters 1..6 each take one fruit as their theme.
const Theme kThemes[6] = {
    {"Berry Fields", hex(0xffd3e2), hex(0x8fdc7a), 1},   {"Orange Grove", hex(0xffe2b8), hex(0x9ad86a), 2},
    {"Blueberry Lake", hex(0xcfe3ff), hex(0x7fd0a8), 3}, {"Apple Orchard", hex(0xe2f7c9), hex(0x6cc65a), 4},
    {"Grape Valley", hex(0xe8d6ff), hex(0x9bd08a), 5},   {"Lemon Beach", hex(0xfff3b8), hex(0xf3d98c), 6},
};

// Each puff is an offset and a radius in units of s, so the cloud reaches from x - 1.6s to x +
// 1.65s. All puffs go into one path filled once, which keeps a translucent cloud even where they
// overlap.
void cloud(cairo_t* cr, double x, double y, double s, double alpha) {
    const double puffs[][3] = {
        {0, 0, 1}, {-0.9, 0.25, 0.7}, {0.9, 0.25, 0.75}, {-0.4, -0.35, 0.75}, {0.45, -0.3, 0.7}};
    for (auto& p : puffs) {
        // Without a new sub-path, cairo would join the end of the last circle to the start of this
        // one with a straight line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + p[0] * s, y + p[1] * s, p[2] * s, 0, 2 * M_PI);
    }
    setColor(cr, {1, 1, 1}, alpha);
    cairo_fill(cr);
}

// Paints two overlapping ridges, the paler one first and the full-colour one 40 pixels lower in
// front. With top 660 the left edges start at y 690 and 730. Each outline runs down to h, so the
// ground is solid to the bottom of the picture.
void hills(cairo_t* cr, double w, double h, double top, Rgb color) {
    for (int layer = 0; layer < 2; ++layer) {
        const double y0 = top + layer * 40;
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, y0 + 30);
        cairo_curve_to(cr, w * 0.25, y0 - 30 + layer * 20, w * 0.45, y0 + 40, w * 0.7, y0);
        cairo_curve_to(cr, w * 0.85, y0 - 20, w * 0.95, y0 + 10, w, y0 + 20);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        const Rgb c = layer == 0 ? lighten(color, 0.35) : color;
        setVertical(cr, y0 - 30, lighten(c, 0.15), h, darken(c, 0.1));
        cairo_fill(cr);
    }
}

// Takes four draws from the caller's generator per spot, so changing count also moves whatever the
// caller scatters afterwards.
void bokeh(cairo_t* cr, Random& rnd, int count, double w, double h) {
    for (int i = 0; i < count; ++i) {
        const double x = rnd.range(0, w), y = rnd.range(0, h), r = rnd.range(10, 60);
        glow(cr, x, y, r, {1, 1, 1}, rnd.range(0.15, 0.4));
    }
}

// Layers sky, stripes, optional rainbow, light spots, clouds, optional fruit, hills and flowers on
// a 480 by 800 page. One generator serves all of them in that order, so switching fruits on also
// changes where the flowers land.
void background(Output& out, const std::string& name, Rgb top, Rgb bottom, uint32_t seed, bool fruits,
                bool rainbow) {
    Canvas c(480, 800);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 480, 800);
    setVertical(cr, 0, top, 800, bottom);
    cairo_fill(cr);
    Random rnd(seed);
    // Soft diagonal candy stripes.
    cairo_save(cr);
    // The stripes are 40 wide with 40 between them and reach far beyond the page, because the
    // turned grid must still cover every corner. The surrounding save and restore keep the
    // rotation away from later layers.
    cairo_rotate(cr, -0.5);
    for (int i = -20; i < 30; i += 2) {
        cairo_rectangle(cr, i * 40, -400, 40, 2000);
    }
    setColor(cr, {1, 1, 1}, 0.07);
    cairo_fill(cr);
    cairo_restore(cr);
    if (rainbow) {
        for (int i = 0; i < 6; ++i) {
            // From pi to 2 pi is the upper half, since y grows downwards. Radii fall from 320 to
            // 240 in steps of 16, the same as the line width, so the six bands touch without
            // overlapping.
            cairo_arc(cr, 240, 690, 320 - i * 16, M_PI, 2 * M_PI);
            setColor(cr, fruitColor(i + 1), 0.3);
            cairo_set_line_width(cr, 16);
            cairo_stroke(cr);
        }
    }
    bokeh(cr, rnd, 18, 480, 800);
    for (int i = 0; i < 4; ++i) cloud(cr, rnd.range(40, 440), rnd.range(60, 380), rnd.range(22, 40), 0.75);
    if (fruits) {
        // Faded fruit floating in the air.
        for (int i = 0; i < 12; ++i) {
            // Each fruit gets a canvas of its own so that the fading applies to the finished
            // picture; fading its separate strokes would let the lower ones show through the upper
            // ones.
            Canvas f(90, 90);
            drawFruit(f, 1 + i % 6, 45, 45, rnd.range(40, 80));
            cairo_save(cr);
            cairo_translate(cr, rnd.range(-20, 420), rnd.range(0, 620));
            cairo_set_source_surface(cr, f.surface(), 0, 0);
            cairo_paint_with_alpha(cr, 0.28);
            cairo_restore(cr);
        }
    }
    // Painted after the rainbow, clouds and fruit so that whatever hangs below the ridge
    // disappears behind it.
    hills(cr, 480, 800, 660, hex(0x8fdc7a));
    // Little flowers on the grass.
    for (int i = 0; i < 16; ++i) {
        const double x = rnd.range(10, 470), y = rnd.range(720, 790);
        for (int p = 0; p < 5; ++p) {
            const double a = p * 2 * M_PI / 5;
            cairo_arc(cr, x + 4 * std::cos(a), y + 4 * std::sin(a), 3, 0, 2 * M_PI);
            setColor(cr, {1, 1, 1}, 0.9);
            cairo_fill(cr);
        }
        cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
        setColor(cr, ui::gold());
        cairo_fill(cr);
    }
    save(out, "background", name, c);
}

// Draws the word letter by letter, each one finished before the next starts, so a letter's outline
// may lie over its left neighbour. Widths are measured in a first pass because the centred start
// position needs their total.
void title(Output& out) {
    Canvas c(440, 210);
    cairo_t* cr = c.cr();
    const std::string word = "Velmora";
    // The word fills most of the width whatever the font's metrics.
    const double size = 92 * 380 / textWidth(word, 92);
    useFont(cr, size);
    double total = 0;
    std::vector<double> widths;
    for (char ch : word) {
        const std::string s(1, ch);
        widths.push_back(textWidth(s, size));
        total += widths.back();
    }
    // Each letter is a jelly of its own fruit colour, bobbing on a wave.
    double x = 220 - total / 2;
    // One fruit kind per letter, read by letter index without a check, so a longer word needs more
    // entries here.
    const int colors[] = {1, 2, 6, 4, 3, 5, 7};
    for (size_t i = 0; i < word.size(); ++i) {
        const std::string s(1, word[i]);
        const double cx = x + widths[i] / 2;
        // The first letter sits at y 100, the second at about 107 and the fifth at about 92.
        const double cy = 100 + 8 * std::sin(i * 1.1);
        TextStyle ts = titleText(size);
        const Rgb col = fruitColor(colors[i]);
        ts.top = lighten(col, 0.45);
        ts.bottom = col;
        ts.outline = {1, 1, 1};
        ts.outlineWidth = size * 0.1;
        // The shadow is already painted by softShadow below, so the text style must not add a
        // second one.
        ts.shadowAlpha = 0;
        softShadow(
            c,
            [&](cairo_t* k) {
                useFont(k, size);
                // The shadow, the brown outline and the gloss clip all start from this same point,
                // so the three stay aligned; change them together.
                cairo_move_to(k, cx - widths[i] / 2, cy + size * 0.36);
                cairo_text_path(k, s.c_str());
                cairo_set_line_width(k, size * 0.28);
                cairo_set_line_join(k, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke_preserve(k);
            },
            0, 5, 5, 0.4);
        // Brown outer outline under the white one.
        cairo_save(cr);
        useFont(cr, size);
        cairo_move_to(cr, cx - widths[i] / 2, cy + size * 0.36);
        cairo_text_path(cr, s.c_str());
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, ui::outline());
        // The line is centred on the letter's edge, so 0.13 of the size shows outside it. It goes
        // down before drawText, which then covers the inner part.
        cairo_set_line_width(cr, size * 0.26);
        cairo_stroke(cr);
        cairo_restore(cr);
        drawText(c, s, cx, cy, ts);
        // Gloss on the letter.
        cairo_save(cr);
        useFont(cr, size);
        cairo_move_to(cr, cx - widths[i] / 2, cy + size * 0.36);
        cairo_text_path(cr, s.c_str());
        // Limits the gloss to the letter's own shape; the restore lifts the clip before the next
        // letter.
        cairo_clip(cr);
        gloss(cr, cx, cy - size * 0.22, widths[i] * 0.5, size * 0.2, 0.7);
        cairo_restore(cr);
        x += widths[i];
    }
    drawFruit(c, 1, 40, 40, 56);
    drawFruit(c, 6, 404, 168, 52);
    drawFruit(c, 5, 410, 44, 48);
    for (int i = 0; i < 3; ++i) {
        starPath(cr, 70 + i * 150, 182 - (i % 2) * 150, 8, 3, 4, 0);
        setColor(cr, {1, 1, 1});
        cairo_fill(cr);
    }
    save(out, "csb_ui/ui_menu", "title_jelly.png", c);
}

// The chapter must be 1 to 6, as it indexes kThemes without a check. The card outline is a
// reusable path, needed for the shadow, the clip and the border.
void chapterCard(Output& out, int chapter) {
    const Theme& t = kThemes[chapter - 1];
    Canvas c(400, 184);
    cairo_t* cr = c.cr();
    Shape card = [](cairo_t* k) { roundedRect(k, 6, 6, 388, 168, 30); };
    softShadow(c, card, 0, 5, 6, 0.35);
    cairo_save(cr);
    card(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, 400, 184);
    setVertical(cr, 0, lighten(t.sky, 0.3), 184, t.sky);
    cairo_fill(cr);
    Random rnd(chapter * 31);
    cloud(cr, rnd.range(60, 140), 40, 18, 0.8);
    cloud(cr, rnd.range(240, 330), 30, 14, 0.7);
    hills(cr, 400, 184, 120, t.ground);
    // The chapter's fruit, large, with two small companions.
    drawFruit(c, t.fruit, 310, 98, 120);
    drawFruit(c, t.fruit, 230, 140, 50);
    drawFruit(c, t.fruit, 372, 150, 40);
    cairo_restore(cr);
    // The clip used up the path, so it is built again. Drawing the border after the restore keeps
    // its outer half from being cut off. White at 6 under a dark 2.5 leaves 1.75 of white on
    // either side.
    card(cr);
    setColor(cr, {1, 1, 1});
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    setColor(cr, darken(fruitColor(t.fruit), 0.35));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    TextStyle big = titleText(30);
    big.outline = darken(fruitColor(t.fruit), 0.45);
    drawText(c, "Chapter " + std::to_string(chapter), 110, 58, big, 190);
    TextStyle small = titleText(22);
    small.outline = darken(fruitColor(t.fruit), 0.45);
    drawText(c, t.name, 110, 96, small, 190);
    save(out, "levelimage", "biglevelsprite" + std::to_string(chapter) + "_jelly.png", c);
}

// Draws one level tile. A locked tile is grey, shows a lock and ignores stars; an open one lights
// the first stars of its three, so 2 lights the left and middle ones.
void levelButton(Output& out, const std::string& name, int stars, bool locked) {
    Canvas c(100, 100);
    cairo_t* cr = c.cr();
    const Rgb base = locked ? hex(0xb7b3c8) : hex(0xff8fbf);
    Shape s = [](cairo_t* k) { roundedRect(k, 6, 4, 88, 84, 26); };
    softShadow(c, s, 0, 4, 4, 0.35);
    // The same shape 5 pixels lower in a darker shade; the face covers all but its bottom edge,
    // which gives the tile thickness.
    roundedRect(cr, 6, 9, 88, 84, 26);
    setColor(cr, darken(base, 0.4));
    cairo_fill(cr);
    s(cr);
    setVertical(cr, 4, lighten(base, 0.35), 88, base);
    cairo_fill_preserve(cr);
    setColor(cr, darken(base, 0.45));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_save(cr);
    s(cr);
    cairo_clip(cr);
    gloss(cr, 50, 18, 36, 14, 0.6);
    cairo_restore(cr);
    if (locked) {
        drawLock(c, 50, 44, 56);
    } else {
        // Stars sit low; the level number is drawn above the centre by the game.
        for (int i = 0; i < 3; ++i) {
            const double x = 26 + i * 24, y = i == 1 ? 72 : 70;
            drawStar(c, x, y, i == 1 ? 12 : 11, i < stars);
        }
    }
    save(out, "levelimage", name, c);
}

void levelSelection(Output& out) {
    for (int ch = 1; ch <= 6; ++ch) chapterCard(out, ch);
    for (int ch = 1; ch <= 6; ++ch) {
        Canvas c(360, 96);
        drawRibbon(c, kThemes[ch - 1].name, fruitColor(kThemes[ch - 1].fruit));
        save(out, "levelimage", "leveltitle" + std::to_string(ch) + "_jelly.png", c);
    }
    {
        // Ribbon that carries a chapter's star count, with a lit star before the number (the node
        // file places the count right of the ribbon's middle).
        Canvas c(210, 60);
        drawRibbon(c, "", ui::gold());
        drawStar(c, 58, 28, 15, true);
        save(out, "levelimage", "biglevelcaidai.png", c);
    }
    {
        // Cloud that hides a locked chapter.
        Canvas c(240, 130);
        cairo_t* cr = c.cr();
        Shape s = [](cairo_t* k) {
            const double puffs[][3] = {
                {120, 74, 46}, {66, 84, 34}, {174, 84, 36}, {92, 52, 32}, {150, 50, 30}};
            for (auto& p : puffs) {
                cairo_new_sub_path(k);
                cairo_arc(k, p[0], p[1], p[2], 0, 2 * M_PI);
            }
            // Fills the gaps between the lower puffs and gives the cloud a nearly flat base.
            roundedRect(k, 34, 80, 172, 38, 19);
        };
        softShadow(c, s, 0, 4, 5, 0.25);
        s(cr);
        setVertical(cr, 20, {1, 1, 1}, 120, hex(0xdfe8f7));
        cairo_fill(cr);
        save(out, "levelimage", "biglevelspriteyun_jelly.png", c);
    }
    {
        // Banner behind the level-selection title, wider than the design area so
        // that it still spans the top on a tablet's wider frame (up to 4:5).
        const double w = 640;
        Canvas c(static_cast<int>(w), 130);
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, 0);
        cairo_line_to(cr, w, 100);
        cairo_curve_to(cr, w * 0.75, 126, w * 0.25, 126, 0, 100);
        cairo_close_path(cr);
        setVertical(cr, 0, hex(0xb8f0dc), 126, hex(0x6fd8b6));
        cairo_fill(cr);
        for (int i = 0; i < 22; ++i) {
            const double x = 5 + i * 30;
            // Half discs hanging below the banner, 30 apart. Their height follows a sine, from
            // about 104 at the sides to 116 in the middle, to go with the sagging edge.
            cairo_arc(cr, x, 104 + 12 * std::sin(M_PI * x / w), 11, 0, M_PI);
            setColor(cr, hex(0x4fc69e));
            cairo_fill(cr);
        }
        gloss(cr, w / 2, 12, 220, 14, 0.35);
        save(out, "levelimage", "leveltitlebk.png", c);
    }
    {
        // Soft board behind the level grid.
        Canvas c(460, 470);
        cairo_t* cr = c.cr();
        roundedRect(cr, 6, 6, 448, 458, 36);
        setColor(cr, {1, 1, 1}, 0.45);
        cairo_fill_preserve(cr);
        setColor(cr, {1, 1, 1}, 0.9);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        save(out, "levelimage", "levelselect.png", c);
    }
    // Two page dots of equal size, the plain one first and then the lit one.
    for (int lit = 0; lit < 2; ++lit) {
        Canvas c(22, 22);
        cairo_t* cr = c.cr();
        cairo_arc(cr, 11, 11, 8.5, 0, 2 * M_PI);
        if (lit)
            setVertical(cr, 2, hex(0xffb3d4), 20, hex(0xff4f93));
        else
            setColor(cr, {1, 1, 1}, 0.7);
        cairo_fill_preserve(cr);
        setColor(cr, lit ? hex(0xc02a68) : hex(0x9a95ae));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        save(out, "levelimage", lit ? "dotcai_jelly.png" : "dothui_jelly.png", c);
    }
    for (int s = 0; s <= 3; ++s) levelButton(out, "xing" + std::to_string(s) + ".png", s, false);
    levelButton(out, "suo.png", 0, true);
}

void loading(Output& out) {
    {
        Canvas c(300, 30);
        cairo_t* cr = c.cr();
        roundedRect(cr, 1, 1, 298, 28, 14);
        setColor(cr, hex(0x8a5a7a), 0.6);
        cairo_fill_preserve(cr);
        setColor(cr, {1, 1, 1});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        save(out, "load", "loading00_jelly.png", c);
    }
    {
        Canvas c(300, 30);
        cairo_t* cr = c.cr();
        // The trough's white frame covers the outer 2 pixels and this bar starts at 3, so a thin
        // line of trough stays visible around a full bar.
        roundedRect(cr, 3, 3, 294, 24, 12);
        setVertical(cr, 3, hex(0xffe27a), 27, hex(0xff9a1f));
        cairo_fill(cr);
        gloss(cr, 150, 9, 140, 6, 0.6);
        save(out, "load", "loading01_jelly.png", c);
    }
    {
        Canvas c(330, 100);
        drawText(c, "Loading...", 165, 34, titleText(36));
        for (int i = 0; i < 5; ++i) drawFruit(c, i + 1, 65 + i * 50, 78, 36);
        save(out, "load", "loading03_jelly.png", c);
    }
}

}  // namespace

// Each background has a different seed, so their scattered details differ. Only the first and
// third carry floating fruit, and only the last has the rainbow.
void generateScreenPictures(Output& out) {
    background(out, "menuBk.jpg", hex(0xffc9de), hex(0xffe9c9), 11, true, false);
    background(out, "gamebk1.jpg", hex(0xbfe4ff), hex(0xe8dcff), 12, false, false);
    background(out, "levelbk.jpg", hex(0xc8f2e4), hex(0xd8e8ff), 13, true, false);
    background(out, "biglevbk1.jpg", hex(0xa8dcff), hex(0xe6f6ff), 14, false, true);
    title(out);
    levelSelection(out);
    loading(out);
}

}  // namespace assetgen::art
