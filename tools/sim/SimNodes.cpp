// The dump's `nodes`: every node of the running scene in tree order, with where it sits on the screen.
#include "tools/sim/SimNodes.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace velmora::sim {

namespace {

// Hundredths are plenty to aim a tap and keep the dump stable.
double rounded(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

// The node's box (0, 0, content size) through its transform to the screen,
// as the smallest upright rectangle holding it.
Json screenBox(const engine::Node& node) {
    const engine::Size s = node.getContentSize();
    const engine::Vec2 corners[] = {node.convertToWorldSpace(engine::Vec2(0, 0)),
                                    node.convertToWorldSpace(engine::Vec2(s.width, 0)),
                                    node.convertToWorldSpace(engine::Vec2(0, s.height)),
                                    node.convertToWorldSpace(engine::Vec2(s.width, s.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const engine::Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Json::array({rounded(minX), rounded(minY), rounded(maxX - minX), rounded(maxY - minY)});
}

void collect(const engine::Node& node, int depth, Json& out) {
    for (const engine::Node* child : node.getChildren()) {
        out.push_back(Json{{"depth", depth},
                           {"name", child->getName()},
                           {"tag", child->getTag()},
                           {"picture", pictureOf(child)},
                           {"text", textOf(child)},
                           {"visible", child->isVisible()},
                           {"box", screenBox(*child)}});
        collect(*child, depth + 1, out);
    }
}

}  // namespace

Json dumpNodes() {
    Json out = Json::array();
    if (const engine::Scene* scene = engine::Director::getInstance().getRunningScene())
        collect(*scene, 0, out);
    return out;
}

}  // namespace velmora::sim
