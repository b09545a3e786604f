// Delivers touch, keyboard and custom events to listeners in priority order.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/PointerMap.h"
#include "engine/base/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/math/Geometry.h"

namespace engine {

class Node;

// Order of delivery, for every kind of event:
//   1. fixed-priority listeners with a negative priority, lowest first;
//   2. scene-graph listeners, the node drawn last (top-most) first; several
//      listeners of one node in the order they were added;
//   3. fixed-priority listeners with priority 0 or more, lowest first.
// Equal fixed priorities go in the order they were added. A scene-graph
// listener receives only while its node is running (in the running scene);
// the node's visibility does not matter.
// Listeners added during a dispatch take part from the next event; removed
// ones get nothing more, not even later in the same dispatch.
class EventDispatcher : public Ref {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    // Registers listener, tied to node; it goes when the node is cleaned up.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Registers listener with a fixed priority (see the order above).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A custom listener with fixed priority 1; returns it.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    // Removes the listeners tied to node, and with recursive those of its
    // descendants too.
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    // While disabled nothing is delivered.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Delivers a custom event to the listeners of its name.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Input entry points of the platform; points are in design space.
    void touchBegan(int id, const Vec2& designPoint);
    void touchMoved(int id, const Vec2& designPoint);
    void touchEnded(int id, const Vec2& designPoint);
    void touchCancelled(int id, const Vec2& designPoint);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    // The touch with this id while its finger is down, or null.
    Touch* getActiveTouch(int id) const;

private:
    void add(EventListener* listener);
    std::vector<RefPtr<EventListener>> ordered(EventListener::Type type) const;
    // The touch listeners a move or end of finger id goes to, in order: those
    // that claimed it, or (several claimed it) all in ordered() for the caller
    // to pick from.
    std::vector<RefPtr<EventListener>> touchClaimants(int id) const;
    bool canReceive(const EventListener* l) const;
    void finishTouch(int id, const Vec2& p, EventTouch::EventCode code);
    void purge();

    std::vector<RefPtr<EventListener>> listeners_;
    // How many registered listeners each node has: most nodes that leave
    // the scene have none, and need no look through the list.
    PointerMap<unsigned> listenersByNode_;
    std::map<int, RefPtr<Touch>> touches_;
    unsigned nextOrder_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
