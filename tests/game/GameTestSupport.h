// A headless game world for tests: director, clock, store, sound and bridge recorders.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/SceneFlow.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/store/Store.h"
#include "game/GameScene_Jelly.h"
#include "services/RecordingBridgeBackend.h"
#include "services/Tarn_AdSDK.h"

// Each test gets a fresh director on a manual clock, an empty store file in
// a scratch folder, and recorders for sound and the Java side.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-game-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;

        engine::TextureCache::instance().waitForQuiet();
        engine::MainQueue::instance().clear();
        engine::Director::reset();
        clock_ = std::make_shared<engine::ManualClock>(kWallStart);
        engine::Director::getInstance().setClock(clock_);

        engine::FileUtils::reset();
        engine::FileUtils::instance().setAssetRoot(VELMORA_ASSET_ROOT);
        engine::FileUtils::instance().setWritablePath(dir_.string());
        engine::Store::setShared(engine::Store::open(storePath()));

        auto audio = std::make_unique<engine::RecordingAudioBackend>();
        audio_ = audio.get();
        engine::Audio::instance().setBackend(std::move(audio));
        auto bridge = std::make_unique<RecordingBridgeBackend>();
        bridge_ = bridge.get();
        Tarn_AdSDK::setBackend(std::move(bridge));
        Tarn_AdSDK::setVideoDialog(nullptr);

        installSceneFlow();
        engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
        // The game's debug lines are part of what these tests read.
        engine::setDebugLogEnabled(true);
    }

    void TearDown() override {
        engine::setDebugLogEnabled(false);
        engine::setLogSink(nullptr);
        Tarn_AdSDK::setVideoDialog(nullptr);
        Tarn_AdSDK::setBackend(nullptr);
        engine::Audio::instance().setBackend(nullptr);
        engine::Director::reset();
        // Pictures still loading in the background must not reach the next test.
        engine::TextureCache::instance().waitForQuiet();
        engine::MainQueue::instance().clear();
        engine::Store::setShared(nullptr);
        engine::FileUtils::reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string storePath() const { return (dir_ / "velmora.db").string(); }
    bool logHas(const std::string& text) const { return logCount(text) > 0; }
    // Lines of the log that contain text.
    int logCount(const std::string& text) const {
        int n = 0;
        for (const auto& line : log_) n += line.find(text) != std::string::npos;
        return n;
    }
    // Steps the director n frames of 1/60 s, moving the clock along.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock_->advance(1.0 / 60.0);
            engine::Director::getInstance().mainLoop(1.0f / 60.0f);
        }
    }

    // Opens level through the application's launch sequence on a phone
    // frame of the given pixels (design resolution, search paths, music key)
    // and returns the level's game layer, null when there is none.
    GameScene_Jelly* launchLevel(int level, engine::Size frame = engine::Size(480, 800)) {
        auto& director = engine::Director::getInstance();
        engine::Scene* before = director.getRunningScene();
        director.setView(engine::View::create("Velmora", frame));
        engine::FileUtils::instance().setSearchPaths({});
        engine::LaunchSettings settings;
        settings.level = level;
        GameApplication& app = GameApplication::startNative();
        app.setLaunchSettings(settings);
        app.applicationDidFinishLaunching();
        // With a scene already running, the new one arrives on the next frame.
        if (before && director.getRunningScene() == before) step();
        engine::Scene* scene = director.getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* game = dynamic_cast<GameScene_Jelly*>(child)) return game;
        return nullptr;
    }

    // 2026-06-15 12:00:00 UTC, an ordinary moment.
    static constexpr int64_t kWallStart = 1781524800000;

    std::filesystem::path dir_;
    std::shared_ptr<engine::ManualClock> clock_;
    engine::RecordingAudioBackend* audio_ = nullptr;
    RecordingBridgeBackend* bridge_ = nullptr;
    std::vector<std::string> log_;
};
