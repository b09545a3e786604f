// The web page's Java side, as ?bridge= chooses it.
#pragma once

#include <string>

namespace velmora::web {

// "simulated": the desktop's simulated Java side, its late videoOK timed by
// the browser; anything else: the page's window.VelmoraBridge object.
void installWebBridge(const std::string& choice);

}  // namespace velmora::web
