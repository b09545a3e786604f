// Helpers for the failure-path tests: taps through the touch dispatch and dialog look-ups.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/nodefile/Timeline.h"
#include "tests/game/game/BoardLinkSupport.h"

class FailedTest : public BoardTest {
protected:
    void TearDown() override {
        GameScene_Jelly::blPause = false;
        GameScene_Jelly::blVideo = false;
        BoardTest::TearDown();
    }
    int played(const std::string& effect) const {
        std::vector<std::string> all = audio_->effectsPlayed();
        return static_cast<int>(std::count(all.begin(), all.end(), effect));
    }
    // A tap on the middle of the child name of dialog.
    void press(engine::Node* dialog, const char* name) {
        engine::Node* node = engine::findNodeInFile(dialog, name);
        ASSERT_NE(node, nullptr) << name;
        engine::Vec2 centre = node->convertToWorldSpace(
            engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        touches()->touchBegan(0, centre);
        touches()->touchEnded(0, centre);
    }
    void seconds(double s) { step(static_cast<int>(s * 60 + 0.5)); }
    // A broken node file named file, found before the real one.
    void breakNodeFile(const char* file) {
        const std::filesystem::path broken = dir_ / "broken";
        std::filesystem::create_directories(broken);
        std::ofstream(broken / file) << "{ not a node";
        auto& files = engine::FileUtils::instance();
        std::vector<std::string> paths = files.getSearchPaths();
        paths.insert(paths.begin(), broken.string());
        files.setSearchPaths(paths);
    }
    // The Java side has a video ready, and this failure is the third.
    void videoDue() {
        bridge_->setAnswer("hasVideo", 1);
        GameStore::setInt(GameKeys::kOverCountVideo, 2);
    }
};
