// The loading screen's pictures: the 195 preload pictures of the start-up
// screen through the texture cache's background loader (call-backs and
// textures on this thread, as a frame loop would run them), against bare
// single-threaded decoding of the same files, and the cache held to one
// loader thread for comparison. Medians of 7 alternating rounds; ratios.
// Each round drops its textures, so later rounds decode into memory the
// earlier ones left (as a scene change does); the first round's ratio,
// with no buffers kept, is printed too.
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/PreloadFiles.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/io/PixelMemory.h"
#include "engine/io/TextureCache.h"

namespace {

constexpr int kRounds = 7;

using namespace preload_bench;

// All requests at once, then frames of draining until the last call-back.
double throughCache(unsigned threads) {
    engine::TextureCache::reset();
    auto& cache = engine::TextureCache::instance();
    cache.setLoaderThreads(threads);
    std::size_t arrived = 0;
    auto t = Clock::now();
    for (const char* name : kPreloadPictures)
        cache.addImageAsync(name, [&arrived](engine::Texture*) { ++arrived; });
    while (arrived < std::size(kPreloadPictures)) {
        engine::MainQueue::instance().drain();
        if (arrived < std::size(kPreloadPictures))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    double s = secondsSince(t);
    engine::TextureCache::reset();
    engine::AutoreleasePool::current().drain();
    return s;
}

}  // namespace

int main() {
    engine::setLogEnabled(false);
    useAssetFolders(VELMORA_ASSET_ROOT);
    const std::vector<std::string> paths = preloadPicturePaths();
    const unsigned threads = engine::TextureCache::defaultLoaderThreads();
    bareDecode(paths);  // warm the page cache
    std::vector<double> bare, cache, single;
    int undecodable = 0;
    for (int r = 0; r < kRounds; ++r) {
        BareDecode b = bareDecode(paths);
        bare.push_back(b.seconds);
        undecodable = b.undecodable;
        if (r == 0) engine::PixelMemory::clear();
        cache.push_back(throughCache(threads));
        single.push_back(throughCache(1));
    }
    double b = median(bare), c = median(cache), s = median(single);
    // The first round's pictures find no kept buffers; later rounds reuse
    // what the previous round's dropped pictures left.
    const double firstCache = cache.front() / bare.front();
    std::printf("%zu preload pictures, %u hardware threads (%u loader threads), medians of %d rounds\n",
                paths.size(), std::thread::hardware_concurrency(), threads, kRounds);
    std::printf("  bare single-threaded decoding       %7.1f ms  (%d not decodable as they stand)\n",
                1000 * b, undecodable);
    std::printf("  texture cache, 1 loader thread      %7.1f ms  (ratio to bare %.2f)\n", 1000 * s, s / b);
    std::printf("  texture cache, %u loader threads     %7.1f ms  (ratio to bare %.2f; goal at most 0.6)\n",
                threads, 1000 * c, c / b);
    std::printf("  first round alone (no kept buffers)             (ratio to bare %.2f)\n", firstCache);
    return 0;
}
