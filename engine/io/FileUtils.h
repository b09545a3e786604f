// Finds asset files by bare name over an ordered list of search paths.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Names come from content (node files, sheets, maps), so a name with a ".."
// segment or an absolute name is refused rather than allowed to leave the
// asset root. Search paths and the root are set by code and are trusted.
// Thread-safe: the background picture loader reads through it too.
class FileUtils {
public:
    // The process-wide instance.
    static FileUtils& instance();
    // Forgets root, search paths, writable folder and cache (tests).
    static void reset();

    // Folder that relative search paths and bare names are resolved against.
    void setAssetRoot(const std::string& root);
    std::string getAssetRoot() const;

    // Appends one search path (relative to the root, or absolute).
    void addSearchPath(const std::string& path);
    // Replaces the whole list.
    void setSearchPaths(const std::vector<std::string>& paths);
    // The list as given, in order.
    std::vector<std::string> getSearchPaths() const;

    // The first existing file among: each search path joined with name, the
    // root joined with name, then name itself. Empty when none exists or the
    // name is refused.
    std::string fullPathForFilename(const std::string& name) const;
    // Whether fullPathForFilename finds the name.
    bool isFileExist(const std::string& name) const;
    // The whole file behind a name; nothing when it is missing or unreadable.
    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& name) const;
    // The same as text.
    std::optional<std::string> getStringFromFile(const std::string& name) const;
    // Drops the cached name look-ups (after files were added or removed).
    void purgeCachedEntries();

    // Folder for saved data; created on demand by getWritablePath.
    void setWritablePath(const std::string& path);
    // The writable folder, ending in '/'; created if missing.
    std::string getWritablePath() const;

    // Whether a content name may be looked up at all (no "..", not absolute).
    static bool isSafeName(const std::string& name);
    // Reads a file by its real path (trusted callers: tools, tests).
    static std::optional<std::vector<uint8_t>> readFile(const std::string& path);

    // Files above this size are refused rather than read into memory.
    static constexpr std::uintmax_t kMaxFileSize = 256u * 1024 * 1024;

private:
    FileUtils();
    std::string searchLocked(const std::string& name) const;

    mutable std::mutex mutex_;
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::unordered_map<std::string, std::string> cache_;
};

}  // namespace engine
