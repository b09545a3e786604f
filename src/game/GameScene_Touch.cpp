// The one-finger handlers: down starts a chain, drags grow it or undo a step, lifting hands it on.
#include <cstdio>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/events/Touch.h"
#include "game/GameScene_Jelly.h"
#include "game/TutorialStep.h"

using namespace engine;

namespace {

const char* const kFirstSelectSound = "select01_jelly.mp3";

// "select01_jelly.mp3" to "select06_jelly.mp3" by the chain's length before
// the new piece; a multiple of 7 starts the round again at 1.
std::string selectSound(std::size_t lengthBefore) {
    int k = static_cast<int>(lengthBefore % 7);
    if (k == 0) k = 1;
    char name[32];
    std::snprintf(name, sizeof name, "select%02d_jelly.mp3", k);
    return name;
}

// The piece joins an empty chain in its selected look.
void startChain(GameScene_Jelly& game, JellyMode* piece) {
    piece->RunSelMode_Jelly();
    game.ProcessZhouWeiBianDJ(piece, true);
    game.vecSelFruits.pushBack(piece);
}

}  // namespace

bool GameScene_Jelly::onTouch(Touch* touch, Event*) {
    // Taken while paused, so the move and end handlers see the same gate.
    if (blPause) return true;
    if (ActionCount > 0 || DownCount > 0 || !vecSelFruits.empty()) return false;

    const Vec2 point = nodeBoard->convertToNodeSpace(touch->getLocation());
    JellyMode* piece = getSelModeFromAll(point);
    if (!piece) return true;
    if (!blMoveMode && !isScheduled(kCountdownKey))
        schedule([this](float elapsed) { UpdateCountdown(elapsed); }, 1.0f, kCountdownKey);
    if (!TestIsHelpVec(piece)) return true;

    Audio::instance().playEffect(kFirstSelectSound);
    startChain(*this, piece);
    ProcessFruitCount_Jelly(false);
    DrawSelFruits();
    DrawNumberPaddle(point);
    AddZheYan();
    return true;
}

void GameScene_Jelly::onMove(Touch* touch, Event*) {
    if (blPause) return;
    const Vec2 point = nodeBoard->convertToNodeSpace(touch->getLocation());

    if (vecSelFruits.empty()) {
        // A drag from empty space onto a piece starts the chain, but not the clock.
        if (JellyMode* piece = getSelModeFromAll(point)) {
            if (!TestIsHelpVec(piece)) return;
            Audio::instance().playEffect(kFirstSelectSound);
            startChain(*this, piece);
            AddZheYan();
            ProcessFruitCount_Jelly(false);
            DrawSelFruits();
        }
        DrawNumberPaddle(point);
        return;
    }

    JellyMode* q = getSelModeFromZhouWei(point);
    if (q && TestIsAdd(q)) {
        const std::size_t n = vecSelFruits.size();
        if (!vecSelFruits.contains(q)) {
            if (!TestIsHelpVec(q)) return;
            Audio::instance().playEffect(selectSound(n));
            q->RunSelMode_Jelly();
            ProcessZhouWeiBianDJ(q, true);
            vecSelFruits.pushBack(q);
            const JellyMode* prev = vecSelFruits[n - 1];
            if (prev->GetDJType() == DJ_LianJie || q->GetDJType() == DJ_ZhouWeiBian) AddZheYan();
            if (q->GetDJType() == DJ_LianJie) AddZheYan(q->GetX(), q->GetY());
            ProcessFruitCount_Jelly(false);
            DrawSelFruits();
        } else if (n >= 2 && q == vecSelFruits[n - 2]) {
            // Back onto the piece before the last: undo exactly one step.
            RefPtr<JellyMode> r(vecSelFruits.back());
            r->RunNoSelMode_Jelly();
            vecSelFruits.popBack();
            ProcessZhouWeiBianDJ(r.get(), true);
            if (vecSelFruits.size() >= 2 && vecSelFruits[vecSelFruits.size() - 2]->GetDJType() == DJ_LianJie)
                AddZheYan();
            if (q->GetDJType() == DJ_ZhouWeiBian)
                AddZheYan();
            else if (q->GetDJType() == DJ_LianJie)
                AddZheYan(q->GetX(), q->GetY());
            else if (r->GetDJType() != DJ_None)
                AddZheYan();
            ProcessFruitCount_Jelly(false);
            DrawSelFruits();
        }
    }
    DrawNumberPaddle(point);
}

void GameScene_Jelly::onEnd(Touch*, Event*) {
    if (blPause || vecSelFruits.empty()) return;
    vecDJHitFruits.clear();

    const int step = board::currentHelpStep(*this);
    if (step >= 0) {
        if (vecHelpCells[static_cast<std::size_t>(step)].size() == vecSelFruits.size()) {
            if (spHand) {
                spHand->setPosition(-200, -200);
                spHand->stopAllActions();
            }
            if (static_cast<std::size_t>(step) < vecHelpSprites.size())
                vecHelpSprites[static_cast<std::size_t>(step)]->removeFromParent();
            RemoveZheYan();
        }
    } else {
        RemoveZheYan();
    }
    Remove_SelFruits();
}
