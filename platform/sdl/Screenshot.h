// The running scene drawn off-screen through the software renderer and written as a PNG.
#pragma once

#include <string>

namespace velmora::desktop {

// Draws the director's running scene into an off-screen canvas of the view's
// frame size and writes it to path; false with error set when it cannot.
bool saveScreenshot(const std::string& path, std::string& error);

}  // namespace velmora::desktop
