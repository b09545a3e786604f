// Instant actions.
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

// Builds autoreleased actions that do their work in a single execute(): run a stored function, or
// set the target's visibility or position. Those that touch a node do nothing without a target.
CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->fn_ = std::move(fn);
    a->autorelease();
    return a;
}

void CallFunc::execute() {
    // The function may drop the last reference to this action: it is held
    // for the call (nothing can replace the function meanwhile), which
    // spares copying what the function holds at every call.
    RefPtr<CallFunc> keep(this);
    if (fn_) fn_();
}

Show* Show::create() {
    auto* a = new Show();
    a->autorelease();
    return a;
}

void Show::execute() {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    auto* a = new Hide();
    a->autorelease();
    return a;
}

void Hide::execute() {
    if (target_) target_->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->position_ = position;
    a->autorelease();
    return a;
}

void Place::execute() {
    if (target_) target_->setPosition(position_);
}

}  // namespace engine
