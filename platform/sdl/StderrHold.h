// Holds back what the process writes to standard error for a while, to pass it on or drop it.
#pragma once

#include <cstdio>
#include <string>

namespace velmora::desktop {

// From construction to release(), everything written to file descriptor 2
// (by us or by a library such as ALSA probing for a device) goes to a
// temporary file instead. Main thread only; another thread's lines written
// meanwhile are held too.
class StderrHold {
public:
    StderrHold();
    // Passes on what is still held.
    ~StderrHold();
    StderrHold(const StderrHold&) = delete;
    StderrHold& operator=(const StderrHold&) = delete;

    // Stops holding and returns the held text; forward writes it to the
    // restored standard error, otherwise it is dropped. Later calls return "".
    std::string release(bool forward);

private:
    std::FILE* held_ = nullptr;
    int saved_ = -1;
};

}  // namespace velmora::desktop
