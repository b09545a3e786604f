// Contact sheets: one PNG showing a group of generated pictures with their names, for review.
#include <cairo.h>
#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/Generators.h"

namespace assetgen {

namespace {

// The table is built on the first call and shared by later ones. Patterns are matched against bare
// file names, so a picture's folder plays no part, and a picture may belong to several groups:
// "lihe.png" is in both dialogs and effects. A picture that no pattern matches appears on no
// sheet.
const std::map<std::string, std::vector<const char*>>& groups() {
    static const std::map<std::string, std::vector<const char*>> g = {
        {"pieces",
         {"fruit[0-9]*_jelly.png", "fruitmove*_jelly.png", "zhouweibian*_jelly.png", "color_jelly.png",
          "linkcolor_jelly.png",   "djmao_jelly.png",      "frommode_jelly.png",     "fromtomode_jelly.png",
          "ice*_jelly.png",        "link_ice*_jelly.png",  "land*_jelly.png",        "nikuan*_jelly.png",
          "guaiwu*_jelly.png",     "hideimg_jelly.png",    "lineshu*_jelly.png",     "road*_jelly.png",
          "di*_jam.png",           "b*_fruit.png",         "daojubk_jelly.png",      "mu_*_jelly.png",
          "dot*_jelly.png",        "bing2_2_*_jelly.png",  "hidepic*_jelly.png",     "modecount_jelly.png"}},
        {"hud",
         {"ui_*.png", "btpause*.png", "gou_jelly.png", "number_score*_jelly.png", "numberpaddle_jelly.png",
          "hand1_jelly.png", "game_*.png", "win_*.png", "fnt_*.png", "kaishi_jelly.png", "jiesu_jelly.png",
          "kongge_jelly.png", "loading*_jelly.png", "fruitnumber_jelly.png"}},
        {"dialogs",
         {"win*.png", "gameover*.png", "pause*.png", "target*.png", "video*.png", "rate*.png", "gif*.png",
          "bt*.png", "back*_jelly.png", "lihe.png", "level[0-9][0-9][0-9]_help[0-9]_1_jelly.png",
          "button_next*.png", "adBanner*", "ui_nativebk.png", "dlgbk_jelly.png"}},
        {"menus",
         {"title_jelly.png", "biglevel*.png", "levelselect.png", "leveltitle*.png", "xing*.png", "suo.png",
          "dot*_jelly.png", "icontui*.png"}},
        {"effects", {"fx_*.png", "efx_*.png", "effect.png", "lihe.png"}},
    };
    return g;
}

// The pattern has to cover the whole name, not a part of it. The first match ends the search, so a
// file that fits two patterns of a group is still listed once.
bool inGroup(const std::string& name, const std::vector<const char*>& patterns) {
    for (const char* p : patterns)
        if (fnmatch(p, name.c_str(), 0) == 0) return true;
    return false;
}

}  // namespace

// Returns 0 on success, 1 when the PNG can't be written and 2 for an unknown group, which is
// rejected before the tree is read. The root must exist, because the directory iterator throws
// otherwise.
int writeContactSheet(const std::filesystem::path& root, const std::string& group,
                      const std::filesystem::path& outPng) {
    auto it = groups().find(group);
    if (it == groups().end()) {
        std::fprintf(stderr, "assetgen: unknown contact-sheet group %s\n", group.c_str());
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".png" && inGroup(e.path().filename(), it->second))
            files.push_back(e.path());
    // Directory iteration has no specified order; sorting by bare name keeps related pictures
    // together across folders.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename() < b.filename(); });

    // A picture gets at most 150 - 16 - 10 = 124 pixels each way, which leaves a strip for its
    // name.
    const int sheetW = 1280, cell = 150, label = 16, pad = 10, maxPic = cell - label - pad;
    int cols = sheetW / cell;
    // Rounds up: with 8 columns, 9 files give (9 + 7) / 8 = 2 rows. An empty group still gets one
    // row, and the extra 40 pixels below hold the title.
    int rows = std::max<int>(1, (files.size() + cols - 1) / cols);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheetW, rows * cell + 40);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.93, 0.92, 0.96);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 18);
    cairo_set_source_rgb(cr, 0.25, 0.2, 0.35);
    cairo_move_to(cr, 12, 26);
    cairo_show_text(cr, ("Velmora pictures: " + group).c_str());
    cairo_set_font_size(cr, 10);
    for (size_t i = 0; i < files.size(); ++i) {
        // The divisions are integer ones: picture 9 falls in column 1, row 1, at x = 150, y = 190.
        double x = (i % cols) * cell, y = 40 + (i / cols) * cell;
        // Checkerboard behind each picture shows its transparency.
        for (int cy = 0; cy < maxPic; cy += 10)
            for (int cx = 0; cx < cell - pad; cx += 10) {
                bool dark = ((cx + cy) / 10) % 2;
                cairo_set_source_rgb(cr, dark ? 0.82 : 0.9, dark ? 0.82 : 0.9, dark ? 0.86 : 0.93);
                cairo_rectangle(cr, x + pad / 2 + cx, y + pad / 2 + cy, 10, 10);
                cairo_fill(cr);
            }
        // Cairo reports a failed load through the surface's status, not a null pointer. Such a
        // file keeps its checkerboard and name, and still counts in the total printed at the end.
        cairo_surface_t* pic = cairo_image_surface_create_from_png(files[i].c_str());
        if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS) {
            int w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
            // Pictures shrink to fit but are never enlarged. One of 248x62 gets s = 0.5 and is
            // drawn at 124x31.
            double s = std::min({1.0, double(maxPic) / w, double(maxPic) / h});
            // Without this save and its restore, each picture's shift and scale would carry over
            // to its name and to the following cells.
            cairo_save(cr);
            cairo_translate(cr, x + pad / 2 + (cell - pad - w * s) / 2, y + pad / 2 + (maxPic - h * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(pic);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
        cairo_move_to(cr, x + pad / 2, y + cell - 6);
        cairo_show_text(cr, files[i].filename().c_str());
    }
    cairo_destroy(cr);
    // Cairo errors stick to the surface, so a sheet that could not be created also ends up here as
    // a failed status.
    cairo_status_t st = cairo_surface_write_to_png(sheet, outPng.c_str());
    cairo_surface_destroy(sheet);
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", outPng.c_str());
        return 1;
    }
    std::printf("velmora-assetgen: %zu pictures on %s\n", files.size(), outPng.c_str());
    return 0;
}

}  // namespace assetgen
