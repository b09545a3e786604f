// The level selection: a chapter's levels as swiped pages of 4 x 4 buttons with locks and stars.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Scene;
class Touch;
}  // namespace engine

class LevelScene : public engine::Layer {
public:
    // The running scene's name while the level selection shows.
    static constexpr const char* kSceneName = "LevelScene";
    // Buttons on a page: 4 rows of 4.
    static constexpr int kPerRow = 4;
    static constexpr int kPerPage = kPerRow * kPerRow;
    // Tags: a page is kPageTag + index, its dot -(kPageTag + index); the marker of the current page.
    static constexpr int kPageTag = 10000;
    static constexpr int kMarkerTag = 888;
    // Names of open and locked level buttons.
    static constexpr const char* kOpen = "KAI";
    static constexpr const char* kLocked = "GUAN";

    // A new scene holding the levels of the chapter in "VelmoraCurrentBigLevel";
    // null when its node file is missing.
    static engine::Scene* createScene();
    static LevelScene* create();
    bool init() override;

    bool onTouch(engine::Touch* touch, engine::Event* event);
    void onMove(engine::Touch* touch, engine::Event* event);
    void onEnd(engine::Touch* touch, engine::Event* event);
    // 0 next page, 1 previous page, 2 stay (all moved in 0.18 s), 3 place at once.
    void UpdatePos(int mode);
    // A tap at a design point: opens the open level under it.
    void ClickSprite(float x, float y);
    // Back button or back key: the chapter list.
    void menuCloseCallback(engine::Ref* sender);

    int getChapter() const { return chapter_; }
    int getPageCount() const { return pageCount_; }
    int getCurrentPage() const { return currentPage_; }
    // Page index's node, or null.
    engine::Node* getPage(int index) const;

    // Seconds a page takes to slide into place.
    static constexpr float kSlideSeconds = 0.18f;

private:
    void addDots(float dotY);
    void addPage(int index, float rowStep, float columnStep);

    int pageCount_ = 0;
    int currentPage_ = 0;
    engine::Vec2 lastTouch_;
    engine::Vec2 touchStart_;
    engine::Size visible_;
    float firstDotX_ = 0;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    int chapter_ = 1;
};

// The shown state of an absolute level: -1 locked, 0 open, 1 to 3 stars
// (level 1 is open while its key is absent or holds no valid state).
int levelStarState(int level);
// The picture of a level button in that state.
std::string levelButtonPicture(int state);
