// The board's container node: it cuts what lies on the board to the board's box, so falling pieces
// enter from behind the board's top edge and blasts stop at its edges.
#pragma once

#include <functional>

#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

class BoardNode : public engine::Node {
public:
    static BoardNode* create();

    // The box (in this node's space) the cut children are drawn inside, asked for on every draw so
    // it follows the board's window; an empty box cuts nothing.
    void setClipBox(std::function<engine::Rect()> box) { box_ = std::move(box); }
    // Which children are cut to the box; the others (pop-ups, the finger's bubble, the tutorial
    // hand) may reach past it.
    void setCutRule(std::function<bool(const engine::Node&)> cut) { cut_ = std::move(cut); }

    void visit(engine::RenderQueue& queue, const engine::AffineTransform& parentToWorld,
               uint8_t parentOpacity) override;

private:
    std::function<engine::Rect()> box_;
    std::function<bool(const engine::Node&)> cut_;
};
