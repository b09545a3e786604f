// Command-line options of the level bot: --autoplay, and --play with its plays, policy, jobs and output
// folder.
#include "tools/sim/SimBotOptions.h"

#include <cerrno>
#include <cstdlib>

#include "tools/sim/LevelList.h"
#include "tools/sim/SimOptions.h"

namespace velmora::sim {

namespace {

// playSeed leaves room for 100000 plays per level. One more would repeat a seed: level 1, play
// 100000 and level 2, play 0 both give 200001. The error text for --plays repeats this number.
constexpr int kMostPlays = 100000;
constexpr int kMostJobs = 64;

// A whole number from min to max, nothing after it.
bool parseCount(const std::string& text, int min, int max, int& out) {
    long long v = 0;
    if (!parseLong(text, min, max, v)) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

// The result says whether args[i] is a bot option, and ok whether it was used properly, so a bad
// value gives true with ok false. An option with a value leaves i on that value. An unknown word
// gives false with i unmoved, for the caller to try elsewhere.
bool parseBotOption(const std::vector<std::string>& args, std::size_t& i, BotOptions& bot, bool& ok,
                    std::string& error) {
    const std::string& a = args[i];
    ok = true;
    // Takes the next word whatever it looks like, even another option. When there is none, i and
    // out stay as they are, so v is still empty in the messages below.
    auto value = [&](std::string& out) {
        if (i + 1 >= args.size()) return false;
        out = args[++i];
        return true;
    };
    // Returns true because the option was recognised; the failure travels in ok and error.
    auto fail = [&](const std::string& message) {
        ok = false;
        error = message;
        return true;
    };
    std::string v;
    if (a == "--autoplay") {
        bot.autoplay = true;
    } else if (a == "--play") {
        if (!value(v)) return fail("--play needs levels, e.g. 1-350 or 35,97");
        std::string why;
        // parseLevelList clears the list first, so a second --play replaces the levels of the
        // first.
        if (!parseLevelList(v, bot.playLevels, why)) return fail("--play " + why);
    } else if (a == "--plays") {
        if (!value(v) || !parseCount(v, 1, kMostPlays, bot.plays))
            return fail("--plays wants a number of plays per level from 1 to 100000, not '" + v + "'");
    } else if (a == "--policy") {
        // Policy::First is refused even if parsePolicy has a name for it. policyGiven tells a
        // policy that was asked for from the default one.
        if (!value(v) || !parsePolicy(v, bot.policy) || bot.policy == Policy::First)
            return fail("--policy wants greedy, target or random, not '" + v + "'");
        bot.policyGiven = true;
    } else if (a == "--jobs") {
        if (!value(v) || !parseCount(v, 1, kMostJobs, bot.jobs))
            return fail("--jobs wants a number of worker processes from 1 to 64, not '" + v + "'");
    } else if (a == "--out") {
        if (!value(v) || v.empty()) return fail("--out needs a folder");
        bot.outDir = v;
        bot.outGiven = true;
    } else if (a == "--take-video") {
        bot.takeVideo = true;
    } else if (a == "--frame") {
        // strtod sets errno on overflow but never clears it, so an older error would otherwise be
        // taken for its own.
        errno = 0;
        char* end = nullptr;
        const double s = value(v) ? std::strtod(v.c_str(), &end) : 0;
        // The empty test must come first, since end is still null when no value followed. "0.05s"
        // fails because end stops at the s. The range is written as a negated condition so that
        // "nan", for which both comparisons are false, is refused too.
        if (v.empty() || errno != 0 || *end != '\0' || !(s >= 0.001 && s <= 1.0))
            return fail("--frame wants seconds of game time per frame from 0.001 to 1, not '" + v + "'");
        bot.frameSeconds = s;
    } else {
        return false;
    }
    return true;
}

std::string botUsage() {
    return "       velmora-sim --level N [--seed S] [steps] --autoplay [--policy P] [steps] [--frame "
           "SECONDS]\n"
           "                   [--take-video]\n"
           "       velmora-sim --play LEVELS [--plays K] [--policy greedy|target|random] [--jobs N]\n"
           "                   [--out DIR] [--take-video] [--frame SECONDS]\n"
           "  --autoplay     play the first legal chain (or the policy's) until a result dialog opens,\n"
           "                 then the steps given after it, then dump\n"
           "  --play LEVELS  play levels (1-350, 35,97) K times each with their own seeds; write\n"
           "                 DIR/plays.csv, DIR/levels.csv and DIR/report.png (default DIR bot-out)\n"
           "  --plays K      plays per level (default 1)\n"
           "  --policy P     random: any legal chain; greedy: the best scoring; target (default):\n"
           "                 the best for the level's targets, ties by score\n"
           "  --jobs N       worker processes (default 1); rows do not depend on N\n"
           "  --take-video   watch the video offered at the first failure instead of declining it\n"
           "  --frame S      game seconds per frame while the bot plays (default 0.05)\n";
}

}  // namespace velmora::sim
