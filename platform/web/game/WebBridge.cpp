// The Java side in a page: calls to window.VelmoraBridge, or the simulated one on browser timers.
#include "platform/web/game/WebBridge.h"

#include <emscripten.h>

#include <memory>

#include "services/BridgeBackend.h"
#include "services/BridgeTimer.h"
#include "services/SimulatedBridgeBackend.h"
#include "services/Tarn_AdSDK.h"

extern "C" int velmora_bridge_call(const char* method, const double* args, int count);

namespace velmora::web {

namespace {

// Each call goes to the page object's method of the same name; the class
// and signature only matter to JNI.
class PageBridgeBackend : public BridgeBackend {
public:
    int callStatic(const std::string&, const std::string& method, const std::string&,
                   const std::vector<BridgeArg>& args) override {
        std::vector<double> numbers;
        for (const BridgeArg& a : args) numbers.push_back(a.type == BridgeArg::Type::Int ? a.i : a.f);
        return velmora_bridge_call(method.c_str(), numbers.data(), static_cast<int>(numbers.size()));
    }
};

// A page has one thread: a late answer runs on the main thread from a
// browser timer, which is where the desktop's threads hand theirs anyway.
class BrowserBridgeTimer : public BridgeTimer {
public:
    void after(double seconds, std::function<void()> task) override {
        auto* held = new std::function<void()>(std::move(task));
        emscripten_async_call(
            [](void* arg) {
                std::unique_ptr<std::function<void()>> t(static_cast<std::function<void()>*>(arg));
                (*t)();
            },
            held, static_cast<int>(seconds * 1000));
    }
};

}  // namespace

void installWebBridge(const std::string& choice) {
    if (choice != "simulated") {
        Tarn_AdSDK::setBackend(std::make_unique<PageBridgeBackend>());
        return;
    }
    // A page cannot quit: the exit request is logged and does nothing.
    SimulatedBridgeSettings settings;
    Tarn_AdSDK::setBackend(std::make_unique<SimulatedBridgeBackend>(std::move(settings),
                                                                    std::make_shared<BrowserBridgeTimer>()));
}

}  // namespace velmora::web

// The page's VelmoraBridge.videoOK(): a video it played has finished.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_web_video_ok() {
    Tarn_AdSDK::videoOK();
}
