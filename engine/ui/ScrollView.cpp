// Vertical scroll views.
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/events/Touch.h"
#include "engine/scene/Redraw.h"
#include "engine/scene/RenderQueue.h"

namespace engine {

// Scrolls an inner container vertically behind a clip. Children added to the view go into that
// container, and scrolling only changes its y, between minY() and 0. A drag moves it directly; on
// release endDrag() starts a timed return if it lies past an end, and update() plays that return
// and then unschedules itself. A new touch or a jump cancels the return.
ScrollView* ScrollView::create() {
    return createAutoreleased<ScrollView>();
}

ScrollView::ScrollView() {
    anchor_ = Vec2(0, 0);
    touchEnabled_ = true;
}

bool ScrollView::init() {
    if (!Widget::init()) return false;
    inner_ = Node::create();
    Node::addChild(inner_.get(), 0);  // qualified: the overrides forward to inner_
    setTouchEnabled(true);
    return true;
}

// The y that puts the content's top at the view's top: view height 300 and inner height 1000 give
// -700. Capped at 0 so that clampY() always has a valid range, even for short content.
float ScrollView::minY() const {
    return std::min(0.0f, getContentSize().height - inner_->getContentSize().height);
}

float ScrollView::clampY(float y) const {
    return std::clamp(y, minY(), 0.0f);
}

void ScrollView::setInnerContainerSize(const Size& size) {
    Redraw::request();
    Size view = getContentSize();
    Size s(std::max(size.width, view.width), std::max(size.height, view.height));
    // Keep the content's top where it was against the view's top.
    float top = inner_->getPositionY() + inner_->getContentSize().height;
    inner_->setContentSize(s);
    // With the top at 300, growing from 1000 to 1200 moves y from -700 to -900, so the growth
    // appears at the bottom.
    inner_->setPositionY(clampY(top - s.height));
}

Size ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

void ScrollView::setInnerContainerPosition(const Vec2& p) {
    // Not clamped, so a caller can place the content past its ends.
    inner_->setPosition(p);
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ScrollView::jumpToTop() {
    jumpToPercentVertical(0);
}

void ScrollView::jumpToBottom() {
    jumpToPercentVertical(100);
}

void ScrollView::jumpToPercentVertical(float percent) {
    percent = std::clamp(percent, 0.0f, 100.0f);
    bouncing_ = false;
    // With minY() at -700, 25 percent gives -525, and 100 percent gives 0.
    inner_->setPositionY(minY() * (1 - percent / 100));
}

void ScrollView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    // Passing the current size again regrows the container to at least the new view and clamps its
    // position. The container does not exist until init() has made it.
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::addChild(Node* child) {
    inner_->addChild(child);
}
void ScrollView::addChild(Node* child, int z) {
    inner_->addChild(child, z);
}
void ScrollView::addChild(Node* child, int z, int tag) {
    inner_->addChild(child, z, tag);
}
void ScrollView::addChild(Node* child, int z, const std::string& name) {
    inner_->addChild(child, z, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Content lives in the container, but the container itself is a direct child, so anything else
    // goes to the base class.
    if (child && child->getParent() == inner_.get())
        inner_->removeChild(child, cleanup);
    else
        Widget::removeChild(child, cleanup);
}

void ScrollView::visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    // Leaves before pushClip(), so each push keeps its matching pop.
    if (!isVisible()) return;
    // The clip is the view's box in world space (its bounding box when turned).
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    Size s = getContentSize();
    Vec2 c[4] = {world.apply(Vec2(0, 0)), world.apply(Vec2(s.width, 0)), world.apply(Vec2(s.width, s.height)),
                 world.apply(Vec2(0, s.height))};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    queue.pushClip(Rect(x0, y0, x1 - x0, y1 - y0));
    Widget::visit(queue, parentToWorld, parentOpacity);
    queue.popClip();
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    dragging_ = true;
    // The finger takes over from a running return, which update() would otherwise keep writing
    // over.
    bouncing_ = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    if (dragging_) {
        float y = inner_->getPositionY() + touch->getDelta().y;
        if (!bounce_) {
            y = clampY(y);
        } else {
            // Past an end the content follows the finger at half speed, at
            // most a quarter of the view away.
            float lo = minY(), limit = getContentSize().height / 4;
            float dy = touch->getDelta().y;
            float old = inner_->getPositionY();
            // With lo at -700, a move of 10 from y 20 gives 25 instead of 30.
            if (old + dy > 0 || old + dy < lo) y = old + dy / 2;
            y = std::clamp(y, lo - limit, limit);
        }
        inner_->setPositionY(y);
    }
    Widget::onTouchMoved(touch, event);
}

// Shared by release and cancel, so an interrupted touch also brings the content back within its
// range.
void ScrollView::endDrag() {
    dragging_ = false;
    float y = inner_->getPositionY();
    float target = clampY(y);
    if (y != target) {
        bouncing_ = true;
        bounceFrom_ = y;
        bounceTo_ = target;
        bounceTime_ = 0;
        scheduleUpdate();
    }
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    endDrag();
    Widget::onTouchEnded(touch, event);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    endDrag();
    Widget::onTouchCancelled(touch, event);
}

void ScrollView::update(float dt) {
    // Reached when a touch or jump cleared the flag while updates were still scheduled.
    if (!bouncing_) {
        unscheduleUpdate();
        return;
    }
    bounceTime_ += dt;
    float t = std::min(1.0f, bounceTime_ / kBounceBackSeconds);
    // Fast at first, slowing towards the end: halfway through the time, 0.75 of the distance is
    // covered. At t = 1 it is exactly 1, so the content lands on bounceTo_.
    float eased = 1 - (1 - t) * (1 - t);
    inner_->setPositionY(bounceFrom_ + (bounceTo_ - bounceFrom_) * eased);
    if (t >= 1) {
        bouncing_ = false;
        unscheduleUpdate();
    }
}

}  // namespace engine
