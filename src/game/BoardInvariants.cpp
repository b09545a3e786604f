// Consistency checks of a settled board, for tests and soak runs.
#include "game/BoardInvariants.h"

#include <map>

#include "game/BoardCells.h"
#include "game/GameScene_Jelly.h"

namespace board {

namespace {

std::string at(int x, int y) {
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

// A piece value that may stand in FruitMap for the piece in ModeMap.
bool valueFits(int v, const JellyMode* piece) {
    if (v == board::kFixed || v == FT_Holder) return true;  // fixed, under ice, or a from-mode piece
    return v == static_cast<int>(piece->GetType());
}

// A piece the wake-up of a vacated cell may set moving.
bool movable(const GameScene_Jelly& g, int x, int y) {
    const int v = g.FruitMap[x][y];
    return g.ModeMap[x][y] && ((v >= 0 && v <= 15) || v == FT_DjMao);
}

// A piece straight above, or a piece beside it that slides down into the
// capped column, or an entry, that should have filled the empty cell.
bool fillable(GameScene_Jelly& g, int x, int y) {
    if (y == g.MaxRow || g.Test_CreateNewFruit(static_cast<float>(x), static_cast<float>(y))) return true;
    for (int k = y + 1; k <= g.MaxRow; ++k) {
        const int v = g.FruitMap[x][k];
        if (v == board::kFixed || !g.CellsLinked(x, k - 1, x, k)) break;
        if (v == board::kNoCell) continue;
        // From-mode pieces (22) move only when a pass reaches them, so a hole may stay under one.
        return movable(g, x, k);
    }
    if (!g.ColumnCappedAbove(x, y)) return false;
    for (const int sx : {x - 1, x + 1})
        if (sx >= g.MinCol && sx <= g.MaxCol && movable(g, sx, y + 1) && g.CellsLinked(sx, y + 1, x, y))
            return true;
    return false;
}

}  // namespace

std::vector<std::string> settledBoardFaults(const GameScene_Jelly& game) {
    // The look-ups below only read; the helpers are not const in the catalogue.
    auto& g = const_cast<GameScene_Jelly&>(game);
    std::vector<std::string> faults;
    if (g.ActionCount != 0) faults.push_back("ActionCount is " + std::to_string(g.ActionCount));
    if (g.DownCount != 0) faults.push_back("DownCount is " + std::to_string(g.DownCount));

    std::map<const engine::Node*, int> slots;
    for (int x = 0; x < GameScene_Jelly::kCols; ++x)
        for (int y = 0; y < GameScene_Jelly::kRows; ++y) {
            const int v = g.FruitMap[x][y];
            const JellyMode* piece = g.ModeMap[x][y];
            if (v == board::kIncoming) faults.push_back(at(x, y) + " still waits for a piece");
            if (piece) {
                ++slots[piece];
                if (piece->GetX() != x || piece->GetY() != y)
                    faults.push_back(at(x, y) + " holds a piece that thinks it is at " +
                                     at(piece->GetX(), piece->GetY()));
                if (piece->getParent() != g.nodeBoard)
                    faults.push_back(at(x, y) + " holds a piece off the board");
                if (!valueFits(v, piece))
                    faults.push_back(at(x, y) + " FruitMap " + std::to_string(v) + " but a piece of kind " +
                                     std::to_string(piece->GetType()));
            } else if ((v >= 0 && v <= 15) || v == FT_DjMao) {
                faults.push_back(at(x, y) + " FruitMap " + std::to_string(v) + " without a piece");
            }
            for (const FruitBlock_Jelly* b : {g.BlockMap[x][y], g.DiBlockMap[x][y]}) {
                if (!b) continue;
                ++slots[b];
                if (b->GetX() != x || b->GetY() != y)
                    faults.push_back(at(x, y) + " holds a block that thinks it is at " +
                                     at(b->GetX(), b->GetY()));
                if (b->getParent() != g.nodeBoard)
                    faults.push_back(at(x, y) + " holds a block off the board");
            }
            if (v == board::kEmpty && g.BlockMap[x][y])
                faults.push_back(at(x, y) + " is empty under a block");
            if (v == board::kEmpty && board::inWindow(g, x, y) && fillable(g, x, y))
                faults.push_back(at(x, y) + " is empty though it can be filled");
        }

    for (const engine::Node* child : g.nodeBoard->getChildren()) {
        const bool tracked =
            dynamic_cast<const JellyMode*>(child) || dynamic_cast<const FruitBlock_Jelly*>(child);
        if (!tracked) continue;
        const auto* piece = dynamic_cast<const JellyMode*>(child);
        // Placeholders carry prop effects and live outside the grids.
        if (piece && piece->GetType() == FT_Holder) continue;
        auto it = slots.find(child);
        const int n = it == slots.end() ? 0 : it->second;
        if (n != 1)
            faults.push_back(std::string(piece ? "a piece" : "a block") + " of kind " +
                             std::to_string(piece ? piece->GetType()
                                                  : dynamic_cast<const FruitBlock_Jelly*>(child)->GetType()) +
                             " on the board sits in " + std::to_string(n) + " grid slots");
    }
    return faults;
}

std::string describeFaults(const GameScene_Jelly& game) {
    std::string text;
    for (const std::string& f : settledBoardFaults(game)) text += f + "\n";
    return text;
}

}  // namespace board
