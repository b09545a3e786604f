// Effect pictures (white, so node files tint them per colour), their packed sheet and the gift-box page.
#include "tools/assetgen/art/Sheets.h"

#include <cmath>
#include <functional>

#include "tools/assetgen/art/Canvas.h"
#include "tools/assetgen/art/Palette.h"

namespace assetgen::art {

namespace {

using Draw = std::function<void(Canvas&, double ox, double oy)>;

// Draws effect and gift-box pieces with cairo and packs them onto sheet pages, while also
// reporting where each piece lies. Each piece is an Item whose draw function takes an offset, so
// the same code can paint a picture of its own at (0, 0) or a frame anywhere on a page. Packing
// turns an item list into frames in the same order, and writePage matches the two by index. The
// frame and size getters read the same stored packing that the pages are painted from, so the
// reported positions agree with the pixels.
struct Item {
    std::string name;
    int w, h;
    Draw draw;  // draws with the item's top-left corner at (ox, oy)
};

const Rgb kWhite = {1, 1, 1};

// Lists the effect pieces; each entry becomes both a separate picture and a frame on the sheet.
// The order decides the layout, so inserting an entry can move all the frames after it. Every draw
// function must add x and y to its coordinates and stay inside its w by h box, because the sheet
// clips whatever sticks out.
std::vector<Item> effectItems() {
    std::vector<Item> items;
    items.push_back({"fx_glow.png", 96, 96,
                     [](Canvas& c, double x, double y) { glow(c.cr(), x + 48, y + 48, 47, kWhite, 1); }});
    items.push_back({"fx_ring.png", 96, 96, [](Canvas& c, double x, double y) {
                         cairo_t* cr = c.cr();
                         cairo_pattern_t* p =
                             cairo_pattern_create_radial(x + 48, y + 48, 30, x + 48, y + 48, 47);
                         cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
                         cairo_pattern_add_color_stop_rgba(p, 0.55, 1, 1, 1, 1);
                         cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
                         cairo_set_source(cr, p);
                         cairo_arc(cr, x + 48, y + 48, 47, 0, 2 * M_PI);
                         cairo_fill(cr);
                         // The context holds its own reference to the pattern, so this only gives
                         // up the one taken at creation.
                         cairo_pattern_destroy(p);
                     }});
    items.push_back({"fx_spark.png", 48, 48, [](Canvas& c, double x, double y) {
                         glow(c.cr(), x + 24, y + 24, 14, kWhite, 0.8);
                         starPath(c.cr(), x + 24, y + 24, 23, 4, 4, 0);
                         setColor(c.cr(), kWhite);
                         cairo_fill(c.cr());
                     }});
    items.push_back({"fx_star.png", 40, 40, [](Canvas& c, double x, double y) {
                         glow(c.cr(), x + 20, y + 20, 20, kWhite, 0.5);
                         starPath(c.cr(), x + 20, y + 21, 16, 7.5, 5);
                         setColor(c.cr(), kWhite);
                         cairo_fill(c.cr());
                     }});
    items.push_back({"fx_dot.png", 16, 16,
                     [](Canvas& c, double x, double y) { glow(c.cr(), x + 8, y + 8, 8, kWhite, 1); }});
    items.push_back({"fx_beam.png", 256, 48, [](Canvas& c, double x, double y) {
                         cairo_t* cr = c.cr();
                         // Bright core, soft edges, fading ends.
                         cairo_pattern_t* v = cairo_pattern_create_linear(0, y, 0, y + 48);
                         cairo_pattern_add_color_stop_rgba(v, 0, 1, 1, 1, 0);
                         cairo_pattern_add_color_stop_rgba(v, 0.4, 1, 1, 1, 0.85);
                         cairo_pattern_add_color_stop_rgba(v, 0.5, 1, 1, 1, 1);
                         cairo_pattern_add_color_stop_rgba(v, 0.6, 1, 1, 1, 0.85);
                         cairo_pattern_add_color_stop_rgba(v, 1, 1, 1, 1, 0);
                         // Only the alpha of this second gradient counts, as it serves as a mask;
                         // its black is never seen. It fades over 12 percent of 256, about 31
                         // pixels, at each end.
                         cairo_pattern_t* h = cairo_pattern_create_linear(x, 0, x + 256, 0);
                         cairo_pattern_add_color_stop_rgba(h, 0, 0, 0, 0, 0);
                         cairo_pattern_add_color_stop_rgba(h, 0.12, 0, 0, 0, 1);
                         cairo_pattern_add_color_stop_rgba(h, 0.88, 0, 0, 0, 1);
                         cairo_pattern_add_color_stop_rgba(h, 1, 0, 0, 0, 0);
                         cairo_save(cr);
                         // A mask has no outline of its own and paints the whole clip area, so
                         // this rectangle bounds it to the item's box.
                         cairo_rectangle(cr, x, y, 256, 48);
                         cairo_clip(cr);
                         cairo_set_source(cr, v);
                         // Multiplies the two alphas: on the centre line, where the beam is full
                         // white, a point 15 pixels from the end comes out about half transparent.
                         cairo_mask(cr, h);
                         cairo_restore(cr);
                         cairo_pattern_destroy(v);
                         cairo_pattern_destroy(h);
                     }});
    items.push_back(
        {"fx_burst.png", 128, 128, [](Canvas& c, double x, double y) {
             cairo_t* cr = c.cr();
             for (int i = 0; i < 16; ++i) {
                 // Sixteen rays 22.5 degrees apart, alternately 62 and 46 long. Each is a thin
                 // triangle whose base corners lie 6 from the centre at 1.4 radians, nearly a
                 // right angle, on either side of the ray.
                 const double a = i * M_PI / 8, len = (i % 2) ? 46 : 62;
                 cairo_move_to(cr, x + 64 + 6 * std::cos(a + 1.4), y + 64 + 6 * std::sin(a + 1.4));
                 cairo_line_to(cr, x + 64 + len * std::cos(a), y + 64 + len * std::sin(a));
                 cairo_line_to(cr, x + 64 + 6 * std::cos(a - 1.4), y + 64 + 6 * std::sin(a - 1.4));
                 cairo_close_path(cr);
             }
             setColor(cr, kWhite, 0.85);
             // All rays are filled as one path, so their overlap near the centre does not build up
             // to a denser white.
             cairo_fill(cr);
             glow(cr, x + 64, y + 64, 40, kWhite, 1);
         }});
    items.push_back({"fx_link.png", 64, 28, [](Canvas& c, double x, double y) {
                         // A bold band with a dark edge, so the link reads between the fruit it
                         // joins; the node file tints the white core.
                         cairo_t* cr = c.cr();
                         // The dark shape extends 3 pixels beyond the white one on all sides, and
                         // that margin is the visible edge.
                         roundedRect(cr, x + 1, y + 2, 62, 24, 12);
                         setColor(cr, hex(0x5a2a12), 0.9);
                         cairo_fill(cr);
                         roundedRect(cr, x + 4, y + 5, 56, 18, 9);
                         setColor(cr, kWhite);
                         cairo_fill(cr);
                         roundedRect(cr, x + 8, y + 8, 48, 5, 2.5);
                         setColor(cr, kWhite, 0.9);
                         cairo_fill(cr);
                     }});
    items.push_back({"fx_select.png", 80, 80, [](Canvas& c, double x, double y) {
                         // Selection ring: a white band edged dark, inside a fruit's outline so the
                         // rings of neighbours leave the link between them in view; tinted in the
                         // piece's colour by the node file.
                         cairo_t* cr = c.cr();
                         const double r = 24;
                         cairo_arc(cr, x + 40, y + 40, r, 0, 2 * M_PI);
                         setColor(cr, hex(0x3a1a10), 0.9);
                         // Nine wide under five wide on the same circle leaves a dark line of 2
                         // pixels both inside and outside the white band.
                         cairo_set_line_width(cr, 9);
                         cairo_stroke(cr);
                         cairo_arc(cr, x + 40, y + 40, r, 0, 2 * M_PI);
                         setColor(cr, kWhite);
                         cairo_set_line_width(cr, 5);
                         cairo_stroke(cr);
                         for (int i = 0; i < 4; ++i) {
                             // Four beads on the diagonals, painted after the band so that they
                             // cover it. The white radius of 3.3 inside 5 leaves a dark rim of
                             // 1.7.
                             const double a = M_PI / 4 + i * M_PI / 2;
                             const double bx = x + 40 + r * std::cos(a), by = y + 40 + r * std::sin(a);
                             cairo_arc(cr, bx, by, 5, 0, 2 * M_PI);
                             setColor(cr, hex(0x3a1a10), 0.9);
                             cairo_fill(cr);
                             cairo_arc(cr, bx, by, 3.3, 0, 2 * M_PI);
                             setColor(cr, kWhite);
                             cairo_fill(cr);
                         }
                     }});
    items.push_back({"fx_portal.png", 80, 40, [](Canvas& c, double x, double y) {
                         cairo_t* cr = c.cr();
                         cairo_save(cr);
                         cairo_translate(cr, x + 40, y + 20);
                         // Flattens the circles into ellipses. The outer one reaches 36 + 3 with
                         // its line, which becomes about 17.6 vertically and fits the half height
                         // of 20. The lines are squeezed as well, so they look thinner at top and
                         // bottom.
                         cairo_scale(cr, 1, 0.45);
                         for (int i = 0; i < 3; ++i) {
                             // Radii 36, 26 and 16. Each arc covers 4.5 radians, leaving a gap of
                             // roughly 100 degrees, and starts 0.8 further round than the last,
                             // which gives the swirl.
                             cairo_arc(cr, 0, 0, 36 - i * 10, i * 0.8, i * 0.8 + 4.5);
                             setColor(cr, kWhite, 0.9 - i * 0.2);
                             cairo_set_line_width(cr, 6);
                             cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                             cairo_stroke(cr);
                         }
                         cairo_restore(cr);
                     }});
    items.push_back({"fx_arrow.png", 40, 40, [](Canvas& c, double x, double y) {
                         cairo_t* cr = c.cr();
                         cairo_move_to(cr, x + 10, y + 6);
                         cairo_line_to(cr, x + 30, y + 20);
                         cairo_line_to(cr, x + 10, y + 34);
                         // The path stays open and is only stroked, so the result is a chevron
                         // pointing right, with rounded ends and tip.
                         setColor(cr, kWhite);
                         cairo_set_line_width(cr, 7);
                         cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                         cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                         cairo_stroke(cr);
                     }});
    items.push_back({"fx_shard.png", 24, 24, [](Canvas& c, double x, double y) {
                         cairo_t* cr = c.cr();
                         cairo_move_to(cr, x + 4, y + 8);
                         cairo_line_to(cr, x + 15, y + 2);
                         cairo_line_to(cr, x + 21, y + 15);
                         cairo_line_to(cr, x + 8, y + 21);
                         cairo_close_path(cr);
                         setColor(cr, kWhite, 0.85);
                         cairo_fill_preserve(cr);
                         setColor(cr, kWhite);
                         cairo_set_line_width(cr, 1.5);
                         cairo_stroke(cr);
                     }});
    return items;
}

// Draws the box body or the lid to the size given; the lid flag only changes the corner radius of
// the painted shape. The 2 pixel inset leaves room for the outer half of the 3 wide outline.
void giftBox(cairo_t* cr, double x, double y, double w, double h, bool lid) {
    const Rgb paper = hex(0xff5c8f), ribbon = ui::gold();
    roundedRect(cr, x + 2, y + 2, w - 4, h - 4, lid ? 10 : 8);
    setVertical(cr, y, lighten(paper, 0.3), y + h, darken(paper, 0.12));
    cairo_fill_preserve(cr);
    setColor(cr, darken(paper, 0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Polka dots and the ribbon.
    cairo_save(cr);
    roundedRect(cr, x + 2, y + 2, w - 4, h - 4, 8);
    // Cuts off dots and ribbon at the paper's edge, so the loops below may run past it.
    cairo_clip(cr);
    for (double yy = y + 10; yy < y + h; yy += 22)
        for (double xx = x + 10 + (static_cast<int>((yy - y) / 22) % 2) * 11; xx < x + w; xx += 22) {
            cairo_arc(cr, xx, yy, 3.5, 0, 2 * M_PI);
            setColor(cr, {1, 1, 1}, 0.45);
            cairo_fill(cr);
        }
    // The ribbon comes after the dots to hide those beneath it.
    cairo_rectangle(cr, x + w / 2 - 12, y, 24, h);
    setVertical(cr, y, lighten(ribbon, 0.3), y + h, darken(ribbon, 0.1));
    cairo_fill(cr);
    gloss(cr, x + w / 2, y + h * 0.2, w * 0.42, h * 0.2, 0.55);
    cairo_restore(cr);
}

// Pieces of the gift-box page. Unlike the effects they are painted only on the page, so their
// names are plain region names without a file extension.
std::vector<Item> giftItems() {
    std::vector<Item> items;
    items.push_back({"glow", 128, 128, [](Canvas& c, double x, double y) {
                         glow(c.cr(), x + 64, y + 64, 63, hex(0xfff2a8), 1);
                     }});
    items.push_back(
        {"box", 140, 100, [](Canvas& c, double x, double y) { giftBox(c.cr(), x, y, 140, 100, false); }});
    items.push_back(
        {"lid", 156, 46, [](Canvas& c, double x, double y) { giftBox(c.cr(), x, y, 156, 46, true); }});
    items.push_back({"bow", 104, 64, [](Canvas& c, double x, double y) {
                         cairo_t* cr = c.cr();
                         const Rgb r = ui::gold();
                         // The two loops are mirror images: side is -1 for the left and 1 for the
                         // right, and it flips every horizontal offset from the middle at x + 52.
                         for (int side = -1; side <= 1; side += 2) {
                             cairo_move_to(cr, x + 52, y + 40);
                             cairo_curve_to(cr, x + 52 + side * 20, y - 4, x + 52 + side * 54, y + 4,
                                            x + 52 + side * 44, y + 40);
                             cairo_curve_to(cr, x + 52 + side * 36, y + 58, x + 52 + side * 14, y + 50,
                                            x + 52, y + 40);
                             cairo_close_path(cr);
                             setVertical(cr, y, lighten(r, 0.35), y + 60, darken(r, 0.12));
                             cairo_fill_preserve(cr);
                             setColor(cr, hex(0xa85a00));
                             cairo_set_line_width(cr, 2.5);
                             cairo_stroke(cr);
                         }
                         // The knot is painted last to cover the point where both loops meet. Its
                         // outline reuses the line width of 2.5 set in the loop.
                         cairo_arc(cr, x + 52, y + 40, 10, 0, 2 * M_PI);
                         setVertical(cr, y + 30, lighten(r, 0.4), y + 50, r);
                         cairo_fill_preserve(cr);
                         setColor(cr, hex(0xa85a00));
                         cairo_stroke(cr);
                     }});
    items.push_back({"star", 40, 40, [](Canvas& c, double x, double y) {
                         starPath(c.cr(), x + 20, y + 21, 18, 8, 5);
                         setColor(c.cr(), hex(0xfff3a0));
                         cairo_fill_preserve(c.cr());
                         setColor(c.cr(), hex(0xe0a000));
                         cairo_set_line_width(c.cr(), 2);
                         cairo_stroke(c.cr());
                     }});
    items.push_back({"shadow", 140, 30, [](Canvas& c, double x, double y) {
                         cairo_t* cr = c.cr();
                         cairo_save(cr);
                         cairo_translate(cr, x + 70, y + 15);
                         // Squashes the round glow to a fifth of its height: radius 68 becomes
                         // 13.6, just inside the half height of 15.
                         cairo_scale(cr, 1, 0.2);
                         glow(cr, 0, 0, 68, {0, 0, 0}, 0.5);
                         cairo_restore(cr);
                     }});
    return items;
}

// Result of packing: one frame per item, in the order of the items, plus the page size. The width
// is the one requested, while the height follows from the rows.
struct Packed {
    std::vector<SheetFrame> frames;
    int width = 0, height = 0;
};

// Shelf packing in list order with a 2-pixel gutter: deterministic, and good enough for a dozen frames.
Packed pack(const std::vector<Item>& items, int pageWidth) {
    Packed p;
    p.width = pageWidth;
    int x = 0, y = 0, row = 0;
    for (const Item& it : items) {
        // Starts a new row when the item would pass the right edge; it may end exactly on it, as
        // the gutter is not counted. With the effects, the fifth item leaves x at 306, and 306 +
        // 256 exceeds 512, so the beam goes to (0, 98), below a row 96 high plus the gutter. Items
        // must not be wider than the page.
        if (x + it.w > pageWidth) {
            x = 0;
            y += row + 2;
            row = 0;
        }
        p.frames.push_back({it.name, x, y, it.w, it.h});
        x += it.w + 2;
        row = std::max(row, it.h);
    }
    // The last row is still open here, so its height is added without a gutter. For the effects
    // that is 228 + 80 = 308. An empty list gives height 0.
    p.height = y + row;
    return p;
}

// Packs on the first call and keeps the result, so the frame list and both sizes come from one
// packing and the returned reference stays valid while the program runs.
const Packed& effectPacked() {
    static const Packed p = pack(effectItems(), 512);
    return p;
}

const Packed& giftPacked() {
    static const Packed p = pack(giftItems(), 512);
    return p;
}

// The items and the packing must come from the same list in the same order, since frame i places
// item i.
void writePage(Output& out, const std::string& folder, const std::string& name,
               const std::vector<Item>& items, const Packed& packed) {
    Canvas page(packed.width, packed.height);
    for (size_t i = 0; i < items.size(); ++i) {
        const SheetFrame& f = packed.frames[i];
        cairo_save(page.cr());
        cairo_rectangle(page.cr(), f.x, f.y, f.w, f.h);
        // Keeps soft edges out of the neighbouring frames. The restore is needed for each item,
        // because cairo clips only ever shrink: without it the next item's box would be
        // intersected with this one and nothing would appear. It also resets line widths and caps.
        cairo_clip(page.cr());
        items[i].draw(page, f.x, f.y);
        cairo_restore(page.cr());
    }
    save(out, folder, name, page);
}

}  // namespace

// The getters need no picture to be generated first; the first call packs the list by itself.
const std::vector<SheetFrame>& effectSheetFrames() {
    return effectPacked().frames;
}
int effectSheetWidth() {
    return effectPacked().width;
}
int effectSheetHeight() {
    return effectPacked().height;
}
const std::vector<SheetFrame>& giftBoxRegions() {
    return giftPacked().frames;
}
int giftBoxPageWidth() {
    return giftPacked().width;
}
int giftBoxPageHeight() {
    return giftPacked().height;
}

// Writes every effect as a separate file, then both sheets. The lists here are built anew, yet
// they match the stored packings because the list functions return the same items in the same
// order each time.
void generateSheetPictures(Output& out) {
    const std::vector<Item> fx = effectItems();
    for (const Item& it : fx) {
        Canvas c(it.w, it.h);
        it.draw(c, 0, 0);
        save(out, "effect", it.name, c);
    }
    writePage(out, "effect", "effect.png", fx, effectPacked());
    writePage(out, "csb_ui/ui_gif", "lihe.png", giftItems(), giftPacked());
}

}  // namespace assetgen::art
