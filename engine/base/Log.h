// Plain formatted diagnostic lines; cheap when logging is off.
#pragma once

#include <functional>
#include <string>

namespace engine {

// Turns diagnostic output on or off (on by default).
void setLogEnabled(bool enabled);
bool isLogEnabled();
// Sends lines somewhere else than stderr (tests capture them); an empty
// function restores stderr.
void setLogSink(std::function<void(const std::string&)> sink);
// Formats and writes one line; does nothing when logging is off.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine

// The arguments are not even evaluated while logging is off.
#define VLOG(...)                                                     \
    do {                                                              \
        if (::engine::isLogEnabled()) ::engine::logLine(__VA_ARGS__); \
    } while (0)
