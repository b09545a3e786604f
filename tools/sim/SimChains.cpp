// Every chain the real touch handlers would accept on the board as it stands, found with the game's own
// rules.
#include "tools/sim/SimChains.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "game/BoardCells.h"
#include "game/GameScene_Jelly.h"

namespace velmora::sim {

namespace {

// The middle of a piece's picture on the board, where a finger touches it.
engine::Vec2 centreOf(const JellyMode& piece) {
    const engine::Rect box = piece.getBoundingBox();
    return engine::Vec2(box.midX(), box.midY());
}

class ChainSearch {
public:
    ChainSearch(GameScene_Jelly& game, const ChainLimits& limits, std::vector<DragCells>& out,
                std::vector<DragCells>& spare)
        : g_(game), limits_(limits), out_(out), spare_(spare) {}

    std::size_t found() const { return found_; }

    // Whether a rim prop recoloured pieces (their pictures) in the last search from a start.
    bool recolouredSinceStart() const { return recolouredSinceStart_; }

    void fromStart(JellyMode* start) {
        steps_ = 0;
        recolouredSinceStart_ = false;
        if (limits_.followTable && !followKnown_) markFollowers();
        // A from-mode first piece lets pieces of any kind join (TestIsAdd).
        useFollowers_ = followKnown_ && start->GetType() != FT_FromMode;
        join(start);
    }

private:
    bool full() const { return static_cast<int>(found_) >= limits_.maxChains; }

    // The piece joins as the drag handler adds it, the search goes on from
    // it, then it leaves as a step back does.
    void join(JellyMode* piece) {
        const int rim = piece->GetDJType() == DJ_ZhouWeiBian ? 1 : 0;
        recoloured_ += rim;
        if (rim) {
            recolouredSinceStart_ = true;
            // The kinds the table was made from may not come back exactly.
            followKnown_ = useFollowers_ = false;
        }
        g_.ProcessZhouWeiBianDJ(piece, true);
        g_.vecSelFruits.pushBack(piece);
        bool& inChain = inChain_[piece->GetX()][piece->GetY()];
        inChain = true;
        const int n = static_cast<int>(g_.vecSelFruits.size());
        if (g_.ChainCounts(n) && !full()) record();
        if (n < limits_.maxLength) extend(*piece);
        inChain = false;
        g_.vecSelFruits.popBack();
        g_.ProcessZhouWeiBianDJ(piece, true);
        recoloured_ -= rim;
    }

    void extend(const JellyMode& last) {
        const int lx = last.GetX(), ly = last.GetY();
        // Only the neighbours the table lets through need asking: the others
        // would be turned away by the join rules below.
        for (unsigned left = useFollowers_ ? followers_[lx][ly] : 0xffu; left != 0; left &= left - 1) {
            const int i = __builtin_ctz(left);
            if (full() || steps_ >= limits_.maxStepsPerStart) return;
            const int x = lx + board::kNeighbourDx[i], y = ly + board::kNeighbourDy[i];
            if (!board::onGrid(x, y)) continue;
            JellyMode* next = g_.ModeMap[x][y];
            if (!next || inChain_[x][y]) continue;
            // The join rules first: they are cheap and turn most neighbours away.
            if (!g_.TestIsAdd(next) || !g_.TestIsHelpVec(next)) continue;
            if (!reachable(lx, ly, i, *next)) continue;
            ++steps_;
            join(next);
            // A rim prop in that continuation unmade the table: the
            // neighbours still to come are all asked.
            if (!useFollowers_) left |= 0xffu & ~((2u << i) - 1);
        }
    }

    // Whether the finger on next's centre reaches it from the last piece at
    // (lx, ly), neighbour i. The answer depends only on the pictures and
    // fences around, which stay as they are while no rim prop has recoloured
    // pieces, so it is asked once per cell and neighbour in that time.
    bool reachable(int lx, int ly, int i, JellyMode& next) {
        if (recoloured_ > 0) return g_.getSelModeFromZhouWei(centreOf(next)) == &next;
        signed char& known = reach_[lx][ly][i];
        if (known == 0) known = g_.getSelModeFromZhouWei(centreOf(next)) == &next ? 1 : -1;
        return known > 0;
    }

    // The table of which neighbours may follow each piece, from the kinds
    // the pieces have now.
    void markFollowers() {
        // Chains only take pieces in the window: outside, every neighbour
        // is asked (never happens), inside, the table decides.
        std::memset(followers_, 0xff, sizeof followers_);
        for (int x = std::max(g_.MinCol, 0); x <= std::min(g_.MaxCol, GameScene_Jelly::kCols - 1); ++x)
            for (int y = std::max(g_.MinRow, 0); y <= std::min(g_.MaxRow, GameScene_Jelly::kRows - 1); ++y) {
                unsigned mask = 0;
                if (const JellyMode* piece = g_.ModeMap[x][y])
                    for (int i = 0; i < 8; ++i) {
                        const int nx = x + board::kNeighbourDx[i], ny = y + board::kNeighbourDy[i];
                        if (!board::onGrid(nx, ny)) continue;
                        const JellyMode* next = g_.ModeMap[nx][ny];
                        if (next && GameScene_Jelly::MayFollow(*piece, *next)) mask |= 1u << i;
                    }
                followers_[x][y] = static_cast<uint8_t>(mask);
            }
        followKnown_ = true;
    }

    // Into the next entry of the list, whose cells from an earlier search
    // are overwritten without freeing their storage.
    void record() {
        if (found_ == out_.size()) {
            if (spare_.empty()) {
                out_.emplace_back();
                out_.back().reserve(static_cast<std::size_t>(std::max(limits_.maxLength, 1)));
            } else {
                out_.push_back(std::move(spare_.back()));
                spare_.pop_back();
            }
        }
        DragCells& cells = out_[found_++];
        cells.clear();
        for (const JellyMode* p : g_.vecSelFruits) cells.emplace_back(p->GetX(), p->GetY());
    }

    GameScene_Jelly& g_;
    const ChainLimits& limits_;
    std::vector<DragCells>& out_;
    std::vector<DragCells>& spare_;
    std::size_t found_ = 0;
    int steps_ = 0;
    int recoloured_ = 0;  // rim props in the chain
    bool recolouredSinceStart_ = false;
    // Bit i of a cell: its neighbour i may follow its piece in a chain
    // (GameScene_Jelly::MayFollow). Made before a start while none is known;
    // a rim prop joining unmakes it, as it recolours pieces.
    uint8_t followers_[GameScene_Jelly::kCols][GameScene_Jelly::kRows] = {};
    bool followKnown_ = false;
    bool useFollowers_ = false;  // for the chains from the current start
    signed char reach_[GameScene_Jelly::kCols][GameScene_Jelly::kRows][8] = {};  // 1 yes, -1 no, 0 not asked
    // The cells of the chain's pieces: asked for every neighbour tried,
    // instead of a look through the chain.
    bool inChain_[GameScene_Jelly::kCols][GameScene_Jelly::kRows] = {};
};

void searchEveryStart(GameScene_Jelly& game, const ChainLimits& limits, ChainSearch& search) {
    if (GameScene_Jelly::blPause || game.ActionCount > 0 || game.DownCount > 0 || !game.vecSelFruits.empty())
        return;
    // The search leaves the pictures as it found them, but a recolouring
    // may not hand back the very same picture: then they are boxed anew.
    GameScene_Jelly::StartTargets targets;
    game.collectStartTargets(targets);
    for (int x = game.MinCol; x <= game.MaxCol; ++x)
        for (int y = game.MinRow; y <= game.MaxRow; ++y) {
            if (static_cast<int>(search.found()) >= limits.maxChains) return;
            if (!board::onGrid(x, y)) continue;
            JellyMode* piece = game.ModeMap[x][y];
            if (!piece || game.getSelModeFromAll(targets, centreOf(*piece)) != piece ||
                !game.TestIsHelpVec(piece))
                continue;
            search.fromStart(piece);
            if (search.recolouredSinceStart()) game.collectStartTargets(targets);
        }
}

}  // namespace

std::vector<DragCells> legalChains(GameScene_Jelly& game, const ChainLimits& limits) {
    std::vector<DragCells> out;
    legalChains(game, limits, out);
    return out;
}

void legalChains(GameScene_Jelly& game, const ChainLimits& limits, std::vector<DragCells>& out) {
    // Cell lists a shorter list left over, with their storage, for the
    // next search to fill (one worker plays on one thread).
    thread_local std::vector<DragCells> spare;
    ChainSearch search(game, limits, out, spare);
    searchEveryStart(game, limits, search);
    for (std::size_t i = search.found(); i < out.size(); ++i) spare.push_back(std::move(out[i]));
    out.resize(search.found());
}

}  // namespace velmora::sim
