// An asset folder like the built one with chosen files missing or replaced, for fault tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

// Path relative to the asset root, and the bytes it holds instead (none: the file is missing).
using AssetChanges = std::map<std::string, std::optional<std::string>>;

namespace altered_assets_detail {
inline bool holdsChange(const std::filesystem::path& relative, const AssetChanges& changes) {
    const std::string prefix = relative.generic_string() + "/";
    for (const auto& change : changes)
        if (change.first == relative.generic_string() || change.first.rfind(prefix, 0) == 0) return true;
    return false;
}

// Links every entry of built/relative into root/relative, descending only
// into the folders that hold a change (so it stays cheap).
inline void mirror(const std::filesystem::path& built, const std::filesystem::path& root,
                   const std::filesystem::path& relative, const AssetChanges& changes) {
    namespace fs = std::filesystem;
    fs::create_directories(root / relative);
    for (const fs::directory_entry& e : fs::directory_iterator(built / relative)) {
        const fs::path entry = relative / e.path().filename();
        if (!holdsChange(entry, changes))
            fs::create_symlink(e.path(), root / entry);
        else if (e.is_directory())
            mirror(built, root, entry, changes);
    }
}
}  // namespace altered_assets_detail

// Builds the folder dir/assets and returns its path.
inline std::filesystem::path makeAlteredAssets(const std::filesystem::path& dir,
                                               const AssetChanges& changes) {
    const std::filesystem::path root = dir / "assets";
    altered_assets_detail::mirror(VELMORA_ASSET_ROOT, root, "", changes);
    for (const auto& change : changes)
        if (change.second) std::ofstream(root / change.first, std::ios::binary) << *change.second;
    return root;
}
