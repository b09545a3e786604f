// A stand-in for the video dialog: counts the playOk calls videoOK brings and notes their thread.
#pragma once

#include <thread>

#include "services/Tarn_AdSDK.h"

class FakeVideoDialog : public VideoOkTarget {
public:
    void playOk() override {
        ++calls;
        thread = std::this_thread::get_id();
    }
    int calls = 0;
    std::thread::id thread;
};
