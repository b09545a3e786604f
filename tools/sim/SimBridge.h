// velmora-sim's Java side: --bridge none|simulated and the --bridge-answers file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/SimulatedBridgeBackend.h"

namespace engine {
class Clock;
}

namespace velmora::sim {

// The lines of a --bridge-answers file, in order; later lines win.
struct BridgeAnswersFile {
    struct Answer {
        std::string query;       // "hasVideo", "hasNative", ...
        std::optional<int> arg;  // hasNative: the placement kind; none: every kind
        int value = 0;
    };
    std::vector<Answer> answers;
    bool videoGiven = false;             // a videoOK line was read
    std::optional<double> videoSeconds;  // its delay; none: "videoOK never"

    // Puts the file's answers over settings.
    void applyTo(SimulatedBridgeSettings& settings) const;
};

// Parses the text of a --bridge-answers file. False with error set to
// "LINE: bad line 'TEXT': reason" at the first bad line.
bool parseBridgeAnswers(const std::string& text, BridgeAnswersFile& out, std::string& error);
// Reads and parses the file at path; errors begin with the path.
bool loadBridgeAnswers(const std::string& path, BridgeAnswersFile& out, std::string& error);

// The Java side a run answers with: bridge is "none" (every query 0, no
// video reports) or "simulated" (everything offered, videoOK 1 s after
// "play_Video"), with the answers file, when given, over it. The timer runs
// on the sim's stepped clock. Null when nothing answers (none, no file).
std::unique_ptr<BridgeBackend> makeSimAnswerer(const std::string& bridge, const BridgeAnswersFile* file,
                                               std::shared_ptr<BridgeTimer> timer);

}  // namespace velmora::sim
