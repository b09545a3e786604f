// The layout pass: re-places a node-file tree for a new size (percentages and edge margins).
#pragma once

#include <memory>

#include "engine/math/Geometry.h"
#include "engine/nodefile/NodeFileData.h"

namespace engine {

class Node;

class Layout {
public:
    // Gives root the new size (unless its layout turns stretching off) and
    // re-applies the layout of every node below that has one, parents
    // before children, each against its parent's content size.
    static void applyLayout(Node* root, Size newSize);
    // Applies one node's layout against a parent size.
    static void applyTo(Node* node, const LayoutSpec& rule, Size parentSize);

    // The layout a node carries (from its node file), or null. Kept in the
    // node's user data; a node whose user data the game replaced has none.
    static const LayoutSpec* layoutOf(const Node* node);
    // Attaches rule to node, which keeps it (and what owns it) alive.
    static void attach(Node* node, std::shared_ptr<const LayoutSpec> rule);
};

}  // namespace engine
