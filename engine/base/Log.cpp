// Diagnostic log lines.
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {
// Formats a printf-style line and hands it to the installed sink, or to stderr when there is none.
// The on/off switch is atomic, so disabled logging returns before formatting or locking.
std::atomic<bool> gEnabled{true};
std::mutex gSinkMutex;
std::function<void(const std::string&)> gSink;
}  // namespace

void setLogEnabled(bool enabled) {
    gEnabled = enabled;
}
bool isLogEnabled() {
    return gEnabled;
}

void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(gSinkMutex);
    gSink = std::move(sink);
}

void logLine(const char* format, ...) {
    if (!gEnabled) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so it gets a copy and args stays fresh for the real
    // formatting.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        // One extra char for the terminating null, which the line leaves out.
        std::vector<char> buf(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    // Held while the sink runs, so lines come one at a time; a sink must not call logLine() or
    // setLogSink(), as this mutex is not recursive.
    std::lock_guard<std::mutex> lock(gSinkMutex);
    if (gSink) {
        gSink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace engine
