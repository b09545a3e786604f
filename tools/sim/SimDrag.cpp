// Playing chains headless: drags over cells through the touch dispatch, and waiting for the board.
#include "tools/sim/SimDrag.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/actions/ActionManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodefile/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "game/GameScene_Jelly.h"
#include "tools/sim/SimSession.h"

namespace velmora::sim {

namespace {

// Turns board cells into touch events and steps the session until the board rests. sendDrag drives
// a Finger, which works out each cell's design point afresh, passes it through the view to the
// dispatcher and, if set to, steps one frame per event. settle polls boardSettled, which reads the
// game's counters and then walks the board's nodes for actions that will end. A lift reuses the
// last point sent, so a down or move has to come before it.
constexpr int kFinger = 0;

bool parseInt(const std::string& text, int min, int max, int& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = static_cast<int>(v);
    return true;
}

// Where a finger on cell (x, y) lands, in design points: the centre of the
// piece there (else of the cell), through the board node's transform.
engine::Vec2 touchPoint(const GameScene_Jelly& g, int x, int y) {
    // An empty cell uses this grid point itself, so column 2 lies two cell widths right of
    // OriginX. x and y index ModeMap unchecked and must be on the grid, which parseDragCells
    // ensures for typed cells.
    engine::Vec2 onBoard(g.OriginX + x * g.CellWidth, g.OriginY + y * g.CellHeight);
    if (const JellyMode* piece = g.ModeMap[x][y]) {
        // The middle of the picture, whatever the piece's anchor.
        const engine::Rect box = piece->getBoundingBox();
        onBoard = engine::Vec2(box.midX(), box.midY());
    }
    return g.nodeBoard->convertToWorldSpace(onBoard);
}

// An action that never ends by itself: a loop forever or a looping timeline.
bool endless(engine::Action* action) {
    // Without this exemption a single looping effect on the board would keep settle stepping until
    // its time ran out.
    if (dynamic_cast<engine::RepeatForever*>(action)) return true;
    auto* timeline = dynamic_cast<engine::Timeline*>(action);
    return timeline && timeline->isLooping();
}

bool ending(engine::Action* action) {
    return !endless(action);
}

// Whether node is root or below it.
bool within(const engine::Node* node, const engine::Node* root) {
    for (; node; node = node->getParent())
        if (node == root) return true;
    return false;
}

}  // namespace

bool nodeMoving(const engine::Node& node) {
    const engine::ActionManager* actions = node.getActionManager();
    // Asked of the targets that have actions rather than of every node in
    // the tree, which is checked every frame while a board settles.
    return actions && actions->anyAction([&node](const engine::Node* target, engine::Action* action) {
        return within(target, &node) && ending(action);
    });
}

bool parseDragCells(const std::string& text, DragCells& cells, std::string& error) {
    cells.clear();
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        std::size_t comma = word.find(',');
        int x = 0, y = 0;
        // The npos test has to come first, since npos + 1 wraps to 0. "3,4" splits into "3" and
        // "4"; "3,4,5" fails because the second part is "4,5", and "3," fails on an empty part.
        if (comma == std::string::npos ||
            !parseInt(word.substr(0, comma), 0, GameScene_Jelly::kCols - 1, x) ||
            !parseInt(word.substr(comma + 1), 0, GameScene_Jelly::kRows - 1, y)) {
            error = "--drag wants cells \"x,y x,y ...\" (x 0-8, y 0-26), not '" + word + "'";
            return false;
        }
        cells.emplace_back(x, y);
    }
    if (cells.empty()) {
        error = "--drag needs at least one cell \"x,y\"";
        return false;
    }
    return true;
}

void Finger::down(int x, int y) {
    // The layer can change between frames (a level replaced), so look again.
    if (const GameScene_Jelly* game = session_.game()) {
        // The observer hears of the event only when a level is running, and before send, whose
        // frame may already change the board.
        if (FingerObserver* observer = session_.fingerObserver()) observer->fingerDown(x, y);
        send(0, touchPoint(*game, x, y));
    }
}

void Finger::move(int x, int y) {
    if (const GameScene_Jelly* game = session_.game()) {
        if (FingerObserver* observer = session_.fingerObserver()) observer->fingerMoved(x, y);
        send(1, touchPoint(*game, x, y));
    }
}

// A raw point needs no running level and names no cell, so the observer is not told.
void Finger::downAt(const engine::Vec2& design) {
    send(0, design);
}

void Finger::moveTo(const engine::Vec2& design) {
    send(1, design);
}

// Works without a level too, so a touch begun earlier still gets its end in the dispatcher when
// the level has gone meanwhile.
void Finger::up() {
    if (FingerObserver* observer = session_.fingerObserver()) observer->fingerUp();
    engine::Director::getInstance().getEventDispatcher()->touchEnded(kFinger, at_);
    if (framePerEvent_) session_.step(1);
}

void Finger::send(int phase, const engine::Vec2& design) {
    const engine::View* view = engine::Director::getInstance().getView();
    // The converted point is kept, not the one passed in, so that up ends the touch exactly where
    // the dispatcher last saw it.
    at_ = view ? view->convertToDesign(view->convertToFrame(design)) : design;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance().getEventDispatcher();
    if (phase == 0)
        dispatcher->touchBegan(kFinger, at_);
    else
        dispatcher->touchMoved(kFinger, at_);
    if (framePerEvent_) session_.step(1);
}

void sendDrag(SimSession& session, const DragCells& cells, bool hold) {
    Finger finger(session);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The frame run after the previous event may have removed the level, so this is asked
        // again before each cell.
        if (!session.game()) return;
        if (i == 0)
            finger.down(cells[i].first, cells[i].second);
        else
            finger.move(cells[i].first, cells[i].second);
    }
    if (!hold) finger.up();
}

bool boardSettled(const GameScene_Jelly& game) {
    // The counters are cheap and spare the walk through the node tree while a clear or fall is
    // still counted.
    if (game.ActionCount != 0 || game.DownCount != 0) return false;
    return !game.nodeBoard || !nodeMoving(*game.nodeBoard);
}

bool settle(SimSession& session, double maxSeconds, double frameSeconds) {
    // Adding 0.5 rounds to the nearest frame, so 30 s at 1/60 s gives 1800 even if the division
    // lands just below it. frameSeconds must be above zero.
    const int limit = static_cast<int>(maxSeconds / frameSeconds + 0.5);
    for (int n = 0;; ++n) {
        const GameScene_Jelly* game = session.game();
        // Tested before the limit, so the board gets a last look after the final step, and a limit
        // of 0 still checks once. True also means that no level is running, so callers needing one
        // must check for it.
        if (!game || boardSettled(*game)) return true;
        if (n >= limit) return false;
        session.stepBy(frameSeconds);
    }
}

}  // namespace velmora::sim
