// The loading screen's pictures decoded on the page's one thread, a few each frame.
#pragma once

namespace velmora::web {

// Has the loading screen's picture requests decoded on the main thread,
// in request order, for at most a few milliseconds a frame so its bar
// keeps moving; a page has no loader threads.
void decodePicturesOnMainThread();

}  // namespace velmora::web
