// Pixel sizes of pictures already written to the asset tree, for laying out what shows them.
#pragma once

#include <string>

#include "tools/assetgen/Output.h"

namespace assetgen {

struct PixelSize {
    int width = 0;
    int height = 0;
};

// Size of a generated PNG or JPEG found by bare name under the output root; the
// fallback when the picture is not there (yet), so layout never fails on it.
PixelSize pictureSize(const Output& out, const std::string& name, PixelSize fallback = {60, 60});
// Whether a picture of that bare name exists in the tree.
bool hasPicture(const Output& out, const std::string& name);

}  // namespace assetgen
