// What the C++ side asks of the page (page/library.js) and tells it.
#pragma once

#include <string>

namespace velmora::web {

// The canvas's size in CSS pixels.
void pageCanvasSize(int& width, int& height);
// The name of the graphics the browser draws WebGL with ("" when it does
// not say, or has no WebGL), for the renderer choice.
std::string pageGlRenderer();
// The game has launched: the page drops its own loading line.
void pageStarted();
// Copies the save folder to IndexedDB now if anything in it is not there
// yet (the page is being hidden and may be closed next).
void pageKeepSave();
// A frame was drawn in seconds of work; the page keeps the timings and
// notes the running screen (see docs/web.md, window.velmora).
void pageFrameDrawn(double seconds);

}  // namespace velmora::web
