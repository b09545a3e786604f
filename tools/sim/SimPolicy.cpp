// How the level bot picks one of the legal chains: the first, a random one, the best scoring or the best for
// the targets.
#include "tools/sim/SimPolicy.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <utility>

#include "game/BoardCells.h"
#include "game/GameScene_Jelly.h"

namespace velmora::sim {

namespace {

// Value of a chain that completes the number target or brings a from-mode piece home.
constexpr int kTargetDone = 10;

bool specialKind(FruitType_Jelly kind) {
    return kind == FT_Holder || kind == FT_DjMao || kind == FT_FromMode || kind == FT_FromToMode;
}

// The clear takes the piece off the board and scores it as a chain piece.
bool clearedByChain(const GameScene_Jelly& g, int x, int y) {
    const JellyMode* p = g.ModeMap[x][y];
    return p && !g.BlockMap[x][y] && !specialKind(p->GetType()) && p->GetMaxCount() == 0;
}

bool isObstacleTarget(FruitType_Jelly kind) {
    return kind == FT_Ice || kind == FT_LinkIce || kind == FT_Land || kind == FT_NiKuai ||
           kind == FT_GuaiWu || kind == FT_HideImg;
}

constexpr int kSide[5][2] = {{0, 0}, {-1, 0}, {0, 1}, {1, 0}, {0, -1}};
constexpr std::size_t kCells = GameScene_Jelly::kCols * GameScene_Jelly::kRows;

std::size_t cellIndex(int x, int y) {
    return static_cast<std::size_t>(x * GameScene_Jelly::kRows + y);
}

// Which of a cell and its four sides (bit i for kSide[i]) hold an obstacle
// of that kind the cell's clear reaches: a block in the cell or beside it
// (through no fence), a floor under the cell.
unsigned obstacleReach(GameScene_Jelly& g, int x, int y, FruitType_Jelly kind) {
    unsigned reach = 0;
    if (g.DiBlockMap[x][y] && g.DiBlockMap[x][y]->GetType() == kind && !g.BlockMap[x][y]) reach |= 1;
    for (unsigned i = 0; i < 5; ++i) {
        const int nx = x + kSide[i][0], ny = y + kSide[i][1];
        if (!board::onGrid(nx, ny) || !board::inWindow(g, nx, ny)) continue;
        const FruitBlock_Jelly* block = g.BlockMap[nx][ny];
        if (!block || block->GetType() != kind) continue;
        if (i > 0 && !g.CellsLinked(x, y, nx, ny)) continue;
        reach |= 1u << i;
    }
    return reach;
}

// obstacleReach of every cell for one kind, worked out once for all the
// chains of a turn (the board does not change while they are weighed).
struct ReachTable {
    FruitType_Jelly kind = FT_None;
    std::array<uint8_t, kCells> reach{};
};

ReachTable reachTable(GameScene_Jelly& g, FruitType_Jelly kind) {
    ReachTable table;
    table.kind = kind;
    for (int x = 0; x < GameScene_Jelly::kCols; ++x)
        for (int y = 0; y < GameScene_Jelly::kRows; ++y)
            table.reach[cellIndex(x, y)] = static_cast<uint8_t>(obstacleReach(g, x, y, kind));
    return table;
}

// Distinct obstacles of that kind the chain's clears reach, from the table
// when one is given.
int obstaclesHit(GameScene_Jelly& g, const DragCells& chain, FruitType_Jelly kind, const ReachTable* table) {
    // One bit a cell: no allocation for a check run on every listed chain.
    std::bitset<kCells> hit;
    for (const auto& [x, y] : chain) {
        const unsigned reach = table ? table->reach[cellIndex(x, y)] : obstacleReach(g, x, y, kind);
        for (unsigned i = 0; i < 5; ++i)
            if (reach & (1u << i)) hit.set(cellIndex(x + kSide[i][0], y + kSide[i][1]));
    }
    return static_cast<int>(hit.count());
}

// What the weighing asks of every cell, worked out once for all the chains
// of a turn (the board does not change while they are weighed).
struct CellTable {
    std::array<bool, kCells> cleared{};          // clearedByChain
    std::array<FruitType_Jelly, kCells> kind{};  // the piece's kind (any, when cleared)
    std::array<bool, kCells> belowMao{};         // a mao piece above in the column, up to MaxRow
};

CellTable cellTable(const GameScene_Jelly& g) {
    CellTable table;
    for (int x = 0; x < GameScene_Jelly::kCols; ++x) {
        bool mao = false;  // one at a row above y, not above MaxRow
        for (int y = GameScene_Jelly::kRows - 1; y >= 0; --y) {
            const std::size_t cell = cellIndex(x, y);
            const JellyMode* p = g.ModeMap[x][y];
            table.cleared[cell] = clearedByChain(g, x, y);
            table.kind[cell] = p ? p->GetType() : FT_None;
            table.belowMao[cell] = mao;
            if (y <= g.MaxRow && p && p->GetType() == FT_DjMao) mao = true;
        }
    }
    return table;
}

int scoreWith(const CellTable& cells, const DragCells& chain) {
    int points = 0, index = 0;
    for (const auto& [x, y] : chain)
        if (cells.cleared[cellIndex(x, y)]) points += GameScene_Jelly::ChainPieceScore(index++);
    return points;
}

// Chain cells below a mao piece in their column: emptying them brings it down.
int belowMao(const CellTable& cells, const DragCells& chain) {
    int n = 0;
    for (const auto& [x, y] : chain)
        if (cells.belowMao[cellIndex(x, y)]) ++n;
    return n;
}

int colourCleared(const CellTable& cells, const DragCells& chain, FruitType_Jelly kind) {
    int n = 0;
    for (const auto& [x, y] : chain) {
        const std::size_t cell = cellIndex(x, y);
        if (cells.cleared[cell] && cells.kind[cell] == kind) ++n;
    }
    return n;
}

int countDownLowered(const GameScene_Jelly& g, const DragCells& chain) {
    for (const auto& [x, y] : chain) {
        const JellyMode* p = g.ModeMap[x][y];
        if (p && p->GetMaxCount() > 0) return std::min(p->GetMaxCount(), static_cast<int>(chain.size()));
    }
    return 0;
}

int fromModeValue(const GameScene_Jelly& g, const DragCells& chain) {
    const JellyMode* first = g.ModeMap[chain.front().first][chain.front().second];
    if (!first || first->GetType() != FT_FromMode) return 0;
    const JellyMode* last = g.ModeMap[chain.back().first][chain.back().second];
    if (last && last->GetType() == FT_FromToMode) return kTargetDone;
    // Lower is nearer the from-to pieces, which stand at the bottom.
    return std::max(0, chain.front().second - chain.back().second);
}

int numberTargetValue(const GameScene_Jelly& g, const DragCells& chain) {
    if (g.vecNumberMuBiao.empty()) return 0;
    const JellyMuBiao* active = g.vecNumberMuBiao.back();
    const JellyMode* first = g.ModeMap[chain.front().first][chain.front().second];
    if (!first || first->GetType() != active->MuType) return 0;
    return static_cast<int>(chain.size()) >= active->MuNumber ? kTargetDone : 0;
}

}  // namespace

const char* policyName(Policy policy) {
    switch (policy) {
        case Policy::First:
            return "first";
        case Policy::Random:
            return "random";
        case Policy::Greedy:
            return "greedy";
        case Policy::Target:
            return "target";
    }
    return "?";
}

bool parsePolicy(const std::string& name, Policy& policy) {
    for (Policy p : {Policy::First, Policy::Random, Policy::Greedy, Policy::Target})
        if (name == policyName(p)) {
            policy = p;
            return true;
        }
    return false;
}

int predictedScore(const GameScene_Jelly& game, const DragCells& chain) {
    return scoreWith(cellTable(game), chain);
}

int targetValue(const GameScene_Jelly& game, const DragCells& chain) {
    return chain.empty() ? 0 : targetValue(game, chain, predictedScore(game, chain));
}

namespace {

int targetValueWith(const GameScene_Jelly& game, const DragCells& chain, int score,
                    const std::vector<ReachTable>& tables, const CellTable& cells) {
    if (chain.empty()) return 0;
    if (game.TargetScore >= 1) return score;
    // The obstacle search asks the game's fence test, which is not const.
    auto& g = const_cast<GameScene_Jelly&>(game);
    int value = numberTargetValue(game, chain);
    for (const JellyMuBiao* target : game.vecMuBiao) {
        if (target->IsWin()) continue;
        const FruitType_Jelly kind = target->MuType;
        int done = 0;
        if (kind >= FT_Fruit1 && kind <= FT_Fruit10) {
            done = colourCleared(cells, chain, kind);
        } else if (isObstacleTarget(kind)) {
            const ReachTable* table = nullptr;
            for (const ReachTable& t : tables)
                if (t.kind == kind) table = &t;
            done = obstaclesHit(g, chain, kind, table);
        } else if (kind == FT_ModeCount) {
            done = countDownLowered(game, chain);
        } else if (kind == FT_FromMode) {
            done = fromModeValue(game, chain);
        } else if (kind == FT_DjMao) {
            done = belowMao(cells, chain);
        }
        value += std::min(done, std::max(target->Count, 0));
    }
    return value;
}

// A table for each kind of obstacle an open target counts.
std::vector<ReachTable> reachTables(const GameScene_Jelly& game) {
    std::vector<ReachTable> tables;
    if (game.TargetScore >= 1) return tables;
    auto& g = const_cast<GameScene_Jelly&>(game);
    for (const JellyMuBiao* target : game.vecMuBiao) {
        const FruitType_Jelly kind = target->MuType;
        if (target->IsWin() || !isObstacleTarget(kind)) continue;
        if (std::none_of(tables.begin(), tables.end(),
                         [kind](const ReachTable& t) { return t.kind == kind; }))
            tables.push_back(reachTable(g, kind));
    }
    return tables;
}

}  // namespace

int targetValue(const GameScene_Jelly& game, const DragCells& chain, int score) {
    return targetValueWith(game, chain, score, {}, cellTable(game));
}

std::size_t chooseChain(Policy policy, const GameScene_Jelly& game, const std::vector<DragCells>& chains,
                        std::mt19937& rng) {
    if (chains.size() <= 1 || policy == Policy::First) return 0;
    if (policy == Policy::Random)
        return std::uniform_int_distribution<std::size_t>(0, chains.size() - 1)(rng);
    const std::vector<ReachTable> tables =
        policy == Policy::Target ? reachTables(game) : std::vector<ReachTable>();
    const CellTable cells = cellTable(game);
    std::size_t best = 0;
    std::pair<int, int> bestKey{-1, -1};
    for (std::size_t i = 0; i < chains.size(); ++i) {
        const int score = scoreWith(cells, chains[i]);
        const std::pair<int, int> key =
            policy == Policy::Greedy
                ? std::make_pair(score, 0)
                : std::make_pair(targetValueWith(game, chains[i], score, tables, cells), score);
        if (key > bestKey) {
            bestKey = key;
            best = i;
        }
    }
    return best;
}

}  // namespace velmora::sim
