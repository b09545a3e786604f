// The scene-graph node.
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
// Arrival stamps order children of equal z-order; one counter for all nodes.
unsigned gNextArrival = 0;
constexpr float kPi = 3.14159265358979323846f;

// Takes child (which is there, once) out of children, looking from both
// ends at once: what leaves is often what came last, on top.
void eraseChild(RefVector<Node>& children, Node* child) {
    // front is the next index to try and back is one past the last untried. For index 3 of 5 the
    // order is 0, 4, 1, 3. A child that is not there leaves the list unchanged.
    std::size_t front = 0, back = children.size();
    while (front < back) {
        if (children[front] == child) return children.erase(front);
        if (children[--back] == child) return children.erase(back);
        ++front;
    }
}

// The children as they stand when a walk that may change the list starts,
// each held until the walk ends (released in order, as a copied RefVector
// does). Nodes enter and leave the scene by the thousand: their usual few
// children stay off the heap.
class HeldChildren {
public:
    explicit HeldChildren(const RefVector<Node>& children) : count_(children.size()) {
        // Up to 16 children use inline_; a 17th moves the whole set to heap_. The vector is sized
        // once, before items_ takes its address, and must not grow later.
        if (count_ > kInline) {
            heap_.resize(count_);
            items_ = heap_.data();
        }
        for (std::size_t i = 0; i < count_; ++i) {
            items_[i] = children[i];
            items_[i]->retain();
        }
    }
    ~HeldChildren() {
        for (std::size_t i = 0; i < count_; ++i) items_[i]->release();
    }
    // A copy would point into the other object's inline_ array and release the same children a
    // second time.
    HeldChildren(const HeldChildren&) = delete;
    HeldChildren& operator=(const HeldChildren&) = delete;
    Node* const* begin() const { return items_; }
    Node* const* end() const { return items_ + count_; }

private:
    static constexpr std::size_t kInline = 16;
    std::size_t count_;
    Node* inline_[kInline];
    std::vector<Node*> heap_;
    Node** items_ = inline_;
};
}  // namespace

Node* Node::create() {
    Node* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

Node::Node() {
    Director& director = Director::getInstance();
    // The services are taken once and held by reference count. After Director::reset() this node
    // stays on the old ones until joinCurrentServices() is called.
    scheduler_ = director.getScheduler();
    actionManager_ = director.getActionManager();
    eventDispatcher_ = director.getEventDispatcher();
    scheduler_->retain();
    actionManager_->retain();
    eventDispatcher_->retain();
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // A child held elsewhere outlives this node and must not keep a pointer to it.
    for (Node* child : children_) child->parent_ = nullptr;
    // The update call-back captures this node as a plain pointer, so it has to go before the
    // memory does, and before the services are released.
    dropServices();
    scheduler_->release();
    actionManager_->release();
    eventDispatcher_->release();
}

// --- hierarchy ---

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    if (child->parent_) {
        VLOG("Node::addChild: the child already has a parent");
        return;
    }
    // A cycle would make the walks up parent_ and down children_ endless.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            VLOG("Node::addChild: a node cannot hold itself or its ancestor");
            return;
        }
    }
    insertByZOrder(child, localZOrder);
    child->parent_ = this;
    Redraw::request();
    // Called last, when the child is in the list and knows its parent. Under a parent outside the
    // running scene it enters later, through the parent's onEnter.
    if (running_) child->onEnter();
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    addChild(child, localZOrder);
}

Node* Node::getChildByTag(int tag) const {
    // When several children share a tag, the first in drawing order is returned.
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // The list may own the last reference, and child is still used after its onExit and after it
    // is erased.
    RefPtr<Node> keep(child);
    // The parent is still set here, so onExit can reach it.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    if (child->parent_ != this) return;  // onExit moved it elsewhere
    child->parent_ = nullptr;
    eraseChild(children_, child);
    Redraw::request();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    RefVector<Node> old(children_);  // keeps each alive while it leaves
    // A child that an earlier one's onExit has already moved away is skipped by removeChild's
    // parent test.
    for (Node* child : old) removeChild(child, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    // Erasing may release the last reference before the child is inserted again.
    RefPtr<Node> keep(child);
    eraseChild(children_, child);
    // Gives a new arrival stamp, so even with an unchanged z-order the child moves after its
    // equals. setLocalZOrder returns early in that case and keeps its place.
    insertByZOrder(child, localZOrder);
    Redraw::request();
}

void Node::insertByZOrder(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    child->arrival_ = ++gNextArrival;
    // The newest arrival goes after every child of equal or lower z-order.
    std::size_t at = children_.size();
    while (at > 0 && children_[at - 1]->localZOrder_ > localZOrder) --at;
    // Keeps the list in ascending z-order, which visit() relies on. Into z-orders 0, 0, 1 a new 0
    // goes at index 2.
    children_.insert(at, child);
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    if (parent_)
        parent_->reorderChild(this, z);
    else
        localZOrder_ = z;
}

// --- geometry ---

void Node::setAnchorPoint(const Vec2& anchor) {
    if (!(anchor == anchor_)) Redraw::request();
    anchor_ = anchor;
}
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore != ignoreAnchor_) Redraw::request();
    ignoreAnchor_ = ignore;
}
void Node::setContentSize(const Size& size) {
    if (size.width != contentSize_.width || size.height != contentSize_.height) Redraw::request();
    contentSize_ = size;
}
Rect Node::getBoundingBox() const {
    AffineTransform t = getNodeToParentTransform();
    // All four corners are needed, since a turn can make any of them the outermost: a 10 by 20
    // node turned by 90 degrees gives a box of 20 by 10 in the parent's space.
    Vec2 corners[4] = {t.apply(Vec2(0, 0)), t.apply(Vec2(contentSize_.width, 0)),
                       t.apply(Vec2(contentSize_.width, contentSize_.height)),
                       t.apply(Vec2(0, contentSize_.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// --- transforms ---

AffineTransform Node::getNodeToParentTransform() const {
    // Scale, then turn clockwise on screen (y up), about the anchor, which
    // lands on the position (or, ignoring the anchor, where it would be if
    // the bottom-left corner sat on the position).
    float c = 1, s = 0;
    if (rotation_ != 0) {
        float rad = rotation_ * kPi / 180.0f;
        c = std::cos(rad);
        s = std::sin(rad);
    }
    AffineTransform t;
    // (a, b) is where the node's x axis goes and (c, d) its y axis. At 90 degrees and scale 1 the
    // x axis becomes (0, -1), pointing down, which is the clockwise turn.
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 at = ignoreAnchor_ ? position_ + anchor : position_;
    // Solves for the shift that puts the anchor on at. Size 100 by 50, anchor (0.5, 0.5) and
    // position (200, 100), unturned, give (150, 75); ignoring the anchor gives (200, 100).
    t.tx = at.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = at.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each parent multiplies from the left, so the node's own transform applies first. Nothing is
    // cached: every call walks to the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor instead of the bottom-left corner; convertToWorldSpaceAR adds the
    // same offset back.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// --- looks ---

namespace {
// The opacity a node's parent hands down to it.
unsigned inheritedOpacity(const Node* node) {
    // A parent that does not cascade is passed over and hands down what it inherited itself, the
    // same rule visit() follows with handed. Without a parent the result is full opacity.
    const Node* parent = node->getParent();
    if (!parent) return 255;
    return parent->isCascadeOpacityEnabled() ? parent->getDisplayedOpacity() : inheritedOpacity(parent);
}
}  // namespace

uint8_t Node::getDisplayedOpacity() const {
    // Integer arithmetic rounds down: 128 under an inherited 128 gives 64.
    return static_cast<uint8_t>(opacity_ * inheritedOpacity(this) / 255);
}

Color3B Node::getDisplayedColor() const {
    // Unlike opacity, colour stops at the first parent that does not cascade; tints from further
    // up do not reach past it.
    if (!parent_ || !parent_->cascadeColor_) return color_;
    Color3B p = parent_->getDisplayedColor();
    return Color3B(static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
                   static_cast<uint8_t>(color_.b * p.b / 255));
}

// --- life cycle ---

void Node::onEnter() {
    // Set before the children enter, because addChild enters a child at once only under a running
    // parent. A child removed and added again during the walk has then entered already, and the
    // running_ test skips it.
    running_ = true;
    if (servicesHad_ & kHadSchedules) scheduler_->resumeTarget(this);
    if (servicesHad_ & kHadActions) actionManager_->resumeTarget(this);
    HeldChildren children(children_);  // an onEnter may change the list
    for (Node* child : children)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onExit() {
    // Children leave before this node does, the reverse of onEnter.
    HeldChildren children(children_);
    for (Node* child : children)
        if (child->parent_ == this && child->running_) child->onExit();
    // Paused, not removed: a node taken out without clean-up goes on where it stopped when onEnter
    // resumes it.
    if (servicesHad_ & kHadSchedules) scheduler_->pauseTarget(this);
    if (servicesHad_ & kHadActions) actionManager_->pauseTarget(this);
    running_ = false;
}

void Node::dropServices() {
    // The bits spare a node that never used a service the look-up. They stay set, so a later call
    // simply asks again.
    if (servicesHad_ & kHadActions) actionManager_->removeAllActionsFromTarget(this);
    if (servicesHad_ & kHadSchedules) scheduler_->unscheduleAllForTarget(this);
    if (servicesHad_ & kHadListeners) eventDispatcher_->removeEventListenersForTarget(this);
}

void Node::cleanup() {
    dropServices();
    // Reaches the whole subtree, running or not. The children are held because dropping call-backs
    // and actions may release what those own.
    HeldChildren children(children_);
    for (Node* child : children) child->cleanup();
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The last argument pauses the action while the node is outside the running scene; onEnter
    // resumes it.
    actionManager_->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actionManager_->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action that runs on another node is left alone.
    if (action && action->getTarget() == this) actionManager_->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager_->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager_->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return actionManager_->getNumberOfRunningActionsInTarget(this);
}

// --- schedules ---

void Node::schedule(const std::function<void(float)>& fn, float interval, const std::string& key) {
    // Without this bit onEnter would not resume the schedule, and dropServices would leave the
    // call-back aimed at a destroyed node.
    servicesHad_ |= kHadSchedules;
    scheduler_->schedule(fn, this, interval, Scheduler::kRepeatForever, 0, !running_, key);
}

void Node::schedule(const std::function<void(float)>& fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    servicesHad_ |= kHadSchedules;
    scheduler_->schedule(fn, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const std::function<void(float)>& fn, float delay, const std::string& key) {
    servicesHad_ |= kHadSchedules;
    scheduler_->scheduleOnce(fn, this, delay, !running_, key);
}

void Node::unschedule(const std::string& key) {
    scheduler_->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler_->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler_->unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    servicesHad_ |= kHadSchedules;
    // Goes through the virtual update(), so a subclass only overrides that method to be stepped
    // each frame.
    scheduler_->scheduleUpdate([this](float dt) { update(dt); }, this, !running_);
}

void Node::unscheduleUpdate() {
    scheduler_->unscheduleUpdate(this);
}

void Node::update(float) {}

namespace {
template <typename Service>
void hold(Service*& held, Service* now) {
    if (held == now) return;
    // Retains the new service before letting go of the old one, so held points at a live object
    // throughout.
    now->retain();
    held->release();
    held = now;
}
}  // namespace

void Node::joinCurrentServices() {
    Director& director = Director::getInstance();
    // Only the pointers change, here and in the whole subtree. Schedules, actions and listeners
    // registered with the old services are not carried over.
    hold(scheduler_, director.getScheduler());
    hold(actionManager_, director.getActionManager());
    hold(eventDispatcher_, director.getEventDispatcher());
    for (Node* child : children_) child->joinCurrentServices();
}

// --- drawing ---

void Node::visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    // Hides the whole subtree, since the children are reached only from here.
    if (!visible_) return;
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    uint8_t displayed = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    // With opacity 128 under 255 the node shows 128; its children receive 128 when it cascades,
    // else the untouched 255.
    uint8_t handed = cascadeOpacity_ ? displayed : parentOpacity;
    // Indexes, not iterators: a child's draw must not be able to break the walk.
    std::size_t i = 0;
    // Children with a negative z-order come first and so lie behind the node; i then carries on
    // with the rest, in front of it.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(queue, world, handed);
    // Set right before draw, because the children visited above have made themselves the owner.
    queue.setOwner(this);
    draw(queue, world, displayed);
    for (; i < children_.size(); ++i) children_[i]->visit(queue, world, handed);
}

void Node::draw(RenderQueue&, const AffineTransform&, uint8_t) {}

}  // namespace engine
