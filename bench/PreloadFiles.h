// The start-up preload pictures on disk and their bare single-threaded
// decoding: the yardstick the loading benchmarks compare against.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "src/app/PreloadPictures.h"

namespace preload_bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Every folder under the asset root is a search path (the game's own list
// names them one by one).
inline void useAssetFolders(const std::string& root) {
    auto& files = engine::FileUtils::instance();
    files.setAssetRoot(root);
    std::vector<std::string> folders;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory()) folders.push_back(it->path().string());
    std::sort(folders.begin(), folders.end());
    files.setSearchPaths(folders);
}

// Full paths of the preload pictures under the current search paths; the
// ones not found are reported and left out.
inline std::vector<std::string> preloadPicturePaths() {
    std::vector<std::string> paths;
    for (const char* name : kPreloadPictures) {
        std::string p = engine::FileUtils::instance().fullPathForFilename(name);
        if (p.empty())
            std::fprintf(stderr, "bench: %s not found\n", name);
        else
            paths.push_back(p);
    }
    return paths;
}

struct BareDecode {
    double seconds = 0;
    int undecodable = 0;  // pictures the plain decoder cannot read (the scrambled menu background)
};

// Decodes every file in turn on this thread.
inline BareDecode bareDecode(const std::vector<std::string>& paths) {
    BareDecode r;
    auto t = Clock::now();
    for (const auto& p : paths) {
        engine::Image image;
        if (!image.loadFile(p)) ++r.undecodable;
    }
    r.seconds = secondsSince(t);
    return r;
}

}  // namespace preload_bench
