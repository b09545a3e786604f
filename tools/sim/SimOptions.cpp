// Command line of velmora-sim.
#include "tools/sim/SimOptions.h"

#include <cerrno>
#include <cstdlib>

#include "level/LevelRows.h"
#include "tools/sim/SimTouch.h"

namespace velmora::sim {

// Accepts a decimal number only if it uses up the whole text and lies within min and max, both
// included; out is left alone on failure. "12x" fails because parsing stops at the x.
bool parseLong(const std::string& text, long long min, long long max, long long& out) {
    // An empty text has to be refused here: strtoll would return 0 with end on the terminator,
    // which looks like a valid zero.
    if (text.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an error left by an
    // earlier call would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

bool parseSize(const std::string& text, int& w, int& h) {
    // Splits at the first x: "480x800" gives 480 and 800, while "480x800x2" fails because "800x2"
    // is not a number. The sizes are written once both halves have passed, so a bad text leaves w
    // and h as they were.
    std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    // Large enough for any phone, small enough to keep the view sane.
    if (!parseLong(text.substr(0, x), 1, 8192, a) || !parseLong(text.substr(x + 1), 1, 8192, b)) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

bool parseSimSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The range is tested as a negated "inside" check because strtod accepts "nan", and NaN
    // compares false with everything. Written as v < 0 || v > 3600, the test would let NaN
    // through.
    if (errno != 0 || *end != '\0' || !(v >= 0 && v <= 3600)) return false;
    out = v;
    return true;
}

bool SimOptions::has(SimStep::Kind kind) const {
    for (const SimStep& step : steps)
        if (step.kind == kind) return true;
    return false;
}

// parseSimOptions stores only the path; the file is read here. Answers from an earlier load are
// dropped first, so after a failure, or without a path, the options hold none. No path counts as
// success.
bool loadSimBridgeAnswers(SimOptions& options, std::string& error) {
    options.bridgeAnswers.reset();
    if (options.bridgeAnswersPath.empty()) return true;
    BridgeAnswersFile file;
    // Loading goes into a local object, so a file that fails halfway leaves nothing in the
    // options.
    if (!loadBridgeAnswers(options.bridgeAnswersPath, file, error)) return false;
    options.bridgeAnswers = std::move(file);
    return true;
}

// Reads the words once from left to right, then checks how the options combine. The first error
// ends the parse. The args must not include the program name, since index 0 is already treated as
// an option. Steps such as drags and taps pile up in order, while a repeated single-value option
// keeps its last value.
SimParse parseSimOptions(const std::vector<std::string>& args) {
    SimParse r;
    SimOptions& o = r.options;
    bool levelGiven = false;
    // Returns a copy of r, so a caller can write return fail(...) in one go. Passing r.error
    // itself as the message is fine: it is then assigned to itself.
    auto fail = [&](const std::string& message) {
        r.ok = false;
        r.error = message;
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the following word as the option's value and moves i past it; at the end of the
        // list it returns false and changes nothing. The word is not inspected, so "--store
        // --dump" takes "--dump" as the file name. The reference a was bound earlier and still
        // names the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        std::string soakError;
        bool botOk = true;
        // A result of 0 means the word is no soak option and the next parsers get their turn; a
        // negative one means a soak option with a bad value.
        if (const int taken = parseSoakArg(args, i, o.soak, soakError)) {
            if (taken < 0) return fail(soakError);
        } else if (parseBotOption(args, i, o.bot, botOk, r.error)) {
            if (!botOk) return fail(r.error);
            // Remembers how many steps came before --autoplay: with one --drag ahead of it and one
            // --tap after it, the value is 1.
            if (a == "--autoplay") o.bot.autoplayAfter = o.steps.size();
        } else if (a == "--dump") {
            o.dump = true;
        } else if (a == "--no-advance") {
            o.advance = false;
        } else if (a == "--all") {
            o.all = true;
        } else if (a == "--no-folder-listings") {
            o.folderListings = false;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--launch") {
            o.launch = true;
        } else if (a == "--level") {
            long long n = 0;
            // The range check comes first so that the cast to int cannot overflow; levelRowIndex
            // then refuses numbers that have no level row. If the value is missing, v is still
            // empty and the message shows ''.
            if (!value(v) || !parseLong(v, 1, 100000, n) || levelRowIndex(static_cast<int>(n)) < 0)
                return fail("--level wants a level from 1 to 352 or 451 to 483, not '" + v + "'");
            o.level = static_cast<int>(n);
            levelGiven = true;
        } else if (a == "--seed") {
            long long n = 0;
            // The upper limit is 2 to the power 53, or 9007199254740992. Up to there a double
            // holds each whole number exactly, so the seed survives a JSON reader that stores
            // numbers as doubles.
            if (!value(v) || !parseLong(v, 0, (1LL << 53), n))
                return fail("--seed wants a whole number of milliseconds from 0, not '" + v + "'");
            o.seed = n;
        } else if (a == "--store") {
            if (!value(v) || v.empty()) return fail("--store needs a file");
            o.storePath = v;
        } else if (a == "--size") {
            if (!value(v) || !parseSize(v, o.frameWidth, o.frameHeight))
                return fail("--size wants WIDTHxHEIGHT in pixels (1 to 8192 each), not '" + v + "'");
        } else if (a == "--advance") {
            SimStep step;
            step.kind = SimStep::Kind::Advance;
            if (!value(v) || !parseSimSeconds(v, step.seconds))
                return fail("--advance wants seconds of game time from 0 to 3600, not '" + v + "'");
            // The time is kept twice, as a running total and as a step with its own place in the
            // order: "--advance 1 --advance 0.5" gives a total of 1.5 and two steps.
            o.advanceSeconds += step.seconds;
            o.steps.push_back(std::move(step));
        } else if (a == "--kill-after-win") {
            // This sets an option and adds no step, so its position among the drags and presses
            // makes no difference.
            if (!value(v) || !parseSimSeconds(v, o.killAfterWinSeconds))
                return fail("--kill-after-win wants seconds of game time from 0 to 3600, not '" + v + "'");
        } else if (a == "--bridge") {
            if (!value(v) || (v != "none" && v != "simulated"))
                return fail("--bridge wants none or simulated, not '" + v + "'");
            o.bridge = v;
        } else if (a == "--bridge-answers") {
            if (!value(v) || v.empty()) return fail("--bridge-answers needs a file");
            o.bridgeAnswersPath = v;
        } else if (a == "--assets") {
            if (!value(v) || v.empty()) return fail("--assets needs a folder");
            o.assetRoot = v;
        } else if (a == "--drag") {
            DragCells cells;
            std::string error;
            if (!value(v)) return fail("--drag needs cells \"x,y x,y ...\"");
            if (!parseDragCells(v, cells, error)) return fail(error);
            // No kind is set here: the step relies on SimStep's default, while the checks for
            // --hold and --no-settle below look for Kind::Drag. Changing that default would break
            // them.
            SimStep step;
            step.cells = std::move(cells);
            o.steps.push_back(std::move(step));
        } else if (a == "--press") {
            if (!value(v) || v.empty()) return fail("--press needs a button name, e.g. btResume");
            SimStep step;
            step.kind = SimStep::Kind::Press;
            step.name = v;
            o.steps.push_back(std::move(step));
        } else if (a == "--tap") {
            SimStep step;
            step.kind = SimStep::Kind::Tap;
            // The list needs its element before parseDesignPoint can write into points[0]; the
            // swipe makes room for two in the same way.
            step.points.resize(1);
            std::string error;
            if (!value(v)) return fail("--tap needs a point \"X,Y\" in design units");
            if (!parseDesignPoint(v, "--tap", step.points[0], error)) return fail(error);
            o.steps.push_back(std::move(step));
        } else if (a == "--swipe") {
            // Either "X1,Y1 X2,Y2" as one word or the two points as two.
            SimStep step;
            step.kind = SimStep::Kind::Swipe;
            step.points.resize(2);
            std::string error;
            if (!value(v)) return fail("--swipe needs two points \"X1,Y1 X2,Y2\" in design units");
            std::string to;
            std::size_t space = v.find(' ');
            if (space != std::string::npos) {
                // The second point must be cut out before v is shortened to the first. "10,20
                // 30,40" has its space at index 5, so to becomes "30,40" and v becomes "10,20".
                // Without a space, the next word is taken as the second point.
                to = v.substr(space + 1);
                v = v.substr(0, space);
            } else if (!value(to)) {
                return fail("--swipe needs a second point \"X2,Y2\" after '" + v + "'");
            }
            if (!parseDesignPoint(v, "--swipe", step.points[0], error) ||
                !parseDesignPoint(to, "--swipe", step.points[1], error))
                return fail(error);
            o.steps.push_back(std::move(step));
        } else if (a == "--key") {
            if (!value(v) || v != "back") return fail("--key knows only 'back', not '" + v + "'");
            o.steps.push_back(SimStep{SimStep::Kind::KeyBack, {}, {}});
        } else if (a == "--background") {
            o.steps.push_back(SimStep{SimStep::Kind::Background, {}, {}});
        } else if (a == "--foreground") {
            o.steps.push_back(SimStep{SimStep::Kind::Foreground, {}, {}});
        } else if (a == "--hold") {
            o.hold = true;
        } else if (a == "--no-settle") {
            o.noSettle = true;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file");
            o.screenshotPath = v;
        } else {
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    // Help skips the checks on combinations below, so "--help --hold" is accepted. A word that
    // cannot be parsed still fails, because the loop has run to its end by now.
    if (o.help) {
        r.ok = true;
        return r;
    }
    // Play mode picks its own levels, so it returns before the checks below that demand --level or
    // --launch.
    if (o.bot.playing()) {
        if (levelGiven || o.all || o.bot.autoplay || !o.steps.empty() || o.dump)
            return fail(
                "--play sets up its own levels and plays; leave out --level, --all, --autoplay, steps and "
                "--dump");
        r.ok = true;
        return r;
    }
    // The autoplay ends in a dump.
    if (o.bot.autoplay) o.dump = true;
    // Any drag among the steps satisfies this, even if other steps follow it.
    if (o.hold && !o.has(SimStep::Kind::Drag))
        return fail("--hold keeps the last --drag down; give a --drag");
    if (o.noSettle && !o.has(SimStep::Kind::Drag))
        return fail("--no-settle does not wait for the last --drag; give a --drag");
    if (o.noSettle && o.hold)
        return fail("--no-settle lifts the last --drag, --hold keeps it down: choose one");
    if (o.launch && (levelGiven || o.all))
        return fail("--launch starts from the loading screen; leave out --level and --all");
    // --out names the bot's folder with --play and the replay file with --soak.
    if (o.bot.outGiven && !o.bot.playing()) o.soak.out = o.bot.outDir;
    std::string soakError;
    // This runs after the --out folder has been copied into the soak options and after autoplay
    // has switched on the dump, so the check sees the final values.
    if (!checkSoakOptions(o, soakError)) return fail(soakError);
    // Soak and replay runs leave here because they need neither --level nor --launch, which a
    // plain run must give.
    if (soakOrReplay(o)) {
        r.ok = true;
        return r;
    }
    // With --all the output is implied, so neither --dump nor --screenshot is asked for.
    if (o.all) {
        if (levelGiven) return fail("--all sets up every level; leave out --level");
        if (!o.storePath.empty()) return fail("--all starts each level on a fresh store; leave out --store");
    } else {
        if (!levelGiven && !o.launch) return fail("--level N or --launch is required");
        // A run with --autoplay passes this test without an explicit --dump, since the dump was
        // switched on for it above.
        if (!o.dump && o.screenshotPath.empty()) return fail("nothing to do: add --dump or --screenshot");
    }
    r.ok = true;
    return r;
}

std::string simUsage() {
    // The ranges and defaults in this text are written out by hand, so a change to an option in
    // parseSimOptions has to be repeated here. The neighbouring literals join into one before the
    // plus signs apply, and botUsage() must return a std::string for the sum to compile.
    return "usage: velmora-sim (--level N | --launch) [--seed S] [--store FILE] [--size WxH] [--no-advance]\n"
           "                   [--drag \"x,y x,y ...\"]... [--hold | --no-settle]\n"
           "                   [--press NAME]... [--key back]... [--background] [--foreground]\n"
           "                   [--tap X,Y]... [--swipe X1,Y1 X2,Y2]... [--kill-after-win SECONDS]\n"
           "                   [--advance SECONDS]... [--bridge none|simulated] [--bridge-answers FILE]\n"
           "                   [--screenshot FILE.png] --dump\n"
           "       velmora-sim --all [--seed S] [--size WxH]\n"
           "       velmora-sim --soak TURNS [--levels LEVELS] [--seed S] [--out FILE] [--dump]\n"
           "       velmora-sim --replay FILE [--advance SECONDS] [--screenshot FILE.png]\n"
           "  --level N      the level to set up (1-352, 451-483)\n"
           "  --launch       start as the application does: the start-up loading screen, then the\n"
           "                 main menu; the steps that follow play on the screens in turn\n"
           "  --seed S       wall-clock milliseconds at set-up; fixes colours and draws (default 1)\n"
           "  --store FILE   the store to read and write (default: one in memory)\n"
           "  --size WxH     the phone frame in pixels (default 480x800)\n"
           "  --no-advance   dump right after the set-up, before the target intro closes\n"
           "  --advance SECONDS  run that much game time (frames of 1/60 s); repeatable, in order\n"
           "                 with the drags, presses and other steps\n"
           "  --dump         print the whole state as one JSON object\n"
           "  --all          set up every level in turn and print one JSON line each\n"
           "  --assets DIR   the asset folder (default: the build's generated assets)\n"
           "  --drag CELLS   play a chain over the cells \"x,y x,y ...\" through the touch dispatch,\n"
           "                 then run until the board settles (at most 30 s); repeatable, in order;\n"
           "                 an open tutorial help picture is closed by its next button first\n"
           "  --hold         leave the last drag's finger down (the dump shows the live chain)\n"
           "  --no-settle    lift the last drag's finger but do not wait for the board (with\n"
           "                 --advance, the dump shows the turn that many seconds after release)\n"
           "  --press NAME   touch down and up on the centre of the button NAME of the topmost\n"
           "                 dialog, once it stands still; then run until it stands still or has\n"
           "                 gone (at most 5 s). With no dialog open, the button NAME of the\n"
           "                 screen, then one frame. In order with the drags; repeatable\n"
           "  --key back     release the back key (in order with the other steps)\n"
           "  --tap X,Y      touch down and up at a point in design units (origin bottom left)\n"
           "                 through the touch listeners of whatever screen runs; in order\n"
           "  --swipe X1,Y1 X2,Y2  touch down at the first point, move in a straight line to\n"
           "                 the second over 0.3 s of game time, lift; in order\n"
           "  --background   call the application's background handler\n"
           "  --foreground   call the application's foreground handler (a level pauses)\n"
           "  --bridge none|simulated  the Java side: none (default; every query answers 0) or a\n"
           "                 simulated one (everything offered, videoOK 1 s of game time after play_Video)\n"
           "  --bridge-answers FILE  the Java side's answers, one a line, over those of --bridge:\n"
           "                 hasVideo V, hasGif V, hasIcon V, hasMore V, hasNative [KIND] V,\n"
           "                 videoOK after SECONDS, videoOK never (# starts a comment)\n"
           "  --screenshot FILE.png  draw the final state off-screen as a picture\n"
           "  --no-folder-listings  find files by asking for each candidate path (to measure)\n"
           "  --debug        the game's debug lines on stderr too (also VELMORA_DEBUG=1)\n"
           "  --soak TURNS   play that many random legal chains across the levels, checking the board\n"
           "                 after each; the first fault, crash or stuck board stops it with exit 1\n"
           "                 and leaves the replay of that play (see docs/sim.md)\n"
           "  --levels LEVELS  the soak's levels, e.g. 1-350, 35,97 or 1-10,35 (default: all)\n"
           "  --out FILE     with --soak, the replay file (default velmora-soak.replay, kept only on a "
           "fault)\n"
           "  --replay FILE  play a replay back through the same handlers and print the state\n" +
           botUsage() +
           "dump fields (all in docs/sim.md) include:\n"
           "  events         every sound played and bridge call since the start, in order\n"
           "  clearIndex     chain pieces scored by the last clear\n"
           "  turnCount      committed chains since the last mao piece\n"
           "  helpStep       the current tutorial step (-1: none); helpDialog the open help picture\n"
           "  dialogs        the open dialogs, topmost last: {class, z, children}\n"
           "  scene          the running scene's name (when it has none, the class of its screen)\n"
           "  nodes          every node of the running scene in tree order: depth, name, tag,\n"
           "                 picture, text, visible, box [x, y, w, h] in design units\n";
}

}  // namespace velmora::sim
