// Base of in-process simulator tests: the game's log is silenced and the shared store let go after each case.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/store/Store.h"

template <typename Base = ::testing::Test>
class QuietSimTest : public Base {
protected:
    void SetUp() override {
        engine::setLogSink([](const std::string&) {});
    }
    void TearDown() override {
        engine::Store::setShared(nullptr);
        engine::setLogSink(nullptr);
    }
};
