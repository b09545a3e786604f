// Actions made of actions: sequence, spawn, repeat, repeat for ever.
#pragma once

#include <type_traits>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefVector.h"

namespace engine {

namespace detail {
template <typename... A>
constexpr bool allFiniteActions = (std::is_convertible_v<A, FiniteTimeAction*> && ...);
}

// Runs its steps one after the other. Time carries over: a step that ends
// part-way through a frame hands the rest of that frame to the next step,
// so steps (and zero-time call-backs) ending within one frame all run, in
// the order written. Each step starts (takes its start values) when its
// turn comes. Null entries are skipped, so a trailing nullptr is harmless.
class Sequence : public FiniteTimeAction {
public:
    template <typename... A, typename = std::enable_if_t<detail::allFiniteActions<A...>>>
    static Sequence* create(A... actions) {
        FiniteTimeAction* const list[] = {actions...};
        return create(list, sizeof...(A));
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions) {
        return create(actions.data(), actions.size());
    }
    // The count actions at actions.
    static Sequence* create(FiniteTimeAction* const* actions, std::size_t count);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool step(float& dt) override;
    double secondsUntilChange() const override;

private:
    Sequence() = default;
    RefVector<FiniteTimeAction> actions_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its steps side by side; it ends with the longest.
class Spawn : public FiniteTimeAction {
public:
    template <typename... A, typename = std::enable_if_t<detail::allFiniteActions<A...>>>
    static Spawn* create(A... actions) {
        FiniteTimeAction* const list[] = {actions...};
        return create(list, sizeof...(A));
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions) {
        return create(actions.data(), actions.size());
    }
    // The count actions at actions.
    static Spawn* create(FiniteTimeAction* const* actions, std::size_t count);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool step(float& dt) override;
    double secondsUntilChange() const override;

private:
    Spawn() = default;
    RefVector<FiniteTimeAction> actions_;
    std::vector<bool> finished_;
    bool started_ = false;
};

// Runs an action times times in a row, time carrying over between rounds.
class Repeat : public FiniteTimeAction {
public:
    // Null when action is null.
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool step(float& dt) override;
    double secondsUntilChange() const override;

private:
    Repeat() = default;
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned rounds_ = 0;
    bool innerStarted_ = false;
};

// Runs an action again and again until stopped; rounds carry time over, so
// the period does not drift. An action of no duration runs once per frame.
class RepeatForever : public Action {
public:
    // Null when action is null.
    static RepeatForever* create(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool step(float& dt) override;
    double secondsUntilChange() const override;

private:
    RepeatForever() = default;
    RefPtr<FiniteTimeAction> inner_;
    bool innerStarted_ = false;
};

}  // namespace engine
