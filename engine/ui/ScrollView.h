// A vertical scroll view: an inner container dragged up and down inside a clipped box.
#pragma once

#include "engine/ui/Widget.h"

namespace engine {

class ScrollView : public Widget {
public:
    static ScrollView* create();
    ScrollView();
    bool init() override;

    // The container that holds the content; children added to the scroll
    // view go into it. Its y runs from (view height - inner height) with
    // the content's top at the view's top, to 0 with its bottom at the bottom.
    Node* getInnerContainer() const { return inner_.get(); }
    // At least the view's size.
    void setInnerContainerSize(const Size& size);
    Size getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& p);
    Vec2 getInnerContainerPosition() const;

    // Content top at the view's top.
    void jumpToTop();
    void jumpToBottom();
    // 0 top .. 100 bottom.
    void jumpToPercentVertical(float percent);
    // Lets a drag pull the content past its ends; it springs back on release.
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    // Whether a drag is in progress.
    bool isScrolling() const { return dragging_; }

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;

    void setContentSize(const Size& size) override;
    void visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;
    void update(float dt) override;

    static constexpr float kBounceBackSeconds = 0.3f;

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    float minY() const;
    float clampY(float y) const;
    void endDrag();

    RefPtr<Node> inner_;
    bool bounce_ = false;
    bool dragging_ = false;
    bool bouncing_ = false;
    float bounceFrom_ = 0, bounceTo_ = 0, bounceTime_ = 0;
};

}  // namespace engine
