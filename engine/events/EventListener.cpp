// Listener factories.
#include "engine/events/EventListener.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    // The pool now owns the only reference, so the listener must be registered or retained before
    // the pool drains.
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* l = new EventListenerCustom();
    // The class has no setter for the name, so it is fixed here; dispatch matches it by exact
    // equality.
    l->name_ = eventName;
    l->onEvent = std::move(callback);
    l->autorelease();
    return l;
}

}  // namespace engine
