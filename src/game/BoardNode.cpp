// The board's container node: cut children are drawn inside the board's box, the others freely.
#include "game/BoardNode.h"

#include <algorithm>

#include "engine/scene/RenderQueue.h"

using namespace engine;

BoardNode* BoardNode::create() {
    return createAutoreleased<BoardNode>();
}

void BoardNode::visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!isVisible()) return;
    const Rect box = box_ ? box_() : Rect();
    if (!cut_ || box.size.width <= 0 || box.size.height <= 0) {
        Node::visit(queue, parentToWorld, parentOpacity);
        return;
    }
    const AffineTransform world = parentToWorld * getNodeToParentTransform();
    const uint8_t displayed = static_cast<uint8_t>(getOpacity() * parentOpacity / 255);
    const uint8_t handed = isCascadeOpacityEnabled() ? displayed : parentOpacity;
    // The clip is the box in world space (its bounding box, should the board ever turn).
    const Vec2 c[4] = {world.apply(Vec2(box.minX(), box.minY())), world.apply(Vec2(box.maxX(), box.minY())),
                       world.apply(Vec2(box.maxX(), box.maxY())), world.apply(Vec2(box.minX(), box.maxY()))};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const Rect clip(x0, y0, x1 - x0, y1 - y0);
    // Indexes, not iterators: a child's draw must not be able to break the walk. Runs of cut
    // children share one clip, so they still batch together.
    bool clipping = false;
    for (std::size_t i = 0; i < getChildren().size(); ++i) {
        Node* child = getChildren()[i];
        const bool cut = cut_(*child);
        if (cut != clipping) {
            if (cut)
                queue.pushClip(clip);
            else
                queue.popClip();
            clipping = cut;
        }
        child->visit(queue, world, handed);
    }
    if (clipping) queue.popClip();
}
