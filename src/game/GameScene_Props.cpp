// Prop effects: firing the previews of a cleared cell, the hit rule, and the collection of mao pieces.
#include <memory>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/sprite/Sprite.h"
#include "game/BoardCells.h"
#include "game/ChainColour.h"
#include "game/GameScene_Jelly.h"
#include "game/PlaceHolder.h"
#include "game/PropReach.h"
#include "pieces/JellyEffects.h"
#include "services/My_Class.h"

using namespace engine;

namespace {

props::Window windowOf(const GameScene_Jelly& game) {
    return {game.MinCol, game.MaxCol, game.MinRow, game.MaxRow};
}

// The sound of the first preview fired in a cell, by prop kind.
const char* fireSound(FruitDJ_Jelly dj) {
    switch (dj) {
        case DJ_Heng:
        case DJ_Shu:
            return "music_heng_jelly.ogg";
        case DJ_ZhouWei:
            return "bomb_jelly.mp3";
        case DJ_TongSe:
            return "flylizi_jelly.mp3";
        default:
            return nullptr;
    }
}

bool isLevelColour(int kind) {
    return kind >= FT_Fruit1 && kind <= FT_Fruit6;
}

// The line-blast effect for the piece on the firing cell. Pieces without a
// colour of their own (a from-to piece ending a from-mode chain) take the
// colour of the piece that carried the prop, else the first colour's.
const std::string& lineBlastEffect(FruitType_Jelly pieceKind, FruitType_Jelly propColour) {
    if (isLevelColour(pieceKind)) return csb_HengXiao[pieceKind];
    if (isLevelColour(propColour)) return csb_HengXiao[propColour];
    return csb_HengXiao[FT_Fruit1];
}

void removeNode(Node* node) {
    node->removeFromParent();
}

// A placeholder only carries its clear; once that has run it leaves the
// board (a covered cell keeps its placeholder otherwise, as the clear does
// not remove pieces it finds under a block).
void retirePlaceHolder(GameScene_Jelly& game, JellyMode* holder, float clearIndex) {
    RefPtr<JellyMode> keep(holder);
    const float after = (clearIndex + 1) * props::kClearStepSeconds;
    game.nodeBoard->runAction(Sequence::create(DelayTime::create(after), CallFunc::create([keep] {
                                                   if (keep->getParent()) keep->removeFromParent();
                                               })));
}

// Schedules the clear of every piece a line or area prop reaches.
void hitReach(GameScene_Jelly& game, FruitDJ_Jelly dj, int x, int y) {
    for (const props::ReachCell& cell : props::reachOf(dj, x, y, windowOf(game))) {
        JellyMode* piece =
            game.GetFruitFromVec(Vec2(static_cast<float>(cell.x), static_cast<float>(cell.y)), dj, FT_None);
        if (!piece || game.vecDJHitFruits.contains(piece)) continue;
        game.vecDJHitFruits.pushBack(piece);
        game.RunClearFruitsAction(piece, cell.clearIndex);
        if (piece->GetType() == FT_Holder) retirePlaceHolder(game, piece, cell.clearIndex);
    }
}

// The colour clear proper, run once per colour effect when its timeline
// passes the start frame (or, should it never get there, at its end).
void runColourClear(GameScene_Jelly& game, Node* effect) {
    if (effect->getName() != "NO") return;
    effect->setName("OK");
    game.ActionCount -= 1;

    const FruitType_Jelly colour = board::chainColour(game.vecSelFruits);
    int found = 0;
    for (const props::ReachCell& cell : props::reachOf(DJ_TongSe, 0, 0, windowOf(game))) {
        JellyMode* piece = game.GetFruitFromVec(Vec2(static_cast<float>(cell.x), static_cast<float>(cell.y)),
                                                DJ_TongSe, colour);
        if (!piece || game.vecDJHitFruits.contains(piece)) continue;
        game.vecDJHitFruits.pushBack(piece);
        game.ActionCount += 1;
        RefPtr<JellyMode> target(piece);
        GameScene_Jelly* layer = &game;
        auto sparkle = [layer, target] {
            My_Class::RunCsbAction(layer, "play_effect_same_02.csb", target->getPosition(), false, 0, 0.7f,
                                   10, 0, nullptr, [layer, target](Node* node) {
                                       layer->ActionCount -= 1;
                                       node->removeFromParent();
                                       layer->RunClearFruitsAction(target.get(), 0);
                                   });
        };
        piece->runAction(Sequence::create(DelayTime::create(found * props::kColourStaggerSeconds),
                                          CallFunc::create(sparkle)));
        ++found;
    }
    // Nothing of that colour: no clear will hand the turn on, so do it here.
    if (game.ActionCount < 1 && found == 0) game.TianKongHang_Jelly();
}

void startColourClear(GameScene_Jelly& game, JellyMode* piece) {
    auto effect = std::make_shared<Node*>(nullptr);
    GameScene_Jelly* layer = &game;
    *effect = My_Class::RunCsbAction(
        game.nodeBoard, "play_effect_same_01.csb", piece->getPosition(), false, 0, 0.7f, 30, 0,
        [layer, effect](int frame) {
            if (frame > props::kColourStartFrame && *effect) runColourClear(*layer, *effect);
        },
        [layer](Node* node) {
            runColourClear(*layer, node);
            node->removeFromParent();
        });
    game.ActionCount += 1;
    (*effect)->setName("NO");
}

}  // namespace

void GameScene_Jelly::FireDaoJu_Jelly(DaoJu_Jelly* preview, JellyMode* piece) {
    if (!preview || !piece) return;
    const FruitDJ_Jelly dj = preview->DJKind;
    if (!vecNewDaoJu.empty() && vecNewDaoJu.front() == preview)
        if (const char* sound = fireSound(dj)) Audio::instance().playEffect(sound);

    switch (dj) {
        case DJ_Heng:
        case DJ_Shu:
            My_Class::RunCsbAction(nodeBoard, lineBlastEffect(piece->GetType(), preview->DJColor),
                                   piece->getPosition(), false, 0, 1, 30, dj == DJ_Heng ? 90.0f : 0.0f,
                                   nullptr, removeNode);
            hitReach(*this, dj, preview->DJX, preview->DJY);
            break;
        case DJ_ZhouWei:
            My_Class::RunCsbAction(nodeBoard, "play_effect_baozha_3x3.csb", piece->getPosition(), false, 0, 1,
                                   30, 0, nullptr, removeNode);
            hitReach(*this, dj, preview->DJX, preview->DJY);
            break;
        case DJ_TongSe:
            startColourClear(*this, piece);
            break;
        default:
            // Rim and link props act while the chain is built; they fire nothing.
            break;
    }
}

JellyMode* GameScene_Jelly::GetFruitFromVec(const Vec2& cell, FruitDJ_Jelly dj, FruitType_Jelly kind) {
    const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
    if (!board::onGrid(x, y) || !board::inWindow(*this, x, y)) return nullptr;
    JellyMode* piece = ModeMap[x][y];
    if (!piece) {
        FruitBlock_Jelly* block = BlockMap[x][y];
        if (block && (dj == DJ_Heng || dj == DJ_Shu || dj == DJ_ZhouWei))
            return board::addPlaceHolder(*this, block, x, y);
        return nullptr;
    }
    const FruitType_Jelly type = piece->GetType();
    if (type == FT_DjMao || type == FT_FromMode || type == FT_FromToMode) return nullptr;
    if (vecSelFruits.contains(piece)) return nullptr;
    if (dj == DJ_TongSe &&
        (piece->GetDJType() == DJ_TongSe || piece->GetDJType() == DJ_LianJie || type != kind))
        return nullptr;
    if (piece->GetMaxCount() >= 1) return nullptr;
    return piece;
}

void GameScene_Jelly::Test_MaoClear() {
    for (int x = MinCol; x <= MaxCol; ++x) {
        int stacked = 0;
        for (int y = 0; y <= MaxRow && board::onGrid(x, y); ++y) {
            JellyMode* piece = ModeMap[x][y];
            if (!piece) continue;
            if (piece->GetType() != FT_DjMao || y != stacked) break;
            DownCount += 1;
            RunMaoAction(piece->getPositionX(), piece->getPositionY(), x, y, stacked);
            piece->removeFromParent();
            ModeMap[x][y] = nullptr;
            FruitMap[x][y] = board::kEmpty;
            ++stacked;
        }
    }
}

void GameScene_Jelly::RunMaoAction(float x, float y, int, int, int order) {
    Sprite* flyer = Sprite::create("djmao_jelly.png");
    if (!flyer) flyer = Sprite::create();
    flyer->setPosition(nodeBoard->convertToWorldSpace(Vec2(x, y)));
    addChild(flyer, 26);

    Vec2 destination(0, 0);
    for (JellyMuBiao* widget : vecMuBiao)
        if (widget->MuType == FT_DjMao && widget->getParent())
            destination = widget->getParent()->convertToWorldSpace(widget->getPosition());

    RefPtr<Sprite> keep(flyer);
    flyer->runAction(Sequence::create(DelayTime::create(order * props::kClearStepSeconds),
                                      MoveTo::create(0.5f, destination), CallFunc::create([this, keep] {
                                          Audio::instance().playEffect("keydesory_jelly.mp3");
                                          DownCount -= 1;
                                          keep->removeFromParent();
                                          updateMuBiao(FT_DjMao);
                                          if (DownCount < 1) {
                                              blNeedMao = true;
                                              TurnCount = board::kTurnCountMaoCollected;
                                              TianKongHang_Jelly();
                                          }
                                      })));
}
