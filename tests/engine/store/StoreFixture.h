// A scratch folder per test and a captured log, for the store tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"

// Gives a test its own temporary folder and collects the engine's log lines in log_. The sink
// installed by SetUp captures this object, so TearDown takes it out first. A subclass that
// overrides TearDown should close its connections, then call this one.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        // Passing an error code keeps a failed removal from throwing.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string file(const std::string& name = "store.db") const { return (dir_ / name).string(); }
    bool logMentions(const std::string& text) const {
        for (const auto& line : log_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path dir_;
    std::vector<std::string> log_;
};
