// The node of a nested node file inside another: holds the nested tree as its one child.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class ProjectNode : public Node {
public:
    static ProjectNode* create(const std::string& file);
    // The nested file's ".csb" name.
    const std::string& getFileName() const { return file_; }
    bool holdsNestedFile() const override { return true; }

    ProjectNode() = default;
    using Node::init;
    bool init(const std::string& file) {
        file_ = file;
        return Node::init();
    }

private:
    std::string file_;
};

inline ProjectNode* ProjectNode::create(const std::string& file) {
    return createAutoreleased<ProjectNode>(file);
}

}  // namespace engine
