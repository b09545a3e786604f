// Iterative depth check and XML loading with readable errors.
#include "engine/io/XmlLimits.h"

#include <algorithm>

namespace engine {

// Walks an XML tree without recursion to limit its nesting, and loads text as UTF-8 with errors
// that name a line.
bool xmlDepthWithin(const pugi::xml_node& root, int maxDepth) {
    pugi::xml_node node = root.first_child();
    int depth = 1;
    while (node) {
        if (depth > maxDepth) return false;
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
            // Climbing back to the start means every branch was visited; depth counts from 1 for
            // its direct children.
            if (node == root) return true;
        }
        if (node) node = node.next_sibling();
    }
    return true;
}

bool loadXml(pugi::xml_document& doc, const std::string& text, std::string& error) {
    pugi::xml_parse_result r =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (r) return true;
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, r.offset));
    const auto line =
        1 + std::count(text.begin(),
                       text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size())), '\n');
    error = "XML error at line " + std::to_string(line) + ": " + r.description();
    return false;
}

}  // namespace engine
