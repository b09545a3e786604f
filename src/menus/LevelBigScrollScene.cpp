// The chapter list: five chapters in a vertical scroll list, with locks and star sums.
#include "menus/LevelBigScrollScene.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/nodefile/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "menus/LevelScene.h"
#include "menus/MenuInput.h"
#include "menus/MenuScene.h"
#include "services/ButtonClick.h"
#include "services/Chapters.h"
#include "services/GameStore.h"
#include "services/SceneRequests.h"

using namespace engine;

namespace {

// A finger that moved further than this between down and its last move scrolled.
constexpr float kTapSlop = 2;
// With more chapters open than this the list opens scrolled down a little
// from its top, so the first chapter stays in sight.
constexpr int kShiftAfter = 3;
constexpr float kShiftDown = 30;

// Null is accepted so that lookups in a node file can be passed straight in.
void show(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

bool isChapterUnlocked(int chapter) {
    const int first = chapterFirstLevel(chapter);
    // The range is checked first, so the star state is read only for a chapter in the list.
    if (first < 1 || chapter > kChapterCount) return false;
    return levelStarState(first) >= 0;
}

int chapterStarSum(int chapter) {
    int sum = 0;
    for (int level = chapterFirstLevel(chapter); level < chapterFirstLevel(chapter) + chapterSize(chapter);
         ++level)
        sum += GameStore::getBoundedLevelInt(GameKeys::kXingCurrent, level, 0, 0, 3);
    return sum;
}

Scene* LevelBigScrollScene::createScene() {
    return createMenuScene<LevelBigScrollScene>(kSceneName);
}

LevelBigScrollScene* LevelBigScrollScene::create() {
    return createAutoreleased<LevelBigScrollScene>();
}

bool LevelBigScrollScene::init() {
    if (!Layer::init()) return false;
    Node* root = addScreenNode(this, "bigLevelLayer.csb", [this](Ref* s) { onBack(s); });
    if (!root) return false;
    scrollView_ = dynamic_cast<ScrollView*>(findNodeInFile(root, "scrollView"));
    if (!scrollView_) {
        VLOG("chapter list: no scrollView");
        return false;
    }
    // This layer's own listener needs the same touches to measure how far the finger travelled.
    scrollView_->setSwallowTouches(false);

    // Locked chapters get an item too; only open ones are counted.
    for (int c = 1; c <= kChapterCount; ++c)
        if (addChapterItem(c)) ++unlocked_;
    if (unlocked_ > kShiftAfter) {
        // The container's y that shows the top of the list, negative when the content is taller
        // than the view. View 800 and content 1050 give -250, opened at -220. With a view of 1040,
        // -10 + 30 would leave a gap below the content, so it is capped at 0.
        const float top = scrollView_->getContentSize().height - scrollView_->getInnerContainerSize().height;
        scrollView_->setInnerContainerPosition(
            Vec2(scrollView_->getInnerContainerPosition().x, std::min(top + kShiftDown, 0.0f)));
    }

    touchListener_ = addMenuTouchListener(
        this, [this](Touch* t, Event* e) { return onTouch(t, e); },
        [this](Touch* t, Event* e) { onMove(t, e); }, [this](Touch* t, Event* e) { onEnd(t, e); });
    addBackKeyListener(this, [this] { onBack(nullptr); });
    return true;
}

bool LevelBigScrollScene::addChapterItem(int chapter) {
    Node* item = NodeReader::createNode("bigLevelMode.csb");
    if (!item) {
        VLOG("chapter list: bigLevelMode.csb missing");
        return false;
    }
    const Size content = scrollView_->getInnerContainerSize();
    // Y grows upwards, so chapter 1 sits highest: with content 1050 high, its centre is at 1050 -
    // 0 - 105 = 945 and chapter 5's at 1050 - 840 - 105 = 105.
    item->setPosition(content.width / 2, content.height - (chapter - 1) * kItemHeight - kItemHeight / 2);
    scrollView_->addChild(item);
    items_[chapter - 1] = item;

    auto* click = dynamic_cast<Button*>(findNodeInFile(item, "btClick"));
    if (click) {
        // The tag carries the chapter number to onClickLevel.
        click->setTag(chapter);
        click->setSwallowTouches(false);
        click->setPressedActionEnabled(true);
        click->setZoomScale(0);
        click->addClickEventListener([this](Ref* s) { onClickLevel(s); });
        // Stays off unless the unlock test below passes, so a locked chapter gives no click.
        click->setEnabled(false);
    } else {
        VLOG("chapter list: item %d has no btClick", chapter);
    }
    char picture[40];
    std::snprintf(picture, sizeof picture, "biglevelsprite%d_jelly.png", chapter);
    if (auto* card = dynamic_cast<Sprite*>(findNodeInFile(item, "spButton"))) card->setTexture(picture);
    auto* stars = dynamic_cast<Text*>(findNodeInFile(item, "lbStarCount"));
    Node* ribbon = findNodeInFile(item, "biglevelcaidai");
    show(stars, false);
    show(ribbon, false);

    // A locked item leaves here with stars and ribbon hidden and spSuo untouched. It is already in
    // items_, so getChapterItem finds it.
    if (!isChapterUnlocked(chapter)) return false;
    show(stars, true);
    show(ribbon, true);
    show(findNodeInFile(item, "spSuo"), false);
    if (click) click->setEnabled(true);
    if (stars) {
        char text[24];
        // Stars won out of three per level: 31 stars in a chapter of 20 levels read "31/60".
        std::snprintf(text, sizeof text, "%d/%d", chapterStarSum(chapter), 3 * chapterSize(chapter));
        stars->setString(text);
    }
    return true;
}

Node* LevelBigScrollScene::getChapterItem(int chapter) const {
    return chapter >= 1 && chapter <= kChapterCount ? items_[chapter - 1] : nullptr;
}

bool LevelBigScrollScene::onTouch(Touch* touch, Event*) {
    touchStart_ = touch->getLocation();
    // The touch must be claimed for the move and end handlers to be called.
    return true;
}

void LevelBigScrollScene::onMove(Touch* touch, Event*) {
    movePoint_ = touch->getLocation();
}

void LevelBigScrollScene::onEnd(Touch*, Event*) {
    // (0, 0) marks "not moved yet". A point left over from this touch would be measured against
    // the next touch's start and could make a plain tap look like a scroll.
    movePoint_ = Vec2(0, 0);
}

void LevelBigScrollScene::onClickLevel(Ref* sender) {
    // The tap area's click comes before this layer's end of the touch, so
    // the move point still tells whether the finger scrolled. Any move
    // counts, including one onto the screen's left or bottom edge.
    const bool moved = movePoint_.x != 0 || movePoint_.y != 0;
    // Without the moved test, a still tap would be measured against (0, 0) and usually rejected.
    // From (100, 200), a last move to (100, 201) still clicks, while (100, 205) is 5 away and
    // counts as scrolling.
    if (moved && touchStart_.distance(movePoint_) > kTapSlop) return;
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    VDEBUG("Click Level");
    playButtonClick();
    // Stored before the switch, so the chosen chapter is in place when the level selection opens.
    GameStore::setInt(GameKeys::kCurrentBigLevel, node->getTag());
    showLevelSelection();
}

// The sender is ignored; the back key passes null.
void LevelBigScrollScene::onBack(Ref*) {
    playButtonClick();
    showMainMenu();
}
