// Taps and swipes at points in design units, through the real touch listeners of whatever screen runs.
#include "tools/sim/SimTouch.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/scene/Director.h"
#include "tools/sim/SimDrag.h"
#include "tools/sim/SimSession.h"

namespace velmora::sim {

namespace {

constexpr double kLimit = 100000;

bool parseCoordinate(const std::string& text, float& out) {
    // strtod reads nothing from an empty text and stops at its end, which would pass the test
    // below as 0, so ",5" would count as a point.
    if (text.empty()) return false;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // A character left over, as in "12px", fails, and so do "inf" and "nan", which strtod itself
    // accepts.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || std::fabs(v) > kLimit) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

void awaitScene(SimSession& session) {
    // Stops after 60 frames even if the change is still pending, so it cannot hang.
    for (int n = 0; n < 60 && engine::Director::getInstance().hasPendingScene(); ++n) session.step(1);
}

bool parseDesignPoint(const std::string& text, const std::string& option, engine::Vec2& point,
                      std::string& error) {
    std::size_t comma = text.find(',');
    // The split is at the first comma, so "1,2,3" fails on "2,3". When only Y is bad, point.x has
    // already been written.
    if (comma == std::string::npos || !parseCoordinate(text.substr(0, comma), point.x) ||
        !parseCoordinate(text.substr(comma + 1), point.y)) {
        error = option + " wants a point \"X,Y\" in design units, not '" + text + "'";
        return false;
    }
    return true;
}

void sendTap(SimSession& session, const engine::Vec2& at) {
    awaitScene(session);
    Finger finger(session);
    finger.downAt(at);
    finger.up();
}

void sendSwipe(SimSession& session, const engine::Vec2& from, const engine::Vec2& to) {
    awaitScene(session);
    Finger finger(session);
    finger.downAt(from);
    // Starts at 1 because downAt already touched from. Over 180 units each frame moves 10, and
    // frame 18 reaches to. The cast keeps 1/18 from becoming 0.
    for (int i = 1; i <= kSwipeFrames; ++i)
        finger.moveTo(from + (to - from) * (static_cast<float>(i) / kSwipeFrames));
    finger.up();
}

}  // namespace velmora::sim
