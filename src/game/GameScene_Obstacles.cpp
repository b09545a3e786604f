// Obstacle damage: blocks in and beside a cleared cell, floors, fences, monsters and hidden pictures.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/io/TextureCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/ui/Text.h"
#include "game/BoardCells.h"
#include "game/GameScene_Jelly.h"
#include "services/My_Class.h"

using namespace engine;

namespace {

// A one-shot effect in the game layer at a board position, gone at its end.
void playEffect(GameScene_Jelly& game, const char* file, const Vec2& at) {
    My_Class::RunCsbAction(&game, file, at, false, 0, 1, 25, 0, nullptr,
                           [](Node* node) { node->removeFromParent(); });
}

void playSound(const char* file) {
    Audio::instance().playEffect(file);
}

// The sound and the one-shot effect of a hit at a place.
void showHit(GameScene_Jelly& game, const char* sound, const char* effect, const Vec2& at) {
    playSound(sound);
    playEffect(game, effect, at);
}

// Sends a copy of the block to every target counter of its kind; false when none counts it.
bool flyToTargets(GameScene_Jelly& game, FruitBlock_Jelly* block) {
    bool sent = false;
    for (JellyMuBiao* widget : game.vecMuBiao) {
        if (widget->MuType != block->GetType()) continue;
        game.RunFlyClearNode(block->getSpriteName(), block, widget);
        sent = true;
    }
    return sent;
}

// A used-up block is hidden and flies to the counters of its kind; when it
// counts toward nothing it breaks in place with its sound and effect.
void breakOrFly(GameScene_Jelly& game, FruitBlock_Jelly* block, const char* sound, const char* effect,
                bool counts = true) {
    block->setVisible(false);
    if (!(counts && flyToTargets(game, block))) showHit(game, sound, effect, block->getPosition());
}

// Takes a used-up block off the board; it lives to the end of the frame so
// effects started from it this frame can still read it.
void removeBlock(FruitBlock_Jelly* block) {
    block->retain();
    block->autorelease();
    block->removeFromParent();
}

bool contains(const std::vector<Vec2>& cells, const Vec2& cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// The block's cell gets its piece back as a linkable occupant, if it has one.
void uncover(GameScene_Jelly& game, FruitBlock_Jelly* block, bool resetLook) {
    const int x = block->GetX(), y = block->GetY();
    if (game.BlockMap[x][y] == block) game.BlockMap[x][y] = nullptr;
    if (JellyMode* piece = game.ModeMap[x][y]) {
        if (resetLook) piece->RunNoSelMode_Jelly();
        game.FruitMap[x][y] = piece->GetType();
    }
}

// One hit on the block at P; true when the hit ends the search at the centre.
bool hitBlock(GameScene_Jelly& game, FruitBlock_Jelly* block) {
    switch (block->GetType()) {
        case FT_Ice:
            block->updateIndex();
            if (block->GetIndex() == 1)
                game.RunBing1Index2Action(block);
            else if (block->GetIndex() <= 0)
                game.RunBing1Index1Action(block);
            return true;
        case FT_NiKuai:
            block->updateIndex();
            if (block->GetIndex() == 1)
                game.RunNiKuaiIndex2Action(block);
            else if (block->GetIndex() <= 0)
                game.RunNiKuaiIndex1Action(block);
            return true;
        case FT_GuaiWu: {
            block->updateIndex();
            if (block->GetIndex() > 0) return false;
            playSound("guaiwuclear_jelly.mp3");
            if (!flyToTargets(game, block)) game.RunBingDuClearAction(block->getPosition());
            const int x = block->GetX(), y = block->GetY();
            game.BlockMap[x][y] = nullptr;
            game.FruitMap[x][y] = board::kEmpty;
            removeBlock(block);
            game.blGuaiWuDone = true;
            return true;
        }
        default:
            // Link ice is hit only from its own cell.
            return false;
    }
}

}  // namespace

void GameScene_Jelly::ProcessZhangAi_Jelly(int x, int y) {
    const Vec2 centre(static_cast<float>(x), static_cast<float>(y));
    const int cells[5][2] = {{x, y}, {x - 1, y}, {x, y + 1}, {x + 1, y}, {x, y - 1}};
    for (int i = 0; i < 5; ++i) {
        const int px = cells[i][0], py = cells[i][1];
        if (!board::onGrid(px, py) || !board::inWindow(*this, px, py)) continue;
        const bool atCentre = i == 0;
        // An emptied centre passes nothing on to its neighbours.
        const bool lastCell = atCentre && FruitMap[x][y] < 1;
        const Vec2 cell(static_cast<float>(px), static_cast<float>(py));
        const bool fresh = !contains(vecZhangAiPos, cell);
        if (!atCentre && (!fresh || !Test_LineLink(centre, cell))) continue;
        if (fresh) vecZhangAiPos.push_back(cell);

        FruitBlock_Jelly* block = BlockMap[px][py];
        if (block) {
            if (atCentre && block->GetType() == FT_LinkIce) {
                block->updateIndex();
                if (block->GetIndex() == 1)
                    RunBing2Index2Action(block);
                else if (block->GetIndex() <= 0)
                    RunBing2Index1Action(block);
                return;
            }
            // The centre's own block takes one hit per turn, and that hit
            // shields the neighbours.
            if (atCentre && !fresh) return;
            if (hitBlock(*this, block) && atCentre) return;
        }
        if (lastCell) return;
    }
}

void GameScene_Jelly::ProcessDiBlock_Jelly(int x, int y) {
    if (!board::onGrid(x, y) || BlockMap[x][y]) return;
    FruitBlock_Jelly* floor = DiBlockMap[x][y];
    if (!floor) return;
    floor->updateIndex();
    if (floor->GetIndex() == 1) {
        RunBlockIndex2Action(floor);
    } else if (floor->GetIndex() <= 0) {
        DiBlockMap[x][y] = nullptr;
        RunBlockIndex1Action(floor);
    }
}

void GameScene_Jelly::ProcessShuXian_Jelly(int x, int y) {
    if (!board::onGrid(x, y)) return;
    struct Edge {
        FruitLine_Jelly** sprite;
        int* layers;
    };
    Edge edges[4];
    int n = 0;
    edges[n++] = {&HengLineSprites[x][y], &HengLineMap[x][y]};
    if (y > 0) edges[n++] = {&HengLineSprites[x][y - 1], &HengLineMap[x][y - 1]};
    edges[n++] = {&ShuLineSprites[x][y], &ShuLineMap[x][y]};
    if (x < MaxCol && x + 1 < kCols) edges[n++] = {&ShuLineSprites[x + 1][y], &ShuLineMap[x + 1][y]};

    for (int i = 0; i < n; ++i) {
        FruitLine_Jelly* fence = *edges[i].sprite;
        if (!fence) continue;
        fence->updateIndex();
        const int left = fence->GetIndex();
        if (left >= FruitLine_Jelly::kUnbreakable) continue;
        RunShuXianClearAction(fence->getPosition());
        // The map only records whether the edge is closed; it opens when the fence goes.
        if (left > 0) continue;
        fence->removeFromParent();
        *edges[i].sprite = nullptr;
        *edges[i].layers = -1;
    }
}

void GameScene_Jelly::RunBing1Index2Action(FruitBlock_Jelly* block) {
    showHit(*this, "bingclear_jelly.mp3", "play_effect_ice_1.csb", block->getPosition());
}

void GameScene_Jelly::RunBing1Index1Action(FruitBlock_Jelly* block) {
    breakOrFly(*this, block, "bingclear_jelly.mp3", "play_effect_ice_1.csb");
    uncover(*this, block, false);
    removeBlock(block);
}

void GameScene_Jelly::RunBing2Index2Action(FruitBlock_Jelly* block) {
    Sprite* crack = Sprite::create("bing2_2_01_jelly.png");
    if (!crack) return;
    crack->setPosition(block->getPosition());
    nodeBoard->addChild(crack, 25);

    Animation* animation = Animation::create();
    for (int frame = 3; frame <= 9; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "bing2_2_%02d_jelly.png", frame);
        if (Texture* texture = TextureCache::instance().addImage(name))
            animation->addFrame(SpriteFrame::createWithTexture(texture));
    }
    animation->setDelayPerUnit(0.08f);
    animation->setRestoreOriginalFrame(true);

    const int x = block->GetX(), y = block->GetY();
    RefPtr<Sprite> keep(crack);
    crack->runAction(Sequence::create(Animate::create(animation), CallFunc::create([this, keep, x, y] {
                                          keep->removeFromParent();
                                          if (JellyMode* piece = ModeMap[x][y]) piece->RunNoSelMode_Jelly();
                                      })));
}

void GameScene_Jelly::RunBing2Index1Action(FruitBlock_Jelly* block) {
    block->setVisible(false);
    ActionCount += 1;
    RefPtr<FruitBlock_Jelly> keep(block);
    My_Class::RunCsbAction(this, "play_effect_ice_xiaochu.csb", block->getPosition(), false, 0, 1, 25, 0,
                           nullptr, [this, keep](Node* node) {
                               node->removeFromParent();
                               uncover(*this, keep.get(), true);
                               removeBlock(keep.get());
                               ActionCount -= 1;
                               if (ActionCount < 1) TianKongHang_Jelly();
                           });
}

void GameScene_Jelly::RunNiKuaiIndex2Action(FruitBlock_Jelly* block) {
    showHit(*this, "nikuaiclear_jelly.mp3", "play_effect_move_stone_2.csb", block->getPosition());
}

void GameScene_Jelly::RunNiKuaiIndex1Action(FruitBlock_Jelly* block) {
    breakOrFly(*this, block, "nikuaiclear_jelly.mp3", "play_effect_move_stone_1.csb");
    const int x = block->GetX(), y = block->GetY();
    if (BlockMap[x][y] == block) BlockMap[x][y] = nullptr;
    FruitMap[x][y] = board::kEmpty;
    removeBlock(block);
}

void GameScene_Jelly::RunBlockIndex2Action(FruitBlock_Jelly* block) {
    showHit(*this, "dibanclear.mp3", "play_effect_jelly2.csb", block->getPosition());
}

void GameScene_Jelly::RunBlockIndex1Action(FruitBlock_Jelly* block) {
    // A hidden picture counts once, when it is revealed; its covers count nothing.
    breakOrFly(*this, block, "dibanclear.mp3", "play_effect_jelly1.csb", block->GetType() != FT_HideImg);
    removeBlock(block);
}

void GameScene_Jelly::RunShuXianClearAction(const Vec2& position) {
    showHit(*this, "fengmi.mp3", "play_effect_bangbangtang.csb", position);
}

void GameScene_Jelly::RunBingDuClearAction(const Vec2& position) {
    playEffect(*this, "play_effect_Chocolate1.csb", position);
}

bool GameScene_Jelly::Test_HideImgClear() {
    bool revealed = false;
    for (std::size_t i = 0; i < vecHideImgs.size();) {
        bool covered = false;
        for (const Vec2& cell : vecHideImgCells[i]) {
            const int x = board::cellX(cell), y = board::cellY(cell);
            if (board::onGrid(x, y) && DiBlockMap[x][y]) covered = true;
        }
        if (covered) {
            ++i;
            continue;
        }
        Sprite* picture = vecHideImgs[i];
        picture->setLocalZOrder(16);
        const Size size = picture->getContentSize();
        const Vec2 anchor = picture->getAnchorPoint();
        picture->setAnchorPoint(Vec2(0.5f, 0.5f));
        picture->setPosition(picture->getPosition() +
                             Vec2((0.5f - anchor.x) * size.width * picture->getScaleX(),
                                  (0.5f - anchor.y) * size.height * picture->getScaleY()));
        ActionCount += 1;
        RunHideImg_Action(picture);
        vecHideImgs.erase(i);
        vecHideImgCells.erase(vecHideImgCells.begin() + static_cast<std::ptrdiff_t>(i));
        revealed = true;
    }
    VDEBUG("HideClear:%d", revealed ? 1 : 0);
    return revealed;
}

void GameScene_Jelly::RunHideImg_Action(Sprite* picture) {
    // The label's place on screen, in the board's own space where the picture flies.
    Vec2 destination(0, 0);
    if (lbTarge && lbTarge->getParent())
        destination = lbTarge->getParent()->convertToWorldSpace(lbTarge->getPosition());
    if (Node* parent = picture->getParent()) destination = parent->convertToNodeSpace(destination);

    RefPtr<Sprite> keep(picture);
    picture->runAction(Sequence::create(RotateBy::create(0.3f, 180), MoveTo::create(0.25f, destination),
                                        CallFunc::create([this, keep] {
                                            keep->removeFromParent();
                                            updateMuBiao(FT_HideImg);
                                            ActionCount -= 1;
                                            if (ActionCount < 1) TianKongHang_Jelly();
                                        })));
}
