// Command-line options of the level bot: --autoplay, and --play with its plays, policy, jobs and output
// folder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/sim/SimPlay.h"

namespace velmora::sim {

struct BotOptions {
    bool autoplay = false;          // play legal chains until a result, then dump
    std::size_t autoplayAfter = 0;  // steps played before the autoplay; the rest follow it
    std::vector<int> playLevels;    // --play: the levels to play, ascending, each once
    int plays = 1;                  // plays per level
    Policy policy = Policy::Target;
    bool policyGiven = false;  // --autoplay plays the first legal chain unless a policy is given
    int jobs = 1;              // worker processes
    std::string outDir = "bot-out";
    bool outGiven = false;  // --out was on the command line
    bool takeVideo = false;
    double frameSeconds = kBotFrameSeconds;

    bool playing() const { return !playLevels.empty(); }
};


// When args[i] is a bot option, reads it (and its value, moving i on) into
// bot and returns true; ok is false with error set for a bad value.
bool parseBotOption(const std::vector<std::string>& args, std::size_t& i, BotOptions& bot, bool& ok,
                    std::string& error);

// The text of the bot's part of --help.
std::string botUsage();

}  // namespace velmora::sim
