// Setting up the game once per fuzz process and opening a level as the game does.
#pragma once

#include <memory>

#include "FuzzSupport.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/scene/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/store/Store.h"
#include "game/GameScene_Jelly.h"
#include "services/GameStore.h"

namespace fuzz {

// The level whose map file the map targets write: it has conveyors, so the
// map's paths meet a board laid out for them.
constexpr int kMapLevel = 77;
constexpr const char* kMapFile = "Lev077.tmx";

// Quiet logs, a phone-sized view, a clock that stands still (the level seeds
// its random draws from it, so every input replays the same), an in-memory
// store naming the level, and the built asset tree behind the scratch folder
// (pictures load once and stay cached instead of being searched for on every input).
inline void setUpGame(int level) {
    setUp(true);
    engine::Director::getInstance().setClock(std::make_shared<engine::ManualClock>(1781524800000));
    engine::Director::getInstance().setView(engine::View::create("fuzz", engine::Size(480, 800)));
    engine::Store::setShared(engine::Store::openInMemory());
    GameStore::setInt(GameKeys::kCurrentLevel, level);
}

// The level's rows and map read onto a bare game layer, as the set-up reads
// them (configuration, then the board with its map objects), without the
// HUD, dialogs and scene around it: those are the same for every input and
// would cost a hundred times the reading.
inline void populateBareLevel(int level) {
    {
        engine::RefPtr<GameScene_Jelly> game(new GameScene_Jelly());
        game->release();  // the handle holds the only reference
        game->CurLevel = level;
        game->nodeBoard = engine::Node::create();
        game->addChild(game->nodeBoard);
        game->Load_Level();
        game->add_Fruits();
        game->removeAllChildren();
    }
    // After the layer is gone, so that the placeholders its pieces held go
    // too, and with the action slots of its nodes tidied as a frame would.
    engine::AutoreleasePool::current().drain();
    engine::Director::getInstance().getActionManager()->update(0);
    endInput();
}

}  // namespace fuzz
