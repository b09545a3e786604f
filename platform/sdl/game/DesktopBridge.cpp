// The desktop game's Java side, as --bridge chooses it.
#include "platform/sdl/game/DesktopBridge.h"

#include <memory>

#include "services/SimulatedBridgeBackend.h"
#include "services/Tarn_AdSDK.h"

namespace velmora::desktop {

// Only the exact text "simulated" installs a backend, built here with its own timer and handed
// over whole; any other choice, a misspelt one included, clears the backend without a message.
void installDesktopBridge(const std::string& choice, std::function<void()> quit, double videoSeconds) {
    if (choice != "simulated") {
        Tarn_AdSDK::setBackend(nullptr);
        return;
    }
    SimulatedBridgeSettings settings;
    settings.videoSeconds = videoSeconds;
    settings.onExit = std::move(quit);
    Tarn_AdSDK::setBackend(
        std::make_unique<SimulatedBridgeBackend>(std::move(settings), std::make_shared<ThreadBridgeTimer>()));
}

}  // namespace velmora::desktop
