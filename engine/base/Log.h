// Plain formatted diagnostic lines; cheap when logging is off.
#pragma once

#include <functional>
#include <string>

namespace engine {

// Turns diagnostic output on or off (on by default).
void setLogEnabled(bool enabled);
bool isLogEnabled();
// Turns the debug level on or off: the running detail a developer asks for
// (off by default; on when VELMORA_DEBUG is set to anything but "" or "0",
// or by the programs' --debug option). Off while diagnostic output is off.
void setDebugLogEnabled(bool enabled);
bool isDebugLogEnabled();
// Sends lines somewhere else than stderr (tests capture them); an empty
// function restores stderr.
void setLogSink(std::function<void(const std::string&)> sink);
// Formats and writes one line; does nothing when logging is off.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine

// A diagnostic line: something went wrong or was refused. The arguments are
// not even evaluated while logging is off.
#define VLOG(...)                                                     \
    do {                                                              \
        if (::engine::isLogEnabled()) ::engine::logLine(__VA_ARGS__); \
    } while (0)

// A debug line: detail of the running game, written only at the debug level.
#define VDEBUG(...)                                                        \
    do {                                                                   \
        if (::engine::isDebugLogEnabled()) ::engine::logLine(__VA_ARGS__); \
    } while (0)
