// Finds asset files by bare name over an ordered list of search paths.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
    // Drops the cached name look-ups and folder listings (after files were
    // added or removed under the search paths).
    void purgeCachedEntries();
    // Look-ups read each search folder's listing once and answer from it
    // instead of asking the file system for every candidate (on by default;
    // off only to measure the difference). A change purges the caches.
    void setFolderListings(bool on);
    bool folderListings() const;
    // How many folder listings are kept (only folders that exist have one).
    std::size_t listingCount() const;
    // A number that changes whenever found names may resolve differently
    // (root, paths or listings changed, caches purged): while it stays, a
    // name once found keeps its full path, so callers may keep their own
    // results for found names under it.
    unsigned long lookupGeneration() const { return generation_.load(std::memory_order_acquire); }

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
    // The first candidate for name that is a file, asking the file system.
    std::string searchLocked(const std::string& name) const;
    // The same by the folder listings.
    std::string listedSearchLocked(const std::string& name) const;
    // The search folders made whole and normal, then the root; remade when the paths change.
    const std::vector<std::string>& searchFoldersLocked() const;
    // By the listings, then (for a complete miss) asking the file system.
    std::string findLocked(const std::string& name) const;
    // Whether folder holds a regular file of that name, by its listing.
    bool isListedLocked(const std::string& folder, const std::string& file) const;
    // Forgets the name look-ups; the listings are compared again on use.
    void changedLocked();

    mutable std::mutex mutex_;
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::unordered_map<std::string, std::string> cache_;
    // The regular files directly in a folder (links followed), as of the
    // folder's modification time. Kept over changes of the paths and over
    // reset(): the first use after a change compares the folder's time
    // again (one stat instead of one per candidate) and lists it anew when
    // entries were added or removed.
    struct Listing {
        std::unordered_set<std::string> files;
        std::filesystem::file_time_type stamp;
        unsigned long checkedIn = 0;  // generation_ it was last compared in
    };
    mutable std::unordered_map<std::string, Listing> listings_;
    std::atomic<unsigned long> generation_{1};  // advanced by every change of root or paths
    mutable std::vector<std::string> folders_;  // search folders, then the root
    mutable unsigned long foldersFor_ = 0;      // generation_ folders_ were made in
    bool useListings_ = true;
};

}  // namespace engine
