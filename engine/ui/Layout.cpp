// Percent positions and sizes and edge margins, applied top-down.
#include "engine/ui/Layout.h"

#include <cmath>
#include <unordered_set>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// Every spec ever attached; user data is only read as a spec when listed here.
std::unordered_set<const void*>& knownSpecs() {
    static std::unordered_set<const void*> specs;
    return specs;
}

void layoutChildren(Node* node) {
    Size size = node->getContentSize();
    for (Node* child : node->getChildren().snapshot()) {
        if (const LayoutSpec* spec = Layout::layoutOf(child)) Layout::applyTo(child, *spec, size);
        layoutChildren(child);
    }
}

}  // namespace

const LayoutSpec* Layout::layoutOf(const Node* node) {
    if (!node) return nullptr;
    void* data = node->getUserData();
    if (!data || !knownSpecs().count(data)) return nullptr;
    return static_cast<const LayoutSpec*>(data);
}

void Layout::attach(Node* node, const LayoutSpec* spec) {
    if (!node || !spec) return;
    knownSpecs().insert(spec);
    node->setUserData(const_cast<LayoutSpec*>(spec));
}

void Layout::applyTo(Node* node, const LayoutSpec& spec, Size parent) {
    Size size = node->getContentSize();
    if (spec.stretch.value_or(false)) size = parent;
    if (spec.percentSize) {
        if (spec.percentSize->x != 0) size.width = parent.width * spec.percentSize->x;
        if (spec.percentSize->y != 0) size.height = parent.height * spec.percentSize->y;
    }
    Vec2 pos = node->getPosition();
    if (spec.percentPosition)
        pos = Vec2(parent.width * spec.percentPosition->x, parent.height * spec.percentPosition->y);

    // Margins work on the node's box as drawn (scaled) in the parent.
    float sx = std::fabs(node->getScaleX()), sy = std::fabs(node->getScaleY());
    Vec2 anchor = node->isIgnoreAnchorPointForPosition() ? Vec2() : node->getAnchorPoint();
    if (spec.left && spec.right) {
        float w = parent.width - *spec.left - *spec.right;
        size.width = sx > 0 ? std::fmax(0.0f, w) / sx : size.width;
    }
    if (spec.top && spec.bottom) {
        float h = parent.height - *spec.top - *spec.bottom;
        size.height = sy > 0 ? std::fmax(0.0f, h) / sy : size.height;
    }
    float w = size.width * sx, h = size.height * sy;
    if (spec.left)
        pos.x = *spec.left + anchor.x * w;
    else if (spec.right)
        pos.x = parent.width - *spec.right - (1 - anchor.x) * w;
    if (spec.bottom)
        pos.y = *spec.bottom + anchor.y * h;
    else if (spec.top)
        pos.y = parent.height - *spec.top - (1 - anchor.y) * h;

    if (size != node->getContentSize()) node->setContentSize(size);
    node->setPosition(pos);
}

void Layout::applyLayout(Node* root, Size newSize) {
    if (!root) return;
    const LayoutSpec* spec = layoutOf(root);
    // The root takes the new size unless its file says otherwise.
    if (!spec || spec->stretch.value_or(true)) root->setContentSize(newSize);
    if (spec && !spec->stretch.value_or(true)) applyTo(root, *spec, newSize);
    layoutChildren(root);
}

}  // namespace engine
