// Turning node-file descriptions into engine nodes.
#include "engine/nodefile/NodeReader.h"

#include <map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/FoundNames.h"
#include "engine/label/LabelAtlas.h"
#include "engine/nodefile/NodePool.h"
#include "engine/nodefile/ProjectNode.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Only files that parsed are stored, so a name that failed is searched, read and parsed afresh at
// the next load.
struct Cache {
    // Built nodes keep the files their layout rules come from, so a purged
    // file lives on only while such nodes do.
    std::map<std::string, std::shared_ptr<const NodeFileData>> files;
    // The same by the names they were found under: an effect built again skips the search.
    FoundNames<std::shared_ptr<const NodeFileData>> byName;
    // Written by fail alone. Neither a later success nor purgeCache clears it, so it doesn't tell
    // whether the latest call failed.
    std::string lastError;
};

Cache& cache() {
    static Cache c;
    return c;
}

// Thrown from any depth of the build and caught in createNode. The RefPtrs on the way up release
// whatever part of the tree was already built.
struct BuildError {
    std::string message;
};

// One Builder serves one createNode call, so its limits cover the outer file and everything nested
// in it. buildFile runs once per file and build once per node; they call each other where a node
// nests a file.
class Builder {
public:
    RefPtr<Node> buildFile(const std::string& name, int depth) {
        // The outermost file has depth 0, so with a limit of 8 a file at depth 8 still builds and
        // one at depth 9 throws.
        if (depth > kMaxNestedNodeFiles)
            throw BuildError{name + ": node files nested more than " + std::to_string(kMaxNestedNodeFiles) +
                             " deep"};
        // Only files still being built count: A holding B holding A throws, while A holding B
        // twice side by side is fine.
        for (const std::string& open : stack_)
            if (open == name) throw BuildError{name + ": the node file includes itself"};
        std::string error;
        auto data = NodeReader::load(name, &error);
        if (!data) throw BuildError{error};
        // Added on each inclusion and checked before any node of this file is made. With a limit
        // of 10,000, a 3,000-node file nested four times throws at the fourth.
        total_ += data->nodeCount;
        if (total_ > kMaxNodeFileNodes)
            throw BuildError{name + ": more than " + std::to_string(kMaxNodeFileNodes) +
                             " nodes with nested files"};
        stack_.push_back(name);
        RefPtr<Node> root = build(data->root, data->designSize, depth, data);
        stack_.pop_back();
        return root;
    }

private:
    // parentSize only gives layers their starting size; a size in the description replaces it
    // later, in build.
    static RefPtr<Node> make(const NodeDesc& d, Size parentSize) {
        switch (d.kind) {
            case NodeKind::Node:
                return RefPtr<Node>(Node::create());
            case NodeKind::Layer: {
                RefPtr<Node> n(Layer::create());
                n->setContentSize(parentSize);
                return n;
            }
            case NodeKind::ColorLayer:
                return RefPtr<Node>(LayerColor::create(d.fill, parentSize.width, parentSize.height));
            case NodeKind::Sprite:
                return RefPtr<Node>(d.picture.empty() ? Sprite::create() : Sprite::create(d.picture));
            case NodeKind::ImageView:
                return RefPtr<Node>(ImageView::create(d.picture));
            case NodeKind::Button: {
                RefPtr<Button> b(Button::create(d.normal, d.pressed, d.disabled));
                b->setPressedActionEnabled(d.pressedZoom);
                b->setZoomScale(d.zoomScale);
                b->setEnabled(d.enabled);
                return b;
            }
            case NodeKind::Text:
                return RefPtr<Node>(Text::create(d.text, d.font));
            case NodeKind::CharMap:
                return RefPtr<Node>(LabelAtlas::create(d.text, d.picture, static_cast<int>(d.cellSize.width),
                                                       static_cast<int>(d.cellSize.height),
                                                       static_cast<unsigned char>(d.startChar)));
            case NodeKind::LoadingBar: {
                RefPtr<LoadingBar> b(LoadingBar::create(d.picture, d.percent));
                b->setDirection(d.fillFromRight ? LoadingBar::Direction::RIGHT : LoadingBar::Direction::LEFT);
                return b;
            }
            case NodeKind::ScrollView: {
                RefPtr<ScrollView> s(ScrollView::create());
                s->setSwallowTouches(d.swallowTouches);
                s->setBounceEnabled(d.bounce);
                return s;
            }
            case NodeKind::ProjectNode:
                // Made without its content: build adds the nested tree.
                return RefPtr<Node>(ProjectNode::create(d.file));
            case NodeKind::Particle: {
                if (ParticleSystem* p = ParticleSystem::create(d.file)) return RefPtr<Node>(p);
                // A broken effect is logged by the loader and shows nothing.
                return RefPtr<Node>(Node::create());
            }
        }
        return RefPtr<Node>(Node::create());
    }

    // depth counts nested files, not tree levels, so children of the same file get it unchanged.
    // file must be the owner of d.
    RefPtr<Node> build(const NodeDesc& d, Size parentSize, int depth,
                       const std::shared_ptr<const NodeFileData>& file) {
        RefPtr<Node> node = make(d, parentSize);
        node->setName(d.name);
        node->setTag(d.tag);
        // Without an anchor or size in the file, the node keeps what its class or make gave it.
        if (d.anchor) node->setAnchorPoint(*d.anchor);
        if (d.size) node->setContentSize(*d.size);
        node->setPosition(d.position);
        node->setScaleX(d.scale.x);
        node->setScaleY(d.scale.y);
        node->setRotation(d.rotation);
        node->setVisible(d.visible);
        node->setOpacity(d.opacity);
        node->setColor(d.color);
        node->setLocalZOrder(d.zOrder);
        // The pointer aims at the layout but shares ownership of the whole file, so the rules
        // outlive a purge of the cache.
        if (d.layout) Layout::attach(node.get(), std::shared_ptr<const LayoutSpec>(file, &*d.layout));

        Node* holder = node.get();
        // make() gives a scroll view for exactly this kind.
        if (d.kind == NodeKind::ScrollView) {
            // Children go into the inner container, and its size is set first because it is read
            // below as their parent size.
            auto* sv = static_cast<ScrollView*>(holder);
            sv->setInnerContainerSize(d.innerSize);
            holder = sv->getInnerContainer();
        }
        if (d.kind == NodeKind::ProjectNode) {
            RefPtr<Node> nested = buildFile(d.file, depth + 1);
            // Without a size of its own, the node takes that of the nested root.
            if (!d.size) node->setContentSize(nested->getContentSize());
            node->addChild(nested.get(), nested->getLocalZOrder());
            if (d.play) {
                // It runs on the nested root, not on this node, because a track with an empty
                // target name moves the action's own target.
                Timeline* tl = NodeReader::createTimeline(d.file);
                if (tl) {
                    nested->runAction(tl);
                    tl->gotoFrameAndPlay(0, d.playLoop);
                }
            }
        }
        // Read only now, after the description, scroll view or nested file may have changed it.
        Size size = holder->getContentSize();
        for (const NodeDesc& child : d.children) {
            RefPtr<Node> c = build(child, size, depth, file);
            holder->addChild(c.get(), child.zOrder);
        }
        return node;
    }

    // Names of the files being built, outermost first. A throw leaves them here, which is harmless
    // as the Builder ends with it.
    std::vector<std::string> stack_;
    std::size_t total_ = 0;
};

void fail(const std::string& message) {
    cache().lastError = message;
    VLOG("NodeReader: %s", message.c_str());
}

}  // namespace

// Tries the name, then the full path, then reads and parses. Failures go only to error, which may
// be null here; recording them is left to the callers.
std::shared_ptr<const NodeFileData> NodeReader::load(const std::string& name, std::string* error) {
    FileUtils& files = FileUtils::instance();
    Cache& c = cache();
    const unsigned long generation = files.lookupGeneration();
    if (const auto* known = c.byName.find(name, generation)) return *known;
    std::string path = files.fullPathForFilename(name);
    if (path.empty()) {
        if (error) *error = name + ": file not found";
        return nullptr;
    }
    // Names that lead to one path share one parsed object. NodePool compares these pointers to
    // decide whether its trees still fit after the search paths change.
    auto it = c.files.find(path);
    if (it != c.files.end()) {
        c.byName.remember(name, generation, it->second);
        return it->second;
    }
    // The path came from the search, so it is read directly.
    auto bytes = FileUtils::readFile(path);
    if (!bytes) {
        if (error) *error = name + ": cannot read the file";
        return nullptr;
    }
    auto data = parseNodeFile(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                              name, error);
    if (!data) return nullptr;
    auto shared = std::make_shared<const NodeFileData>(std::move(*data));
    c.files[path] = shared;
    c.byName.remember(name, generation, shared);
    return shared;
}

Node* NodeReader::createNode(const std::string& name) {
    try {
        Builder b;
        RefPtr<Node> root = b.buildFile(name, 0);
        // The caller gets an autoreleased node, as from any create().
        root->retain();
        // This hands over the reference taken by retain, so the node survives the release when
        // root goes out of scope.
        root->autorelease();
        return root.get();
    } catch (const BuildError& e) {
        fail(e.message);
    }
    return nullptr;
}

// The timeline shares the parsed file, so it stays valid after a purge.
Timeline* NodeReader::createTimeline(const std::string& name) {
    std::string error;
    auto data = load(name, &error);
    if (!data) {
        fail(error);
        return nullptr;
    }
    return Timeline::create(data);
}

std::string NodeReader::getLastError() {
    return cache().lastError;
}

void NodeReader::purgeCache() {
    // Kept trees were built from the files being forgotten.
    NodePool::instance().clear();
    cache().files.clear();
    // Both maps must go: a name left here would keep returning the old file while the search paths
    // stay the same.
    cache().byName.clear();
}

}  // namespace engine
