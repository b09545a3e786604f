// The pictures the game reads through its scrambled-picture loader, stored scrambled.
#pragma once

#include <string>
#include <vector>

#include "src/services/ScrambledPictures.h"

namespace pack {

// Bare names; the packer finds each under the asset root's search-path folders.
inline const std::vector<std::string>& scrambledPictures() {
    return ::scrambledPictures();
}

}  // namespace pack
