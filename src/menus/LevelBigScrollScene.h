// The chapter list: five chapters in a vertical scroll list, with locks and star sums.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Scene;
class ScrollView;
class Touch;
}  // namespace engine

class LevelBigScrollScene : public engine::Layer {
public:
    // The running scene's name while the chapter list shows.
    static constexpr const char* kSceneName = "LevelBigScrollScene";
    // Height of one chapter item in the scroll content.
    static constexpr float kItemHeight = 210;

    // A new scene holding a new chapter list; null when its node file is missing.
    static engine::Scene* createScene();
    static LevelBigScrollScene* create();
    bool init() override;

    bool onTouch(engine::Touch* touch, engine::Event* event);
    void onMove(engine::Touch* touch, engine::Event* event);
    void onEnd(engine::Touch* touch, engine::Event* event);
    // A chapter's tap area was clicked: opens it unless the finger scrolled.
    void onClickLevel(engine::Ref* sender);
    // Back button or back key: the main menu.
    void onBack(engine::Ref* sender);

    engine::ScrollView* getScrollView() const { return scrollView_; }
    // The item of chapter 1..5 in the scroll content, or null.
    engine::Node* getChapterItem(int chapter) const;
    // Chapters shown open.
    int getUnlockedCount() const { return unlocked_; }

private:
    // Builds chapter's item in the scroll content; true when it is open.
    bool addChapterItem(int chapter);

    engine::Vec2 touchStart_;
    // Where the finger last moved; (0, 0) until it moves in a touch.
    engine::Vec2 movePoint_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::ScrollView* scrollView_ = nullptr;
    engine::Node* items_[5] = {};
    int unlocked_ = 0;
};

// The star state of the first level decides (levelStarState): 0 or more,
// which chapter 1 always has.
bool isChapterUnlocked(int chapter);
// Stars won over every level of chapter, each level counting 0 to 3.
int chapterStarSum(int chapter);
