// Base of touchable widgets: hit test on the box, press tracking, click and touch call-backs.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    Widget();
    ~Widget() override;
    bool init() override;

    // Touches reach the widget only while this is on (off by default for a
    // plain widget and a picture, on for buttons and scroll views).
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget ignores touches (and a button shows its disabled picture).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Bright off shows the disabled look without changing whether it is enabled.
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    // A swallowing widget hides the touches it takes from listeners below (on by default).
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    // Pressed and the finger still inside.
    bool isHighlighted() const { return highlighted_; }

    // Called on release inside the widget, after the touch call-back's ENDED.
    void addClickEventListener(ClickCallback callback) { onClick_ = std::move(callback); }
    void addTouchEventListener(TouchCallback callback) { onTouch_ = std::move(callback); }

    // Whether a world (design-space) point lies on the widget's box (0, 0,
    // content size) and inside every clipping ancestor.
    virtual bool hitTest(const Vec2& worldPoint) const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    // Touch handling; began returns whether the widget takes the touch.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Look changes for subclasses.
    virtual void onPressStateChanged() {}

    void setHighlighted(bool on);
    bool isAncestorsVisible() const;
    void registerListener();
    void unregisterListener();

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool swallow_ = true;
    bool highlighted_ = false;
    RefPtr<EventListenerTouchOneByOne> listener_;
    ClickCallback onClick_;
    TouchCallback onTouch_;
};

}  // namespace engine
