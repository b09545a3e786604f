// The pictures stored scrambled by the asset packer and read through the
// scrambled-picture loader: the packer's list and the loading screen's.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

// Bare names, found through the asset search paths.
inline const std::vector<std::string>& scrambledPictures() {
    static const std::vector<std::string> names = {"menuBk.jpg"};
    return names;
}

inline bool isScrambledPicture(const std::string& name) {
    const auto& names = scrambledPictures();
    return std::find(names.begin(), names.end(), name) != names.end();
}
