// The application velmora runs until the game plugs in its own.
#pragma once

#include "platform/sdl/Application.h"

namespace engine {
class Node;
class Texture;
}  // namespace engine

namespace velmora::desktop {

// A pastel background, a spinning glossy fruit that follows the finger
// inside a scaled board, a half-transparent band and a caption: enough to
// see the window, the renderer, input and screenshots work. The back key
// ends the program.
class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // A round fruit picture drawn in code (size x size pixels).
    static engine::Texture* makeFruitTexture(int size);
};

}  // namespace velmora::desktop
