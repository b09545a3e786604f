// The loading screen: preloads pictures and sounds at start-up, or waits before a level.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class ProgressTimer;
class Scene;
class Sprite;
class Texture;
class Touch;
}  // namespace engine

class Load_Scene : public engine::Layer {
public:
    // Start-up: preload, then the main menu. Level: wait, then the stored level.
    static constexpr int kModeStartUp = 0;
    static constexpr int kModeLevel = 1;

    // A scene named "LOADSCENE" holding a new loading layer.
    static engine::Scene* createScene(int mode);
    // The layer alone; null when it cannot be built.
    static Load_Scene* create(int mode);
    using engine::Layer::init;
    bool init(int mode);
    ~Load_Scene() override;

    // One background picture has arrived (in request order): "OVER" ends
    // the loading, a longer tag names the sheet the picture belongs to.
    void LoadSprite(engine::Texture* texture, const std::string& tag);
    // Every 0.2 s at start-up: raises the bar by one, or ends once done.
    void update(float dt) override;
    // Any touch unpauses the engine, so the screen's timing always runs.
    bool onTouch(engine::Touch* touch, engine::Event* event);

    // How a background picture is requested; the texture cache's loader
    // unless a test installs its own (null restores the cache).
    using PictureRequest =
        std::function<void(const std::string& name, std::function<void(engine::Texture*)> arrived)>;
    static void setPictureRequest(PictureRequest request);

    // The tag of preload picture index (0-based): "OVER" for the last one,
    // the sheet name for a sheet picture, empty otherwise.
    static std::string preloadTag(std::size_t index);

    int getMode() const { return mode; }
    bool isDone() const { return done; }
    // Pictures arrived so far (start-up).
    std::size_t getArrived() const { return arrived_; }
    engine::ProgressTimer* getProgressBar() const { return progressBar_; }
    engine::Sprite* getLoadingPicture() const { return loadingPicture_; }
    engine::Sprite* getNativeBox() const { return nativeBox_; }

private:
    void requestPictures();
    void preloadSounds();
    // Hides the native advertisement and leaves for the next screen.
    void finish();

    int mode = kModeStartUp;
    bool done = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::Size visible_;
    engine::ProgressTimer* progressBar_ = nullptr;
    engine::Sprite* loadingPicture_ = nullptr;
    engine::Sprite* nativeBox_ = nullptr;
    std::size_t arrived_ = 0;
    bool finished_ = false;
};
