// Cairo drawing kit: encoders, shapes, blur, gloss and rounded text.
#include "tools/assetgen/art/Canvas.h"

#include <cairo-ft.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "tools/assetgen/art/Font.h"

namespace assetgen::art {

// Draws vector shapes, blurred shadows and outlined text through cairo, then packs the finished
// picture as PNG or JPEG bytes for the output. The path helpers only add to a context's current
// path, and the caller chooses the source and fills or strokes it. softShadow takes such a path as
// a callback, rasterises it into a coverage layer, blurs that and paints it through as one colour.
// drawText builds on this, with shadow, outline and fill laid down in that order. Source, matrix
// and path live in the cairo context, so what one helper sets stays for the next unless it saves
// and restores.
Rgb hex(uint32_t rgb) {
    // Bits above the low 24 are ignored: 0xFF8000 gives 1, about 0.502 and 0.
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

// t is not clamped, so values outside 0 to 1 run past the end colours. With a channel at 0.2 and
// 0.6, t = 0.25 gives 0.3.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb lighten(Rgb c, double t) {
    return mix(c, {1, 1, 1}, t);
}
Rgb darken(Rgb c, double t) {
    return mix(c, {0, 0, 0}, t);
}

// The context is built from surface_, so surface_ must be declared before cr_ in the class,
// whatever order is written here. A new ARGB32 surface starts fully transparent.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// cairo hands over the encoded PNG in pieces, so each call appends to the vector behind closure.
static cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::vector<uint8_t> Canvas::png() {
    cairo_surface_flush(surface_);
    std::vector<uint8_t> bytes;
    // An encoding failure ends the whole program, so callers never get a partial picture.
    if (cairo_surface_write_to_png_stream(surface_, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: PNG encoding failed\n");
        std::exit(1);
    }
    return bytes;
}

// Encodes row by row into memory. JPEG has no alpha, so see-through pixels come out blended with
// white.
std::vector<uint8_t> Canvas::jpeg(int quality) {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);

    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    // The standard libjpeg handler prints a message and exits on a fatal error, which is why no
    // call below is checked.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width_);
    info.image_height = static_cast<JDIMENSION>(height_);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it must be set first; the quality call then
    // adjusts the tables these defaults install.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width_) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what moves this loop on.
    while (info.next_scanline < info.image_height) {
        const auto* px = reinterpret_cast<const uint32_t*>(data + info.next_scanline * stride);
        for (int x = 0; x < width_; ++x) {
            // Premultiplied ARGB over white.
            const uint32_t p = px[x];
            const unsigned a = p >> 24;
            // A premultiplied channel is at most a, so the sum cannot pass 255. Half-transparent
            // red (a = 128, red 128, green 0) becomes red 255, green 127.
            row[x * 3 + 0] = static_cast<unsigned char>(((p >> 16) & 0xff) + 255 - a);
            row[x * 3 + 1] = static_cast<unsigned char>(((p >> 8) & 0xff) + 255 - a);
            row[x * 3 + 2] = static_cast<unsigned char>((p & 0xff) + 255 - a);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    // jpeg_mem_dest allocates the buffer with malloc and leaves it to the caller, so it is freed
    // here once its bytes are copied.
    free(buffer);
    return bytes;
}

void save(Output& out, const std::string& folder, const std::string& name, Canvas& canvas) {
    // The match is case-sensitive and needs at least one character before the extension; other
    // names are encoded as PNG.
    const bool isJpeg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
    out.write(folder, name, isJpeg ? canvas.jpeg(90) : canvas.png());
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Capping at half the shorter side stops opposite corners overlapping: a 40 by 20 box asked
    // for radius 16 gets 10, which makes a pill.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, cairo would join the first arc to whatever point was current. The
    // straight sides come from the lines cairo adds between arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Alternates outer and inner vertices, 180 / points degrees apart, so 5 points give 10 vertices at
// 36 degree steps. As y grows downwards, turnDeg = -90 puts the first tip at the top.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turnDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double a = (turnDeg + i * 180.0 / points) * M_PI / 180.0;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// The coordinates are fixed, with x from 13 to 76 and y from 20 to 96, so position and size must
// come from the context's matrix.
void handPath(cairo_t* cr) {
    cairo_move_to(cr, 30, 28);
    cairo_curve_to(cr, 30, 20, 40, 20, 40, 28);
    cairo_line_to(cr, 41, 52);
    cairo_curve_to(cr, 44, 46, 52, 47, 53, 54);
    cairo_curve_to(cr, 56, 49, 64, 50, 65, 58);
    cairo_curve_to(cr, 68, 54, 76, 56, 76, 64);
    cairo_line_to(cr, 75, 78);
    cairo_curve_to(cr, 73, 90, 64, 96, 52, 96);
    cairo_curve_to(cr, 40, 96, 34, 90, 28, 80);
    cairo_line_to(cr, 17, 63);
    cairo_curve_to(cr, 13, 57, 20, 51, 26, 56);
    cairo_line_to(cr, 31, 62);
    cairo_close_path(cr);
}

// Two mirrored curves meet at the bottom tip and the top notch. With s = 100 the tip is 42 below
// cy and the notch 22 above it.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.42);
    cairo_curve_to(cr, cx - s * 0.62, cy - s * 0.02, cx - s * 0.42, cy - s * 0.5, cx, cy - s * 0.22);
    cairo_curve_to(cr, cx + s * 0.42, cy - s * 0.5, cx + s * 0.62, cy - s * 0.02, cx, cy + s * 0.42);
    cairo_close_path(cr);
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Beyond y0 and y1 the end colours continue, cairo's default for gradients. The coordinates are in
// the user space current at this call.
void setVertical(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    // The context keeps its own reference, so dropping ours here leaves the source usable.
    cairo_pattern_destroy(p);
}

// One box pass over rows (step 1) or columns (step = stride) of an 8-bit channel, with zeros beyond the
// edges.
static void boxBlurLines(unsigned char* px, int count, int length, int lineStep, int step, int radius,
                         std::vector<int>& line) {
    const int window = radius * 2 + 1;
    // Padding with radius zeros at both ends lets the window slide past the edges without bounds
    // tests. Later lines overwrite only the middle, so the padding stays zero.
    line.assign(static_cast<size_t>(length + 2 * radius), 0);
    for (int l = 0; l < count; ++l) {
        unsigned char* p = px + static_cast<ptrdiff_t>(l) * lineStep;
        // The line is copied out first because results go back into the same pixels, and later
        // sums still need the unblurred values.
        for (int i = 0; i < length; ++i) line[i + radius] = p[static_cast<ptrdiff_t>(i) * step];
        int sum = 0;
        for (int i = 0; i < window; ++i) sum += line[i];
        for (int i = 0; i < length; ++i) {
            p[static_cast<ptrdiff_t>(i) * step] = static_cast<unsigned char>(sum / window);
            // The window for pixel i covers line[i] to line[i + window - 1], centred on the pixel.
            // The test skips the read past the end after the last pixel.
            if (i + window < length + 2 * radius) sum += line[i + window];
            sum -= line[i];
        }
    }
}

// Expects one byte per pixel, as in an A8 surface. Three box passes each way approximate a
// Gaussian; radius 3 gives r = 1, so coverage spreads 3 pixels.
void blurAlpha(cairo_surface_t* surface, int radius) {
    if (radius <= 0) return;
    cairo_surface_flush(surface);
    unsigned char* px = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int r = std::max(1, radius / 2);
    std::vector<int> line;
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurLines(px, h, w, stride, 1, r, line);
        boxBlurLines(px, w, h, 1, stride, r, line);
    }
    // The pixels were changed behind cairo's back, so it must be told before it draws from the
    // surface again.
    cairo_surface_mark_dirty(surface);
}

// The callback runs twice, once to measure and once to draw, so it must build the same path both
// times and leave it current for the fill.
void softShadow(Canvas& canvas, const std::function<void(cairo_t*)>& shape, double dx, double dy, int blur,
                double alpha, Rgb color) {
    // The shape is given in the canvas's current user space; the offset is in pixels. Only the shape's
    // box (plus the blur's reach) is blurred, which keeps big pictures cheap.
    cairo_t* dst = canvas.cr();
    cairo_matrix_t m;
    cairo_get_matrix(dst, &m);
    double x0, y0, x1, y1;
    {
        // Measured on a scratch surface: some shapes stroke as they build.
        Canvas probe(1, 1);
        cairo_set_matrix(probe.cr(), &m);
        shape(probe.cr());
        // cairo stores paths in device space, so resetting the matrix after building makes the
        // extents come out in pixels.
        cairo_identity_matrix(probe.cr());
        cairo_fill_extents(probe.cr(), &x0, &y0, &x1, &y1);
    }
    // An empty path, such as text of spaces only, has no box and casts no shadow.
    if (x1 <= x0 || y1 <= y0) return;
    const int reach = blur * 2 + 16;  // also covers strokes a shape adds
    const int lx = static_cast<int>(std::floor(x0 + dx)) - reach,
              ly = static_cast<int>(std::floor(y0 + dy)) - reach;
    // The extra pixel covers the fraction lost when the origin is floored. A shape 20 wide with
    // blur 3 has reach 22 and a layer 65 wide.
    const int lw = static_cast<int>(std::ceil(x1 - x0)) + 2 * reach + 1;
    const int lh = static_cast<int>(std::ceil(y1 - y0)) + 2 * reach + 1;
    // A single-channel layer: a shadow has one colour, so only its coverage needs blurring.
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_A8, lw, lh);
    cairo_t* cr = cairo_create(layer);
    // The shift is applied after the shape's own matrix, so it counts in pixels. With x0 = 10.5,
    // dx = 0 and reach 22, lx is -12 and the edge lands at 22.5 in the layer.
    cairo_translate(cr, dx - lx, dy - ly);
    cairo_transform(cr, &m);
    shape(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    blurAlpha(layer, blur);
    cairo_save(dst);
    // lx and ly are pixels, so the caller's scale or rotation must not apply again; restore brings
    // it back.
    cairo_identity_matrix(dst);
    setColor(dst, color, alpha);
    cairo_mask_surface(dst, layer, lx, ly);
    cairo_restore(dst);
    cairo_surface_destroy(layer);
}

// Fades from alpha at the centre to nothing at the rim, through 0.55 of it at 45% of the radius.
// The arc joins any path already open, so start with none; the source is left changed.
void glow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, alpha * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A unit circle and a -1 to 1 gradient are stretched together, so the fade always spans the
    // ellipse's height. rx and ry must not be zero, since cairo rejects a matrix it cannot invert.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -1, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void useFont(cairo_t* cr, double size) {
    // Created on first use and shared by all contexts for the life of the program. cairo does not
    // own the FreeType face, so that must stay loaded too.
    static cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(roundedFace(), 0);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    // Hinting off keeps shapes identical whatever the size, so layouts do not jump.
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, opts);
    cairo_font_options_destroy(opts);
}

// Returns the advance width, which includes the side spacing and trailing spaces but no outline.
double textWidth(const std::string& text, double size) {
    Canvas probe(1, 1);
    useFont(probe.cr(), size);
    cairo_text_extents_t ext;
    cairo_text_extents(probe.cr(), text.c_str(), &ext);
    return ext.x_advance;
}

void drawText(Canvas& canvas, const std::string& text, double cx, double cy, TextStyle style,
              double maxWidth) {
    if (maxWidth > 0) {
        const double w = textWidth(text, style.size) + style.outlineWidth * 2;
        if (w > maxWidth) {
            // Text 220 wide with outline 15 measures 250; for maxWidth 200, k is 0.8, giving 176
            // plus twice 12. The outline never shrinks below 0.6 of its width, so it stays visible
            // on very small text.
            const double k = maxWidth / w;
            style.size *= k;
            style.outlineWidth *= std::max(0.6, k);
        }
    }
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    useFont(cr, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_font_extents_t fext;
    cairo_font_extents(cr, &fext);
    // Centre on the cap height rather than the ink box, so words with and without descenders align.
    const double capHeight = style.size * 0.72;
    const double x = cx - ext.x_advance / 2;
    // y is the baseline: at size 50 the capitals are taken as 36 high, so it sits 18 below cy.
    const double y = cy + capHeight / 2;
    auto path = [&](cairo_t* c) {
        // softShadow passes in fresh contexts that know nothing of cr's font, so the font is set
        // on each one.
        useFont(c, style.size);
        cairo_move_to(c, x, y);
        cairo_text_path(c, text.c_str());
    };
    if (style.shadowAlpha > 0) {
        softShadow(
            canvas,
            [&](cairo_t* c) {
                path(c);
                cairo_set_line_width(c, style.outlineWidth * 2);
                cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                // The stroke widens the shadow to match the outlined letters, and preserving the
                // path leaves it for softShadow's own fill.
                cairo_stroke_preserve(c);
            },
            0, style.shadowDy, 3, style.shadowAlpha);
    }
    cairo_new_path(cr);
    path(cr);
    if (style.outlineWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // A stroke straddles the path, so doubling the width leaves outlineWidth showing outside.
        // The fill must come afterwards to cover the inner half.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        setColor(cr, style.outline);
        cairo_stroke_preserve(cr);
    }
    setVertical(cr, y - capHeight, style.top, y, style.bottom);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace assetgen::art
