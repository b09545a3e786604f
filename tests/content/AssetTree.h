// Finding, collecting and checking asset names against the generated asset tree.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace content {

// The game's asset search-path folders, in the order it registers them.
const std::vector<std::string>& searchFolders();

// Full path of a bare name in the tree through the search folders; empty when absent.
std::filesystem::path resolve(const std::filesystem::path& root, const std::string& name);

std::vector<uint8_t> readBytes(const std::filesystem::path& path);
std::string readText(const std::filesystem::path& path);

// Names formatted with "%d"-style patterns, spelt out: pattern -> the names it yields.
using Expansions = std::map<std::string, std::vector<std::string>>;
// One name per value, printf-style.
std::vector<std::string> expand(const std::string& pattern, std::vector<int> values);
std::vector<int> range(int first, int last);

struct ScanResult {
    std::set<std::string> names;            // plain and expanded asset names
    std::set<std::string> unknownPatterns;  // patterns missing from the expansion table
};

// Asset-name string literals of C++ source text (comments skipped); patterns are
// replaced by their expansions. Fragments of joined names ("_jelly.png") are not names.
void scanSource(const std::string& text, const Expansions& table, ScanResult& result);
// The same over every .cpp/.h under a folder (nothing when it does not exist).
ScanResult scanSourceTree(const std::filesystem::path& dir, const Expansions& table);

// Names referenced from inside content files: pictures, fonts and nested files of
// node files, pages of fonts, textures of sheets and particles, the skeleton's
// atlas and page, hidden pictures and help pictures of maps. `where` says who
// refers to each name, for messages.
std::map<std::string, std::string> contentReferences(const std::filesystem::path& root);

// Frame names of every sprite sheet in the tree (a node file may name one instead of a file).
std::set<std::string> sheetFrameNames(const std::filesystem::path& root);

// Checks that a file decodes as what its name says; empty when it does, else why not.
std::string checkDecodes(const std::filesystem::path& root, const std::filesystem::path& path,
                         const std::string& name);

}  // namespace content
