// Event delivery in priority order, safe against changes made by listeners.
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Redraw.h"

namespace engine {

namespace {
// Marks a dispatch in progress so removals only flag listeners.
struct DispatchScope {
    explicit DispatchScope(int& depth) : depth_(depth) { ++depth_; }
    ~DispatchScope() { --depth_; }
    int& depth_;
};

// Where a node is drawn, as a key that sorts in draw order: the rank of its
// tree, then at every node from the root down the slot of the next one (a
// child i at 2i + 1) and finally the node's own slot among its children
// (2k, after its k negative-z children). A parent draws its negative-z
// children, itself, then the rest, in child order.
std::vector<std::size_t> drawKey(const Node* node, std::size_t treeRank) {
    std::vector<std::size_t> key;
    std::size_t behind = 0;
    for (const Node* child : node->getChildren())
        if (child->getLocalZOrder() < 0) ++behind;
    key.push_back(2 * behind);
    for (const Node* n = node; n->getParent(); n = n->getParent()) {
        const auto& siblings = n->getParent()->getChildren();
        std::size_t i = 0;
        while (i < siblings.size() && siblings[i] != n) ++i;
        key.push_back(2 * i + 1);
    }
    key.push_back(treeRank);
    std::reverse(key.begin(), key.end());
    return key;
}
}  // namespace

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::add(EventListener* listener) {
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered_) {
        VLOG("EventDispatcher: listener already registered");
        return;
    }
    listener->node_ = node;
    node->servicesHad_ |= Node::kHadListeners;
    listener->fixedPriority_ = 0;
    add(listener);
    ++listenersByNode_[node];
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    if (listener->registered_) {
        VLOG("EventDispatcher: listener already registered");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    add(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* l = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::purge() {
    if (dispatching_) return;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const RefPtr<EventListener>& l) { return !l->registered_; }),
                     listeners_.end());
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    for (auto& l : listeners_) {
        if (l == listener) {
            l->registered_ = false;
            if (l->node_) {
                unsigned* count = listenersByNode_.find(l->node_);
                if (count && --*count == 0) listenersByNode_.erase(l->node_);
            }
            l->node_ = nullptr;
            if (l->type_ == EventListener::Type::TOUCH_ONE_BY_ONE)
                static_cast<EventListenerTouchOneByOne*>(l.get())->claimed_.clear();
        }
    }
    purge();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    if (listenersByNode_.contains(node)) {
        std::vector<EventListener*> doomed;
        for (auto& l : listeners_)
            if (l->registered_ && l->node_ == node) doomed.push_back(l.get());
        for (EventListener* l : doomed) removeEventListener(l);
    }
    if (recursive)
        for (Node* child : node->getChildren().snapshot()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> doomed;
    for (auto& l : listeners_)
        if (l->registered_ && l->type_ == EventListener::Type::CUSTOM &&
            static_cast<EventListenerCustom*>(l.get())->getEventName() == eventName)
            doomed.push_back(l.get());
    for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> doomed;
    for (auto& l : listeners_) doomed.push_back(l.get());
    for (EventListener* l : doomed) removeEventListener(l);
}

bool EventDispatcher::canReceive(const EventListener* l) const {
    if (!l->registered_ || !l->enabled_) return false;
    if (l->node_) return l->node_->isRunning();
    return true;
}

std::vector<RefPtr<EventListener>> EventDispatcher::ordered(EventListener::Type type) const {
    std::vector<RefPtr<EventListener>> before, graph, after;
    for (auto& l : listeners_) {
        if (l->type_ != type || !canReceive(l.get())) continue;
        if (l->node_)
            graph.push_back(l);
        else if (l->fixedPriority_ < 0)
            before.push_back(l);
        else
            after.push_back(l);
    }
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        return a->fixedPriority_ < b->fixedPriority_;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    if (!graph.empty()) {
        // Trees rank in the order they are first met; a node drawn later sits on top.
        std::vector<const Node*> roots;
        std::unordered_map<const Node*, std::vector<std::size_t>> keys;
        for (auto& l : graph) {
            if (keys.count(l->node_)) continue;
            const Node* root = l->node_;
            while (root->getParent()) root = root->getParent();
            auto rank = std::find(roots.begin(), roots.end(), root);
            if (rank == roots.end()) rank = roots.insert(roots.end(), root);
            keys[l->node_] = drawKey(l->node_, static_cast<std::size_t>(rank - roots.begin()));
        }
        std::stable_sort(graph.begin(), graph.end(),
                         [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                             return keys[a->node_] > keys[b->node_];
                         });
    }
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

std::vector<RefPtr<EventListener>> EventDispatcher::touchClaimants(int id) const {
    std::vector<RefPtr<EventListener>> claimants;
    for (auto& l : listeners_)
        if (l->type_ == EventListener::Type::TOUCH_ONE_BY_ONE && canReceive(l.get()) &&
            static_cast<const EventListenerTouchOneByOne*>(l.get())->hasClaimed(id))
            claimants.push_back(l);
    // Mostly one listener holds a finger: then there is no order to work out.
    if (claimants.size() <= 1) return claimants;
    return ordered(EventListener::Type::TOUCH_ONE_BY_ONE);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // Whatever a listener does shows in the next frame.
    Redraw::request();
    if (!enabled_) return;
    EventCustom event(eventName);
    event.setUserData(userData);
    {
        DispatchScope scope(dispatching_);
        for (auto& l : ordered(EventListener::Type::CUSTOM)) {
            auto* c = static_cast<EventListenerCustom*>(l.get());
            if (c->getEventName() != eventName || !canReceive(c) || !c->onEvent) continue;
            event.setCurrentTarget(c->node_);
            auto fn = c->onEvent;
            fn(&event);
            if (event.isStopped()) break;
        }
    }
    purge();
}

void EventDispatcher::keyPressed(KeyCode key) {
    // Whatever a listener does shows in the next frame.
    Redraw::request();
    if (!enabled_) return;
    EventKeyboard event(key, true);
    {
        DispatchScope scope(dispatching_);
        for (auto& l : ordered(EventListener::Type::KEYBOARD)) {
            auto* k = static_cast<EventListenerKeyboard*>(l.get());
            if (!canReceive(k) || !k->onKeyPressed) continue;
            event.setCurrentTarget(k->node_);
            auto fn = k->onKeyPressed;
            fn(key, &event);
            if (event.isStopped()) break;
        }
    }
    purge();
}

void EventDispatcher::keyReleased(KeyCode key) {
    // Whatever a listener does shows in the next frame.
    Redraw::request();
    if (!enabled_) return;
    EventKeyboard event(key, false);
    {
        DispatchScope scope(dispatching_);
        for (auto& l : ordered(EventListener::Type::KEYBOARD)) {
            auto* k = static_cast<EventListenerKeyboard*>(l.get());
            if (!canReceive(k) || !k->onKeyReleased) continue;
            event.setCurrentTarget(k->node_);
            auto fn = k->onKeyReleased;
            fn(key, &event);
            if (event.isStopped()) break;
        }
    }
    purge();
}

Touch* EventDispatcher::getActiveTouch(int id) const {
    auto it = touches_.find(id);
    return it == touches_.end() ? nullptr : it->second.get();
}

void EventDispatcher::touchBegan(int id, const Vec2& designPoint) {
    // Whatever a listener does shows in the next frame.
    Redraw::request();
    if (!enabled_) return;
    // A finger that went down again without coming up: close the old touch.
    if (touches_.count(id)) touchCancelled(id, touches_[id]->getLocation());
    RefPtr<Touch> touch = adoptRef(new Touch(id, designPoint));
    touches_[id] = touch;
    EventTouch event(EventTouch::EventCode::BEGAN, touch.get());
    {
        DispatchScope scope(dispatching_);
        for (auto& l : ordered(EventListener::Type::TOUCH_ONE_BY_ONE)) {
            auto* t = static_cast<EventListenerTouchOneByOne*>(l.get());
            if (!canReceive(t) || !t->onTouchBegan) continue;
            event.setCurrentTarget(t->node_);
            auto began = t->onTouchBegan;  // it may replace itself while running
            bool taken = began(touch.get(), &event);
            // A listener that removed itself in began holds no claim, but a
            // swallowing one still hides the touch from those below (a
            // dialog closing on touch must not let it through to the board).
            if (taken && t->registered_) t->claimed_.push_back(id);
            if (taken && t->swallow_) break;
            if (event.isStopped()) break;
        }
    }
    purge();
}

void EventDispatcher::touchMoved(int id, const Vec2& designPoint) {
    // Whatever a listener does shows in the next frame.
    Redraw::request();
    if (!enabled_) return;
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> touch = it->second;
    touch->moveTo(designPoint);
    EventTouch event(EventTouch::EventCode::MOVED, touch.get());
    {
        DispatchScope scope(dispatching_);
        for (auto& l : touchClaimants(id)) {
            auto* t = static_cast<EventListenerTouchOneByOne*>(l.get());
            if (!t->hasClaimed(id) || !canReceive(t)) continue;
            event.setCurrentTarget(t->node_);
            if (auto moved = t->onTouchMoved) moved(touch.get(), &event);
            if (t->swallow_ || event.isStopped()) break;
        }
    }
    purge();
}

void EventDispatcher::finishTouch(int id, const Vec2& p, EventTouch::EventCode code) {
    // Whatever a listener does shows in the next frame.
    Redraw::request();
    if (!enabled_) return;
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> touch = it->second;
    touches_.erase(it);
    touch->moveTo(p);
    EventTouch event(code, touch.get());
    {
        DispatchScope scope(dispatching_);
        bool delivering = true;
        for (auto& l : touchClaimants(id)) {
            auto* t = static_cast<EventListenerTouchOneByOne*>(l.get());
            if (!t->hasClaimed(id)) continue;
            t->claimed_.erase(std::find(t->claimed_.begin(), t->claimed_.end(), id));
            if (!delivering || !canReceive(t)) continue;
            event.setCurrentTarget(t->node_);
            auto handler = code == EventTouch::EventCode::ENDED ? t->onTouchEnded : t->onTouchCancelled;
            if (handler) handler(touch.get(), &event);
            if (t->swallow_ || event.isStopped()) delivering = false;
        }
    }
    // Listeners whose node left the scene keep no stale claim on the id,
    // which the next finger will reuse.
    for (auto& l : listeners_) {
        if (l->type_ != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
        auto& claimed = static_cast<EventListenerTouchOneByOne*>(l.get())->claimed_;
        claimed.erase(std::remove(claimed.begin(), claimed.end(), id), claimed.end());
    }
    purge();
}

void EventDispatcher::touchEnded(int id, const Vec2& designPoint) {
    finishTouch(id, designPoint, EventTouch::EventCode::ENDED);
}

void EventDispatcher::touchCancelled(int id, const Vec2& designPoint) {
    finishTouch(id, designPoint, EventTouch::EventCode::CANCELLED);
}

}  // namespace engine
