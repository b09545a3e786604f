// The soak and replay options of velmora-sim.
#include "tools/sim/SimSoakOptions.h"

#include "tools/sim/LevelList.h"
#include "tools/sim/SimOptions.h"

namespace velmora::sim {

namespace {

// A soak of more turns than this would run for days.
constexpr long long kMostTurns = 100000000;

}  // namespace

int parseSoakArg(const std::vector<std::string>& args, std::size_t& i, SoakOptions& soak,
                 std::string& error) {
    // This reference stays on the option's name when i moves on below, so the messages can still
    // quote it.
    const std::string& a = args[i];
    if (a != "--soak" && a != "--levels" && a != "--replay") return 0;
    // An option at the very end has no value to read; i is left where it was.
    if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return -1;
    }
    const std::string& v = args[++i];
    if (a == "--soak") {
        // The range starts at 1 because 0 turns means no soak was asked for, here and in main.
        if (!parseLong(v, 1, kMostTurns, soak.turns)) {
            error = "--soak wants a number of turns from 1 to 100000000, not '" + v + "'";
            return -1;
        }
    } else if (a == "--levels") {
        std::string why;
        if (!parseLevelList(v, soak.levels, why)) {
            error = "--levels " + why;
            return -1;
        }
    } else if (v.empty()) {
        error = a + " needs a file";
        return -1;
    } else {
        soak.replayPath = v;
    }
    return 1;
}

bool soakOrReplay(const SimOptions& o) {
    return o.soak.turns > 0 || !o.soak.replayPath.empty();
}

bool checkSoakOptions(const SimOptions& o, std::string& error) {
    const SoakOptions& s = o.soak;
    const bool soak = s.turns > 0, replay = !s.replayPath.empty();
    // The comma expression sets error first and then returns false; the checks below use the same
    // form.
    if (!soak && !s.levels.empty()) return error = "--levels goes with --soak", false;
    if (!soak && !s.out.empty()) return error = "--out names the replay of a --soak; give --soak", false;
    // With neither command asked for, the remaining checks do not apply. Past the next test
    // exactly one of the two is set, so which names it correctly.
    if (!soak && !replay) return true;
    const char* which = soak ? "--soak" : "--replay";
    if (soak && replay) return error = "--soak writes a replay, --replay plays one: choose one", false;
    if (o.level != 0) return error = std::string(which) + " chooses its levels; leave out --level", false;
    if (o.all) return error = std::string(which) + " does not go with --all", false;
    // Game time to run after a replay is the one step either takes.
    bool steps = false;
    // One step of another kind is enough: Advance then Tap gives true, Advance alone stays false.
    for (const SimStep& step : o.steps) steps = steps || step.kind != SimStep::Kind::Advance;
    if (steps || o.hold || o.noSettle)
        return error =
                   std::string(which) + " plays its own moves; leave out the drags, presses and other steps",
               false;
    if (!o.storePath.empty())
        return error = std::string(which) + " starts every play on a fresh store; leave out --store", false;
    // Only a soak refuses this: runReplayCommand runs those seconds once the replay has been
    // played.
    if (soak && o.advanceSeconds > 0) return error = "--advance does not go with --soak", false;
    return true;
}

}  // namespace velmora::sim
