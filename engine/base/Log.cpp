// Diagnostic log lines.
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {
namespace {
// A line passes the enabled flag, is formatted in memory, then goes to the sink, or to stderr when
// none is set. The flags are atomics, read without a lock; the mutex guards replacing and calling
// the sink.
std::atomic<bool> gEnabled{true};

bool debugAskedByEnvironment() {
    const char* value = std::getenv("VELMORA_DEBUG");
    return value && *value && std::strcmp(value, "0") != 0;
}
std::atomic<bool> gDebug{debugAskedByEnvironment()};
std::mutex gSinkMutex;
std::function<void(const std::string&)> gSink;
}  // namespace

void setLogEnabled(bool enabled) {
    gEnabled = enabled;
}
bool isLogEnabled() {
    return gEnabled;
}

void setDebugLogEnabled(bool enabled) {
    gDebug = enabled;
}
bool isDebugLogEnabled() {
    return gDebug && gEnabled;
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
    va_copy(copy, args);
    // This pass only measures and uses up copy, leaving args for the second: "abc" gives n = 3 and
    // a 4-byte buffer.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    // Held while the sink runs, so a sink must not call logLine() or setLogSink() itself.
    std::lock_guard<std::mutex> lock(gSinkMutex);
    if (gSink) {
        gSink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace engine
