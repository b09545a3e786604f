// Tutorial masks and help: the dimming over pieces that cannot join the chain,
// the scripted steps of tutorial levels (mask, looping hand, help picture) and
// which pieces a step lets the player touch.
#include <cstddef>

#include "dialogs/HintScene.h"
#include "engine/actions/Actions.h"
#include "engine/sprite/Sprite.h"
#include "game/BoardCells.h"
#include "game/GameScene_Jelly.h"
#include "game/TutorialStep.h"

using namespace engine;

namespace {

// Draw order on nodeBoard: covers at 19 hide a piece left at 15, while a raised piece at 25 stays
// above them, even where a neighbour's cover overlaps it. RemoveZheYan knows a raised piece by
// exactly kRaisedZ, so that value must stay reserved for lit pieces. kDialogZ orders children of
// the scene, not of the board.
constexpr int kPieceZ = 15;
constexpr int kLinkLineZ = 14;
constexpr int kMaskZ = 19;
constexpr int kRaisedZ = 25;
constexpr int kDialogZ = 100;
constexpr float kHandMoveSeconds = 0.4f;
constexpr float kHandFadeSeconds = 0.3f;

bool stepHasCell(const std::vector<Vec2>& cells, int x, int y) {
    for (const Vec2& c : cells)
        if (static_cast<int>(c.x) == x && static_cast<int>(c.y) == y) return true;
    return false;
}

void raise(JellyMode* piece) {
    piece->setLocalZOrder(kRaisedZ);
}

// The cover is a sibling of the piece, placed where the piece stands now, so it doesn't follow a
// later move. Listing it in vecZheYan is what lets RemoveZheYan take it down.
void mask(GameScene_Jelly& game, JellyMode* piece) {
    Sprite* cover = Sprite::create("zylayer_jelly.png");
    if (!cover) return;
    cover->setAnchorPoint(Vec2(0.5f, 0.5f));
    cover->setScale(0.63f);
    cover->setPosition(piece->getPosition());
    game.nodeBoard->addChild(cover, kMaskZ);
    game.vecZheYan.pushBack(cover);
}

// Lit whatever the chain's kind: props that link any colour, and the chain itself.
bool alwaysLit(const GameScene_Jelly& game, JellyMode* piece) {
    const FruitDJ_Jelly dj = piece->GetDJType();
    return dj == DJ_LianJie || dj == DJ_TongSe || game.vecSelFruits.contains(piece);
}

// The chain mask: pieces under a block are left alone; lit ones are raised,
// the rest covered. lit(piece, x, y) decides for the others.
template <typename Lit>
void maskChain(GameScene_Jelly& game, Lit lit) {
    for (int x = 0; x < GameScene_Jelly::kCols; ++x)
        for (int y = 0; y < GameScene_Jelly::kRows; ++y) {
            JellyMode* piece = game.ModeMap[x][y];
            if (!piece || game.BlockMap[x][y]) continue;
            if (alwaysLit(game, piece) || lit(piece, x, y))
                raise(piece);
            else
                mask(game, piece);
        }
}

bool handOnBoard(const Sprite* hand) {
    // onEnd parks the hand at (-200, -200) once a step's chain is complete. Only the position is
    // tested, so a hand hidden behind a help picture still counts as on the board.
    return hand && hand->getPositionX() > -10 && hand->getPositionY() > -10;
}

}  // namespace

// Horizontally centred on the cell and 40 below its origin: cell (2, 3) gives OriginX + 2.5 *
// CellWidth and OriginY + 3 * CellHeight - 40.
Vec2 GameScene_Jelly::HandPointOf(const Vec2& cell) const {
    return Vec2(OriginX + cell.x * CellWidth + CellWidth / 2, OriginY + cell.y * CellHeight - 40);
}

void GameScene_Jelly::ShowHelpPicture(int step) {
    if (step < 0 || static_cast<std::size_t>(step) >= vecHelpFiles.size()) return;
    // Set before the picture is created, so the AddZheYan call in HelpDlgOver doesn't open it a
    // second time.
    blHelpShown = true;
    // The step's chain is of one fruit (it may start on a from-mode piece): the first fruit on its cells.
    int kind = LevelColors.empty() ? 1 : LevelColors[0];
    if (static_cast<std::size_t>(step) < vecHelpCells.size()) {
        for (const Vec2& cell : vecHelpCells[static_cast<std::size_t>(step)]) {
            const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
            if (x < 0 || x >= kCols || y < 0 || y >= kRows || !ModeMap[x][y]) continue;
            const int type = ModeMap[x][y]->GetType();
            // Other types are passed over and the search goes on: cells holding types 12, 3, 3
            // give kind 3. If no cell qualifies, the level's first colour stays, or 1 without
            // colours.
            if (type >= 1 && type <= 10) {
                kind = type;
                break;
            }
        }
    }
    const std::string file = board::helpPictureFor(vecHelpFiles[static_cast<std::size_t>(step)], kind);
    if (HintScene* hint = HintScene::create(file)) addChild(hint, kDialogZ);
}

void GameScene_Jelly::ShowStartHelp() {
    if (!vecHelpCells.empty()) ShowHelpPicture(board::currentHelpStep(*this));
}

// One round moves through the cells, fades out and jumps back to the start: three cells take two
// moves and a fade, 2 * 0.4 + 0.3 = 1.1 seconds.
void GameScene_Jelly::RunHandLoop(const std::vector<Vec2>& cells) {
    if (!spHand || cells.empty()) return;
    const Vec2 start = HandPointOf(cells[0]);
    // A loop left from an earlier call would keep moving the hand along its old path beside the
    // new one.
    spHand->stopAllActions();
    spHand->setPosition(start);
    spHand->setOpacity(255);
    std::vector<FiniteTimeAction*> steps;
    for (std::size_t i = 1; i < cells.size(); ++i)
        steps.push_back(MoveTo::create(kHandMoveSeconds, HandPointOf(cells[i])));
    steps.push_back(FadeTo::create(kHandFadeSeconds, 0));
    Sprite* hand = spHand;
    // Start is captured by value because the callback runs long after this function has returned.
    steps.push_back(CallFunc::create([hand, start] {
        hand->setPosition(start);
        hand->setOpacity(255);
    }));
    spHand->runAction(RepeatForever::create(Sequence::create(steps)));
}

void GameScene_Jelly::AddZheYan() {
    const int step = board::currentHelpStep(*this);
    // The step's mask and hand are up already.
    if (step >= 0 && handOnBoard(spHand)) return;
    // Old covers go first; otherwise each call would stack another layer on the same pieces.
    RemoveZheYan();

    if (step >= 0) {
        const std::vector<Vec2>& cells = vecHelpCells[static_cast<std::size_t>(step)];
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < kRows; ++y) {
                JellyMode* piece = ModeMap[x][y];
                // Unlike maskChain, this doesn't skip pieces under a block: whatever lies off the
                // step's cells is covered.
                if (!piece) continue;
                if (stepHasCell(cells, x, y))
                    raise(piece);
                else
                    mask(*this, piece);
            }
        if (!blHelpShown) {
            // Shown again when the picture is closed.
            if (spHand) spHand->setVisible(false);
            ShowHelpPicture(step);
        }
        // Started even while the hand is hidden. That puts it on the board, so when the picture
        // closes, AddZheYan returns early and HelpDlgOver only has to make the hand visible.
        RunHandLoop(cells);
        return;
    }

    // Nothing is being linked (a help picture closed after its step ended).
    if (vecSelFruits.empty()) return;
    const FruitType_Jelly kind = vecSelFruits.back()->GetType();
    maskChain(*this, [kind](JellyMode* piece, int, int) { return piece->GetType() == kind; });
}

void GameScene_Jelly::AddZheYan(int x, int y) {
    RemoveZheYan();
    const std::size_t n = vecSelFruits.size();
    if (n == 0) return;
    FruitType_Jelly kind = vecSelFruits[n - 1]->GetType();
    // A DJ_LianJie piece at the end takes the kind of the piece before it, so after a type 3 piece
    // the type 3 pieces stay lit. As the only piece in the chain it keeps its own type.
    if (vecSelFruits[n - 1]->GetDJType() == DJ_LianJie && n >= 2) kind = vecSelFruits[n - 2]->GetType();
    maskChain(*this, [&](JellyMode* piece, int cx, int cy) {
        if (piece->GetType() == kind) return true;
        // Pieces at the neighbour offsets around (x, y) are lit whatever their type.
        for (int i = 0; i < 8; ++i)
            if (cx == x + board::kNeighbourDx[i] && cy == y + board::kNeighbourDy[i]) return true;
        return false;
    });
}

void GameScene_Jelly::RemoveZheYan() {
    for (Sprite* cover : vecZheYan) cover->removeFromParent();
    vecZheYan.clear();
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y)
            if (JellyMode* piece = ModeMap[x][y])
                if (piece->getLocalZOrder() == kRaisedZ) piece->setLocalZOrder(kPieceZ);
    for (Node* line : vecLinkLines) line->setLocalZOrder(kLinkLineZ);
}

// With no current step everything passes, even null. During a step only membership in its cells
// counts, not their order.
bool GameScene_Jelly::TestIsHelpVec(JellyMode* piece) {
    const int step = board::currentHelpStep(*this);
    if (step < 0) return true;
    return piece && stepHasCell(vecHelpCells[static_cast<std::size_t>(step)], piece->GetX(), piece->GetY());
}

void GameScene_Jelly::HelpDlgOver() {
    // Must run while blHelpShown is still true, or a mask built here would reopen the picture just
    // closed. Clearing the flag afterwards lets the next step show its own.
    AddZheYan();
    blHelpShown = false;
    if (spHand) spHand->setVisible(true);
}
