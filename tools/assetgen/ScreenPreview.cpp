// Draws the screen and dialog node files at 480x800 with Cairo, for reviewing their layout.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetgen/Generators.h"

// clang-format off
#include <jpeglib.h>  // after <cstdio>: it needs FILE and size_t
// clang-format on

namespace assetgen {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
// Draws node files, which are JSON trees, onto PNG sheets with Cairo. A Pictures object indexes
// the asset tree once for each sheet and supplies parsed files and decoded pictures. drawNode lays
// out a node, draws it and calls itself for the children, passing down its size and opacity.
// writeScreenSheet sends a fixed list of screens through drawScreen, which places each tree in its
// frame; writeEffectSheet poses each effect tree with poseAt at six frames before drawing it.
constexpr double kW = 480, kH = 800;

// Finds files by bare name and keeps each decoded picture until the object goes. It owns the
// surfaces it returns, so callers must not destroy them. Pass it by reference, as a copy would
// destroy the same surfaces again.
class Pictures {
public:
    // Indexes files of every kind, since nodeFile uses the same map. Files written later are not
    // seen, and of two files with one name the last visited stays.
    explicit Pictures(const fs::path& root) {
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file()) paths_[e.path().filename().string()] = e.path();
    }
    ~Pictures() {
        for (auto& [name, s] : cache_)
            if (s) cairo_surface_destroy(s);
    }
    // The decoded picture, or null when missing.
    cairo_surface_t* get(const std::string& name) {
        auto it = cache_.find(name);
        // A null is cached too, so a missing or unreadable picture is tried once only.
        if (it != cache_.end()) return it->second;
        cairo_surface_t* s = nullptr;
        auto p = paths_.find(name);
        if (p != paths_.end())
            s = name.size() > 4 && name.substr(name.size() - 4) == ".jpg" ? jpeg(p->second) : png(p->second);
        cache_[name] = s;
        return s;
    }
    // A missing file gives a null value and malformed text a discarded one; both fail is_object(),
    // which drawScreen and drawSkeleton test. Each call parses again, so the caller may change the
    // result freely.
    Json nodeFile(const std::string& name) {
        auto p = paths_.find(name);
        if (p == paths_.end()) return Json();
        std::ifstream f(p->second);
        return Json::parse(f, nullptr, false);
    }

private:
    static cairo_surface_t* png(const fs::path& path) {
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        // Cairo reports a failed load through the surface's status. Turning that into null leaves
        // callers a single check.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return nullptr;
        }
        return s;
    }
    // Gives null when the file cannot be opened. Data that libjpeg cannot decode ends the program,
    // as the default error handler exits.
    static cairo_surface_t* jpeg(const fs::path& path) {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return nullptr;
        jpeg_decompress_struct info;
        jpeg_error_mgr err;
        // The error handler must be in place before the decompressor is created, because creation
        // can already report errors.
        info.err = jpeg_std_error(&err);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, f);
        jpeg_read_header(&info, TRUE);
        // Set between reading the header, which fills in the defaults, and starting, which fixes
        // them. The loop below relies on three bytes per pixel.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        int w = info.output_width, h = info.output_height;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        std::vector<unsigned char> row(w * 3);
        while (info.output_scanline < info.output_height) {
            unsigned char* r = row.data();
            // jpeg_read_scanlines advances output_scanline, so the row number is taken before the
            // call.
            int y = info.output_scanline;
            jpeg_read_scanlines(&info, &r, 1);
            // This format keeps each pixel in one 32-bit word with red in bits 16 to 23: red 255,
            // green 128, blue 0 becomes 0xFF8000.
            uint32_t* out = reinterpret_cast<uint32_t*>(data + y * stride);
            for (int x = 0; x < w; ++x) out[x] = (row[3 * x] << 16) | (row[3 * x + 1] << 8) | row[3 * x + 2];
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        std::fclose(f);
        // The pixels were written directly, so Cairo has to be told that its surface changed.
        cairo_surface_mark_dirty(s);
        return s;
    }
    std::map<std::string, fs::path> paths_;
    std::map<std::string, cairo_surface_t*> cache_;
};

// Reads component i of an array, or a plain number for whatever i is asked: "scale": 2 gives 2 on
// both axes. The key is tested first because indexing a const object needs it to exist; an array
// that is too short throws.
double num(const Json& j, const char* key, int i, double fallback) {
    if (!j.contains(key)) return fallback;
    const Json& v = j[key];
    if (v.is_array()) return v.at(i).get<double>();
    return v.get<double>();
}

// Draws one node and its children; the context's user space is the parent's node space (y up).
void drawNode(cairo_t* cr, Pictures& pics, const Json& n, double parentW, double parentH, double opacity) {
    // Returning here hides the whole subtree, not just this node.
    if (n.value("visible", true) == false) return;
    std::string type = n.value("type", "Node");
    std::string picture = n.value("picture", n.value("normal", std::string()));
    cairo_surface_t* pic = picture.empty() ? nullptr : pics.get(picture);
    double w = pic ? cairo_image_surface_get_width(pic) : 0,
           h = pic ? cairo_image_surface_get_height(pic) : 0;
    // Text is not measured but taken as 18 units per byte, so ten ASCII letters give a box of
    // 180x30. An explicit "size" overrides this, as it does a picture's own size.
    if (type == "Text") w = 18.0 * n.value("text", std::string()).size(), h = 30;
    w = num(n, "size", 0, w);
    h = num(n, "size", 1, h);
    bool centred = !(type == "Node" || type == "Layer" || type == "ColorLayer" || type == "ScrollView" ||
                     type == "ProjectNode");
    // Container types are placed by their bottom left corner and the others by their middle,
    // unless the node has its own anchor.
    double ax = num(n, "anchor", 0, centred ? 0.5 : 0), ay = num(n, "anchor", 1, centred ? 0.5 : 0);
    double x = num(n, "position", 0, 0), y = num(n, "position", 1, 0);
    // The layout comes after the plain size and position and replaces them. Size is settled before
    // the position on each axis, because the edge distances below use w and h.
    if (n.contains("layout")) {
        const Json& l = n["layout"];
        if (l.contains("percentSize")) {
            // A share of zero leaves the size on that axis unchanged.
            if (l["percentSize"][0].get<double>() > 0) w = parentW * l["percentSize"][0].get<double>();
            if (l["percentSize"][1].get<double>() > 0) h = parentH * l["percentSize"][1].get<double>();
        }
        if (l.contains("percentPosition")) {
            x = parentW * l["percentPosition"][0].get<double>();
            y = parentH * l["percentPosition"][1].get<double>();
        }
        if (l.contains("top") && l.contains("bottom")) {
            // Held at both edges, the node stretches: in a parent 800 high with top 80 and bottom
            // 40 it becomes 680 high, and with a middle anchor y is 40 + 340 = 380.
            h = parentH - l["top"].get<double>() - l["bottom"].get<double>();
            y = l["bottom"].get<double>() + ay * h;
        } else if (l.contains("top")) {
            // The distance is measured to the node's top edge: parent 800, top 20, height 100 and
            // a middle anchor give y = 800 - 20 - 50 = 730.
            y = parentH - l["top"].get<double>() - (1 - ay) * h;
        } else if (l.contains("bottom")) {
            y = l["bottom"].get<double>() + ay * h;
        }
        // Unlike top and bottom, left and right together do not stretch the node: left decides and
        // right is ignored.
        if (l.contains("left")) x = l["left"].get<double>() + ax * w;
        if (l.contains("right") && !l.contains("left")) x = parentW - l["right"].get<double>() - (1 - ax) * w;
    }
    double sx = num(n, "scale", 0, 1), sy = num(n, "scale", 1, 1);
    // Nothing of a node scaled to zero shows (and Cairo refuses such a matrix).
    if (std::fabs(sx) < 1e-6 || std::fabs(sy) < 1e-6) return;
    // Opacity multiplies down the tree: a node at 128 under a parent at 0.5 is drawn at about
    // 0.25.
    double alpha = opacity * n.value("opacity", 255) / 255.0;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -num(n, "rotation", 0, 0) * M_PI / 180);  // clockwise in a y-up space
    cairo_scale(cr, sx, sy);
    // Moving back by the anchor comes last, so rotation and scaling turn about the anchor point.
    // The origin is now the node's bottom left corner, from which its children are placed.
    cairo_translate(cr, -ax * w, -ay * h);
    if (pic) {
        // Pictures are stored top row first; flip them into the y-up space.
        cairo_save(cr);
        cairo_translate(cr, 0, h);
        // Maps picture pixels to the node's size: a 100x50 picture on a 200x100 node is scaled by
        // 2 and -2.
        cairo_scale(cr, w / cairo_image_surface_get_width(pic), -h / cairo_image_surface_get_height(pic));
        // A loading bar is cropped, not squeezed: at 25 percent a picture 200 pixels wide shows
        // its left 50.
        double frac = type == "LoadingBar" ? n.value("percent", 100.0) / 100.0 : 1.0;
        cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(pic) * frac,
                        cairo_image_surface_get_height(pic));
        cairo_clip(cr);
        if (n.contains("color") && n["color"] != Json::array({255, 255, 255})) {
            // Tinted: the effects' white pictures take the colour (the engine multiplies it).
            cairo_set_source_rgba(cr, n["color"][0].get<double>() / 255, n["color"][1].get<double>() / 255,
                                  n["color"][2].get<double>() / 255, alpha);
            // The mask takes only the picture's alpha and fills it with the colour, which equals
            // multiplying as long as the picture is white.
            cairo_mask_surface(cr, pic, 0, 0);
        } else {
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_paint_with_alpha(cr, alpha);
        }
        cairo_restore(cr);
    } else if (type == "Text") {
        std::string s = n.value("text", std::string());
        cairo_save(cr);
        cairo_translate(cr, 0, h);
        // Glyphs are drawn with y downward, so text needs the same flip as pictures.
        cairo_scale(cr, 1, -1);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 26);
        cairo_move_to(cr, 2, 25);
        cairo_text_path(cr, s.c_str());
        cairo_set_source_rgba(cr, 0.35, 0.15, 0.4, alpha);
        cairo_set_line_width(cr, 4);
        // Keeps the path for the fill that follows. The white fill then covers the inner half of
        // the 4-unit outline, leaving a rim around the letters.
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, alpha);
        cairo_fill(cr);
        cairo_restore(cr);
    } else if (type == "ScrollView") {
        // A scroll view without a picture shows as a faint panel, so its area can be seen on the
        // sheet.
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.15 * alpha);
        cairo_fill(cr);
    }
    if (n.contains("children")) {
        // Siblings draw by z-order, then in arrival order, as the engine does.
        std::vector<const Json*> kids;
        for (const auto& c : n["children"]) kids.push_back(&c);
        std::stable_sort(kids.begin(), kids.end(), [](const Json* a, const Json* b) {
            return a->value("zOrder", 0) < b->value("zOrder", 0);
        });
        // The children get the size after layout, so their percentages and edges refer to what was
        // really drawn.
        for (const Json* c : kids) drawNode(cr, pics, *c, w, h, alpha);
    }
    cairo_restore(cr);
}

// The gift box skeleton in its setup pose, with its origin at the current user-space origin.
void drawSkeleton(cairo_t* cr, Pictures& pics) {
    // The skeleton, its atlas and the atlas page are all needed; if one is missing nothing is
    // drawn.
    Json sk = pics.nodeFile("lihe.json"), atlas = pics.nodeFile("lihe.atlas");
    if (!sk.is_object() || !atlas.is_object()) return;
    cairo_surface_t* page = pics.get(atlas.value("page", std::string()));
    if (!page) return;
    std::map<std::string, cairo_matrix_t> world;
    for (const auto& b : sk["bones"]) {
        cairo_matrix_t m;
        cairo_matrix_init_identity(&m);
        // The parent's matrix is looked up among those already computed, so bones must be listed
        // after their parents.
        if (b.contains("parent")) m = world[b["parent"].get<std::string>()];
        cairo_matrix_t local;
        cairo_matrix_init_translate(&local, num(b, "position", 0, 0), num(b, "position", 1, 0));
        cairo_matrix_rotate(&local, -num(b, "rotation", 0, 0) * M_PI / 180);
        cairo_matrix_scale(&local, num(b, "scale", 0, 1), num(b, "scale", 1, 1));
        cairo_matrix_t out;
        // Cairo applies the first factor first: a point goes through the bone's own transform,
        // then through its parent's.
        cairo_matrix_multiply(&out, &local, &m);
        world[b["name"].get<std::string>()] = out;
    }
    // Slots are painted in list order, so later ones cover earlier ones.
    for (const auto& slot : sk["slots"]) {
        if (!slot.contains("attachment") || slot["attachment"].is_null()) continue;
        const Json& a = sk["attachments"][slot["attachment"].get<std::string>()];
        const Json& r = atlas["regions"][a["region"].get<std::string>()]["rect"];
        double rx = r[0], ry = r[1], rw = r[2], rh = r[3];
        double w = num(a, "size", 0, rw), h = num(a, "size", 1, rh);
        cairo_save(cr);
        cairo_matrix_t current;
        cairo_get_matrix(cr, &current);
        cairo_matrix_t bone = world[slot["bone"].get<std::string>()];
        cairo_matrix_t both;
        // cairo_set_matrix replaces the whole transform, so the product has to include the current
        // one, or the box would lose its place on the sheet.
        cairo_matrix_multiply(&both, &bone, &current);
        cairo_set_matrix(cr, &both);
        cairo_translate(cr, num(a, "position", 0, 0), num(a, "position", 1, 0));
        cairo_scale(cr, w / rw, -h / rh);  // region rows run downward
        // After this shift the middle of the region lies on the attachment's position.
        cairo_translate(cr, -rw / 2, -rh / 2);
        cairo_rectangle(cr, 0, 0, rw, rh);
        cairo_clip(cr);
        // The page is moved so that the region's corner meets the origin: a region at 100,40 puts
        // the page at -100,-40. The clip above hides its neighbours on the page.
        cairo_set_source_surface(cr, page, -rx, -ry);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

// One picture on the screen sheet. lift counts only for centred entries, and w and h let the same
// file be shown in frames of other shapes.
struct Screen {
    std::string title;
    std::string background;  // full-screen picture behind, "" for none
    std::string file;
    bool centred;           // dialog: root at the screen centre
    bool dim;               // the dimming picture over the background
    double lift = 0;        // extra y of a dialog layer
    double w = kW, h = kH;  // the frame, in design units
};

// Paints from back to front: grey, background, dimming picture, node tree. The caller has put the
// frame's top left corner at the origin. Clipping to the frame shows what a screen of that size
// would cut off.
void drawScreen(cairo_t* cr, Pictures& pics, const Screen& s) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, s.w, s.h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.35);
    cairo_paint(cr);
    // y-up design space over the cell.
    cairo_translate(cr, 0, s.h);
    cairo_scale(cr, 1, -1);
    // The scale assumes pictures made for 480x800: a 600x800 frame stretches them by 1.25 across
    // and 1 down.
    auto full = [&](const std::string& name) {
        // Stretched over the frame like the game's full-screen pictures.
        Json bg = {{"type", "Sprite"},
                   {"picture", name},
                   {"position", {s.w / 2, s.h / 2}},
                   {"scale", {s.w / kW, s.h / kH}}};
        drawNode(cr, pics, bg, s.w, s.h, 1);
    };
    if (!s.background.empty()) full(s.background);
    if (s.dim) full("dlgbk_jelly.png");
    Json root = pics.nodeFile(s.file);
    if (root.is_object() && root.contains("root")) {
        // A copy, so that the frame's position and size can be written into it.
        Json r = root["root"];
        if (s.centred) {
            // A dialog lifted by 50 in a 480x800 frame has its root at 240,450.
            r["position"] = {s.w / 2, s.h / 2 + s.lift};
        } else if (s.file == "gameDing.csb") {
            // The root is 160 high and positioned 80 below the top edge, at 240,720 in a 480x800
            // frame.
            r["position"] = {s.w / 2, s.h - 80};
            r["size"] = {s.w, 160};
            r["scale"] = {s.w / kW, 1};
        } else {
            r["size"] = {s.w, s.h};  // full-screen roots take the frame's size
        }
        drawNode(cr, pics, r, s.w, s.h, 1);
        if (s.file == "GifLayer.csb") {
            // The game adds the box 70 units below "nodeGif".
            for (const auto& c : r["children"])
                if (c.value("name", "") == "nodeGif") {
                    cairo_save(cr);
                    // drawNode has restored the context by now, so the root's and the child's
                    // positions are added up here. Being drawn after the tree, the box lies over
                    // it.
                    cairo_translate(cr, num(r, "position", 0, 0) + num(c, "position", 0, 0),
                                    num(r, "position", 1, 0) + num(c, "position", 1, 0) - 70);
                    drawSkeleton(cr, pics);
                    cairo_restore(cr);
                }
        }
    }
    cairo_restore(cr);
}

// Bends progress t from 0 to 1 while keeping both ends, so keyed values are still reached exactly.
// For t = 0.25, "in" gives 0.0625, "out" 0.4375 and "inout" 0.125; other kinds are linear.
double ease(const std::string& kind, double t) {
    if (kind == "in") return t * t;
    if (kind == "out") return 1 - (1 - t) * (1 - t);
    if (kind == "inout") return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    return t;
}

// Stores pointers into the tree, which hold only while no children array is changed. If names
// repeat, the node visited last stays in the map.
void collectNamed(Json& n, std::map<std::string, Json*>& byName) {
    byName[n.value("name", std::string())] = &n;
    if (n.contains("children"))
        for (auto& c : n["children"]) collectNamed(c, byName);
}

// Poses a node tree at one frame of its timeline.
void poseAt(Json& root, const Json& timeline, int frame) {
    std::map<std::string, Json*> byName;
    collectNamed(root, byName);
    // Set after the walk, so the root takes this entry whatever node the walk left there.
    byName[""] = &root;
    for (const auto& track : timeline["tracks"]) {
        auto it = byName.find(track["target"].get<std::string>());
        // A track whose target is not in the tree is skipped.
        if (it == byName.end()) continue;
        const Json& keys = track["keys"];
        std::string prop = track["property"];
        // i becomes the last key at or before the frame, so keys must be in ascending order and
        // not empty. With keys at 0, 10 and 20, frame 15 gives i = 1.
        size_t i = 0;
        while (i + 1 < keys.size() && keys[i + 1]["frame"].get<int>() <= frame) ++i;
        // The key's value holds as it is on an exact key, after the last key, and for "visible"
        // and "picture", which switch and cannot be blended.
        Json value = keys[i]["value"];
        if (frame > keys[i]["frame"].get<int>() && i + 1 < keys.size() && prop != "visible" &&
            prop != "picture") {
            double f0 = keys[i]["frame"], f1 = keys[i + 1]["frame"];
            // Between keys at 10 and 20, frame 15 gives t = 0.5 before easing; the ease comes from
            // the key being left.
            double t = ease(keys[i].value("ease", "linear"), (frame - f0) / (f1 - f0));
            const Json& a = keys[i]["value"];
            const Json& b = keys[i + 1]["value"];
            if (a.is_array()) {
                value = Json::array({a[0].get<double>() + (b[0].get<double>() - a[0].get<double>()) * t,
                                     a[1].get<double>() + (b[1].get<double>() - a[1].get<double>()) * t});
            } else {
                value = a.get<double>() + (b.get<double>() - a.get<double>()) * t;
            }
        } else if (frame < keys[0]["frame"].get<int>()) {
            value = keys[0]["value"];
        }
        // drawNode reads opacity as an int, which would cut off the fraction; rounding turns 127.6
        // into 128.
        if (prop == "opacity") value = static_cast<int>(std::lround(value.get<double>()));
        (*it->second)[prop] = value;
    }
}

// Whether a name contains one of the comma-separated parts of the filter (all match an empty one).
bool matches(const std::string& name, const std::string& filter) {
    // An empty filter yields no parts at all, so any stays false and the name is accepted. An
    // empty part between two commas is found in every name.
    std::stringstream parts(filter);
    std::string part;
    bool any = false;
    while (std::getline(parts, part, ',')) {
        any = true;
        if (name.find(part) != std::string::npos) return true;
    }
    return !any;
}

}  // namespace

// Makes one row for each effect file, with its name and length on the left and six shots beside
// them. Returns 0, or 1 when the PNG cannot be written.
int writeEffectSheet(const fs::path& root, const fs::path& outPng, const std::string& filter) {
    Pictures pics(root);
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".csb" &&
            e.path().filename().string().rfind("play_effect_", 0) == 0 &&
            matches(e.path().filename().string(), filter))
            files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    const int shots = 6, cell = 150, label = 150;
    // The width is 150 + 6 * 150 = 1050, and each file adds 150 to the height.
    int width = label + shots * cell, height = static_cast<int>(files.size()) * cell;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.22, 0.2, 0.3);
    cairo_paint(cr);
    for (size_t row = 0; row < files.size(); ++row) {
        Json file = pics.nodeFile(files[row]);
        int duration = file["timeline"].value("duration", 0);
        cairo_set_source_rgb(cr, 0.95, 0.93, 1);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 10);
        // Drops the 12 characters of "play_effect_", which the search above guarantees.
        std::string name = files[row].substr(12);
        cairo_move_to(cr, 6, row * cell + cell / 2.0);
        cairo_show_text(cr, name.c_str());
        cairo_move_to(cr, 6, row * cell + cell / 2.0 + 14);
        cairo_show_text(cr, (std::to_string(duration) + " frames").c_str());
        for (int k = 0; k < shots; ++k) {
            // Dividing by shots - 1 makes the first shot frame 0 and the last the full duration:
            // 60 frames give 0, 12, 24, 36, 48 and 60.
            int frame = duration * k / (shots - 1);
            // poseAt overwrites properties, so each shot poses a fresh copy of the stored tree.
            Json r = file["root"];
            poseAt(r, file["timeline"], frame);
            double x = label + k * cell, y = row * cell;
            cairo_save(cr);
            // Two pixels are left free on each side, so neighbouring shots stay apart and a large
            // effect cannot spill into the next cell.
            cairo_rectangle(cr, x + 2, y + 2, cell - 4, cell - 4);
            cairo_clip(cr);
            cairo_set_source_rgb(cr, 0.32, 0.3, 0.42);
            cairo_paint(cr);
            // A fruit under the effect shows its scale against a board cell.
            cairo_translate(cr, x + cell / 2.0, y + cell / 2.0);
            cairo_scale(cr, 1, -1);
            Json fruit = {{"type", "Sprite"}, {"picture", "fruit3_jelly.png"}, {"opacity", 120}};
            // The origin is the middle of the cell. The fruit goes first, at under half opacity,
            // so the effect stays readable on top.
            drawNode(cr, pics, fruit, 0, 0, 1);
            drawNode(cr, pics, r, 0, 0, 1);
            cairo_restore(cr);
            cairo_set_source_rgb(cr, 0.8, 0.8, 0.9);
            cairo_set_font_size(cr, 9);
            cairo_move_to(cr, x + 6, y + 14);
            cairo_show_text(cr, ("f" + std::to_string(frame)).c_str());
        }
    }
    cairo_destroy(cr);
    cairo_status_t st = cairo_surface_write_to_png(sheet, outPng.c_str());
    cairo_surface_destroy(sheet);
    return st == CAIRO_STATUS_SUCCESS ? 0 : 1;
}

// Draws the fixed list below, five to a row, and repeats some screens in a taller and a wider
// frame to show how their layout adapts. Returns 0, or 1 when the PNG cannot be written.
int writeScreenSheet(const fs::path& root, const fs::path& outPng) {
    Pictures pics(root);
    const std::vector<Screen> screens = {
        {"main menu", "", "Layer.csb", false, false},
        {"chapters", "", "bigLevelLayer.csb", false, false},
        {"levels", "", "levelLayer.csb", false, false},
        {"game", "gamebk1.jpg", "gameDing.csb", false, false},
        {"targets", "gamebk1.jpg", "targeNode.csb", true, true},
        {"won", "gamebk1.jpg", "winNode.csb", true, true},
        {"won + ad", "gamebk1.jpg", "winNodeAd.csb", true, true},
        {"failed", "gamebk1.jpg", "gameOverNode.csb", true, true},
        {"pause", "gamebk1.jpg", "pauseNode.csb", true, true, 50},
        {"pause + ad", "gamebk1.jpg", "pauseNodeAd.csb", true, true, 50},
        {"video", "gamebk1.jpg", "videoNode.csb", true, true, 23},
        {"gift", "gamebk1.jpg", "GifLayer.csb", true, true, 50},
        {"rate", "gamebk1.jpg", "rateNode.csb", true, true, 23},
        {"chapter item", "biglevbk1.jpg", "bigLevelMode.csb", true, false},
        {"menu 480x1040", "", "Layer.csb", false, false, 0, 480, 1040},
        {"levels 480x1040", "", "levelLayer.csb", false, false, 0, 480, 1040},
        {"menu 600x800", "", "Layer.csb", false, false, 0, 600, 800},
        {"game 600x800", "gamebk1.jpg", "gameDing.csb", false, false, 0, 600, 800},
    };
    // Cells are sized for the widest and the tallest frame, 600 and 1040, at half scale: 300x520.
    // A 480x800 frame fills 240x400 of that.
    const double scale = 0.5, cw = 600 * scale, ch = 1040 * scale, gap = 12, label = 22;
    const int cols = 5;
    // Rounds up: 18 screens in 5 columns need (18 + 4) / 5 = 4 rows.
    int rows = static_cast<int>((screens.size() + cols - 1) / cols);
    int width = static_cast<int>(cols * (cw + gap) + gap),
        height = static_cast<int>(rows * (ch + gap + label) + gap);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.93, 0.92, 0.96);
    cairo_paint(cr);
    for (size_t i = 0; i < screens.size(); ++i) {
        double x = gap + (i % cols) * (cw + gap), y = gap + (i / cols) * (ch + gap + label);
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0.25, 0.2, 0.35);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 14);
        cairo_move_to(cr, x, y + 15);
        cairo_show_text(cr, (screens[i].title + "  (" + screens[i].file + ")").c_str());
        // The title is written before this move and scaling, so it keeps its full size; the
        // restore below undoes both for the next cell.
        cairo_translate(cr, x, y + label);
        cairo_scale(cr, scale, scale);
        drawScreen(cr, pics, screens[i]);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_status_t st = cairo_surface_write_to_png(sheet, outPng.c_str());
    cairo_surface_destroy(sheet);
    return st == CAIRO_STATUS_SUCCESS ? 0 : 1;
}

}  // namespace assetgen
