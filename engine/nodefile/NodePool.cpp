// Keeping built effect trees and putting them back as their file builds them.
#include "engine/nodefile/NodePool.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/io/FileUtils.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"

namespace engine {

namespace {

// Files whose every node the pool can put back: plain nodes and sprites,
// without layout rules.
bool keepable(const NodeDesc& d) {
    if (d.kind != NodeKind::Node && d.kind != NodeKind::Sprite) return false;
    if (d.layout) return false;
    return std::all_of(d.children.begin(), d.children.end(), keepable);
}

// The children of d in the order the builder's addChild leaves them:
// stably by z-order.
std::vector<const NodeDesc*> childrenInTreeOrder(const NodeDesc& d) {
    std::vector<const NodeDesc*> out;
    out.reserve(d.children.size());
    for (const NodeDesc& c : d.children) out.push_back(&c);
    std::stable_sort(out.begin(), out.end(),
                     [](const NodeDesc* a, const NodeDesc* b) { return a->zOrder < b->zOrder; });
    return out;
}

}  // namespace

struct NodePool::Tree {
    // Everything about a node that its users or its timeline may change.
    struct State {
        RefPtr<Node> node;
        Sprite* sprite = nullptr;        // node, when it is one
        const NodeDesc* desc = nullptr;  // in the bucket's file
        int parent = -1;                 // index of the parent's state
        std::size_t indexInParent = 0;
        std::size_t childCount = 0;
        std::string name;
        int tag = 0;
        Vec2 position, anchor;
        Size contentSize;
        float scaleX = 1, scaleY = 1, rotation = 0;
        bool visible = true, ignoreAnchor = false, cascadeOpacity = true, cascadeColor = false;
        uint8_t opacity = 255;
        Color3B color;
        int localZOrder = 0;
        void* userData = nullptr;
        std::shared_ptr<const void> userDataOwner;
        // Sprites: the picture and how it is shown.
        const Texture* texture = nullptr;
        Rect textureRect;
        bool rotated = false, flipX = false, flipY = false;
    };
    std::vector<State> nodes;  // depth first, the root first

    // Notes the state of node, built from d, and of its subtree; false when
    // the tree does not follow the file (nothing is kept then).
    bool note(Node* node, const NodeDesc& d, int parent, std::size_t indexInParent) {
        const std::vector<const NodeDesc*> order = childrenInTreeOrder(d);
        if (node->getName() != d.name || node->getChildrenCount() != order.size()) return false;
        const int self = static_cast<int>(nodes.size());
        nodes.emplace_back();
        State& s = nodes.back();
        s.node = node;
        s.sprite = d.kind == NodeKind::Sprite ? dynamic_cast<Sprite*>(node) : nullptr;
        if (d.kind == NodeKind::Sprite && !s.sprite) return false;
        s.desc = &d;
        s.parent = parent;
        s.indexInParent = indexInParent;
        s.childCount = order.size();
        s.name = node->getName();
        s.tag = node->getTag();
        s.position = node->getPosition();
        s.anchor = node->getAnchorPoint();
        s.contentSize = node->getContentSize();
        s.scaleX = node->getScaleX();
        s.scaleY = node->getScaleY();
        s.rotation = node->getRotation();
        s.visible = node->isVisible();
        s.ignoreAnchor = node->isIgnoreAnchorPointForPosition();
        s.cascadeOpacity = node->isCascadeOpacityEnabled();
        s.cascadeColor = node->isCascadeColorEnabled();
        s.opacity = node->getOpacity();
        s.color = node->getColor();
        s.localZOrder = node->getLocalZOrder();
        s.userData = node->getUserData();
        s.userDataOwner = node->getUserDataOwner();
        if (s.sprite) {
            s.texture = s.sprite->getTexture();
            s.textureRect = s.sprite->getTextureRect();
            s.rotated = s.sprite->isTextureRectRotated();
            s.flipX = s.sprite->isFlippedX();
            s.flipY = s.sprite->isFlippedY();
        }
        for (std::size_t i = 0; i < order.size(); ++i)
            if (!note(node->getChildren()[i], *order[i], self, i)) return false;
        return true;
    }

    // Nothing but the pool holds it: each node once, once more by a parent
    // where it has one, and the root has none.
    bool isFree() const {
        if (nodes.front().node->getParent()) return false;
        for (const State& s : nodes)
            if (s.node->referenceCount() != (s.node->getParent() ? 2u : 1u)) return false;
        return true;
    }

    // Every node still where the file put it, and no other child added.
    bool keepsItsShape() const {
        for (const State& s : nodes) {
            if (s.node->getChildrenCount() != s.childCount) return false;
            if (s.parent < 0) continue;
            const Node* parent = nodes[static_cast<std::size_t>(s.parent)].node.get();
            if (s.node->getParent() != parent || s.node->getLocalZOrder() != s.localZOrder) return false;
            if (parent->getChildren()[s.indexInParent] != s.node.get()) return false;
        }
        return true;
    }

    // Puts every node back as it was built.
    void reset() {
        // Nothing of a built tree runs, is scheduled or listens; it talks to
        // the director's services of now, as one built now would.
        Node* root = nodes.front().node.get();
        root->cleanup();
        if (root->getActionManager() != Director::getInstance().getActionManager())
            root->joinCurrentServices();
        for (State& s : nodes) {
            Node* n = s.node.get();
            if (s.sprite) {
                Sprite* sp = s.sprite;
                if (sp->getTexture() != s.texture || !(sp->getTextureRect() == s.textureRect) ||
                    sp->isTextureRectRotated() != s.rotated) {
                    // A timeline changed the picture: show the file's again, as the builder does.
                    if (s.desc->picture.empty())
                        sp->setTexture(static_cast<Texture*>(nullptr));
                    else
                        sp->setTexture(s.desc->picture);
                }
                sp->setFlippedX(s.flipX);
                sp->setFlippedY(s.flipY);
            }
            n->setName(s.name);
            n->setTag(s.tag);
            n->setAnchorPoint(s.anchor);
            n->setContentSize(s.contentSize);
            n->setPosition(s.position);
            n->setScaleX(s.scaleX);
            n->setScaleY(s.scaleY);
            n->setRotation(s.rotation);
            n->setVisible(s.visible);
            n->setOpacity(s.opacity);
            n->setColor(s.color);
            n->setIgnoreAnchorPointForPosition(s.ignoreAnchor);
            n->setCascadeOpacityEnabled(s.cascadeOpacity);
            n->setCascadeColorEnabled(s.cascadeColor);
            n->setUserData(s.userData);
            n->setUserDataOwner(s.userDataOwner);
            // Children kept their z-order (keepsItsShape); the root is free to have been given another.
            if (s.parent < 0) n->setLocalZOrder(s.localZOrder);
        }
    }
};

NodePool::NodePool() = default;
NodePool::~NodePool() = default;

NodePool& NodePool::instance() {
    // Never destroyed, like the director whose services the kept nodes hold.
    static NodePool* pool = new NodePool();
    return *pool;
}

Node* NodePool::acquire(const std::string& name) {
    Bucket& bucket = buckets_[name];
    // The file is looked up again only when the search paths have changed
    // since (parsed files change only with purgeCache, which empties the pool).
    const unsigned long generation = FileUtils::instance().lookupGeneration();
    if (!bucket.file || bucket.checkedIn != generation) {
        std::string error;
        auto file = NodeReader::load(name, &error);
        // Errors are the reader's to report, as it builds.
        if (!file) {
            buckets_.erase(name);
            return NodeReader::createNode(name);
        }
        if (bucket.file != file) {
            bucket.trees.clear();
            bucket.file = file;
            bucket.keepable = keepable(file->root);
        }
        bucket.checkedIn = generation;
    }
    if (!bucket.keepable) return NodeReader::createNode(name);

    auto& trees = bucket.trees;
    for (std::size_t i = 0; i < trees.size();) {
        Tree& tree = *trees[i];
        if (!tree.isFree()) {
            ++i;
            continue;
        }
        if (!tree.keepsItsShape()) {
            trees.erase(trees.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        tree.reset();
        Node* root = tree.nodes.front().node.get();
        // The caller gets an autoreleased node, as from createNode.
        root->retain();
        root->autorelease();
        return root;
    }
    Node* root = NodeReader::createNode(name);
    if (root && trees.size() < kMaxTreesPerFile) {
        auto tree = std::make_unique<Tree>();
        if (tree->note(root, bucket.file->root, -1, 0)) trees.push_back(std::move(tree));
    }
    return root;
}

void NodePool::clear() {
    buckets_.clear();
}

std::size_t NodePool::keptCount(const std::string& name) const {
    auto it = buckets_.find(name);
    return it == buckets_.end() ? 0 : it->second.trees.size();
}

}  // namespace engine
