// velmora: the desktop game.
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/DemoApplication.h"
#include "platform/sdl/DesktopRunner.h"
#include "platform/sdl/Options.h"

int main(int argc, char** argv) {
    using namespace velmora::desktop;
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
    DemoApplication app;
    std::string error;
    int code = runDesktop(app, parsed.settings, error);
    if (code != 0) std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return code;
}
