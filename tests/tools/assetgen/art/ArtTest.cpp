// Checks on the generated art set: names, sizes, real encodings, pressed faces, fonts, maps and sheets.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "src/app/PreloadPictures.h"
#include "tools/assetgen/art/Art.h"
#include "tools/assetgen/art/Fonts.h"
#include "tools/assetgen/art/Sheets.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty vector, not an error, so callers check the size
// before indexing.
std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    // The stream buffer iterator reads raw bytes; a formatted iterator would skip those that look
    // like white space. The empty braces are the end iterator.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Pixels lie row after row without padding, so the index is y * w + x and both coordinates must be
// in range. The default 0x0 image stands for a failed decode.
struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> argb;  // premultiplied, as cairo keeps it
    uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * w + x]; }
    int alpha(int x, int y) const { return at(x, y) >> 24; }
};

Image decodePng(const fs::path& p) {
    Image img;
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        img.w = cairo_image_surface_get_width(s);
        img.h = cairo_image_surface_get_height(s);
        // Cairo may pad its rows, so each row is found by the stride in bytes and copied into the
        // unpadded array.
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        img.argb.resize(static_cast<size_t>(img.w) * img.h);
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x)
                img.argb[static_cast<size_t>(y) * img.w + x] =
                    reinterpret_cast<const uint32_t*>(data + y * stride)[x];
    }
    // Cairo returns a surface object even when loading fails, so this runs on both paths. It comes
    // after the copy because the surface owns the pixel data.
    cairo_surface_destroy(s);
    return img;
}

// mgr must stay the first member: libjpeg hands back a pointer to it, which is cast to the whole
// struct to reach failed.
struct JpegError {
    jpeg_error_mgr mgr;
    bool failed = false;
};

// Decodes only the header and all scanlines; returns false for anything libjpeg rejects.
bool decodeJpeg(const std::vector<uint8_t>& bytes, int& w, int& h) {
    jpeg_decompress_struct d{};
    JpegError err;
    // The error manager is set up before the decompressor is created, because creation can already
    // report errors. libjpeg's default error_exit ends the process, which would take the whole
    // test run with it, hence the replacement.
    d.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = [](j_common_ptr c) {
        reinterpret_cast<JpegError*>(c->err)->failed = true;
        throw 1;
    };
    jpeg_create_decompress(&d);
    bool ok = false;
    try {
        jpeg_mem_src(&d, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&d, TRUE);
        jpeg_start_decompress(&d);
        // The output size is valid only after jpeg_start_decompress. On an earlier failure w and h
        // keep the caller's values.
        w = static_cast<int>(d.output_width);
        h = static_cast<int>(d.output_height);
        // One row is enough, since the pixels are decoded but not kept. For three components at
        // width 480 it holds 1440 bytes.
        std::vector<unsigned char> row(static_cast<size_t>(w) * d.output_components);
        // jpeg_read_scanlines advances output_scanline, which ends the loop. Every row has to be
        // read, because jpeg_finish_decompress treats unread rows as an error.
        while (d.output_scanline < d.output_height) {
            JSAMPROW r = row.data();
            jpeg_read_scanlines(&d, &r, 1);
        }
        jpeg_finish_decompress(&d);
        ok = !err.failed;
    } catch (int) {
        ok = false;
    }
    // Reached after success and after a caught error alike, so the decoder's memory is released
    // either way.
    jpeg_destroy_decompress(&d);
    return ok;
}

// Mean row of the opaque pixels: lower on screen means a larger value.
double alphaCentroidY(const Image& img) {
    double sum = 0, weight = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            // Rows are weighted by alpha, so faint pixels count in part. Alpha 255 in row 2 and 85
            // in row 6 give (510 + 510) / 340 = 3.
            sum += y * img.alpha(x, y);
            weight += img.alpha(x, y);
        }
    // A fully transparent picture has no weight and gives 0 in place of a division by zero.
    return weight > 0 ? sum / weight : 0;
}

// Tag and process id keep directories of parallel runs apart. Leftovers under the same name are
// removed, as the tests would count them as generated files. The directory itself is not created
// here.
fs::path freshDir(const std::string& tag) {
    fs::path p = fs::temp_directory_path() / ("velmora-art-" + tag + "-" + std::to_string(getpid()));
    fs::remove_all(p);
    return p;
}

// The whole set is generated once for the suite.
class ArtSet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new fs::path(freshDir("set"));
        out_ = new assetgen::Output(*root_);
        assetgen::generatePictures(*out_);
        assetgen::generateFonts(*out_);
        // Runs after both generators, since it indexes what is on disk. The key is the bare file
        // name, so tests need not know the subdirectory; if two directories held the same name,
        // the one visited last would win.
        for (const auto& e : fs::recursive_directory_iterator(*root_))
            if (e.is_regular_file()) (*paths_)[e.path().filename().string()] = e.path();
    }
    static void TearDownTestSuite() {
        // The files are removed while root_ still holds their path.
        fs::remove_all(*root_);
        delete out_;
        delete root_;
    }
    // An unknown name gives an empty path. readFile() then returns no bytes and decodePng() a 0x0
    // image, so a missing picture shows up as a failed size check.
    static fs::path path(const std::string& name) {
        auto it = paths_->find(name);
        return it == paths_->end() ? fs::path() : it->second;
    }
    static bool has(const std::string& name) { return paths_->count(name) > 0; }

    // Static because the suite's setup is static and each test gets a fixture object of its own,
    // while the generated files are shared.
    static fs::path* root_;
    static assetgen::Output* out_;
    static std::map<std::string, fs::path>* paths_;
};

fs::path* ArtSet::root_ = nullptr;
assetgen::Output* ArtSet::out_ = nullptr;
std::map<std::string, fs::path>* ArtSet::paths_ = new std::map<std::string, fs::path>();

// Named elsewhere in the game (piece kinds, target icons, frame animation, hidden pictures, fonts).
const char* const kOtherNames[] = {
    "fruit7_jelly.png",     "fruit8_jelly.png",      "fruit9_jelly.png",       "fruit10_jelly.png",
    "frommode_jelly.png",   "fromtomode_jelly.png",  "linkcolor_jelly.png",    "dot9_jelly.png",
    "dot10_jelly.png",      "mu_frommode_jelly.png", "mu_link_ice1_jelly.png", "mu_clearmacnumber_jelly.png",
    "bing2_2_01_jelly.png", "bing2_2_03_jelly.png",  "bing2_2_09_jelly.png",   "hidepic1_jelly.png",
    "hidepic6_jelly.png",   "loading00_jelly.png",   "loading01_jelly.png",    "loading03_jelly.png",
    "game_move.fnt",        "win_score.fnt",         "fnt_giflevel.fnt",       "game_level.fnt",
    "win_level.fnt",        "win_move.fnt",
};

TEST_F(ArtSet, EveryNamedPictureExistsAndDecodes) {
    // Pins the length of the game's list, so that a changed list is noticed here and this test
    // looked at again.
    EXPECT_EQ(sizeof(kPreloadPictures) / sizeof(kPreloadPictures[0]), 195u);
    std::vector<std::string> names(std::begin(kPreloadPictures), std::end(kPreloadPictures));
    names.insert(names.end(), std::begin(kOtherNames), std::end(kOtherNames));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(has(name));
        const std::vector<uint8_t> bytes = readFile(path(name));
        // The extension picks the check. Font descriptions match neither branch, so here they only
        // have to exist; their contents are parsed in the bitmap font test.
        const std::string ext = name.substr(name.rfind('.'));
        if (ext == ".jpg") {
            int w = 0, h = 0;
            // Stops the test before the first bytes are indexed if the file is missing or cut
            // short.
            ASSERT_GE(bytes.size(), 3u);
            // A JPEG stream begins with FF D8, so another format saved under a .jpg name fails
            // here.
            EXPECT_EQ(bytes[0], 0xff);
            EXPECT_EQ(bytes[1], 0xd8);
            EXPECT_TRUE(decodeJpeg(bytes, w, h));
            EXPECT_EQ(w, 480);
            EXPECT_EQ(h, 800);
        } else if (ext == ".png") {
            const Image img = decodePng(path(name));
            EXPECT_GT(img.w, 0);
            EXPECT_GT(img.h, 0);
        }
    }
}

TEST_F(ArtSet, PicturesHaveTheSizesTheBoardAndScreensRelyOn) {
    struct Case {
        const char* name;
        int w, h;
    };
    // The scales in the notes below bring pictures close to a 60-unit cell: 126 * 0.48 = 60.48, 64
    // * 0.94 = 60.16, 96 * 0.63 = 60.48 and 80 * 0.745 = 59.6. The shortened side is 105 * 0.48 =
    // 50.4. Changing a size here means changing the scale that goes with it.
    const Case cases[] = {
        // Hidden pictures cover whole 60-unit cells.
        {"hidepic1_jelly.png", 120, 120},
        {"hidepic2_jelly.png", 120, 120},
        {"hidepic3_jelly.png", 180, 120},
        {"hidepic4_jelly.png", 120, 180},
        {"hidepic5_jelly.png", 180, 180},
        {"hidepic6_jelly.png", 180, 180},
        // Stretched full-screen dim, HUD strip, one-row character maps.
        {"dlgbk_jelly.png", 480, 800},
        {"ui_ding_jelly.png", 480, 160},
        {"number_score1_jelly.png", 12 * 26, 30},
        {"fruitnumber_jelly.png", 12 * 26, 30},
        // Border: one cell side at scale 0.48, the shortened side, corners twice the band.
        {"b2_fruit.png", 126, 36},
        {"b22_fruit.png", 105, 36},
        {"b1_fruit.png", 36, 36},
        // Floor at scale 0.94 and mask at scale 0.63 cover one cell; roads at 0.745.
        {"di1_jam.png", 64, 64},
        {"zylayer_jelly.png", 96, 96},
        {"road1_jelly.png", 80, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image img = decodePng(path(c.name));
        EXPECT_EQ(img.w, c.w);
        EXPECT_EQ(img.h, c.h);
    }
    // Pieces: 60 to 66 pixels, all the same size so swapping pictures never shifts a piece.
    for (const char* n :
         {"fruit1_jelly.png", "fruit10_jelly.png", "fruitmove3_jelly.png", "zhouweibian6_jelly.png",
          "color_jelly.png", "linkcolor_jelly.png", "djmao_jelly.png"}) {
        SCOPED_TRACE(n);
        const Image img = decodePng(path(n));
        EXPECT_EQ(img.w, 66);
        EXPECT_EQ(img.h, 66);
    }
    // A level's blocks and layers swap pictures in place.
    const char* const swaps[][2] = {{"ice1_jelly.png", "ice2_jelly.png"},
                                    {"link_ice1_jelly.png", "link_ice2_jelly.png"},
                                    {"land1_jelly.png", "land2_jelly.png"},
                                    {"nikuan1_jelly.png", "nikuan2_jelly.png"},
                                    {"lineshu1_jelly.png", "lineshu99_jelly.png"}};
    for (auto& s : swaps) {
        SCOPED_TRACE(s[0]);
        const Image a = decodePng(path(s[0])), b = decodePng(path(s[1]));
        EXPECT_EQ(a.w, b.w);
        EXPECT_EQ(a.h, b.h);
        // Equal size alone would let one picture pass for both states; the pixels must differ for
        // the swap to be seen. It also fails when neither picture decodes, as two empty images are
        // equal.
        EXPECT_NE(a.argb, b.argb);
    }
}

TEST_F(ArtSet, PressedFacesMatchTheirButtonButSitLower) {
    // In each pair the released face comes first and the pressed one second; the comparisons below
    // depend on that order.
    const char* const pairs[][2] = {
        {"btpause_jelly.png", "btpause2_jelly.png"},
        {"btmenu_jelly.png", "btmenu2_jelly.png"},
        {"btrestart1_over_jelly.png", "btrestart2_over_jelly.png"},
        {"bt_gif_play.png", "bt_gif_play2.png"},
        {"btgifplay1.png", "btgifplay2.png"},
        {"button_next1.png", "button_next2.png"},
        {"btmore.png", "btmore2.png"},
        {"btmusicon_jelly.png", "btmusicon2_jelly.png"},
        {"btmusicoff_jelly.png", "btmusicoff2_jelly.png"},
        {"btsoundon_jelly.png", "btsoundon2_jelly.png"},
        {"btsoundoff_jelly.png", "btsoundoff2_jelly.png"},
        {"btplay1_jelly.png", "btplay2_jelly.png"},
        {"btrank_jelly.png", "btrank2_jelly.png"},
        {"btrate1_jelly.png", "btrate2_jelly.png"},
        {"btmenu_icon_jelly.png", "btmenu2_icon_jelly.png"},
        {"btrestart_icon1_jelly.png", "btrestart_icon2_jelly.png"},
        {"back_jelly.png", "back2_jelly.png"},
        {"btclose_jelly.png", "btclose2_jelly.png"},
        {"btlikeit.png", "btlikeit2.png"},
        {"btgoldbuy1.png", "btgoldbuy2.png"},
        {"btvideo_jelly.png", "btvideo2_jelly.png"},
        {"btnext.png", "btnext2.png"},
        {"btrestart_jelly.png", "btrestart2_jelly.png"},
    };
    for (auto& p : pairs) {
        SCOPED_TRACE(p[0]);
        const Image up = decodePng(path(p[0])), down = decodePng(path(p[1]));
        // Two pictures that both fail to decode would agree at 0x0, so one is first required to
        // have a size.
        ASSERT_GT(up.w, 0);
        ASSERT_EQ(up.w, down.w);
        ASSERT_EQ(up.h, down.h);
        EXPECT_NE(up.argb, down.argb);
        // The face moves down onto its lip, so the top edge of the drawing drops.
        auto topRow = [](const Image& img) {
            // Finds the first row with a pixel more than half opaque, so faint edges and soft
            // shadows do not count as the top. Without such a pixel the result is the height, one
            // past the last row.
            for (int y = 0; y < img.h; ++y)
                for (int x = 0; x < img.w; ++x)
                    if (img.alpha(x, y) > 128) return y;
            return img.h;
        };
        EXPECT_GT(topRow(down), topRow(up));
        // The centre of the drawing may rise by less than half a pixel: with 40.0 released, 39.6
        // pressed passes and 39.4 fails. This catches a face whose top edge drops while its bulk
        // moves up.
        EXPECT_GT(alphaCentroidY(down), alphaCentroidY(up) - 0.5);
    }
}

TEST_F(ArtSet, CharacterMapsHaveEveryCell) {
    for (const char* n : {"number_score1_jelly.png", "number_score2_jelly.png", "number_score3_jelly.png",
                          "number_score4_jelly.png", "number_score5_jelly.png", "number_score6_jelly.png",
                          "fruitnumber_jelly.png"}) {
        SCOPED_TRACE(n);
        const Image img = decodePng(path(n));
        // One character for each cell, from left to right, so a character's index times the cell
        // width is its left edge.
        const std::string cells = assetgen::art::kCharMapCells;
        // Has to hold before the scan below, which would otherwise run past the end of a row and
        // read pixels of the next one.
        ASSERT_EQ(img.w, static_cast<int>(cells.size()) * assetgen::art::kCharMapCellWidth);
        for (size_t c = 0; c < cells.size(); ++c) {
            int ink = 0;
            for (int y = 0; y < img.h; ++y)
                for (int x = 0; x < assetgen::art::kCharMapCellWidth; ++x)
                    ink += img.alpha(static_cast<int>(c) * assetgen::art::kCharMapCellWidth + x, y) > 128;
            // At least 16 pixels must be more than half opaque, so a few stray ones do not pass
            // for a character.
            EXPECT_GT(ink, 15) << "cell " << c << " ('" << cells[c] << "') is empty";
        }
    }
}

struct FntChar {
    int x, y, w, h, xoffset, yoffset, xadvance;
};

// The leading space makes the key match only at the start of a word. In "char id=73 x=0" the key
// "id" is found at 4, the number starts at 4 + 2 + 2 = 8, and stoi stops at the next space with
// 73. A missing key gives -99999, a value no real metric has.
int field(const std::string& line, const std::string& key) {
    const size_t p = line.find(" " + key + "=");
    return p == std::string::npos ? -99999 : std::stoi(line.substr(p + key.size() + 2));
}

TEST_F(ArtSet, BitmapFontsCoverPrintableAsciiInsideTheirPage) {
    for (const char* n : {"game_move.fnt", "win_score.fnt", "fnt_giflevel.fnt", "game_level.fnt",
                          "win_level.fnt", "win_move.fnt"}) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> bytes = readFile(path(n));
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        std::string line, page;
        int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, count = 0;
        std::map<int, FntChar> chars;
        while (std::getline(in, line)) {
            // rfind with position 0 tests for a prefix. The space after each word matters: it
            // keeps "chars count=95" from being taken for a "char" line.
            if (line.rfind("common ", 0) == 0) {
                lineHeight = field(line, "lineHeight");
                base = field(line, "base");
                scaleW = field(line, "scaleW");
                scaleH = field(line, "scaleH");
            } else if (line.rfind("page ", 0) == 0) {
                // The name starts 6 characters after q, behind file=", and ends before the last
                // quote. In page id=0 file="a.png" q is 10 and the last quote 21, so the length is
                // 21 - 10 - 6 = 5.
                const size_t q = line.find("file=\"");
                page = line.substr(q + 6, line.rfind('"') - q - 6);
            } else if (line.rfind("chars ", 0) == 0) {
                count = field(line, "count");
            } else if (line.rfind("char ", 0) == 0) {
                chars[field(line, "id")] = {field(line, "x"),       field(line, "y"),
                                            field(line, "width"),   field(line, "height"),
                                            field(line, "xoffset"), field(line, "yoffset"),
                                            field(line, "xadvance")};
            }
        }
        ASSERT_TRUE(has(page)) << page;
        const Image img = decodePng(path(page));
        // Glyph rectangles are given in page pixels, so the size stated in the description must be
        // that of the real picture.
        EXPECT_EQ(img.w, scaleW);
        EXPECT_EQ(img.h, scaleH);
        EXPECT_GT(base, 0);
        EXPECT_LE(base, lineHeight);
        // Codes 32 to 126 make 95 characters. This checks the number the file declares; the loop
        // below checks the entries themselves.
        EXPECT_EQ(count, 95);
        for (int id = 32; id <= 126; ++id) {
            SCOPED_TRACE(id);
            // Comes before chars[id], which would insert an all-zero entry for a missing
            // character.
            ASSERT_EQ(chars.count(id), 1u);
            const FntChar& c = chars[id];
            EXPECT_GT(c.xadvance, 0);
            // A space only moves the pen on, so it needs an advance but neither a rectangle nor
            // ink.
            if (id == ' ') continue;
            ASSERT_GT(c.w, 0);
            ASSERT_GT(c.h, 0);
            // These two limits are assertions because the ink loop below reads the page through
            // the same rectangle.
            ASSERT_LE(c.x + c.w, scaleW);
            ASSERT_LE(c.y + c.h, scaleH);
            // Glyphs stay within the line box and show ink in their rectangle.
            EXPECT_GE(c.yoffset, -2);
            EXPECT_LE(c.yoffset + c.h, lineHeight + 2);
            int ink = 0;
            for (int y = c.y; y < c.y + c.h; ++y)
                for (int x = c.x; x < c.x + c.w; ++x) ink += img.alpha(x, y) > 128;
            EXPECT_GT(ink, 0);
        }
        // Glyph rectangles never overlap.
        std::vector<FntChar> boxes;
        // Entries without width occupy no room on the page and are left out.
        for (auto& [id, c] : chars)
            if (c.w > 0) boxes.push_back(c);
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const FntChar &a = boxes[i], &b = boxes[j];
                // Two rectangles are apart when one ends at or before the start of the other on
                // either axis. Touching is allowed: x 0 with width 4 beside x 4 passes. An overlap
                // would draw part of a neighbouring glyph.
                const bool apart =
                    a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart);
            }
    }
}

TEST_F(ArtSet, SheetFramesLieInsideTheirPagesWithoutOverlap) {
    struct Page {
        const char* name;
        // Points at the generator's own list, so the picture is checked against the same
        // rectangles the generator publishes.
        const std::vector<assetgen::art::SheetFrame>* frames;
        int w, h;
    };
    const Page pages[] = {
        {"effect.png", &assetgen::art::effectSheetFrames(), assetgen::art::effectSheetWidth(),
         assetgen::art::effectSheetHeight()},
        {"lihe.png", &assetgen::art::giftBoxRegions(), assetgen::art::giftBoxPageWidth(),
         assetgen::art::giftBoxPageHeight()},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        const Image img = decodePng(path(p.name));
        // The page must have its declared size before frames are scanned in it, as the bounds
        // checks below compare with the declared numbers and not with the image.
        ASSERT_EQ(img.w, p.w);
        ASSERT_EQ(img.h, p.h);
        const auto& f = *p.frames;
        for (size_t i = 0; i < f.size(); ++i) {
            SCOPED_TRACE(f[i].name);
            EXPECT_GE(f[i].x, 0);
            EXPECT_GE(f[i].y, 0);
            EXPECT_LE(f[i].x + f[i].w, p.w);
            EXPECT_LE(f[i].y + f[i].h, p.h);
            // Any alpha above 0 counts here, unlike the limit of 128 used for glyphs, so a frame
            // made only of faint pixels passes.
            int ink = 0;
            for (int y = f[i].y; y < f[i].y + f[i].h; ++y)
                for (int x = f[i].x; x < f[i].x + f[i].w; ++x) ink += img.alpha(x, y) > 0;
            EXPECT_GT(ink, 0);
            // Starting at i + 1 compares each pair once and spares a frame the comparison with
            // itself, which would count as an overlap.
            for (size_t j = i + 1; j < f.size(); ++j) {
                const bool apart = f[i].x + f[i].w <= f[j].x || f[j].x + f[j].w <= f[i].x ||
                                   f[i].y + f[i].h <= f[j].y || f[j].y + f[j].h <= f[i].y;
                EXPECT_TRUE(apart) << f[j].name;
            }
        }
    }
    // Effect frames are also files of their own, drawn the same.
    for (const auto& f : assetgen::art::effectSheetFrames()) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(has(f.name));
        const Image img = decodePng(path(f.name));
        // A single file is matched to its frame by size, so the two can stand in for each other
        // without a shift in layout.
        EXPECT_EQ(img.w, f.w);
        EXPECT_EQ(img.h, f.h);
    }
    std::set<std::string> regions;
    for (const auto& r : assetgen::art::giftBoxRegions()) regions.insert(r.name);
    // Compared as a set, so the order of the regions is free, while a missing, extra or renamed
    // one fails.
    EXPECT_EQ(regions, (std::set<std::string>{"box", "lid", "bow", "glow", "star", "shadow"}));
}

// Both runs happen in one process, so state carried over from the first, such as a random sequence
// that continues, would show up as a difference as well.
TEST(ArtRuns, TwoRunsWriteIdenticalFiles) {
    const fs::path a = freshDir("a"), b = freshDir("b");
    {
        // The block ends both Output objects before their files are read back and compared.
        assetgen::Output oa(a), ob(b);
        assetgen::generatePictures(oa);
        assetgen::generateFonts(oa);
        assetgen::generatePictures(ob);
        assetgen::generateFonts(ob);
        // The walk below covers only the first directory; this comparison also looks at what the
        // second run recorded.
        EXPECT_EQ(oa.names(), ob.names());
    }
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(a)) {
        if (!e.is_regular_file()) continue;
        ++files;
        // The path relative to the first directory is applied to the second, so a file must match
        // in its place as well as in its bytes.
        const fs::path other = b / fs::relative(e.path(), a);
        SCOPED_TRACE(other.string());
        ASSERT_TRUE(fs::exists(other));
        // Comparing inside EXPECT_TRUE keeps the bytes out of the failure message; the trace above
        // already names the file.
        EXPECT_TRUE(readFile(e.path()) == readFile(other));
    }
    // Guards against a pass with nothing compared: an almost empty directory would get through the
    // loop without a failure.
    EXPECT_GT(files, 200u);
    fs::remove_all(a);
    fs::remove_all(b);
}

}  // namespace
