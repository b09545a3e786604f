// Backgrounds, the title, chapter and level selection pictures, loading pictures and help tips.
#pragma once

#include "tools/assetgen/Output.h"

namespace assetgen::art {

void generateScreenPictures(Output& out);

}  // namespace assetgen::art
