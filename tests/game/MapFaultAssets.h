// An asset folder like the built one, but with the map of level 35 missing and that of level 36 broken.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

// Builds the folder under dir (links to the built assets, so it is cheap)
// and returns its path.
inline std::filesystem::path makeAssetsWithMapFaults(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    const fs::path built = VELMORA_ASSET_ROOT, root = dir / "assets";
    fs::create_directories(root / "tmx_level");
    for (const fs::directory_entry& e : fs::directory_iterator(built))
        if (e.path().filename() != "tmx_level") fs::create_symlink(e.path(), root / e.path().filename());
    for (const fs::directory_entry& e : fs::directory_iterator(built / "tmx_level")) {
        const std::string name = e.path().filename().string();
        if (name != "Lev035.tmx" && name != "Lev036.tmx")
            fs::create_symlink(e.path(), root / "tmx_level" / name);
    }
    std::ofstream(root / "tmx_level" / "Lev036.tmx") << "<?xml version=\"1.0\"?><map width=\"9\"";
    return root;
}
