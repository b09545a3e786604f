// Playing chains headless: drags over cells through the touch dispatch, and waiting for the board.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math/Geometry.h"

class GameScene_Jelly;
namespace engine {
class Node;
}

namespace velmora::sim {

class SimSession;

// A chain by cells, each (column, row).
using DragCells = std::vector<std::pair<int, int>>;

// Parses "x,y x,y ..." (columns 0 to 8, rows 0 to 26, at least one cell);
// false with error set when the text is not such a list.
bool parseDragCells(const std::string& text, DragCells& cells, std::string& error);

// Told of every finger event on a cell before it is sent (replays record them).
class FingerObserver {
public:
    virtual ~FingerObserver() = default;
    virtual void fingerDown(int x, int y) = 0;
    virtual void fingerMoved(int x, int y) = 0;
    virtual void fingerUp() = 0;
};

// One finger, sent through the touch dispatch as the platform would (each
// point goes to the frame's pixels and back); every event is followed by one
// frame unless framePerEvent is false (the bot draws a chain in no game time).
class Finger {
public:
    explicit Finger(SimSession& session, bool framePerEvent = true)
        : session_(session), framePerEvent_(framePerEvent) {}
    // Puts the finger down on the centre of the piece at (x, y), else of the
    // cell; nothing without a running level.
    void down(int x, int y);
    // Moves the finger onto the piece at (x, y).
    void move(int x, int y);
    // Puts the finger down at, or moves it to, a point in design units.
    void downAt(const engine::Vec2& design);
    void moveTo(const engine::Vec2& design);
    // Lifts the finger where it last was.
    void up();

private:
    void send(int phase, const engine::Vec2& design);
    SimSession& session_;
    bool framePerEvent_ = true;
    engine::Vec2 at_;
};

// The finger goes down at the centre of the first cell's piece, moves to the
// centre of each later cell's piece and, unless hold, is lifted again. Points
// go from the board to the screen's pixels and back through the view, then
// to the engine's touch dispatch; one frame runs after every event.
void sendDrag(SimSession& session, const DragCells& cells, bool hold);

// An action that ends by itself runs on node or below it (looping effects
// do not count).
bool nodeMoving(const engine::Node& node);

// No clear or fall is counted and nothing on the board moves (looping
// effects aside).
bool boardSettled(const GameScene_Jelly& game);

// Steps frames (of frameSeconds each) until the board has settled, at most
// maxSeconds of game time; false when it did not settle.
bool settle(SimSession& session, double maxSeconds = 30.0, double frameSeconds = 1.0 / 60.0);

}  // namespace velmora::sim
