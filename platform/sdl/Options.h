// Command-line options of the desktop game and where its folders default to.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/scene/Application.h"
#include "platform/sdl/RendererChoice.h"

namespace velmora::desktop {

// What the command line asked for; passed on to the application.
struct Settings {
    std::string screenshotPath;  // empty: run in a window
    double afterSeconds = 0;     // off-screen run length before the picture
    std::string dataDir;         // where the store lives
    int level = 0;               // 0: normal start; else open this level directly
    int frameWidth = 0;          // emulated phone frame; 0: the window's own size
    int frameHeight = 0;
    std::string bridge = "none";                 // the Java side: "none" or "simulated"
    std::string assetRoot;                       // empty: the default search below
    RendererMode renderer = RendererMode::Auto;  // --renderer, else $VELMORA_RENDERER
    bool stats = false;                          // --stats: a line a second on stderr
    bool debug = false;                          // --debug: the debug log level on
    bool help = false;

    bool offscreen() const { return !screenshotPath.empty(); }
    bool emulatesFrame() const { return frameWidth > 0; }
};

struct ParseResult {
    bool ok = false;
    std::string error;  // one line, set when !ok
    Settings settings;
};

// Reads the environment; tests pass their own.
using EnvLookup = std::function<const char*(const char*)>;

// Parses argv[1..]; unknown or malformed options give ok == false.
ParseResult parseOptions(const std::vector<std::string>& args, const EnvLookup& env);

// $XDG_DATA_HOME/velmora, else $HOME/.local/share/velmora (each only when
// absolute); empty when neither is, and parseOptions then asks for --data-dir.
std::string defaultDataDir(const EnvLookup& env);

// The asset folder to use: the explicit one if given, else the first of the
// candidates that exists. Returns the path tried when nothing exists, with
// found == false, so the error can name it.
struct AssetRootChoice {
    std::string path;
    bool found = false;
};
AssetRootChoice chooseAssetRoot(const std::string& explicitRoot, const std::vector<std::string>& candidates,
                                const std::function<bool(const std::string&)>& isDirectory);

// The frame the view gets: the emulated phone's, else the fallback size.
engine::Size frameFor(const Settings& settings, int fallbackWidth, int fallbackHeight);

// Points the engine's files at the asset and data folders and hands the
// launch settings to app; every front end does this before the launch.
void prepareLaunch(engine::Application& app, const Settings& settings);

// The text of --help.
std::string usageText();

}  // namespace velmora::desktop
