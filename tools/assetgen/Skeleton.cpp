// The gift box skeleton: "lihe.json" and its atlas "lihe.atlas" over the picture "lihe.png".
#include "tools/assetgen/Generators.h"

namespace assetgen {

void generateSkeleton(Output& out) { (void)out; }

}  // namespace assetgen
