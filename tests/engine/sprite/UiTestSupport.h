// Shared by the sprite, label, ui, node-file, particle and skeleton tests:
// a scratch asset folder, a running scene and touch injection.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainQueue.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PngWriter.h"
#include "engine/io/TextureCache.h"
#include "engine/label/FontCache.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace uitest {

// A fresh asset root with the engine's caches and director reset around it.
class Assets {
public:
    Assets() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("velmora-ui-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        resetEngine();
        engine::FileUtils::instance().setAssetRoot(root_.string());
    }
    ~Assets() {
        resetEngine();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    void write(const std::string& name, const std::string& text) const {
        auto p = root_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        engine::FileUtils::instance().purgeCachedEntries();
    }
    // A w x h picture in one colour.
    void picture(const std::string& name, int w, int h, uint8_t r = 255, uint8_t g = 255,
                 uint8_t b = 255) const {
        std::vector<uint8_t> px(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < px.size(); i += 4) {
            px[i] = r;
            px[i + 1] = g;
            px[i + 2] = b;
            px[i + 3] = 255;
        }
        engine::writePngFile((root_ / name).string(), w, h, px);
        engine::FileUtils::instance().purgeCachedEntries();
    }

private:
    static void resetEngine() {
        engine::Director::reset();
        engine::MainQueue::instance().clear();
        engine::NodeReader::purgeCache();
        engine::SkeletonAnimation::purgeCache();
        engine::FontCache::reset();
        engine::SpriteFrameCache::reset();
        engine::TextureCache::reset();
        engine::FileUtils::reset();
    }
    std::filesystem::path root_;
};

inline engine::Director& director() {
    return engine::Director::getInstance();
}

// Runs a fresh 480x800 scene and returns it.
inline engine::Scene* runScene() {
    director().setView(engine::View::create("test", engine::Size(480, 800)));
    engine::Scene* scene = engine::Scene::create();
    director().runWithScene(scene);
    director().stepFrames(1);
    return scene;
}

inline engine::EventDispatcher& events() {
    return *director().getEventDispatcher();
}

// One finger down, optionally moved, and up.
inline void tap(engine::Vec2 at, int id = 1) {
    events().touchBegan(id, at);
    events().touchEnded(id, at);
}

}  // namespace uitest
