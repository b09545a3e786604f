// The listeners a menu screen registers: a touch that lets widgets below see it too, and the back key.
#pragma once

#include <functional>

namespace engine {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
class Touch;
}  // namespace engine

using MenuTouchBegan = std::function<bool(engine::Touch*, engine::Event*)>;
using MenuTouchStep = std::function<void(engine::Touch*, engine::Event*)>;

// A one-finger listener tied to layer that does not swallow; ended also
// serves a cancelled touch. Returns the registered listener.
engine::EventListenerTouchOneByOne* addMenuTouchListener(engine::Node* layer, MenuTouchBegan began,
                                                         MenuTouchStep moved, MenuTouchStep ended);
// A keyboard listener tied to layer whose back-key release calls onBack.
engine::EventListenerKeyboard* addBackKeyListener(engine::Node* layer, std::function<void()> onBack);
