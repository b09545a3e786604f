// Cairo drawing kit: encoders, shapes, blur, gloss and rounded text.
#include "tools/assetgen/art/Canvas.h"

#include <cairo-ft.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/assetgen/art/Font.h"

namespace assetgen::art {

Rgb hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb lighten(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darken(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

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

static cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::vector<uint8_t> Canvas::png() {
    cairo_surface_flush(surface_);
    std::vector<uint8_t> bytes;
    if (cairo_surface_write_to_png_stream(surface_, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: PNG encoding failed\n");
        std::exit(1);
    }
    return bytes;
}

std::vector<uint8_t> Canvas::jpeg(int quality) {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);

    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width_);
    info.image_height = static_cast<JDIMENSION>(height_);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width_) * 3);
    while (info.next_scanline < info.image_height) {
        const auto* px = reinterpret_cast<const uint32_t*>(data + info.next_scanline * stride);
        for (int x = 0; x < width_; ++x) {
            // Premultiplied ARGB over white.
            const uint32_t p = px[x];
            const unsigned a = p >> 24;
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
    free(buffer);
    return bytes;
}

void save(Output& out, const std::string& folder, const std::string& name, Canvas& canvas) {
    const bool isJpeg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
    out.write(folder, name, isJpeg ? canvas.jpeg(90) : canvas.png());
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turnDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double a = (turnDeg + i * 180.0 / points) * M_PI / 180.0;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.42);
    cairo_curve_to(cr, cx - s * 0.62, cy - s * 0.02, cx - s * 0.42, cy - s * 0.5, cx, cy - s * 0.22);
    cairo_curve_to(cr, cx + s * 0.42, cy - s * 0.5, cx + s * 0.62, cy - s * 0.02, cx, cy + s * 0.42);
    cairo_close_path(cr);
}

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void setVertical(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

static void boxBlurPass(uint32_t* px, int w, int h, int stride32, int radius, bool horizontal) {
    const int n = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    std::vector<uint32_t> line(static_cast<size_t>(n));
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < n; ++i) line[i] = horizontal ? px[l * stride32 + i] : px[i * stride32 + l];
        unsigned sum[4] = {0, 0, 0, 0};
        const int window = radius * 2 + 1;
        auto channel = [&](int i, int c) -> unsigned {
            if (i < 0 || i >= n) return 0;
            return (line[i] >> (c * 8)) & 0xff;
        };
        for (int i = -radius; i <= radius; ++i)
            for (int c = 0; c < 4; ++c) sum[c] += channel(i, c);
        for (int i = 0; i < n; ++i) {
            uint32_t v = 0;
            for (int c = 0; c < 4; ++c) v |= static_cast<uint32_t>(sum[c] / window) << (c * 8);
            if (horizontal)
                px[l * stride32 + i] = v;
            else
                px[i * stride32 + l] = v;
            for (int c = 0; c < 4; ++c) sum[c] += channel(i + radius + 1, c) - channel(i - radius, c);
        }
    }
}

void blurSurface(cairo_surface_t* surface, int radius) {
    if (radius <= 0) return;
    cairo_surface_flush(surface);
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride32 = cairo_image_surface_get_stride(surface) / 4;
    const int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(px, w, h, stride32, r, true);
        boxBlurPass(px, w, h, stride32, r, false);
    }
    cairo_surface_mark_dirty(surface);
}

void softShadow(Canvas& canvas, const std::function<void(cairo_t*)>& shape, double dx, double dy, int blur,
                double alpha, Rgb color) {
    Canvas layer(canvas.width(), canvas.height());
    cairo_t* cr = layer.cr();
    // The shape is given in the canvas's current user space; the offset is in pixels.
    cairo_matrix_t m;
    cairo_get_matrix(canvas.cr(), &m);
    cairo_translate(cr, dx, dy);
    cairo_transform(cr, &m);
    shape(cr);
    cairo_identity_matrix(cr);
    setColor(cr, color, alpha);
    cairo_fill(cr);
    blurSurface(layer.surface(), blur);
    cairo_t* dst = canvas.cr();
    cairo_save(dst);
    cairo_identity_matrix(dst);
    cairo_set_source_surface(dst, layer.surface(), 0, 0);
    cairo_paint(dst);
    cairo_restore(dst);
}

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
    const double y = cy + capHeight / 2;
    auto path = [&](cairo_t* c) {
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
                cairo_stroke_preserve(c);
            },
            0, style.shadowDy, 3, style.shadowAlpha);
    }
    cairo_new_path(cr);
    path(cr);
    if (style.outlineWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, style.outlineWidth * 2);
        setColor(cr, style.outline);
        cairo_stroke_preserve(cr);
    }
    setVertical(cr, y - capHeight, style.top, y, style.bottom);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace assetgen::art
