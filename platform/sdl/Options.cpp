// Command-line parsing for the desktop game.
#include "platform/sdl/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/io/FileUtils.h"

namespace velmora::desktop {

namespace {

// Upper bound for each side given to --size, checked separately for width and height.
constexpr int kMaxFrameSide = 8192;
// Highest number --level accepts. The usage text spells out the same range as 1-350, so the two
// have to change together.
constexpr int kLastLevel = 350;

// Accepts a whole decimal number from min to max and leaves out untouched on failure. Leading
// blanks and a sign pass, as strtol allows them.
bool parseInt(const std::string& text, long min, long max, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    // The end check refuses trailing text: "12a" stops at the "a" and fails.
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

bool parseSize(const std::string& text, int& w, int& h) {
    // Splits at the first "x": "720x1280" gives 720 and 1280, while "720x1280x2" leaves "1280x2"
    // for the height, which parseInt refuses.
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    long lw = 0, lh = 0;
    if (!parseInt(text.substr(0, x), 1, kMaxFrameSide, lw) ||
        !parseInt(text.substr(x + 1), 1, kMaxFrameSide, lh))
        return false;
    // Written only once both sides have parsed, so a bad height does not leave a new width behind.
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod also reads exponents, "inf" and "nan"; the finite check below refuses the last two as
    // well as values that overflow.
    double v = std::strtod(text.c_str(), &end);
    // An hour of frames is plenty for a picture and keeps the frame count sane.
    if (*end != '\0' || !std::isfinite(v) || v < 0 || v > 3600) return false;
    out = v;
    return true;
}

// Builds a fresh result, so settings parsed before the error are dropped and ok is not set.
ParseResult fail(std::string message) {
    ParseResult r;
    r.error = std::move(message);
    return r;
}

}  // namespace

// Returns an empty string when neither variable holds an absolute path; parseOptions turns that
// into an error. An unset variable and an empty one both fall through to the next choice.
std::string defaultDataDir(const EnvLookup& env) {
    // The XDG rules ignore a relative XDG_DATA_HOME; a relative HOME would
    // equally put the save under whatever folder the game started from.
    const char* xdg = env("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/velmora";
    const char* home = env("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/velmora";
    return "";
}

// Reads the arguments left to right and stops at the first error. A repeated option overwrites the
// earlier value. Checks that involve two options or the environment wait until after the loop, so
// the order of the options does not matter.
ParseResult parseOptions(const std::vector<std::string>& args, const EnvLookup& env) {
    ParseResult result;
    Settings& s = result.settings;
    bool afterGiven = false, rendererGiven = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        if (name.rfind("--", 0) == 0) {
            // "--level=12" becomes the name "--level" and the value "12". Only the first "="
            // splits, so a path may contain more of them.
            auto eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                inlineValue = true;
            }
        }
        if (name == "--help" || name == "-h" || name == "--stats" || name == "--debug") {
            if (inlineValue) return fail(name + " takes no value");
            (name == "--stats" ? s.stats : name == "--debug" ? s.debug : s.help) = true;
            continue;
        }
        static const char* const withValue[] = {"--screenshot", "--after",  "--data-dir", "--level",
                                                "--size",       "--bridge", "--assets",   "--renderer"};
        bool known = false;
        for (const char* k : withValue) known = known || name == k;
        // Tested before a value is taken, so an unknown last option is reported as unknown and not
        // as lacking a value. The message quotes the whole argument, including an inline value.
        if (!known) return fail("unknown option '" + args[i] + "' (try --help)");
        if (!inlineValue) {
            if (i + 1 >= args.size()) return fail(name + " needs a value (try --help)");
            // Takes the next argument whatever it looks like and moves i past it: "--data-dir
            // --stats" makes "--stats" the folder and does not turn statistics on.
            value = args[++i];
        }

        if (name == "--screenshot") {
            if (value.empty()) return fail("--screenshot needs a file name");
            s.screenshotPath = value;
        } else if (name == "--after") {
            if (!parseSeconds(value, s.afterSeconds))
                return fail("--after wants seconds between 0 and 3600, not '" + value + "'");
            // Remembered apart from the number, since "--after 0" is valid and must still be
            // refused without --screenshot.
            afterGiven = true;
        } else if (name == "--data-dir") {
            if (value.empty()) return fail("--data-dir needs a folder");
            s.dataDir = value;
        } else if (name == "--level") {
            long level = 0;
            if (!parseInt(value, 1, kLastLevel, level))
                return fail("--level wants a level number from 1 to " + std::to_string(kLastLevel) +
                            ", not '" + value + "'");
            s.level = static_cast<int>(level);
        } else if (name == "--size") {
            if (!parseSize(value, s.frameWidth, s.frameHeight))
                return fail("--size wants WIDTHxHEIGHT in pixels (e.g. 720x1280), not '" + value + "'");
        } else if (name == "--bridge") {
            if (value != "none" && value != "simulated")
                return fail("--bridge wants none or simulated, not '" + value + "'");
            s.bridge = value;
        } else if (name == "--renderer") {
            if (!parseRendererMode(value, s.renderer))
                return fail("--renderer wants auto, software or opengl, not '" + value + "'");
            rendererGiven = true;
        } else if (name == "--assets") {
            if (value.empty()) return fail("--assets needs a folder");
            s.assetRoot = value;
        }
    }

    if (afterGiven && s.screenshotPath.empty())
        return fail("--after only makes sense with --screenshot FILE.png");
    // The command line wins over the environment.
    const char* fromEnv = rendererGiven ? nullptr : env("VELMORA_RENDERER");
    // An unset or empty variable keeps the renderer setting as it is. When --renderer was given
    // the variable is not looked up, so a bad value there cannot fail the run.
    if (fromEnv && *fromEnv && !parseRendererMode(fromEnv, s.renderer))
        return fail(std::string("VELMORA_RENDERER wants auto, software or opengl, not '") + fromEnv + "'");
    if (s.dataDir.empty()) s.dataDir = defaultDataDir(env);
    // Help must work even where no data folder can be found, so it is exempt here. Errors found
    // earlier, such as an unknown option, still win over it.
    if (s.dataDir.empty() && !s.help)
        return fail(
            "no folder for the saved progress: neither HOME nor XDG_DATA_HOME is set to an absolute "
            "path; pass --data-dir DIR");
    result.ok = true;
    return result;
}

// Returns the folder together with whether it exists, and leaves it to the caller to report a
// missing one.
AssetRootChoice chooseAssetRoot(const std::string& explicitRoot, const std::vector<std::string>& candidates,
                                const std::function<bool(const std::string&)>& isDirectory) {
    // An explicit folder is final: if it is missing, the candidates are not tried, and the result
    // names that folder with found false.
    if (!explicitRoot.empty()) return {explicitRoot, isDirectory(explicitRoot)};
    // Order is priority: the first candidate that exists wins, and empty entries are skipped.
    for (const auto& c : candidates)
        if (!c.empty() && isDirectory(c)) return {c, true};
    // Name the last place looked: the folder shipped next to the program.
    return {candidates.empty() ? std::string() : candidates.back(), false};
}

std::string usageText() {
    return "usage: velmora [options]\n"
           "  --size WxH            emulate a phone frame of W by H pixels\n"
           "  --data-dir DIR        where the saved progress lives (default: $XDG_DATA_HOME/velmora)\n"
           "  --assets DIR          asset folder (default: the build's generated assets)\n"
           "  --level N             open level N (1-350) directly\n"
           "  --bridge KIND         the Java side: none (default: no videos, gifts or advertisements)\n"
           "                        or simulated (everything offered, a video reports after 1 s)\n"
           "  --renderer MODE       auto (default), software or opengl; also $VELMORA_RENDERER\n"
           "  --stats               once a second on stderr: fps, frame intervals, work per frame, memory\n"
           "  --debug               the game's debug lines on stderr too; also $VELMORA_DEBUG=1\n"
           "  --screenshot FILE.png render off-screen, write the picture and exit\n"
           "  --after SECONDS       with --screenshot: game time to run first (frames of 1/60 s)\n"
           "  --help                show this text\n";
}

// The size given with --size applies when the settings emulate a frame; otherwise the caller's
// fallback does.
engine::Size frameFor(const Settings& s, int fallbackWidth, int fallbackHeight) {
    if (s.emulatesFrame()) return {static_cast<float>(s.frameWidth), static_cast<float>(s.frameHeight)};
    return {static_cast<float>(fallbackWidth), static_cast<float>(fallbackHeight)};
}

// Hands the folders both to the shared FileUtils instance and to the app. The asset root is passed
// on as it stands, so a folder picked by chooseAssetRoot has to be stored in settings before this
// call.
void prepareLaunch(engine::Application& app, const Settings& settings) {
    auto& files = engine::FileUtils::instance();
    files.setAssetRoot(settings.assetRoot);
    files.setWritablePath(settings.dataDir);
    // Only the fields copied here reach the app through its launch settings; a new option meant
    // for it needs a line here too.
    engine::LaunchSettings launch;
    launch.level = settings.level;
    launch.dataDir = settings.dataDir;
    launch.assetRoot = settings.assetRoot;
    launch.bridge = settings.bridge;
    app.setLaunchSettings(launch);
}

}  // namespace velmora::desktop
