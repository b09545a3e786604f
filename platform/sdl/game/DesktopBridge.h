// The desktop game's Java side, as --bridge chooses it.
#pragma once

#include <functional>
#include <string>

namespace velmora::desktop {

// "simulated": a Java side played in C++ whose videos report after
// videoSeconds of real time and whose exit request calls quit; anything
// else: no Java side at all.
void installDesktopBridge(const std::string& choice, std::function<void()> quit, double videoSeconds = 1.0);

}  // namespace velmora::desktop
