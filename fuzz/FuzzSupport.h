// What the fuzz targets share: a scratch folder for inputs read by name, the asset tree, per-input clean-up.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Director.h"

namespace fuzz {

// The process's own folder (in memory under /dev/shm when there is one, so
// the writes cost little), removed at exit.
inline const std::string& scratchDir() {
    static const std::string dir = [] {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/velmora-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        static std::string removed;
        removed = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed, ignored);
        });
        return pattern;
    }();
    return dir;
}

// Quiet logs; names are looked up in the scratch folder first, then (when
// withAssets) in every folder of the built asset tree, so nested files and
// pictures that inputs name can resolve to the real ones.
inline void setUp(bool withAssets) {
    engine::setLogEnabled(false);
    std::vector<std::string> paths{scratchDir()};
    std::string root = scratchDir();
#ifdef VELMORA_ASSET_ROOT
    std::error_code ec;
    if (withAssets && std::filesystem::is_directory(VELMORA_ASSET_ROOT, ec)) {
        root = VELMORA_ASSET_ROOT;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec))
            if (entry.is_directory()) paths.push_back(entry.path().string());
    }
#else
    (void)withAssets;
#endif
    engine::FileUtils::instance().setAssetRoot(root);
    engine::FileUtils::instance().setSearchPaths(paths);
}

// Replaces the scratch file name with the bytes. Each file stays open from
// one input to the next and is written over in place (cut only where the
// new bytes end): opening and emptying it for every input cost more than
// some of the readers themselves.
inline void writeScratchFile(const std::string& name, std::string_view bytes) {
    static std::map<std::string, int> files;  // the few names the targets use
    auto it = files.find(name);
    if (it == files.end()) {
        const int fd =
            ::open((scratchDir() + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) std::abort();
        it = files.emplace(name, fd).first;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(it->second, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
    if (::ftruncate(it->second, static_cast<off_t>(bytes.size())) != 0) std::abort();
}

inline std::string_view asText(const uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// An input holding two files: the bytes before the first NUL and those after it.
inline std::pair<std::string_view, std::string_view> splitAtNul(std::string_view input) {
    std::size_t cut = input.find('\0');
    if (cut == std::string_view::npos) return {input, std::string_view()};
    return {input.substr(0, cut), input.substr(cut + 1)};
}

// Drops what the input left for the next frame, and the placeholders the
// texture cache keeps for every missing name an input made up: memory kept
// from one input to the next makes libFuzzer look for leaks after each
// input, which costs more than the input itself.
inline void endInput() {
    engine::AutoreleasePool::current().drain();
    engine::TextureCache::instance().removeUnusedPlaceholders();
}

}  // namespace fuzz
