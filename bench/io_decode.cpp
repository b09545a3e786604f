// Picture decoding speed: 200 PNGs of 120x120 through Image and the texture
// cache, and the ratio of Image to a bare libpng decode of the same files.
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/PngWriter.h"
#include "engine/io/TextureCache.h"

namespace {

// Writes a fixed set of generated PNGs to a temporary folder on first use, then times decoding
// them through Image, through plain libpng and through the texture cache's background loader. The
// benchmarks share that set, so their times per picture can be compared. A picture that fails to
// decode or arrive aborts the run, since a failure would otherwise pass for a fast result.
constexpr int kPictures = 200;
constexpr int kSide = 120;

// The picture set, written once: soft gradients with noise, like game art.
const std::vector<std::string>& pictures() {
    // The lambda runs on the first call alone; the benchmarks call this before their timed loops
    // so that writing the files is not measured.
    static std::vector<std::string> paths = [] {
        const auto dir = std::filesystem::temp_directory_path() / "velmora-bench-decode";
        std::filesystem::create_directories(dir);
        std::vector<std::string> out;
        // A fixed seed gives the same noise, and so the same files, on every run.
        uint32_t seed = 12345;
        for (int i = 0; i < kPictures; ++i) {
            std::vector<uint8_t> px(kSide * kSide * 4);
            for (int y = 0; y < kSide; ++y) {
                for (int x = 0; x < kSide; ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    uint8_t* p = &px[(y * kSide + x) * 4];
                    // The cast wraps at 256: x = 119 in picture 199 gives 437, stored as 181.
                    p[0] = static_cast<uint8_t>(x * 2 + i);
                    // The shift keeps the top three bits of the seed, adding noise of 0 to 7.
                    p[1] = static_cast<uint8_t>(y * 2 + (seed >> 29));
                    p[2] = static_cast<uint8_t>((x + y) + i * 3);
                    const int dx = x - kSide / 2, dy = y - kSide / 2;
                    // An opaque disc of radius 60 on a transparent ground; at x = 60, y = 0 the
                    // squared distance is 3600, not below 3600, so that pixel is transparent.
                    p[3] = dx * dx + dy * dy < (kSide / 2) * (kSide / 2) ? 255 : 0;
                }
            }
            const auto path = (dir / ("pic" + std::to_string(i) + ".png")).string();
            engine::writePngFile(path, kSide, kSide, px);
            out.push_back(path);
        }
        return out;
    }();
    return paths;
}

// libpng's own reading interface, straight from the file to RGBA8.
bool bareLibpngDecode(const std::string& path, std::vector<uint8_t>& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng reports a failure by jumping back to this point, where
    // the reader and the file are released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // These four requests bring each PNG colour type to 8-bit RGBA: palettes and low depths are
    // expanded, 16-bit samples cut to 8, grey widened to RGB, and alpha 255 added where the file
    // has none. The row size below relies on four bytes a pixel.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    // Widened before multiplying so that a large picture does not overflow 32 bits; 120 x 120
    // needs 57,600 bytes.
    out.resize(static_cast<std::size_t>(w) * h * 4);
    std::vector<png_bytep> rows(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.data() + static_cast<std::size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

void decodeAllWithImage() {
    for (const auto& p : pictures()) {
        engine::Image img;
        if (!img.loadFile(p)) std::abort();
        benchmark::DoNotOptimize(img.pixels().data());
    }
}

void decodeAllBare() {
    // One buffer serves all the pictures, so after the first one of this size no more memory is
    // allocated for pixels.
    std::vector<uint8_t> px;
    for (const auto& p : pictures()) {
        if (!bareLibpngDecode(p, px)) std::abort();
        benchmark::DoNotOptimize(px.data());
    }
}

void BM_ImageDecode(benchmark::State& state) {
    pictures();
    for (auto _ : state) decodeAllWithImage();
    state.SetItemsProcessed(state.iterations() * kPictures);
    // An inverted rate is time per item: 10 iterations in 2 s are 2,000 pictures, shown as 1 ms
    // each.
    state.counters["per_picture"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kPictures,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImageDecode)->Unit(benchmark::kMillisecond);

void BM_BareLibpngDecode(benchmark::State& state) {
    pictures();
    for (auto _ : state) decodeAllBare();
    state.SetItemsProcessed(state.iterations() * kPictures);
    state.counters["per_picture"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kPictures,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareLibpngDecode)->Unit(benchmark::kMillisecond);

// Both in one iteration, alternating, so the ratio sees the same machine state.
void BM_RatioImageToBareLibpng(benchmark::State& state) {
    pictures();
    using clock = std::chrono::steady_clock;
    double ours = 0, bare = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        decodeAllWithImage();
        auto t1 = clock::now();
        decodeAllBare();
        auto t2 = clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        bare += std::chrono::duration<double>(t2 - t1).count();
    }
    // Above 1 means Image is the slower: 3 s against 2 s gives 1.5.
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
}
BENCHMARK(BM_RatioImageToBareLibpng)->Unit(benchmark::kMillisecond);

// The loading screen's path: all 200 through the background loader, with
// the call-backs run on this thread.
void BM_TextureCacheAsync(benchmark::State& state) {
    const auto& paths = pictures();
    auto& fu = engine::FileUtils::instance();
    fu.setAssetRoot(std::filesystem::path(paths[0]).parent_path().string());
    // Declared outside the loop because the call-backs hold a reference to it.
    int arrived = 0;
    for (auto _ : state) {
        // Starts each iteration with an empty cache, so the pictures are decoded again.
        engine::TextureCache::reset();
        auto& cache = engine::TextureCache::instance();
        arrived = 0;
        for (int i = 0; i < kPictures; ++i) {
            cache.addImageAsync("pic" + std::to_string(i) + ".png", [&](engine::Texture*) { ++arrived; });
        }
        cache.waitForQuiet();
        engine::MainQueue::instance().drain();
        engine::AutoreleasePool::current().drain();
        if (arrived != kPictures) std::abort();
    }
    engine::TextureCache::reset();
    state.SetItemsProcessed(state.iterations() * kPictures);
}
// Wall time is used because the decoding happens on loader threads, which this thread's CPU time
// would leave out.
BENCHMARK(BM_TextureCacheAsync)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
