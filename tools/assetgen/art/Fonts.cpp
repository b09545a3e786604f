// FreeType rendering of the bitmap fonts and character maps: coloured fill, outline and soft shadow.
#include "tools/assetgen/art/Fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/assetgen/art/Font.h"
#include "tools/assetgen/art/Palette.h"

namespace assetgen::art {

namespace {

// One rendered glyph: premultiplied RGBA floats and its placement relative to the pen and baseline.
struct Glyph {
    int ch = 0;
    int w = 0, h = 0;   // raster size including padding
    // Column of the pen inside the raster: with a padding of 7 and ink starting 2 pixels right of
    // the pen it is 5, and the ink begins at column 7.
    int originX = 0;    // pen x in the raster
    int baselineY = 0;  // baseline row in the raster
    int advance = 0;
    // Stays empty, with w and h at 0, for a character without ink such as the space; callers test
    // w before they place or copy a glyph.
    std::vector<float> rgba;  // w * h * 4
};

// Glyphs pixelSize high, and `widen` times as wide as the font draws them.
void setSize(int pixelSize, double widen = 1.0) {
    // The size is state on the shared face, so this must run before rasterise() or any read of the
    // face's metrics. The width is rounded to the nearest pixel: 28 widened by 1.45 is 40.6 and
    // becomes 41.
    const auto width = static_cast<FT_UInt>(pixelSize * widen + 0.5);
    if (FT_Set_Pixel_Sizes(roundedFace(), width, static_cast<FT_UInt>(pixelSize)) != 0) {
        std::fprintf(stderr, "assetgen: cannot size the font to %d px\n", pixelSize);
        std::exit(1);
    }
}

// Runs a horizontal and then a vertical box average, twice over. One pass reaches `radius` pixels,
// so a radius of 2 spreads coverage up to 4 pixels each way; a radius of 0 returns the input as it
// was.
std::vector<float> blurred(const std::vector<float>& src, int w, int h, int radius) {
    std::vector<float> a = src, b(src.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int d = -radius; d <= radius; ++d) {
                    const int xx = x + d;
                    if (xx >= 0 && xx < w) sum += a[y * w + xx];
                }
                // Dividing by the full window even at the border makes pixels beyond the raster
                // count as zero, so coverage fades out there.
                b[y * w + x] = sum / (2 * radius + 1);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int d = -radius; d <= radius; ++d) {
                    const int yy = y + d;
                    if (yy >= 0 && yy < h) sum += b[yy * w + x];
                }
                a[y * w + x] = sum / (2 * radius + 1);
            }
    }
    return a;
}

// Builds one glyph at the size last given to setSize(): coverage is copied out of the face's slot,
// which the next load overwrites, then widened into an outline, blurred into a shadow and
// composited into one raster.
Glyph rasterise(int ch, const FontLook& look) {
    FT_Face face = roundedFace();
    if (FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_RENDER) != 0) {
        std::fprintf(stderr, "assetgen: the font has no glyph for %d\n", ch);
        std::exit(1);
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    Glyph g;
    g.ch = ch;
    // FreeType advances are in 1/64 pixel, hence the shift. One outline width is added to the
    // spacing, while the outlines of two neighbours together need two, so they can still overlap
    // where the font's own gap is small.
    g.advance = static_cast<int>(slot->advance.x >> 6) + look.outlinePx;
    if (bm.width == 0 || bm.rows == 0) return g;
    const int blur = look.shadowDy > 0 ? 2 : 0;
    // Equal padding on all four sides, for example 3 + 2 + 2 = 7. renderBitmapFont() and
    // renderCharMap() work out the same sum to find the ink again, so all three must change
    // together.
    const int pad = look.outlinePx + blur + look.shadowDy;
    g.w = static_cast<int>(bm.width) + 2 * pad;
    g.h = static_cast<int>(bm.rows) + 2 * pad;
    g.originX = pad - slot->bitmap_left;
    g.baselineY = pad + slot->bitmap_top;
    const int n = g.w * g.h;
    std::vector<float> fill(n, 0.f), outline(n, 0.f);
    // Rows in the FreeType bitmap are `pitch` bytes apart, which need not equal its width.
    for (unsigned y = 0; y < bm.rows; ++y)
        for (unsigned x = 0; x < bm.width; ++x)
            fill[(y + pad) * g.w + (x + pad)] = bm.buffer[y * bm.pitch + x] / 255.f;
    // Round outline: the fill's coverage spread over a disc.
    const int r = look.outlinePx;
    // The extra half pixel rounds the disc: for r = 3 the limit is 12.25, so (3, 1) with 10 is in
    // and (3, 2) with 13 is out. For r = 0 only (0, 0) remains and the outline equals the fill.
    std::vector<std::pair<int, int>> disc;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= (r + 0.5) * (r + 0.5)) disc.push_back({dx, dy});
    // Each pixel takes the strongest coverage found under the disc, which keeps the antialiased
    // edge. The disc contains its own centre, so the outline also lies beneath the whole fill.
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            float m = 0;
            for (const auto& [dx, dy] : disc) {
                const int xx = x + dx, yy = y + dy;
                if (xx < 0 || yy < 0 || xx >= g.w || yy >= g.h) continue;
                const float v = fill[yy * g.w + xx];
                if (v > m) m = v;
            }
            outline[y * g.w + x] = m;
        }
    std::vector<float> shadow(n, 0.f);
    if (look.shadowDy > 0) {
        // The shadow comes from the outline, not the fill, so it follows the glyph's full
        // silhouette. Reading shadowDy rows higher moves it down, and 0.45 caps its opacity.
        std::vector<float> b = blurred(outline, g.w, g.h, blur);
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                const int sy = y - look.shadowDy;
                shadow[y * g.w + x] = sy >= 0 ? b[sy * g.w + x] * 0.45f : 0.f;
            }
    }
    // The gradient is measured from the baseline, not from the raster's top, so glyphs of
    // different heights share it. At size 40 it spans the 28.8 pixels above the baseline; rows
    // below that keep the bottom colour.
    const double cap = look.pixelSize * 0.72;
    g.rgba.assign(static_cast<size_t>(n) * 4, 0.f);
    for (int y = 0; y < g.h; ++y) {
        const double t = std::clamp((y - (g.baselineY - cap)) / cap, 0.0, 1.0);
        const Rgb fc = mix(look.top, look.bottom, t);
        for (int x = 0; x < g.w; ++x) {
            const int i = y * g.w + x;
            // Zero colour with the shadow's alpha is premultiplied black, the lowest layer. The
            // outline and then the fill go over it: outline 0.5 on shadow 0.45 gives alpha 0.5 +
            // 0.45 * 0.5 = 0.725.
            float pr = 0, pg = 0, pb = 0, pa = shadow[i];
            auto over = [&](Rgb c, float a) {
                pr = static_cast<float>(c.r) * a + pr * (1 - a);
                pg = static_cast<float>(c.g) * a + pg * (1 - a);
                pb = static_cast<float>(c.b) * a + pb * (1 - a);
                pa = a + pa * (1 - a);
            };
            over(look.outline, outline[i]);
            over(fc, fill[i]);
            g.rgba[i * 4 + 0] = pr;
            g.rgba[i * 4 + 1] = pg;
            g.rgba[i * 4 + 2] = pb;
            g.rgba[i * 4 + 3] = pa;
        }
    }
    return g;
}

// Copies a glyph raster into the page at (x0, y0), clipped to the clip box.
void blit(Canvas& page, const Glyph& g, int x0, int y0, int cx, int cy, int cw, int ch) {
    // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards,
    // or it may work from stale contents.
    cairo_surface_flush(page.surface());
    unsigned char* data = cairo_image_surface_get_data(page.surface());
    const int stride = cairo_image_surface_get_stride(page.surface());
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            const int px = x0 + x, py = y0 + y;
            if (px < cx || py < cy || px >= cx + cw || py >= cy + ch) continue;
            const float* p = &g.rgba[(y * g.w + x) * 4];
            auto byte = [](float v) {
                return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
            };
            const uint32_t a = byte(p[3]);
            uint32_t r = byte(p[0]), gg = byte(p[1]), b = byte(p[2]);
            // Cairo's ARGB32 is premultiplied, so no colour channel may exceed alpha.
            r = std::min(r, a);
            gg = std::min(gg, a);
            b = std::min(b, a);
            // Replaces the pixel instead of blending, so even the transparent padding of a glyph
            // erases what was there; callers must keep rasters apart or clip them. The stride is
            // in bytes, so the row offset is added before the cast.
            reinterpret_cast<uint32_t*>(data + py * stride)[px] = (a << 24) | (r << 16) | (gg << 8) | b;
        }
    cairo_surface_mark_dirty(page.surface());
}

}  // namespace

// Rasterises codes 32 to 126, packs them on one page, saves that page and returns the matching
// .fnt text, which the caller has to write.
std::string renderBitmapFont(Output& out, const std::string& folder, const std::string& pageName,
                             const FontLook& look) {
    setSize(look.pixelSize);
    FT_Face face = roundedFace();
    std::vector<Glyph> glyphs;
    for (int ch = 32; ch <= 126; ++ch) glyphs.push_back(rasterise(ch, look));
    const int pad = look.outlinePx + (look.shadowDy > 0 ? 2 : 0) + look.shadowDy;
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    // FreeType gives the descender as a negative number below the baseline; negating it yields a
    // depth that can be added to the line height.
    const int descender = static_cast<int>(-(face->size->metrics.descender >> 6));
    const int base = ascender + pad;
    const int lineHeight = ascender + descender + 2 * pad;

    // Shelf packing, tallest-first would pack tighter but code order keeps the page stable and readable.
    const int pageW = look.pixelSize > 36 ? 512 : 256;
    struct Place {
        int x, y;
    };
    std::vector<Place> places(glyphs.size(), {0, 0});
    int x = 1, y = 1, row = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (g.w == 0) continue;
        // Keeps a one-pixel margin at the right edge. A new shelf starts below the tallest glyph
        // of the last one, and the two-pixel gaps match the spacing=2,2 written to the .fnt, so
        // filtering does not pick up a neighbour.
        if (x + g.w + 1 > pageW) {
            x = 1;
            y += row + 2;
            row = 0;
        }
        places[i] = {x, y};
        x += g.w + 2;
        row = std::max(row, g.h);
    }
    // Doubles up to the next power of two that holds the last shelf and a one-pixel margin: y =
    // 150 with a row of 50 needs 201 and gives 256.
    int pageH = 16;
    while (pageH < y + row + 1) pageH *= 2;
    Canvas page(pageW, pageH);
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i].w > 0) blit(page, glyphs[i], places[i].x, places[i].y, 0, 0, pageW, pageH);
    save(out, folder, pageName, page);

    std::string fnt;
    char line[256];
    std::snprintf(
        line, sizeof line,
        "info face=\"Comfortaa\" size=%d bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 "
        "aa=1 padding=0,0,0,0 spacing=2,2 outline=%d\n",
        look.pixelSize, look.outlinePx);
    fnt += line;
    std::snprintf(line, sizeof line, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n",
                  lineHeight, base, pageW, pageH);
    fnt += line;
    fnt += "page id=0 file=\"" + pageName + "\"\n";
    std::snprintf(line, sizeof line, "chars count=%zu\n", glyphs.size());
    fnt += line;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        // Offsets place the raster's pen origin on the pen and its baseline on the line's base.
        const int xoffset = g.w > 0 ? -g.originX : 0;
        // The padding in base and in baselineY cancels out, leaving the ascender minus the ink's
        // height above the baseline: 35 and 29 give 6.
        const int yoffset = g.w > 0 ? base - g.baselineY : 0;
        std::snprintf(
            line, sizeof line,
            "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
            g.ch, places[i].x, places[i].y, g.w, g.h, xoffset, yoffset, g.advance);
        fnt += line;
    }
    return fnt;
}

// Draws the characters of kCharMapCells side by side in equal cells. No metrics are written, so a
// character is found by its index alone. The look's pixelSize is only an upper limit.
void renderCharMap(Output& out, const std::string& folder, const std::string& name, const FontLook& look) {
    const std::string cells = kCharMapCells;
    const int cw = kCharMapCellWidth, chh = kCharMapCellHeight;
    // Largest size whose digits (with outline and shadow) fit a cell.
    FontLook fit = look;
    std::vector<Glyph> glyphs;
    // Digits are narrower than the cells: drawn almost half as wide again they fill them, so a score reads as
    // one number rather than spaced-out digits.
    for (;; --fit.pixelSize) {
        setSize(fit.pixelSize, 1.45);
        glyphs.clear();
        int inkW = 0, inkH = 0;
        for (char c : cells) {
            glyphs.push_back(rasterise(c, fit));
            const int pad = fit.outlinePx + (fit.shadowDy > 0 ? 2 : 0) + fit.shadowDy;
            // Ink width without blur padding but with the outline on both sides: an 18-pixel
            // bitmap with a 3-pixel outline counts as 24. The height below is counted from the
            // baseline up.
            inkW = std::max(inkW, glyphs.back().w - 2 * pad + 2 * fit.outlinePx);
            inkH = std::max(inkH, glyphs.back().baselineY - pad + fit.outlinePx * 2 + fit.shadowDy);
        }
        // Leaving by break skips the decrement, so `fit` and `glyphs` both hold the accepted size
        // for the code below. At 8 pixels the search ends even without a fit, and the blit clips
        // whatever sticks out.
        if ((inkW <= cw - 1 && inkH <= chh - 2) || fit.pixelSize <= 8) break;
    }
    // One baseline for all cells, centring the digit height.
    const Glyph& zero = glyphs[0];
    const int pad = fit.outlinePx + (fit.shadowDy > 0 ? 2 : 0) + fit.shadowDy;
    const int digitTop = zero.baselineY - pad;  // pixels from the baseline to the top of "0"
    // Equal space above and below the digit: a cell 40 high and a digit of 24 put the baseline at
    // row 32 and the digit's top at row 8.
    const int baseline = (chh + digitTop) / 2;
    Canvas page(cw * static_cast<int>(cells.size()), chh);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        const int inkLeft = pad - fit.outlinePx, inkRight = g.w - pad + fit.outlinePx;
        // Centres the outlined ink, not the padded raster. In a 30-pixel cell, ink 24 wide
        // starting at raster column 4 gives an offset of 3 - 4 = -1, so the ink begins at column
        // 3.
        const int x0 = static_cast<int>(i) * cw + (cw - (inkRight - inkLeft)) / 2 - inkLeft;
        const int y0 = baseline - g.baselineY;
        // Clipping to the cell matters because the padded raster can be wider than it and would
        // overwrite the neighbouring digit.
        blit(page, g, x0, y0, static_cast<int>(i) * cw, 0, cw, chh);
    }
    save(out, folder, name, page);
}

void generateFontFiles(Output& out) {
    const std::string f = "number";
    struct Font {
        const char* fnt;
        const char* page;
        FontLook look;
    };
    const Font fonts[] = {
        // Moves on the HUD, counts on pieces, level numbers on the selection buttons.
        {"game_move.fnt", "game_move.png", {40, {1, 1, 1}, hex(0xfff0c0), ui::outline(), 3, 2}},
        // Scores and the chain-length bubble.
        {"win_score.fnt", "win_score.png", {36, hex(0xfff7a8), hex(0xffa51f), hex(0x9a4300), 3, 2}},
        // Level label of the gift dialog.
        {"fnt_giflevel.fnt", "fnt_giflevel.png", {30, {1, 1, 1}, hex(0xffd6ea), hex(0x7a2f9a), 3, 2}},
        // Level labels on the HUD and the result dialogs, and the moves line of the won dialog.
        {"game_level.fnt", "game_level.png", {26, {1, 1, 1}, hex(0xffe6f0), hex(0xb03a6a), 2, 1}},
        {"win_level.fnt", "win_level.png", {32, {1, 1, 1}, hex(0xfff0c0), ui::outline(), 3, 2}},
        {"win_move.fnt", "win_move.png", {30, {1, 1, 1}, hex(0xd8ffc8), hex(0x2f7a22), 3, 2}},
    };
    // Rendering the text also saves the page picture, so each page is stored before its .fnt.
    for (const Font& font : fonts) out.writeText(f, font.fnt, renderBitmapFont(out, f, font.page, font.look));
    for (int k = 1; k <= 6; ++k) {
        const Rgb c = fruitColor(k);
        renderCharMap(out, f, "number_score" + std::to_string(k) + "_jelly.png",
                      {28, {1, 1, 1}, lighten(c, 0.2), darken(c, 0.68), 3, 2});
    }
    renderCharMap(out, f, "fruitnumber_jelly.png", {28, {1, 1, 1}, hex(0xfff0c0), ui::outline(), 2, 1});
}

}  // namespace assetgen::art
