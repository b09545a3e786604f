// Tutorial levels headless: closing their help pictures and the tutorial fields of the dump.
#include "tools/sim/SimHelp.h"

#include "dialogs/HintScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "engine/ui/Button.h"
#include "game/GameScene_Jelly.h"
#include "game/TutorialStep.h"
#include "tools/sim/SimSession.h"

namespace velmora::sim {

namespace {

// Touch down and up must carry the same finger id to form one tap.
constexpr int kFinger = 0;
// One help picture per tutorial step, and a few to spare.
constexpr int kMostTaps = 32;

}  // namespace

HintScene* openHelpDialog(const GameScene_Jelly& game) {
    HintScene* top = nullptr;
    // Looks at direct children only; a later match replaces an earlier one, so the last in child
    // order wins.
    for (engine::Node* child : game.getChildren())
        if (auto* hint = dynamic_cast<HintScene*>(child)) top = hint;
    return top;
}

int closeHelpPictures(SimSession& session) {
    int closed = 0;
    for (int tap = 0; tap < kMostTaps; ++tap) {
        // Fetched again on each round, because the frame run after a tap may change or end the
        // game.
        const GameScene_Jelly* game = session.game();
        HintScene* hint = game ? openHelpDialog(*game) : nullptr;
        if (!hint || !hint->getNextButton()) break;
        const engine::Button* next = hint->getNextButton();
        // A node's position is relative to its parent, so the parent's transform takes it to world
        // space.
        engine::Vec2 at = next->getParent()->convertToWorldSpace(next->getPosition());
        const engine::View* view = engine::Director::getInstance().getView();
        // Sends the point to frame coordinates and back, so the tap includes whatever that
        // conversion does to it; without a view the world point is used directly.
        if (view) at = view->convertToDesign(view->convertToFrame(at));
        engine::EventDispatcher* dispatcher = engine::Director::getInstance().getEventDispatcher();
        dispatcher->touchBegan(kFinger, at);
        dispatcher->touchEnded(kFinger, at);
        session.step(1);
        const GameScene_Jelly* after = session.game();
        // The old pointer is only compared, never followed, as its dialog may be gone. A game that
        // has ended counts as a closed picture.
        if (after && openHelpDialog(*after) == hint) break;  // the tap did not reach the button
        ++closed;
    }
    return closed;
}

void addTutorialState(Json& out, const GameScene_Jelly& game) {
    out["helpStep"] = board::currentHelpStep(game);
    out["helpShown"] = game.blHelpShown;
    const HintScene* hint = openHelpDialog(game);
    out["helpDialog"] = hint ? Json(hint->getPictureFile()) : Json(nullptr);
}

}  // namespace velmora::sim
