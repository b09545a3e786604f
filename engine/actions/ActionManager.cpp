// Steps actions frame by frame, safe against changes made by the actions.
#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <limits>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    Element* const* e = byTarget_.find(target);
    return e ? *e : nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    target->servicesHad_ |= Node::kHadActions;
    Element* e = find(target);
    if (!e) {
        elements_.push_back(std::make_unique<Element>());
        e = elements_.back().get();
        e->target = target;
        byTarget_[target] = e;
    }
    e->paused = paused;
    RefPtr<Action> keep(action);
    e->actions.push_back(keep);
    action->startWithTarget(target);
}

// Removal only empties slots and marks elements; the storage is tidied up
// around the next update, so removing many targets stays cheap and a walk in
// progress never sees its vectors move.
void ActionManager::dropSlot(Element* e, std::size_t i) {
    RefPtr<Action> a = std::move(e->actions[i]);
    e->actions[i] = nullptr;
    markUntidy(e);
    if (a) a->stop();
}

void ActionManager::markUntidy(Element* e) {
    if (e->untidy) return;
    e->untidy = true;
    untidy_.push_back(e);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& e : elements_) {
        for (std::size_t i = 0; i < e->actions.size(); ++i) {
            if (e->actions[i] == action) {
                dropSlot(e.get(), i);
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            dropSlot(e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    // The target may be on its way out (destructor): the element forgets it
    // now, and actions it gets later go to a fresh element.
    e->dead = true;
    markUntidy(e);
    byTarget_.erase(target);
    std::vector<RefPtr<Action>> old;
    old.swap(e->actions);
    e->actions.assign(old.size(), nullptr);  // a walk in progress reads slots by index
    for (auto& a : old)
        if (a) a->stop();
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (auto& e : elements_) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<std::size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](const RefPtr<Action>& a) { return bool(a); }));
}

std::vector<Action*> ActionManager::getActionsInTarget(const Node* target) const {
    std::vector<Action*> out;
    if (Element* e = find(target))
        for (const RefPtr<Action>& a : e->actions)
            if (a) out.push_back(a.get());
    return out;
}

bool ActionManager::anyActionInTarget(const Node* target, bool (*test)(Action*)) const {
    if (Element* e = find(target))
        for (const RefPtr<Action>& a : e->actions)
            if (a && test(a.get())) return true;
    return false;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::compact() {
    bool anyDead = false;
    // Elements leave the list only here, so the untidy ones are all alive.
    for (Element* e : untidy_) {
        e->untidy = false;
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), RefPtr<Action>()),
                         e->actions.end());
        if (e->actions.empty()) e->dead = true;
        if (!e->dead) continue;
        anyDead = true;
        Element** known = byTarget_.find(e->target);
        if (known && *known == e) byTarget_.erase(e->target);
    }
    untidy_.clear();
    if (!anyDead) return;
    elements_.erase(std::remove_if(elements_.begin(), elements_.end(),
                                   [](const std::unique_ptr<Element>& e) { return e->dead; }),
                    elements_.end());
}

void ActionManager::update(float dt) {
    if (!untidy_.empty()) compact();
    ++updating_;
    // Elements appended during the walk are left for the next frame; the
    // element storage itself never moves (unique_ptr), so pointers hold.
    std::size_t count = elements_.size();
    for (std::size_t ei = 0; ei < count; ++ei) {
        Element* e = elements_[ei].get();
        if (e->paused || e->dead) continue;
        RefPtr<Node> keepTarget(e->target);
        std::size_t actions = e->actions.size();
        for (std::size_t i = 0; i < actions && i < e->actions.size(); ++i) {
            if (e->paused) break;  // a call-back paused its own target
            RefPtr<Action> a = e->actions[i];
            if (!a) continue;
            float left = dt;
            // What a step changes asks for its own redraw (the node's
            // setters): a waiting action draws nothing.
            if (a->step(left) && e->actions[i] == a) dropSlot(e, i);
        }
    }
    --updating_;
    if (!updating_ && !untidy_.empty()) compact();
}

double ActionManager::secondsUntilChange() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& e : elements_) {
        if (e->paused || e->dead) continue;
        for (const auto& a : e->actions) {
            if (!a) continue;
            soonest = std::min(soonest, a->secondsUntilChange());
            if (soonest <= 0) return 0;
        }
    }
    return soonest;
}

}  // namespace engine
