// The level selection: a chapter's levels as swiped pages of 4 x 4 buttons with locks and stars.
#include "menus/LevelScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/label/Label.h"
#include "engine/nodefile/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "menus/MenuInput.h"
#include "menus/MenuScene.h"
#include "services/ButtonClick.h"
#include "services/Chapters.h"
#include "services/GameStore.h"
#include "services/My_Class.h"
#include "services/SceneRequests.h"
#include "services/Tarn_AdSDK.h"

using namespace engine;

namespace {

// Shows one chapter's levels as a row of screen-wide pages, with a dot for each page and a marker
// on the current one. init reads the chapter from GameStore, opens the page of its last open
// level, builds dots and pages, and then places them with UpdatePos. Touches run from onTouch
// through onMove to onEnd, which passes a tap to ClickSprite and a swipe to UpdatePos. The steps
// share currentPage_ and find pages, dots and marker by tag, so the tag ranges must stay apart.
constexpr const char* kDot = "dothui_jelly.png";
constexpr const char* kMarker = "dotcai_jelly.png";
constexpr float kStep = 110;
constexpr float kGridTop = 110;
constexpr float kDotGap = 5;
constexpr float kNumberLift = 13;
// A finger that moved less than this sideways tapped.
constexpr float kTapSlop = 10;
// A swipe longer than this share of the width turns the page.
constexpr float kTurnShare = 0.25f;
constexpr int kButtonZ = 10;

}  // namespace

int levelStarState(int level) {
    // An absent key reads as -1, which counts as locked. Only level 1 is corrected below; for
    // other levels the stored number is returned as it is, so callers must cope with values under
    // -1 or over 3.
    const int stars = GameStore::getLevelInt(GameKeys::kXingCurrent, level, -1);
    if (level == 1 && stars < 0) {
        // However damaged the store, one level stays playable.
        if (stars < -1) VLOG("level 1 holds star state %d; it counts as open", stars);
        return 0;
    }
    return stars;
}

std::string levelButtonPicture(int state) {
    // Every negative state gets the lock, and states above 3 share the three-star picture: 0 gives
    // xing0.png, and both 3 and 7 give xing3.png.
    if (state < 0) return "suo.png";
    return "xing" + std::to_string(std::min(state, 3)) + ".png";
}

Scene* LevelScene::createScene() {
    return createMenuScene<LevelScene>(kSceneName);
}

LevelScene* LevelScene::create() {
    return createAutoreleased<LevelScene>();
}

bool LevelScene::init() {
    if (!Layer::init()) return false;
    Tarn_AdSDK::on_HideNAtiveAd();
    visible_ = Director::getInstance().getVisibleSize();
    Node* root = addScreenNode(this, "levelLayer.csb", [this](Ref* s) { menuCloseCallback(s); });
    // A false result leaves createScene without a layer, so it returns null and no scene is built.
    if (!root) return false;

    // A stray chapter would index past the five.
    chapter_ = GameStore::getInt(GameKeys::kCurrentBigLevel, 1);
    if (chapter_ < 1 || chapter_ > kChapterCount) {
        VLOG("level selection: no chapter %d, showing chapter 1", chapter_);
        chapter_ = 1;
    }
    char title[40];
    std::snprintf(title, sizeof title, "leveltitle%d_jelly.png", chapter_);
    if (auto* sprite = dynamic_cast<Sprite*>(findNodeInFile(root, "title"))) sprite->setTexture(title);
    float dotY = 0;
    // The row from the node file only supplies the height. It is hidden because addDots makes as
    // many dots as the chapter has pages.
    if (Node* row = findNodeInFile(root, "dothui")) {
        row->setVisible(false);
        dotY = row->getPositionY();
    }

    const int size = chapterSize(chapter_);
    // Rounds up so that a part-filled last page counts: 20 levels give (20 + 15) / 16 = 2 pages,
    // and 16 levels give 1.
    pageCount_ = (size + kPerPage - 1) / kPerPage;
    const float rowStep = My_Class::ConvertInt(kStep);
    const float columnStep = My_Class::ConvertInt(kStep);
    addDots(dotY);

    // The page of the highest open level.
    const int first = chapterFirstLevel(chapter_);
    // Each open level overwrites the page, so the last one wins even when locked levels lie
    // between. In chapter 1, level 18 gives 17 / 16 = 1, the second page. The subtraction turns an
    // absolute page into one within the chapter and relies on BigLevelCount being a multiple of
    // kPerPage. With no open level the page stays 0.
    for (int level = first; level < first + size; ++level)
        if (GameStore::getLevelInt(GameKeys::kXingCurrent, level, -1) >= 0)
            currentPage_ = (level - 1) / kPerPage - (chapter_ - 1) * (Tarn_AdSDK::BigLevelCount / kPerPage);

    for (int page = 0; page < pageCount_; ++page) addPage(page, rowStep, columnStep);

    touchListener_ = addMenuTouchListener(
        this, [this](Touch* t, Event* e) { return onTouch(t, e); },
        [this](Touch* t, Event* e) { onMove(t, e); }, [this](Touch* t, Event* e) { onEnd(t, e); });
    addBackKeyListener(this, [this] { menuCloseCallback(nullptr); });
    // Must follow addDots and addPage, since it looks their nodes up by tag. They lay everything
    // out as if page 0 were current; mode 3 moves it to currentPage_ without a slide.
    UpdatePos(3);
    return true;
}

void LevelScene::addDots(float dotY) {
    // Created only to measure the picture, because the start of the row depends on the dot width
    // before any dot is placed.
    Sprite* probe = Sprite::create(kDot);
    const float dotWidth = probe ? probe->getContentSize().width : 0;
    const float spacing = dotWidth + kDotGap;
    // With a width of 640, dots 25 wide and 3 pages, the spacing is 30 and the row starts at (640
    // - 90) / 2 + 5 = 280, so the dot centres are 292.5, 322.5 and 352.5.
    firstDotX_ = (visible_.width - spacing * pageCount_) / 2 + kDotGap;
    for (int i = 0; i < pageCount_; ++i) {
        Sprite* dot = Sprite::create(kDot);
        if (!dot) break;
        dot->setTag(-kPageTag - i);
        dot->setPosition(firstDotX_ + i * spacing + dot->getContentSize().width / 2, dotY);
        addChild(dot);
    }
    if (Sprite* marker = Sprite::create(kMarker)) {
        marker->setTag(kMarkerTag);
        // A provisional place: UpdatePos moves the marker onto the current page's dot.
        marker->setPosition(firstDotX_, dotY);
        addChild(marker);
    }
}

void LevelScene::addPage(int index, float rowStep, float columnStep) {
    const float w = visible_.width, h = visible_.height;
    Node* page = Node::create();
    page->setTag(kPageTag + index);
    page->setContentSize(visible_);
    // The anchor is the middle of the top edge, so a page at x = w / 2 and y = h fills the screen
    // exactly. onMove and UpdatePos count on this when they compare or set x.
    page->setAnchorPoint(Vec2(0.5f, 1));
    page->setPosition(index * w + w / 2, h);
    addChild(page);

    const int size = chapterSize(chapter_);
    // The centre of the first column, cut to a whole number. With w = 640 and a step of 110 it is
    // 100 + 55 = 155, and the columns stand at 155, 265, 375 and 485.
    const float left = std::trunc((w - 4 * columnStep) / 2 + columnStep / 2);
    for (int row = 0; row < kPerRow; ++row) {
        for (int column = 0; column < kPerRow; ++column) {
            // Numbers run from 1 along the rows: page 1, row 2, column 3 gives 16 + 8 + 3 + 1 =
            // 28. Places past the chapter's size on the last page stay empty.
            const int inChapter = kPerPage * index + kPerRow * row + column + 1;
            if (inChapter > size) continue;
            const int level = (chapter_ - 1) * Tarn_AdSDK::BigLevelCount + inChapter;
            const int state = levelStarState(level);
            Sprite* button = Sprite::create(levelButtonPicture(state));
            if (!button) continue;
            // Tag and name are what ClickSprite reads back: the tag is the absolute level to play,
            // the name tells whether it may be opened. The label shows inChapter instead, so each
            // chapter counts from 1.
            button->setTag(level);
            button->setName(state >= 0 ? kOpen : kLocked);
            button->setPosition(column * columnStep + left, h - (row + 1) * rowStep - kGridTop);
            page->addChild(button, kButtonZ);
            if (state < 0) continue;
            Label* number = Label::createWithBMFont("game_move.fnt", std::to_string(inChapter));
            if (!number) continue;
            const Size box = button->getContentSize();
            number->setAnchorPoint(Vec2(0.5f, 0.5f));
            number->setPosition(box.width / 2, box.height / 2 + kNumberLift);
            button->addChild(number, 1);
        }
    }
}

Node* LevelScene::getPage(int index) const {
    return index >= 0 && index < pageCount_ ? getChildByTag(kPageTag + index) : nullptr;
}

bool LevelScene::onTouch(Touch* touch, Event*) {
    // The start stays fixed for onEnd, which judges the whole swipe, while lastTouch_ advances
    // with each move so that onMove gets single steps.
    touchStart_ = touch->getLocation();
    lastTouch_ = touchStart_;
    return true;
}

void LevelScene::onMove(Touch* touch, Event*) {
    const Vec2 at = touch->getLocation();
    // Positive when the finger goes left. Subtracting it from each page's x makes the pages follow
    // the finger.
    const float d = lastTouch_.x - at.x;
    bool allowed = true;
    // The first page does not follow the finger to the right, and the last
    // one follows it left only until its centre reaches the left edge.
    if (currentPage_ == 0 && d < 0) {
        Node* first = getPage(0);
        allowed = first && first->getPositionX() < 0;
    }
    // This cannot undo the check above even when there is a single page, because the two need
    // opposite signs of d.
    if (currentPage_ == pageCount_ - 1 && d > 0) {
        Node* last = getPage(pageCount_ - 1);
        allowed = last && last->getPositionX() > 0;
    }
    if (allowed)
        for (int i = 0; i < pageCount_; ++i)
            if (Node* page = getPage(i)) page->setPositionX(page->getPositionX() - d);
    // Updated even when the pages were held back, so the blocked distance does not come back as a
    // jump on the next move.
    lastTouch_ = at;
}

void LevelScene::onEnd(Touch* touch, Event*) {
    const Vec2 at = touch->getLocation();
    // Measured from the first touch, not the last step. On a width of 640, less than 10 is a tap,
    // more than 160 turns the page, and anything between slides the pages back.
    const float d = touchStart_.x - at.x;
    if (std::fabs(d) < kTapSlop)
        ClickSprite(at.x, at.y);
    else if (std::fabs(d) > visible_.width * kTurnShare)
        UpdatePos(d > 0 ? 0 : 1);
    else
        UpdatePos(2);
}

void LevelScene::UpdatePos(int mode) {
    // At either end the page number stays put, but the loop below still runs and brings dragged
    // pages back into place.
    if (mode == 0 && currentPage_ < pageCount_ - 1) ++currentPage_;
    if (mode == 1 && currentPage_ > 0) --currentPage_;
    const float w = visible_.width, h = visible_.height;
    for (int i = 0; i < pageCount_; ++i) {
        Node* page = getPage(i);
        if (!page) continue;
        // With w = 640 and page 1 current, pages 0, 1 and 2 go to -320, 320 and 960.
        const float x = (i - currentPage_) * w + w / 2;
        // A slide still running from the last swipe would pull against this one.
        page->stopAllActions();
        if (mode == 3)
            page->setPositionX(x);
        else
            page->runAction(MoveTo::create(kSlideSeconds, Vec2(x, h)));
    }
    Node* marker = getChildByTag(kMarkerTag);
    Node* dot = getChildByTag(-kPageTag - currentPage_);
    if (marker && dot) marker->setPositionX(dot->getPositionX());
}

void LevelScene::ClickSprite(float x, float y) {
    Node* page = getPage(currentPage_);
    if (!page) return;
    // Button positions are relative to their page, so the tap is converted to the page's space
    // before the boxes are compared.
    const Vec2 at = page->convertToNodeSpace(Vec2(x, y));
    int level = 0;
    for (Node* child : page->getChildren()) {
        if (child->getName() != kOpen) continue;
        const Size size = child->getContentSize();
        const Rect box(child->getPositionX() - size.width / 2, child->getPositionY() - size.height / 2,
                       size.width, size.height);
        if (box.containsPoint(at)) level = child->getTag();
    }
    // Level numbers start at 1, so 0 means that the tap hit no open button; it then makes no sound
    // and stores nothing.
    if (level <= 0) return;
    playButtonClick();
    // The chapter shown is the level's own, even when the stored one was stray.
    GameStore::setInt(GameKeys::kCurrentBigLevel, chapter_);
    GameStore::setInt(GameKeys::kCurrentLevel, level);
    playCurrentLevel();
}

// The back key calls this with nullptr, so the sender must stay unused.
void LevelScene::menuCloseCallback(Ref*) {
    playButtonClick();
    showChapterList();
}
