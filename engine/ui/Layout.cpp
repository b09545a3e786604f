// Percent positions and sizes and edge margins, applied top-down.
#include "engine/ui/Layout.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// Re-places a tree of nodes top-down. The root is sized first, then each child's attached rule is
// applied against its parent's content size before the walk enters that child, so grandchildren
// measure against sizes already settled. Nodes without a rule keep their place, but their children
// are still visited.
void layoutChildren(Node* node) {
    Size size = node->getContentSize();
    for (Node* child : node->getChildren().snapshot()) {
        if (const LayoutSpec* rule = Layout::layoutOf(child)) Layout::applyTo(child, *rule, size);
        layoutChildren(child);
    }
}

}  // namespace

const LayoutSpec* Layout::layoutOf(const Node* node) {
    if (!node) return nullptr;
    // User data is a rule only while it is the one attach() left there.
    const void* data = node->getUserData();
    if (!data || data != node->getUserDataOwner().get()) return nullptr;
    return static_cast<const LayoutSpec*>(data);
}

void Layout::attach(Node* node, std::shared_ptr<const LayoutSpec> rule) {
    if (!node || !rule) return;
    // The raw pointer must be read before the owner is moved from. layoutOf() compares the two and
    // hands the rule back as const.
    node->setUserData(const_cast<LayoutSpec*>(rule.get()));
    node->setUserDataOwner(std::move(rule));
}

void Layout::applyTo(Node* node, const LayoutSpec& rule, Size parent) {
    Size size = node->getContentSize();
    if (rule.stretch.value_or(false)) size = parent;
    if (rule.percentSize) {
        // A zero percentage leaves that axis as it is rather than collapsing it.
        if (rule.percentSize->x != 0) size.width = parent.width * rule.percentSize->x;
        if (rule.percentSize->y != 0) size.height = parent.height * rule.percentSize->y;
    }
    Vec2 pos = node->getPosition();
    if (rule.percentPosition)
        pos = Vec2(parent.width * rule.percentPosition->x, parent.height * rule.percentPosition->y);

    // Margins work on the node's box as drawn (scaled) in the parent.
    float sx = std::fabs(node->getScaleX()), sy = std::fabs(node->getScaleY());
    Vec2 anchor = node->isIgnoreAnchorPointForPosition() ? Vec2() : node->getAnchorPoint();
    // Opposite margins fix the drawn width, so the scale is divided out: parent 400, margins 20
    // and 30 and scale 0.5 give w 350 and a content width of 700. A zero scale keeps the old
    // width.
    if (rule.left && rule.right) {
        float w = parent.width - *rule.left - *rule.right;
        size.width = sx > 0 ? std::fmax(0.0f, w) / sx : size.width;
    }
    if (rule.top && rule.bottom) {
        float h = parent.height - *rule.top - *rule.bottom;
        size.height = sy > 0 ? std::fmax(0.0f, h) / sy : size.height;
    }
    // Measured after all size changes, since the anchor offsets below depend on the final drawn
    // size.
    float w = size.width * sx, h = size.height * sy;
    if (rule.left)
        pos.x = *rule.left + anchor.x * w;
    else if (rule.right)
        pos.x = parent.width - *rule.right - (1 - anchor.x) * w;
    if (rule.bottom)
        pos.y = *rule.bottom + anchor.y * h;
    else if (rule.top)
        pos.y = parent.height - *rule.top - (1 - anchor.y) * h;

    if (size != node->getContentSize()) node->setContentSize(size);
    node->setPosition(pos);
}

void Layout::applyLayout(Node* root, Size newSize) {
    if (!root) return;
    const LayoutSpec* rule = layoutOf(root);
    // The root takes the new size unless its file says otherwise.
    if (!rule || rule->stretch.value_or(true)) root->setContentSize(newSize);
    // An absent stretch counts as true for the root but as false in applyTo().
    if (rule && !rule->stretch.value_or(true)) applyTo(root, *rule, newSize);
    layoutChildren(root);
}

}  // namespace engine
