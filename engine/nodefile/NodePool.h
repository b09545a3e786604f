// Built trees of effect node files kept for reuse: a tree that has left the scene is handed out again, reset.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/nodefile/NodeFileData.h"

namespace engine {

class Node;

// Effects are built for every cleared piece and thrown away a second later;
// building them (a node and a picture look-up for each sprite) costs more
// than playing them. The pool keeps each tree it builds. Once nothing but
// the pool holds a tree any more (its effect ended and was removed, or it was
// dropped any other way), the tree is free: the next acquire of its file
// resets it to the state the file gives it and hands it out again.
//
// Only files of plain nodes and sprites are kept (their whole state can be
// put back); any other file is built anew on every acquire. A tree whose
// shape was changed (a child removed, added or re-ordered) is dropped
// instead of reused. A tree reused after a director reset joins the new
// director's services.
class NodePool {
public:
    // At most this many trees of one file are kept; beyond, trees are built unkept.
    static constexpr std::size_t kMaxTreesPerFile = 48;

    static NodePool& instance();

    // A tree of the file as NodeReader::createNode builds it, autoreleased:
    // a free kept tree, reset, or a new one. Null (logged) on any error.
    Node* acquire(const std::string& name);
    // Drops every kept tree (those in use live on, unkept).
    void clear();
    // Trees kept for the file (free or in use), for tests.
    std::size_t keptCount(const std::string& name) const;

private:
    // A kept tree and what each of its nodes looked like when it was built.
    struct Tree;
    struct Bucket {
        std::shared_ptr<const NodeFileData> file;
        unsigned long checkedIn = 0;  // the file look-ups' generation file was found in
        bool keepable = false;
        std::vector<std::unique_ptr<Tree>> trees;
    };

    NodePool();
    ~NodePool();

    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace engine
