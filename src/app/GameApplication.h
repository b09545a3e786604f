// The one application object: launch sequence, background and foreground handlers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Application.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class GameApplication : public engine::Application {
public:
    // The native start hook: creates the application object on the first
    // call and returns the same one ever after.
    static GameApplication& startNative();

    // 8/8/8/8 colour, 24 depth, 8 stencil.
    void initSurfaceAttributes(engine::SurfaceAttributes& attributes) override;
    // Full-screen advertisement, view, design resolution, frame rate,
    // search paths, music key, first scene: the start-up loading screen, or
    // the level the launch settings name. False (startFailure() says why)
    // when that level cannot be set up.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop, unpauses a loading scene, pauses the music.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop, pauses a running level behind the pause
    // dialog, unpauses a loading scene, resumes the music.
    void applicationWillEnterForeground() override;

    // The asset search paths, in the order they are appended.
    static const std::vector<std::string>& searchPaths();
    // The pause dialog the foreground handler opens over a running level.
    // The launch installs the game's own unless one is installed already.
    // Without one, or when it makes none, the handler leaves the level
    // running, since pausing without a dialog would leave no way to resume.
    using PauseDialogFactory = std::function<engine::Node*()>;
    static void setPauseDialogFactory(PauseDialogFactory factory);

    // Writes level as "VelmoraCurrentLevel" (when it names a level) and
    // makes its game scene the running one. False, with the running scene
    // left as it was, when the level cannot be set up.
    static bool openLevel(int level);

private:
    GameApplication() = default;
};
