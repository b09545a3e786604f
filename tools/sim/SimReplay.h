// Replays: one play of a level as plain text (level, seed, frame, then every step in order), read and played
// back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim/SimDrag.h"

class GameScene_Jelly;

namespace velmora::sim {

class SimSession;
struct SimOptions;

// The level has been won or has ended: its dialogs take over.
bool levelEnded(const GameScene_Jelly& game);

// One step of a replay. Each runs through the same functions the soak uses.
struct ReplayStep {
    enum class Kind {
        Play,    // frames until play is released (the intro closed), at most 5 s
        Help,    // the next button of every open help picture is tapped
        Drag,    // finger down on the first cell, moved over the others, lifted; one frame after each
        Settle,  // frames until the board settles, at most 30 s
        Ending,  // frames until the level has ended (won or failed), at most 5 s
        Won,     // frames until the won dialog has opened, at most 120 s
        Press,   // a button of the topmost dialog is pressed (as --press)
    };
    Kind kind = Kind::Play;
    DragCells cells;   // Drag
    std::string name;  // Press
};

struct Replay {
    int level = 0;
    int64_t seed = 1;
    int frameWidth = 480;
    int frameHeight = 800;
    std::vector<ReplayStep> steps;
};

// The step as a line of the file, without its newline ("drag 1,2 2,2 3,3").
std::string replayLine(const ReplayStep& step);

// Parses a replay's text; false with error set (naming the line) when it is
// not one. A last line cut short (a run that crashed while writing it)
// counts as it stands.
bool parseReplay(const std::string& text, Replay& replay, std::string& error);
// Reads and parses the file.
bool readReplay(const std::string& path, Replay& replay, std::string& error);

// Runs one step. stuck is set when a Settle did not settle; false (error
// set) when a Press found no button to press.
bool runReplayStep(SimSession& session, const ReplayStep& step, bool& stuck, std::string& error);

// Sets the replay's level up (frame and seed from the replay, assets and
// store from options) and runs its steps in order. stuck as above; false
// with error set when the level cannot be set up or a step fails.
bool playReplay(SimSession& session, const Replay& replay, const SimOptions& options, bool& stuck,
                std::string& error);

}  // namespace velmora::sim
