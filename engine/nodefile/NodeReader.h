// Builds node trees and timelines from node files (".csb" names, JSON inside).
#pragma once

#include <memory>
#include <string>

#include "engine/nodefile/NodeFileData.h"
#include "engine/nodefile/Timeline.h"

namespace engine {

class Node;

class NodeReader {
public:
    // The tree of a node file, nested files included. Null on any error
    // (logged, and kept for getLastError): a missing or malformed file, a
    // nesting loop, nesting more than 8 deep, more than 10,000 nodes.
    static Node* createNode(const std::string& name);
    // The timeline of a node file, to run on the tree built from the same
    // name; a file without one gives an empty timeline of frame 0. Null on error.
    static Timeline* createTimeline(const std::string& name);
    // The parsed file (cached by full path); null on error.
    static std::shared_ptr<const NodeFileData> load(const std::string& name, std::string* error);
    // The message of the last failure.
    static std::string getLastError();
    // Forgets parsed files and the pool's kept trees (nodes built from them stay valid).
    static void purgeCache();
};

}  // namespace engine
