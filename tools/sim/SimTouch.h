// Taps and swipes at points in design units, through the real touch listeners of whatever screen runs.
#pragma once

#include <string>

#include "engine/math/Geometry.h"

namespace velmora::sim {

class SimSession;

// Frames a swipe's finger takes from its first point to its last (0.3 s).
constexpr int kSwipeFrames = 18;

// Parses "X,Y" in design units (decimals allowed, each within +-100000);
// false with error set otherwise. option names the option in the message.
bool parseDesignPoint(const std::string& text, const std::string& option, engine::Vec2& point,
                      std::string& error);

// Runs frames until a screen change asked for has taken over (at most 1 s),
// so the next step meets the new screen, not the one leaving.
void awaitScene(SimSession& session);

// Both first let a screen change take over.
// Finger down and up at a point, one frame after each.
void sendTap(SimSession& session, const engine::Vec2& at);
// Finger down at from, moved in a straight line to to over kSwipeFrames
// frames, lifted there; one frame after each event.
void sendSwipe(SimSession& session, const engine::Vec2& from, const engine::Vec2& to);

}  // namespace velmora::sim
