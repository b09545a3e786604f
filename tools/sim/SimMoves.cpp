// Random legal moves for soak runs and the bot: chains found by the game's own rules.
#include "tools/sim/SimMoves.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/BoardCells.h"
#include "game/GameScene_Jelly.h"
#include "tools/sim/SimChains.h"
#include "tools/sim/SimSession.h"

namespace velmora::sim {

namespace {

using Cell = std::pair<int, int>;

bool inChain(const GameScene_Jelly& g, int x, int y) {
    for (const JellyMode* p : g.vecSelFruits)
        if (p->GetX() == x && p->GetY() == y) return true;
    return false;
}

// Every cell of the window holding a piece, in random order.
std::vector<Cell> startCells(const GameScene_Jelly& g, std::mt19937& rng) {
    std::vector<Cell> cells;
    for (int x = g.MinCol; x <= g.MaxCol; ++x)
        for (int y = g.MinRow; y <= g.MaxRow; ++y)
            if (board::onGrid(x, y) && g.ModeMap[x][y]) cells.emplace_back(x, y);
    std::shuffle(cells.begin(), cells.end(), rng);
    return cells;
}

// Walks the finger from the chain's last piece onto random neighbours until
// none links or the chain is maxLength long.
void extend(SimSession& session, Finger& finger, std::mt19937& rng, int maxLength, DragCells& walked) {
    for (;;) {
        const GameScene_Jelly* g = session.game();
        if (!g || g->vecSelFruits.empty() || static_cast<int>(g->vecSelFruits.size()) >= maxLength) return;
        const JellyMode* last = g->vecSelFruits.back();
        std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7};
        std::shuffle(order.begin(), order.end(), rng);
        bool grew = false;
        for (int i : order) {
            const int x = last->GetX() + board::kNeighbourDx[i];
            const int y = last->GetY() + board::kNeighbourDy[i];
            if (!board::onGrid(x, y) || !board::inWindow(*g, x, y) || !g->ModeMap[x][y] || inChain(*g, x, y))
                continue;
            const std::size_t before = g->vecSelFruits.size();
            finger.move(x, y);
            g = session.game();
            if (!g) return;
            if (g->vecSelFruits.size() > before) {
                walked.emplace_back(x, y);
                grew = true;
                break;
            }
        }
        if (!grew) return;
    }
}

// A released chain the game took counts a turn, or (after the win) is being
// cleared: its clears are counted at once.
bool tookMove(const GameScene_Jelly& g, int turnsBefore) {
    return g.TurnCount != turnsBefore || g.ActionCount > 0 || g.DownCount > 0;
}

}  // namespace

MoveResult playRandomMove(SimSession& session, std::mt19937& rng, int maxLength) {
    MoveResult result;
    const GameScene_Jelly* g = session.game();
    if (!g) return result;
    for (const Cell& start : startCells(*g, rng)) {
        g = session.game();
        // Input held (the budget ran out on a timed level, a dialog opened):
        // touches would land on the dialog, not the board.
        if (!g || GameScene_Jelly::blPause) return result;
        const int turnsBefore = g->TurnCount;
        Finger finger(session);
        finger.down(start.first, start.second);
        g = session.game();
        if (!g) return result;
        DragCells walked;
        if (!g->vecSelFruits.empty()) {
            walked.push_back(start);
            extend(session, finger, rng, maxLength, walked);
        }
        finger.up();
        g = session.game();
        if (!g) return result;
        if (!walked.empty() && tookMove(*g, turnsBefore)) {
            result.played = true;
            result.chain = walked;
            return result;
        }
    }
    return result;
}

MoveResult playListedMove(SimSession& session, std::mt19937& rng) {
    MoveResult result;
    GameScene_Jelly* g = session.game();
    if (!g || GameScene_Jelly::blPause) return result;
    const std::vector<DragCells> chains = legalChains(*g);
    if (chains.empty()) return result;
    const DragCells& chain = chains[std::uniform_int_distribution<std::size_t>(0, chains.size() - 1)(rng)];
    const int turnsBefore = g->TurnCount;
    sendDrag(session, chain, false);
    g = session.game();
    if (g && tookMove(*g, turnsBefore)) {
        result.played = true;
        result.chain = chain;
    }
    return result;
}

}  // namespace velmora::sim
