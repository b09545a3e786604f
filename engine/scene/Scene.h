// The root of a screen's node tree, sized to the visible area.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    // A new autoreleased scene as big as the director's visible size.
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace engine
