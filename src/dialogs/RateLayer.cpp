// The rate dialog over the won dialog: rate the game, or close it.
#include "dialogs/RateLayer.h"

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Layout.h"
#include "services/ButtonClick.h"
#include "services/My_Class.h"
#include "services/Tarn_AdSDK.h"

using namespace engine;

namespace {

// Lays a dimming picture over the screen, places the dialog node slightly above the centre and
// wires its two buttons. Rating leaves the dialog open, while close gives up the touches taken at
// the end of init and removes it.
constexpr float kLift = 23;

}  // namespace

RateLayer* RateLayer::create() {
    return createAutoreleased<RateLayer>();
}

bool RateLayer::init() {
    if (!DialogFrame_Jelly::init()) return false;
    const Size visible = Director::getInstance().getVisibleSize();
    // The dimming is optional: without its picture the dialog still opens.
    if (Sprite* dim = Sprite::create("dlgbk_jelly.png")) {
        dim->setPosition(visible.width / 2, visible.height / 2);
        addChild(dim);
        My_Class::ScaleSprite(dim);
    }
    Node* node = NodeReader::createNode("rateNode.csb");
    if (!node) {
        VLOG("dialog node rateNode.csb missing");
        return false;
    }
    node->setPosition(visible.width / 2, visible.height / 2 + kLift);
    Layout::applyLayout(node, node->getContentSize());
    // Order 5 draws the node above the dimming picture, which was added with the default order.
    addChild(node, 5);
    dialogNode_ = node;
    bindButton(node, "btRate", [this](Ref* s) { onRate(s); });
    bindButton(node, "btClose", [this](Ref* s) { close(s); });
    addTouch();
    return true;
}

void RateLayer::onRate(Ref*) {
    playButtonClick();
    Tarn_AdSDK::on_Rate();
}

void RateLayer::close(Ref*) {
    // Holds the dialog until the method returns, since removal may release the last other
    // reference.
    RefPtr<RateLayer> keep(this);
    playButtonClick();
    removeTouch();
    removeFromParentAndCleanup(true);
}
