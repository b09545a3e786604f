// One finger on the screen, in design space (origin bottom-left, y up).
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace engine {

class Touch : public Ref {
public:
    Touch(int id, const Vec2& start) : id_(id), start_(start), previous_(start), location_(start) {}

    int getId() const { return id_; }
    // Where the finger is now.
    Vec2 getLocation() const { return location_; }
    // Where it was at the event before.
    Vec2 getPreviousLocation() const { return previous_; }
    // Where it went down.
    Vec2 getStartLocation() const { return start_; }
    // Movement since the event before.
    Vec2 getDelta() const { return location_ - previous_; }
    // Records a new position (the dispatcher does this for every move).
    void moveTo(const Vec2& p) {
        previous_ = location_;
        location_ = p;
    }

private:
    int id_;
    Vec2 start_, previous_, location_;
};

}  // namespace engine
