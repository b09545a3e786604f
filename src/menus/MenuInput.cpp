// The listeners a menu screen registers: a touch that lets widgets below see it too, and the back key.
#include "menus/MenuInput.h"

#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"

using namespace engine;

// Builds input listeners for a menu layer and registers them with scene-graph priority on that
// layer. The caller supplies the callbacks; the touch listener leaves touches unswallowed, and the
// keyboard one reacts to a single key.
EventListenerTouchOneByOne* addMenuTouchListener(Node* layer, MenuTouchBegan began, MenuTouchStep moved,
                                                 MenuTouchStep ended) {
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = std::move(began);
    listener->onTouchMoved = std::move(moved);
    // Copied here and moved on the next line, since ended and cancelled share one callback. Moving
    // it first would leave the second slot with a moved-from function.
    listener->onTouchEnded = ended;
    listener->onTouchCancelled = std::move(ended);
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    return listener;
}

EventListenerKeyboard* addBackKeyListener(Node* layer, std::function<void()> onBack) {
    EventListenerKeyboard* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [onBack = std::move(onBack)](KeyCode key, Event*) {
        // Other keys are ignored here; onBack runs when the key is let go, not when it goes down.
        if (key == KeyCode::KEY_BACK) onBack();
    };
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    return listener;
}
