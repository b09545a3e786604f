// Help pictures of the tutorial steps.
#pragma once

#include "tools/assetgen/Output.h"

namespace assetgen::art {

void generateHelpPictures(Output& out);

}  // namespace assetgen::art
