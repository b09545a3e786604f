// Link selection: start and neighbour hit tests, the fence rule, join rules, rim recolouring, segments.
#include <algorithm>

#include "engine/scene/Node.h"
#include "game/BoardCells.h"
#include "game/GameScene_Jelly.h"
#include "services/My_Class.h"

using namespace engine;

namespace {

// Rotation (degrees, clockwise) of a segment toward the next piece, by the
// step (dx + 1, dy + 1) between their cells.
constexpr float kSegmentRotation[3][3] = {
    // dy = -1, 0, +1
    {135, 180, -135},  // dx = -1
    {0, 0, 0},         // dx = 0: only (0, -1) and (0, +1) occur
    {45, 0, -45},      // dx = +1
};

float segmentRotation(int dx, int dy) {
    if (dx == 0) return dy < 0 ? 90.0f : -90.0f;
    return kSegmentRotation[dx + 1][dy + 1];
}

const char* const kSegmentFile = "play_effect_xiexian.csb";

// Board children the start search looks at: those named as pieces.
bool startCandidate(const Node& child) {
    return child.getName() == JellyMode::kFruitName;
}

}  // namespace

JellyMode* GameScene_Jelly::getSelModeFromAll(const Vec2& point) {
    // The first piece in child order under the point decides alone.
    for (Node* child : nodeBoard->getChildren())
        if (startCandidate(*child) && child->getBoundingBox().containsPoint(point))
            return StartPieceOf(child);
    return nullptr;
}

void GameScene_Jelly::collectStartTargets(StartTargets& out) const {
    out.clear();
    for (Node* child : nodeBoard->getChildren())
        if (startCandidate(*child)) out.emplace_back(child->getBoundingBox(), child);
}

JellyMode* GameScene_Jelly::getSelModeFromAll(const StartTargets& targets, const Vec2& point) {
    for (const auto& [box, child] : targets)
        if (box.containsPoint(point)) return StartPieceOf(child);
    return nullptr;
}

JellyMode* GameScene_Jelly::StartPieceOf(Node* child) const {
    auto* piece = dynamic_cast<JellyMode*>(child);
    return piece && StartsChain(*piece) ? piece : nullptr;
}

bool GameScene_Jelly::StartsChain(const JellyMode& piece) const {
    // Only fruit and the from-mode pieces carry the name the start search looks for.
    if (piece.getName() != JellyMode::kFruitName) return false;
    const FruitDJ_Jelly dj = piece.GetDJType();
    if (dj == DJ_TongSe || dj == DJ_ZhouWeiBian || dj == DJ_LianJie) return false;
    return board::fingerReaches(*this, piece.GetX(), piece.GetY());
}

JellyMode* GameScene_Jelly::getSelModeFromZhouWei(const Vec2& point) {
    if (vecSelFruits.empty()) return nullptr;
    const JellyMode* last = vecSelFruits.back();
    const int lx = last->GetX(), ly = last->GetY();
    for (int i = 0; i < 8; ++i) {
        const int x = lx + board::kNeighbourDx[i], y = ly + board::kNeighbourDy[i];
        if (!board::onGrid(x, y) || !ModeMap[x][y]) continue;
        Rect box = ModeMap[x][y]->getBoundingBox();
        // A little inside the picture, so a drag along an edge does not
        // pick the piece beside it.
        box.origin += Vec2(3, 3);
        box.size.width -= 6;
        box.size.height -= 6;
        if (!box.containsPoint(point)) continue;
        if (board::iceLocked(*this, x, y)) return nullptr;
        if (Test_LineLink(Vec2(lx, ly), Vec2(x, y)) && board::fingerReaches(*this, x, y))
            return ModeMap[x][y];
    }
    return nullptr;
}

namespace {

// A fence on the edge between two side-by-side or stacked cells.
bool fenced(const GameScene_Jelly& g, int ax, int ay, int bx, int by) {
    if (ax == bx) {
        const int lower = std::min(ay, by);
        return board::onGrid(ax, lower) && g.HengLineMap[ax][lower] >= 1;
    }
    const int right = std::max(ax, bx);
    return board::onGrid(right, ay) && g.ShuLineMap[right][ay] >= 1;
}

}  // namespace

bool GameScene_Jelly::Test_LineLink(const Vec2& a, const Vec2& b) {
    const int ax = board::cellX(a), ay = board::cellY(a), bx = board::cellX(b), by = board::cellY(b);
    const int dx = ax - bx, dy = ay - by;
    if (dx == 0 && (dy == 1 || dy == -1)) return !fenced(*this, ax, ay, bx, by);
    if (dy == 0 && (dx == 1 || dx == -1)) return !fenced(*this, ax, ay, bx, by);
    if ((dx == 1 || dx == -1) && (dy == 1 || dy == -1)) {
        // Two ways round the shared corner: across first, or up/down first.
        const bool acrossFirst = fenced(*this, ax, ay, bx, ay) || fenced(*this, bx, ay, bx, by);
        const bool upFirst = fenced(*this, ax, ay, ax, by) || fenced(*this, ax, by, bx, by);
        return !(acrossFirst && upFirst);
    }
    return true;
}

bool GameScene_Jelly::TestIsAdd(JellyMode* p) {
    if (!p || vecSelFruits.empty()) return false;
    const std::size_t n = vecSelFruits.size();
    JellyMode* first = vecSelFruits.front();
    JellyMode* last = vecSelFruits.back();
    JellyMode* prev = n >= 2 ? vecSelFruits[n - 2] : nullptr;

    if (p->GetType() == FT_DjMao) return false;
    // A from-mode piece only heads a chain: its walk clears the pieces after
    // it, so one behind a link prop would walk over the chain a second time.
    if (p->GetType() == FT_FromMode && p != first) return false;
    if (p->GetDJType() == DJ_TongSe || p->GetDJType() == DJ_LianJie) return true;
    if (last->GetDJType() == DJ_LianJie) return true;
    if (last->GetType() == p->GetType() && last->GetDJType() != DJ_TongSe && p->GetType() != FT_FromMode)
        return true;
    if (first->GetType() == FT_FromMode) {
        if (n == 1 || p == first || p->GetType() == FT_FromToMode || p == prev) return true;
    }
    if (prev && last->GetDJType() == DJ_TongSe) {
        // A colour prop passes on the kind of the piece before it.
        if (prev->GetDJType() == DJ_LianJie) return true;
        if (prev->GetType() == p->GetType() && prev->GetDJType() != DJ_TongSe) return true;
    }
    if (n >= 3 && last->GetDJType() == DJ_TongSe && prev->GetDJType() == DJ_TongSe &&
        vecSelFruits[n - 3]->GetType() == p->GetType())
        return true;
    return false;
}

void GameScene_Jelly::ProcessZhouWeiBianDJ(JellyMode* p, bool toggle) {
    if (!p || p->GetDJType() != DJ_ZhouWeiBian) return;
    const int px = p->GetX(), py = p->GetY();
    for (int i = 0; i < 8; ++i) {
        const int x = px + board::kNeighbourDx[i], y = py + board::kNeighbourDy[i];
        if (!board::onGrid(x, y) || !board::inWindow(*this, x, y) || !ModeMap[x][y]) continue;
        JellyMode* neighbour = ModeMap[x][y];
        if (!toggle) {
            neighbour->ChangType(false);
        } else if (neighbour->GetType() != FT_FromMode && neighbour->GetType() != FT_FromToMode) {
            neighbour->ChangType(p->GetType());
        }
    }
}

void GameScene_Jelly::DrawSelFruits() {
    const std::size_t n = vecSelFruits.size();
    const std::size_t keep = n > 0 ? n - 1 : 0;
    while (vecLinkLines.size() > keep) {
        vecLinkLines.back()->removeFromParentAndCleanup(true);
        vecLinkLines.popBack();
    }
    // Only the segments the chain gained are built; the others keep running.
    for (std::size_t i = vecLinkLines.size(); i + 1 < n; ++i) {
        const JellyMode* from = vecSelFruits[i];
        const JellyMode* to = vecSelFruits[i + 1];
        const int dx = to->GetX() - from->GetX(), dy = to->GetY() - from->GetY();
        // From the centre of the piece's cell: a from-mode piece is held by
        // its centre, so its raised getPosition would start half a cell high.
        const Vec2 start = getPostionByVec2(from->GetX(), from->GetY()) + Vec2(0, CellHeight / 2);
        Node* segment =
            My_Class::RunCsbAction(nodeBoard, kSegmentFile, start, true, 0, 1, 24, 0, nullptr, nullptr);
        segment->setRotation(segmentRotation(dx, dy));
        segment->setScaleX(dx == 0 || dy == 0 ? 0.7f : 1.0f);
        vecLinkLines.pushBack(segment);
    }
    DrawNewDaoJu();
    DrawSelectDJ();
}
