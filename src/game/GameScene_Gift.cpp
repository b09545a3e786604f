// A play that opens with the gift dialog: opening it, and starting play with the prop it gave.
#include "dialogs/GifLayer.h"
#include "engine/base/Log.h"
#include "game/BoardCells.h"
#include "game/GameScene_Jelly.h"
#include "services/GameStore.h"

bool GameScene_Jelly::OpenGifLayer() {
    ShowDlgBk();
    blPause = true;
    GifLayer* gift = GifLayer::create();
    if (!gift) return false;
    addChild(gift, 100);
    return true;
}

void GameScene_Jelly::on_GifLayerOver() {
    StartPlay();
    if (blShowGif) PlaceGifProp();
}

JellyMode* GameScene_Jelly::ChooseGifReceiver() {
    gifReceiver = GetDaoJuVec();
    return gifReceiver.get();
}

namespace {

// The chosen piece still stands on the board, plain, and may take a prop.
bool stillTakesGift(const GameScene_Jelly& g, JellyMode* piece) {
    if (!piece || !board::onGrid(piece->GetX(), piece->GetY())) return false;
    return g.ModeMap[piece->GetX()][piece->GetY()] == piece && piece->GetDJType() == DJ_None &&
           piece->GetMaxCount() < 1;
}

}  // namespace

void GameScene_Jelly::PlaceGifProp() {
    const int kind = GameStore::getInt(GameKeys::kGifCurrentDJ, 0);
    JellyMode* chosen = gifReceiver.get();
    engine::RefPtr<JellyMode> keep(chosen);
    gifReceiver = nullptr;
    if (kind < 1) return;
    // Only the box's four kinds are gifts; anything else in the store is not ours to place.
    if (kind <= DJ_TongSe) {
        if (JellyMode* piece = stillTakesGift(*this, chosen) ? chosen : GetDaoJuVec())
            piece->SetDaoJu_Jelly(static_cast<FruitDJ_Jelly>(kind), blWin, nullptr);
        else
            VLOG("no piece takes the gift prop %d", kind);
    } else {
        VLOG("stored gift prop %d is no gift kind", kind);
    }
    GameStore::setInt(GameKeys::kGifCurrentDJ, 0);
}
