// Backgrounds, the title, chapter and level selection pictures and loading pictures.
#pragma once

#include "tools/assetgen/Output.h"

namespace assetgen::art {

void generateScreenPictures(Output& out);

}  // namespace assetgen::art
