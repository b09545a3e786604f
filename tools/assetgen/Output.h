// Where generated content goes: files under the asset root, by search-path folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

class Output {
public:
    explicit Output(std::filesystem::path root) : root_(std::move(root)) {}

    // Writes bytes to <root>/<folder>/<name>, creating folders. A name written
    // twice (in any folder) is a generator fault and aborts the run.
    void write(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes);
    void writeText(const std::string& folder, const std::string& name, const std::string& text);
    // Full path a file would get, for generators that let a library write it.
    std::filesystem::path pathFor(const std::string& folder, const std::string& name);

    const std::filesystem::path& root() const { return root_; }
    // Every bare name written so far.
    const std::set<std::string>& names() const { return names_; }

private:
    void claim(const std::string& name);
    std::filesystem::path root_;
    std::set<std::string> names_;
};

}  // namespace assetgen
