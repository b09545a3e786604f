// The body of a desktop program's main(): options, help, run, one-line errors.
#include "platform/sdl/ProgramMain.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "platform/sdl/DesktopRunner.h"
#include "platform/sdl/Options.h"

namespace velmora::desktop {

// Turns argv into settings and an exit code: bad options end with 2 and --help with 0, both before
// app is touched; otherwise runDesktop's code is returned as it stands.
int desktopMain(engine::Application& app, int argc, char** argv, const BeforeRun& beforeRun) {
    // Skips the program name, so argc must be at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parseOptions(args, [](const char* name) { return std::getenv(name); });
    if (!parsed.ok) {
        std::fprintf(stderr, "velmora: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.settings.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (parsed.settings.debug) engine::setDebugLogEnabled(true);
    // Comes after the debug level is set, so what the hook logs already follows --debug.
    if (beforeRun) beforeRun(parsed.settings);
    std::string error;
    int code = runDesktop(app, parsed.settings, error);
    if (code != 0) std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return code;
}

}  // namespace velmora::desktop
