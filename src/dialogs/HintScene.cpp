// The help picture dialog of tutorial levels.
#include "dialogs/HintScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "game/GameScene_Jelly.h"

using namespace engine;

// Shows one picture over a dimmed game and waits for the next button. init stacks the dimming, the
// picture and a menu node holding the button, then blocks touches. The button's handler reports to
// the parent game layer first and detaches the dialog afterwards, since the parent is needed for
// the report.
HintScene* HintScene::create(const std::string& picture) {
    return createAutoreleased<HintScene>(picture);
}

bool HintScene::init(const std::string& picture) {
    if (!DialogFrame_Jelly::init()) return false;
    pictureFile_ = picture;
    const Size visible = Director::getInstance().getVisibleSize();

    if (Sprite* dim = addDimming(this, 0)) dim->setName("DLGBK");

    const Vec2 at(visible.width / 2, visible.height / 2 + 100);
    picture_ = Sprite::create(picture);
    if (picture_) {
        picture_->setPosition(at);
        addChild(picture_);
    } else {
        // The next button still shows, so the level can go on without the picture.
        VLOG("help picture %s missing", picture.c_str());
    }

    Node* menu = Node::create();
    menu->setName("menu");
    menu->setPosition(0, 0);
    addChild(menu, 1);
    next_ = Button::create("button_next1.png", "button_next2.png");
    next_->setName(kNextButton);
    // Measured from the picture's centre, not its lower edge. With a visible height of 1280, at.y
    // is 740, and a button 60 high is placed at 740 - 30 - 15 = 695.
    next_->setPosition(Vec2(at.x, at.y - next_->getContentSize().height / 2 - 15));
    next_->setScale(1.0f);
    next_->addClickEventListener([this](Ref* sender) { menuContinueCallback(sender); });
    menu->addChild(next_);

    addTouch();
    return true;
}

void HintScene::menuContinueCallback(Ref*) {
    RefPtr<HintScene> keep(this);
    if (auto* game = dynamic_cast<GameScene_Jelly*>(getParent())) {
        game->HelpDlgOver();
        game->on_TouchResume();
    }
    removeTouch();
    removeFromParent();
}
