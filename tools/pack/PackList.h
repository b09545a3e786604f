// The pictures the game reads through its scrambled-picture loader, stored scrambled.
#pragma once

#include <string>
#include <vector>

namespace pack {

// Bare names; the packer finds each under the asset root's search-path folders.
inline const std::vector<std::string>& scrambledPictures() {
    static const std::vector<std::string> names = {"menuBk.jpg"};
    return names;
}

}  // namespace pack
