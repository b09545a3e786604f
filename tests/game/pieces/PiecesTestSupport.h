// Fixture for the board piece tests: the game's asset tree plus stand-in effects whose root names their file.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/io/Texture.h"
#include "engine/io/TextureCache.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "tests/game/GameTestSupport.h"

// Effect files played by the pieces, shadowed by one-node stand-ins named
// after their file, so a test can tell which effect a child node came from.
// Selection effects start at scale 0.5; their last frame is frame 24,
// creation effects end at frame 30, idle effects loop every 60 frames.
class PiecesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::NodeReader::purgeCache();
        engine::TextureCache::reset();
        engine::SpriteFrameCache::reset();
        const std::string fx = (dir_ / "fx").string();
        std::filesystem::create_directories(fx);
        for (const char* colour : {"red", "orange", "blue", "green", "purple", "yellow"})
            writeEffect(fx, std::string("play_effect_xuanze_") + colour + ".csb", 24, 0.5f);
        for (const char* kind : {"hengbaozha", "shubaozha", "fanweibaozha"}) {
            writeEffect(fx, std::string("play_effect_") + kind + "_shengcheng.csb", 30, 1.0f);
            writeEffect(fx, std::string("play_effect_") + kind + "_xunhuan_daiji.csb", 60, 1.0f);
        }
        auto& files = engine::FileUtils::instance();
        files.addSearchPath(fx);
        for (const std::string& path : GameApplication::searchPaths()) files.addSearchPath(path);

        board_ = engine::Node::create();
        board_->onEnter();  // so actions on the pieces run
    }

    void TearDown() override {
        board_->onExit();
        board_ = nullptr;
        engine::NodeReader::purgeCache();
        GameTest::TearDown();
    }

    static void writeEffect(const std::string& folder, const std::string& name, int lastFrame, float scale) {
        std::ofstream out(folder + "/" + name);
        out << R"({"format": "velmora-node", "version": 1, "root": {"type": "Node", "name": ")" << name
            << R"(", "scale": [)" << scale << ", " << scale << R"(]}, "timeline": {"duration": )" << lastFrame
            << R"(, "tracks": []}})";
    }

    // The file name of the picture a sprite shows ("" for none).
    static std::string pictureOf(const engine::Sprite* sprite) {
        const engine::Texture* texture = sprite->getTexture();
        if (!texture) return "";
        return std::filesystem::path(texture->key()).filename().string();
    }
    // Whether the picture was found in the asset tree.
    static bool pictureLoaded(const engine::Sprite* sprite) {
        return sprite->getTexture() && !sprite->getTexture()->isPlaceholder();
    }

    // The stand-in effects among node's children, by file name.
    static std::vector<engine::Node*> effectsOf(const engine::Node* node, const std::string& file) {
        std::vector<engine::Node*> found;
        for (engine::Node* child : node->getChildren())
            if (child->getName() == file) found.push_back(child);
        return found;
    }
    static int effectCount(const engine::Node* node) {
        int n = 0;
        for (engine::Node* child : node->getChildren())
            if (child->getName().rfind("play_effect_", 0) == 0) ++n;
        return n;
    }

    int effectsPlayed(const std::string& file) const {
        int n = 0;
        for (const auto& played : audio_->effectsPlayed())
            if (played == file) ++n;
        return n;
    }

    engine::RefPtr<engine::Node> board_;
};
