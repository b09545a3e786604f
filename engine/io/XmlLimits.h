// Checks shared by the XML readers (maps, property lists).
#pragma once

#include <pugixml.hpp>
#include <string>

namespace engine {

// Whether no element lies deeper than maxDepth below the document; walks
// iteratively so a hostile file cannot exhaust the stack.
bool xmlDepthWithin(const pugi::xml_node& root, int maxDepth);
// Parses text into doc; false with error set ("line L: reason").
bool loadXml(pugi::xml_document& doc, const std::string& text, std::string& error);

}  // namespace engine
