// Touch handling shared by every widget.
#include "engine/ui/Widget.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Redraw.h"
#include "engine/ui/ScrollView.h"

namespace engine {

// Turns raw touches into a pressed state, touch call-backs and clicks. A touch enters at
// onTouchBegan, which takes it only if the widget is touchable, enabled, visible with its
// ancestors and hit; move, end and cancel then update highlighted_ through setHighlighted, which
// tells subclasses by onPressStateChanged. One listener, created on first need, serves the widget:
// cleanup, destruction or turning touch off unregisters it, and onEnter registers it again if
// touch is still on.
Widget* Widget::create() {
    return createAutoreleased<Widget>();
}

Widget::Widget() {
    anchor_ = Vec2(0.5f, 0.5f);
}

Widget::~Widget() {
    unregisterListener();
}

bool Widget::init() {
    return Node::init();
}

void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (enabled)
        registerListener();
    else
        unregisterListener();
}

// Bright follows enabled here, so an earlier setBright is overwritten; call setBright afterwards
// to have the two differ.
void Widget::setEnabled(bool enabled) {
    Redraw::request();
    enabled_ = enabled;
    bright_ = enabled;
    if (!enabled) highlighted_ = false;
    onPressStateChanged();
}

void Widget::setBright(bool bright) {
    Redraw::request();
    bright_ = bright;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setHighlighted(bool on) {
    Redraw::request();
    if (highlighted_ == on) return;
    highlighted_ = on;
    onPressStateChanged();
}

// Does nothing while touch is off or the listener is already registered, and reuses the old
// listener after a removal. The lambdas hold a bare this, which is why the destructor unregisters.
void Widget::registerListener() {
    if (!touchEnabled_ || !getEventDispatcher()) return;
    if (listener_ && listener_->isRegistered()) return;
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    // Applied here because setSwallowTouches may have run before the listener existed.
    listener_->setSwallowTouches(swallow_);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Widget::unregisterListener() {
    if (listener_ && listener_->isRegistered() && getEventDispatcher())
        getEventDispatcher()->removeEventListener(listener_.get());
}

void Widget::onEnter() {
    Node::onEnter();
    // Clean-up on an earlier removal dropped the listener; coming back needs it.
    registerListener();
}

void Widget::onExit() {
    highlighted_ = false;
    Node::onExit();
}

void Widget::cleanup() {
    Node::cleanup();
    unregisterListener();
}

bool Widget::isAncestorsVisible() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    Size s = getContentSize();
    if (!Rect(0, 0, s.width, s.height).containsPoint(p)) return false;
    // Parts scrolled out of a scroll view cannot be touched.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        // The walk goes on to the root, so inside nested scroll views the point must lie within
        // both boxes.
        if (auto* sv = dynamic_cast<const ScrollView*>(n)) {
            Vec2 q = sv->convertToNodeSpace(worldPoint);
            Size vs = sv->getContentSize();
            if (!Rect(0, 0, vs.width, vs.height).containsPoint(q)) return false;
        }
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!touchEnabled_ || !enabled_ || !isAncestorsVisible() || !hitTest(touch->getLocation())) return false;
    // Holds a reference until return, since a call-back may release the widget.
    RefPtr<Widget> keep(this);
    setHighlighted(true);
    if (onTouch_) onTouch_(this, TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    // Sliding out clears the highlight and sliding back in restores it.
    setHighlighted(enabled_ && hitTest(touch->getLocation()));
    if (onTouch_) onTouch_(this, TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    // Decided before any call-back runs, so an ENDED handler that disables or moves the widget
    // does not stop the click.
    bool inside = enabled_ && hitTest(touch->getLocation());
    setHighlighted(false);
    if (inside) {
        if (onTouch_) onTouch_(this, TouchEventType::ENDED);
        if (onClick_) {
            auto click = onClick_;  // the call-back may replace itself
            click(this);
        }
    } else if (onTouch_) {
        onTouch_(this, TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch*, Event*) {
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    if (onTouch_) onTouch_(this, TouchEventType::CANCELED);
}

}  // namespace engine
