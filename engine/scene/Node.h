// The scene-graph node: hierarchy, transform, looks, actions, schedules.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Redraw.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class RenderQueue;
class Scheduler;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A new autoreleased empty node.
    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- hierarchy: children are kept ordered by (local z-order, arrival) ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const RefVector<Node>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Removes this node from its parent, with clean-up.
    void removeFromParent();
    // cleanup stops the actions and schedules and removes the listeners of
    // this node and all its descendants.
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    // Changes a child's local z-order and re-sorts; the child counts as
    // arriving now among children of equal z-order.
    void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }

    // --- identity ---
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Whether this node holds a nested node file, whose names belong to that
    // file (name look-ups in a file's tree stop here).
    virtual bool holdsNestedFile() const { return false; }
    // Keeps what the user data points into alive for as long as the node.
    void setUserDataOwner(std::shared_ptr<const void> owner) { userDataOwner_ = std::move(owner); }
    const std::shared_ptr<const void>& getUserDataOwner() const { return userDataOwner_; }

    // --- geometry (parent space; design units) ---
    // Timelines and actions set positions, scales, turns, visibility and
    // opacity on every frame: those setters are inline, and nothing
    // overrides them.
    void setPosition(const Vec2& p) {
        if (!(p == position_)) Redraw::request();
        position_ = p;
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Anchor in 0..1 of the content size; the point placed at getPosition().
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    // Scenes and layers place their bottom-left corner at the position.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    void setScaleX(float sx) {
        if (sx != scaleX_) Redraw::request();
        scaleX_ = sx;
    }
    void setScaleY(float sy) {
        if (sy != scaleY_) Redraw::request();
        scaleY_ = sy;
    }
    // The x scale; meant for nodes scaled uniformly.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float degrees) {
        if (degrees != rotation_) Redraw::request();
        rotation_ = degrees;
    }
    float getRotation() const { return rotation_; }
    // This node's rectangle (0, 0, content size) in its parent's space.
    Rect getBoundingBox() const;

    // --- transforms ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- looks ---
    void setVisible(bool visible) {
        if (visible != visible_) Redraw::request();
        visible_ = visible;
    }
    bool isVisible() const { return visible_; }
    // 0..255; the displayed opacity is this times the parent's displayed one.
    void setOpacity(uint8_t opacity) {
        if (opacity != opacity_) Redraw::request();
        opacity_ = opacity;
    }
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color) {
        Redraw::request();
        color_ = color;
    }
    const Color3B& getColor() const { return color_; }
    // Children tint with this node's colour too (off by default).
    void setCascadeColorEnabled(bool on) {
        Redraw::request();
        cascadeColor_ = on;
    }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    Color3B getDisplayedColor() const;
    // Children fade with this node's opacity (on by default; colour layers
    // turn it off so a transparent backdrop leaves its content visible).
    void setCascadeOpacityEnabled(bool on) {
        Redraw::request();
        cascadeOpacity_ = on;
    }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    // --- life cycle ---
    // Called when the node joins, and leaves, the running scene's tree.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions and schedules and removes listeners, recursively.
    virtual void cleanup();

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- schedules (frozen while the director is paused) ---
    // Calls fn every interval seconds (0: every frame) under key.
    void schedule(const std::function<void(float)>& fn, float interval, const std::string& key);
    // Calls fn after delay seconds, then every interval seconds; repeat is
    // the number of calls after the first (Scheduler::kRepeatForever).
    void schedule(const std::function<void(float)>& fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // Calls fn once after delay seconds.
    void scheduleOnce(const std::function<void(float)>& fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Moves this node and its subtree over to the director's services of
    // now (after a director reset), as if made now. Only for a tree with
    // nothing running, scheduled or listening: clean it up first.
    void joinCurrentServices();
    // The engine services this node was created with. Schedule for this
    // node through its own schedule calls: a call-back put straight on the
    // scheduler with the node as target is neither paused when it leaves
    // the scene nor dropped at its clean-up (actions and listeners added
    // through their services are).
    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // --- drawing ---
    // Walks this subtree in draw order (children below 0 first, then this
    // node, then the rest) and appends what it shows to queue.
    virtual void visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity);
    // Appends this node's own pictures; world is its node-to-world transform.
    virtual void draw(RenderQueue& queue, const AffineTransform& world, uint8_t displayedOpacity);

protected:
    Node();

    RefVector<Node> children_;
    Node* parent_ = nullptr;
    std::string name_;
    int tag_ = kInvalidTag;
    void* userData_ = nullptr;
    std::shared_ptr<const void> userDataOwner_;
    int localZOrder_ = 0;
    unsigned arrival_ = 0;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeColor_ = false;
    bool running_ = false;
    bool cascadeOpacity_ = true;
    // Held (retained) from creation, so a node outliving a director reset
    // still talks to the services that know it.
    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;

private:
    friend class ActionManager;
    friend class EventDispatcher;
    // The services this node was ever handed to: one it never was has
    // nothing of it to pause, resume or drop, so entering, leaving and
    // clean-up skip asking it (most nodes of a tree have no actions,
    // schedules or listeners of their own). Set, never cleared.
    enum : uint8_t { kHadActions = 1, kHadSchedules = 2, kHadListeners = 4 };
    uint8_t servicesHad_ = 0;

    // Drops this node's actions, schedules and listeners (not its children's).
    void dropServices();
    // Places child among the children by (z-order, arrival), as the newest arrival.
    void insertByZOrder(Node* child, int localZOrder);
};

}  // namespace engine
