// The loading screen's pictures decoded on the page's one thread, as soon as asked.
#include "platform/web/game/MainThreadPictures.h"

#include <chrono>
#include <deque>
#include <functional>
#include <string>

#include "app/Load_Scene.h"
#include "engine/base/MainQueue.h"
#include "engine/io/TextureCache.h"

namespace velmora::web {

namespace {

// The loading screen's one visible picture stands still (its bar is never
// shown), so a long frame there shows nothing: everything asked for is
// decoded in one go, which ends before the screen's first 0.2 s check and
// so opens the menu soonest. The budget only keeps a later, unexpectedly
// long queue from holding the page for more than a few frames' time.
constexpr double kBudgetSeconds = 0.5;

struct Waiting {
    std::string name;
    std::function<void(engine::Texture*)> arrived;
};

std::deque<Waiting>& waiting() {
    static std::deque<Waiting> queue;
    return queue;
}

bool scheduled = false;

double seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One frame's share: at least one picture, then more while time is left.
void decodeSome() {
    scheduled = false;
    const double start = seconds();
    do {
        Waiting next = std::move(waiting().front());
        waiting().pop_front();
        engine::Texture* texture = engine::TextureCache::instance().addImage(next.name);
        if (next.arrived) next.arrived(texture);
    } while (!waiting().empty() && seconds() - start < kBudgetSeconds);
    if (!waiting().empty()) {
        scheduled = true;
        // Tasks posted while the queue drains run at the next frame.
        engine::MainQueue::instance().post(decodeSome);
    }
}

}  // namespace

void decodePicturesOnMainThread() {
    Load_Scene::setPictureRequest([](const std::string& name, std::function<void(engine::Texture*)> arrived) {
        waiting().push_back({name, std::move(arrived)});
        if (!scheduled) {
            scheduled = true;
            // A frame later: the screen asking is drawn first, so the page
            // shows it while the decoding runs.
            engine::MainQueue::instance().post([] { engine::MainQueue::instance().post(decodeSome); });
        }
    });
}

}  // namespace velmora::web
