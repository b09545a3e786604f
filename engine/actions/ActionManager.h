// Runs every node's actions once per frame.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/PointerMap.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

// Actions are stepped target by target in the order the targets got their
// first action, and per target in the order the actions were run. An action
// added while the manager is stepping starts with the next frame. A target
// is not retained while it merely has actions (removing it with clean-up, or
// destroying it, drops them), but it is kept alive while its actions are
// being stepped, so a call-back may remove or stop its own target.
class ActionManager : public Ref {
public:
    ActionManager() = default;
    ~ActionManager() override;

    // Starts action on target (action->startWithTarget) and keeps it until it
    // finishes or is removed. paused sets whether the target is paused.
    void addAction(Action* action, Node* target, bool paused);
    // Stops and drops one action.
    void removeAction(Action* action);
    // Stops and drops the first action of target with this tag.
    void removeActionByTag(int tag, Node* target);
    // Stops and drops every action of target.
    void removeAllActionsFromTarget(Node* target);
    // Stops and drops every action.
    void removeAllActions();
    // The first running action of target with this tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // The running actions of target, in the order they were run.
    std::vector<Action*> getActionsInTarget(const Node* target) const;
    // Whether test holds for one of them; asks without making the list.
    bool anyActionInTarget(const Node* target, bool (*test)(Action*)) const;
    // Whether test(target, action) holds for some kept action of any target
    // (paused ones included), in no particular order: a question about many
    // nodes asked of the few that have actions.
    template <typename Test>
    bool anyAction(Test&& test) const {
        for (const auto& e : elements_) {
            // A dead element's target may be gone; a live one's is alive.
            if (e->dead) continue;
            for (const RefPtr<Action>& a : e->actions)
                if (a && test(static_cast<const Node*>(e->target), a.get())) return true;
        }
        return false;
    }
    // Freezes and thaws the actions of one target (nodes out of the running
    // scene are paused).
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every unpaused target by dt seconds.
    void update(float dt);
    // Seconds until stepping may change something shown: the soonest
    // answer of the unpaused actions (Action::secondsUntilChange), infinity
    // with none.
    double secondsUntilChange() const;

private:
    struct Element {
        Node* target = nullptr;
        std::vector<RefPtr<Action>> actions;  // null slots are removed ones
        bool paused = false;
        bool dead = false;
        bool untidy = false;  // listed in untidy_
    };
    Element* find(const Node* target) const;
    void dropSlot(Element* e, std::size_t i);
    // Lists e for the next compact (a slot emptied, or e dead).
    void markUntidy(Element* e);
    void compact();

    std::vector<std::unique_ptr<Element>> elements_;
    PointerMap<Element*> byTarget_;
    int updating_ = 0;
    // Elements with slots emptied or marked dead since the last compact:
    // only they need tidying, not every target's.
    std::vector<Element*> untidy_;
};

}  // namespace engine
