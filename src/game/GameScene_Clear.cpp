// Releasing a chain: cancel or commit, the staggered clear of each piece, the from-mode walk.
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Text.h"
#include "game/BoardValues.h"
#include "game/GameScene_Jelly.h"
#include "game/TutorialStep.h"
#include "pieces/JellyEffects.h"
#include "services/My_Class.h"

using namespace engine;

namespace {

constexpr float kClearStagger = 0.12f;  // seconds between two pieces of one clear
constexpr float kFromModeStep = 0.1f;   // seconds the from-mode piece takes per cell

bool isSpecialPiece(FruitType_Jelly kind) {
    return kind == FT_Holder || kind == FT_DjMao || kind == FT_FromMode || kind == FT_FromToMode;
}

void removeOldestSegment(GameScene_Jelly& g) {
    if (g.vecLinkLines.empty()) return;
    g.vecLinkLines.front()->removeFromParent();
    g.vecLinkLines.erase(0);
}

void scorePiece(GameScene_Jelly& g, JellyMode* p) {
    const Vec2 at = p->getPosition();
    if (p->getTag() == 0) {
        // Chain pieces score 5, 10, 15... in the order they go.
        Audio::instance().playEffect("fruitclear_jelly.mp3");
        const int points = GameScene_Jelly::ChainPieceScore(g.ClearIndex);
        g.Score += points;
        g.RunFly_Score(points, at, p->GetType(), 0);
        g.ClearIndex += 1;
    } else {
        g.Score += 10;
        g.RunFly_Score(10, at, p->GetType(), 0);
    }
    g.showScoreAndStars();
}

// A from-mode chain's last piece: the from-mode piece lands there, or is
// collected when the chain ends on a from-to piece.
void fromModeArrival(GameScene_Jelly& g, JellyMode* p, int x, int y) {
    if (g.vecSelFruits.empty() || p != g.vecSelFruits.back()) return;
    JellyMode* from = g.vecSelFruits.front();
    if (from->GetType() != FT_FromMode) return;
    if (p->GetType() == FT_FromToMode) {
        from->removeFromParent();
        g.updateMuBiao(FT_FromMode);
        g.blNeedMao = true;
    } else {
        g.ModeMap[x][y] = from;
        g.FruitMap[x][y] = board::kFromModeCell;
        from->SetXY(x, y);
    }
}

// A from-mode chain whose last piece stays covered: the from-mode piece
// cannot land there, so it goes back to the cell the walk left.
void fromModeReturn(GameScene_Jelly& g, JellyMode* p) {
    if (g.vecSelFruits.empty() || p != g.vecSelFruits.back()) return;
    JellyMode* from = g.vecSelFruits.front();
    if (from->GetType() != FT_FromMode || !from->getParent()) return;
    const int x = from->GetX(), y = from->GetY();
    if (g.ModeMap[x][y]) return;
    g.ModeMap[x][y] = from;
    g.FruitMap[x][y] = board::kFromModeCell;
    from->setPosition(g.NodePointInCell(*from, x, y));
}

void clearPiece(GameScene_Jelly& g, JellyMode* p, Node* timer) {
    const int x = p->GetX(), y = p->GetY();
    g.ClearDJTempAndNewDaoJu(p);
    const bool covered = g.BlockMap[x][y] != nullptr;
    if (!covered) g.ProcessDiBlock_Jelly(x, y);
    g.ProcessZhangAi_Jelly(x, y);
    if (!covered) {
        p->setVisible(false);
        timer->setVisible(false);
        if (!isSpecialPiece(p->GetType())) {
            if (g.ModeMap[x][y] == p) {
                g.FruitMap[x][y] = board::kEmpty;
                g.ModeMap[x][y] = nullptr;
            }
            scorePiece(g, p);
            if (p->IsModeCount()) {
                g.updateMuBiao(FT_ModeCount);
                g.vecModeCount.eraseObject(p);
            }
        }
        fromModeArrival(g, p, x, y);
        // From-to pieces are never used up by a clear.
        if (p->GetType() == FT_FromToMode)
            p->setVisible(true);
        else
            p->removeFromParent();
    } else {
        p->RunNoSelMode_Jelly();
        timer->setVisible(false);
        removeOldestSegment(g);
        fromModeReturn(g, p);
    }
    g.ProcessShuXian_Jelly(x, y);
}

// Plain fruits fly to their targets, or burst in their colour.
void kindEffect(GameScene_Jelly& g, JellyMode* p) {
    const FruitType_Jelly kind = p->GetType();
    if (kind < FT_Fruit1 || kind > FT_Fruit10 || g.BlockMap[p->GetX()][p->GetY()]) return;
    bool flew = false;
    for (JellyMuBiao* target : g.vecMuBiao) {
        if (target->MuType != kind) continue;
        g.RunFlyClearNode(p->getSpriteName(), p, target);
        flew = true;
    }
    // Only the six level colours have a burst.
    if (flew || kind > FT_Fruit6) return;
    My_Class::RunCsbAction(g.nodeBoard, csb_XiaoChu[kind], p->getPosition(), false, 0, 0.6f, 30, 0, nullptr,
                           [](Node* effect) { effect->removeFromParent(); });
}

// The from-mode piece visits the rest of the chain, clearing each piece as it arrives.
void runFromModeWalk(GameScene_Jelly& g, JellyMode* from) {
    g.ClearDJTempAndNewDaoJu(from);
    std::vector<FiniteTimeAction*> steps;
    for (std::size_t i = 1; i < g.vecSelFruits.size(); ++i) {
        RefPtr<JellyMode> next(g.vecSelFruits.at(i));
        // Into the next cell as this piece stands: on the cell's bottom once
        // it has fallen, on the centre before.
        steps.push_back(MoveTo::create(kFromModeStep, g.NodePointInCell(*from, next->GetX(), next->GetY())));
        steps.push_back(CallFunc::create([&g, next] {
            next->setTag(0);
            g.RunClearFruitsAction(next.get(), 0);
        }));
    }
    // Runs straight after the last move, before the last piece's own clear
    // (due a frame later) puts the from-mode piece into its new cell.
    RefPtr<JellyMode> keep(from);
    steps.push_back(CallFunc::create([&g, keep] {
        const int x = keep->GetX(), y = keep->GetY();
        g.FruitMap[x][y] = board::kEmpty;
        g.ModeMap[x][y] = nullptr;
        g.ActionCount -= 1;
        if (g.ActionCount < 1) g.TianKongHang_Jelly();
    }));
    from->runAction(Sequence::create(steps));
}

}  // namespace

bool GameScene_Jelly::ChainCounts(int length) const {
    const int step = board::currentHelpStep(*this);
    return (length >= 3 || blWin) && (step < 0 || static_cast<int>(vecHelpCells[step].size()) == length);
}

void GameScene_Jelly::Remove_SelFruits() {
    spNumberPaddle->setPosition(Vec2(-200, -200));
    vecZhangAiPos.clear();
    for (Node* highlight : vecSelDJSprites) highlight->removeFromParent();
    vecSelDJSprites.clear();

    const int n = static_cast<int>(vecSelFruits.size());
    if (!ChainCounts(n)) {
        for (JellyMode* p : vecSelFruits) {
            p->RunNoSelMode_Jelly();
            if (p->GetDJType() == DJ_ZhouWeiBian)
                ProcessZhouWeiBianDJ(p, true);
            else
                p->ChangType(p->GetType());
        }
        vecSelFruits.clear();
        DrawSelFruits();
        vecDJFruits.clear();
        // A timed level can run out while the finger is down.
        if (MoveCount < 1 && !blPause) OnBudgetSpent();
        return;
    }

    blGuaiWuDone = false;
    blTurnPending = true;
    ProcessFruitCount_Jelly(true);
    if (!blWin && blMoveMode) {
        MoveCount -= 1;
        char text[16];
        std::snprintf(text, sizeof text, "%d", MoveCount);
        lbMove->setString(text);
    }
    if (!blWin) TurnCount += 1;
    GetFruitInQuan();
    ProcessNumber_Paddle();
    ClearIndex = 0;
    // The chain stays listed until the refill: prop firing reads it.
    RefVector<JellyMode> chain = vecSelFruits;
    for (int i = 0; i < n; ++i) {
        JellyMode* p = chain.at(static_cast<std::size_t>(i));
        if (p->GetMaxCount() == 0) {
            if (!blWin) p->setTag(0);
            RunClearFruitsAction(p, static_cast<float>(i));
            if (p->GetType() == FT_FromMode) break;
        } else {
            // Counted pieces stay: their props fire, their cell may earn a prop.
            p->RunNoSelMode_Jelly();
            ClearDJTempAndNewDaoJu(p);
        }
    }
    // A chain whose pieces all kept a count (and fired no prop) started no
    // animation whose end would pass the turn on: pass it on here.
    if (ActionCount < 1) TianKongHang_Jelly();
}

void GameScene_Jelly::RunClearFruitsAction(JellyMode* piece, float index) {
    ActionCount += 1;
    if (piece->GetDJType() == DJ_ZhouWeiBian) ProcessZhouWeiBianDJ(piece, false);
    if (piece->GetType() == FT_FromMode) {
        runFromModeWalk(*this, piece);
        return;
    }
    Node* timer = Node::create();
    timer->setPosition(piece->getPosition());
    timer->setVisible(false);
    nodeBoard->addChild(timer, 16);
    RefPtr<JellyMode> p(piece);
    timer->runAction(
        Sequence::create(DelayTime::create(index * kClearStagger),
                         CallFunc::create([this, p, timer] { clearPiece(*this, p.get(), timer); }),
                         CallFunc::create([this, p] { kindEffect(*this, p.get()); }),
                         CallFunc::create([this, timer] { RunClearFruitsActionOver(timer, true); })));
}

void GameScene_Jelly::RunClearFruitsActionOver(Node* node, bool) {
    ActionCount -= 1;
    node->removeFromParent();
    if (ActionCount < 1) TianKongHang_Jelly();
}

void GameScene_Jelly::ClearDJTempAndNewDaoJu(JellyMode* piece) {
    removeOldestSegment(*this);
    const Vec2 at = piece->getPosition();
    // Firing may change the list; walk it live and drop each fired preview.
    for (std::size_t i = 0; i < vecNewDaoJu.size();) {
        RefPtr<DaoJu_Jelly> preview(vecNewDaoJu.at(i));
        if (preview->getPosition() != at) {
            ++i;
            continue;
        }
        FireDaoJu_Jelly(preview.get(), piece);
        preview->removeFromParent();
        vecNewDaoJu.eraseObject(preview.get());
    }
    ProcessNewDJ(at.x, at.y);
}
