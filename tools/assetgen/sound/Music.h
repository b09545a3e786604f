// Music scores: a small text notation (see docs/assets.md) rendered to a seamless loop.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/sound/Synth.h"

namespace assetgen {

struct ScoreNote {
    std::vector<double> pitches;  // Hz; empty for a rest
    double beat = 0;              // start, in beats from the top
    double beats = 0;             // length
};

struct ScoreVoice {
    std::string name;
    std::string instrument;
    double volume = 0.3;
    std::vector<ScoreNote> notes;
    double length = 0;  // beats
};

struct Score {
    double tempo = 100;  // beats per minute
    int meter = 4;       // beats per bar; each "|"-delimited bar must add up to it
    std::vector<ScoreVoice> voices;
    double beats() const;
};

// Parses a score; on an error returns false and says where in `error`.
bool parseScore(const std::string& text, Score& score, std::string& error);
// Renders the score; notes ringing past the end wrap round to the start, so the loop is seamless.
Buffer renderScore(const Score& score);

}  // namespace assetgen
