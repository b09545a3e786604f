// The application object a platform front end drives: surface, launch, lifecycle.
#pragma once

#include <string>

namespace engine {

// What the application asks of the drawing surface before it exists.
struct SurfaceAttributes {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
};

// Start-up choices of the person running the program.
struct LaunchSettings {
    int level = 0;          // 0: normal start; else open this absolute level directly
    std::string dataDir;    // where the store lives (also the engine's writable path)
    std::string assetRoot;  // the asset folder in use
    std::string bridge = "none";
};

class Application {
public:
    virtual ~Application() = default;

    // Called before the window exists; the defaults are 8/8/8/8 colour,
    // 24 depth, 8 stencil.
    virtual void initSurfaceAttributes(SurfaceAttributes& attributes) { (void)attributes; }
    // The view is set on the director already; builds and runs the first
    // scene. False ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    // Minimised, hidden or lost focus (once per transition).
    virtual void applicationDidEnterBackground() = 0;
    // Back on screen with focus (once per transition).
    virtual void applicationWillEnterForeground() = 0;

    // Handed over by the platform before launching.
    void setLaunchSettings(const LaunchSettings& settings) { launchSettings_ = settings; }
    const LaunchSettings& launchSettings() const { return launchSettings_; }
    // Why the latest launch returned false, for the platform's message;
    // empty when it gave no reason.
    const std::string& startFailure() const { return startFailure_; }
    // Why the running program cannot go on (a screen it must show cannot
    // be built); empty while it can. The platform ends the program with
    // this line and a non-zero status.
    const std::string& runFailure() const { return runFailure_; }
    void stopRunning(const std::string& why) { runFailure_ = why; }

protected:
    void setStartFailure(const std::string& why) { startFailure_ = why; }

private:
    LaunchSettings launchSettings_;
    std::string startFailure_;
    std::string runFailure_;
};

}  // namespace engine
