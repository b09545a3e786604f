// HUD, buttons and dialog pictures.
#pragma once

#include "tools/assetgen/Output.h"

namespace assetgen::art {

void generateInterfacePictures(Output& out);

}  // namespace assetgen::art
