// Holds back what the process writes to standard error for a while, to pass it on or drop it.
#include "platform/sdl/StderrHold.h"

#include <unistd.h>

namespace velmora::desktop {

StderrHold::StderrHold() {
    std::fflush(stderr);
    held_ = std::tmpfile();
    if (!held_) return;
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(fileno(held_), STDERR_FILENO) < 0) {
        // Nothing is held: standard error stays where it was.
        if (saved_ >= 0) close(saved_);
        saved_ = -1;
        std::fclose(held_);
        held_ = nullptr;
    }
}

StderrHold::~StderrHold() {
    release(true);
}

std::string StderrHold::release(bool forward) {
    if (!held_) return "";
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    std::string text;
    std::rewind(held_);
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, held_)) > 0) text.append(buf, n);
    std::fclose(held_);
    held_ = nullptr;
    if (forward && !text.empty()) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    }
    return text;
}

}  // namespace velmora::desktop
