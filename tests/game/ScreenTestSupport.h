// Screens around the levels for tests: the launch from the loading screen with
// its pictures handed over by the test, the running screen, taps on buttons.
#pragma once

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/Load_Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/Texture.h"
#include "engine/io/TextureCache.h"
#include "engine/nodefile/Timeline.h"
#include "services/ScrambledPictures.h"
#include "tests/game/GameTestSupport.h"

class ScreenTest : public GameTest {
protected:
    // A background picture the loading screen asked for.
    struct PictureRequest {
        std::string name;
        std::function<void(engine::Texture*)> arrived;
    };

    void SetUp() override {
        GameTest::SetUp();
        GameScene_Jelly::blPause = false;
        GameScene_Jelly::blVideo = false;
        Load_Scene::setPictureRequest(
            [this](const std::string& name, std::function<void(engine::Texture*)> cb) {
                requests_.push_back({name, std::move(cb)});
            });
    }
    void TearDown() override {
        requests_.clear();
        Load_Scene::setPictureRequest(nullptr);
        GameScene_Jelly::blPause = false;
        GameScene_Jelly::blVideo = false;
        GameTest::TearDown();
    }

    // Launches as the phone does, on a 480x800 frame; true when it reported success.
    bool launchApp() {
        engine::Director::getInstance().setView(engine::View::create("Velmora", engine::Size(480, 800)));
        engine::FileUtils::instance().setSearchPaths({});
        GameApplication& app = GameApplication::startNative();
        app.setLaunchSettings(engine::LaunchSettings());
        return app.applicationDidFinishLaunching();
    }
    // Hands over the next n requested pictures, in order: decoded by the
    // texture cache, or a placeholder where blank says so.
    void deliver(std::size_t n, const std::function<bool(std::size_t)>& blank = nullptr) {
        for (std::size_t i = 0; i < n && delivered_ < requests_.size(); ++i, ++delivered_) {
            const PictureRequest& r = requests_[delivered_];
            const auto coding = isScrambledPicture(r.name) ? engine::TextureCache::Coding::Scrambled
                                                           : engine::TextureCache::Coding::Plain;
            engine::Texture* t = blank && blank(delivered_)
                                     ? engine::Texture::createPlaceholder(r.name)
                                     : engine::TextureCache::instance().addImage(r.name, coding);
            r.arrived(t);
        }
    }
    void deliverAll(const std::function<bool(std::size_t)>& blank = nullptr) {
        deliver(requests_.size(), blank);
    }

    void seconds(double s) { step(static_cast<int>(s * 60 + 0.5)); }
    // The running scene's layer of class T, or null.
    template <class T>
    static T* screen() {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    // What the running scene is: its name, or the class of the screen it holds.
    static std::string screenKind() {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (!scene) return "";
        if (!scene->getName().empty()) return scene->getName();
        return scene->getChildrenCount() ? typeid(*scene->getChildren().at(0)).name() : "";
    }
    // A tap on the middle of the node name below root.
    void tap(engine::Node* root, const char* name) {
        engine::Node* node = engine::findNodeInFile(root, name);
        ASSERT_NE(node, nullptr) << name;
        const engine::Size size = node->getContentSize();
        engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        engine::EventDispatcher* touches = engine::Director::getInstance().getEventDispatcher();
        touches->touchBegan(0, centre);
        touches->touchEnded(0, centre);
    }
    int countOf(const std::vector<std::string>& events, const std::string& text) const {
        int n = 0;
        for (const std::string& e : events) n += e == text;
        return n;
    }

    std::vector<PictureRequest> requests_;
    std::size_t delivered_ = 0;
};
