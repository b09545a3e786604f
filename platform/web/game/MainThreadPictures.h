// The loading screen's pictures decoded on the page's one thread, as soon as asked.
#pragma once

namespace velmora::web {

// Has the loading screen's picture requests decoded on the main thread,
// in request order, all of them in one go once the screen asking has been
// drawn (it shows one still picture meanwhile); a page has no loader
// threads.
void decodePicturesOnMainThread();

}  // namespace velmora::web
