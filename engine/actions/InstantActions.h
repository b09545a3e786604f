// Actions that happen at once: call-backs, show, hide, place.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/math/Geometry.h"

namespace engine {

// Calls a function; inside a sequence it takes no time.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);

protected:
    void execute() override;

private:
    CallFunc() = default;
    std::function<void()> fn_;
};

class Show : public ActionInstant {
public:
    static Show* create();

protected:
    void execute() override;

private:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();

protected:
    void execute() override;

private:
    Hide() = default;
};

// Sets the target's position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);

protected:
    void execute() override;

private:
    Place() = default;
    Vec2 position_;
};

}  // namespace engine
