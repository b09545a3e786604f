// Asset look-up over search paths, whole-file reads and the writable folder.
#include "engine/io/FileUtils.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// A plain stat: building a path object for every candidate of a search
// cost more than asking the file system.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The regular files directly in folder (none when it cannot be read).
std::unordered_set<std::string> listFolder(const std::string& folder) {
    std::unordered_set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_regular_file(typeEc)) names.insert(it->path().filename().string());
    }
    return names;
}

std::string defaultWritablePath() {
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = ".";
    return (tmp / "velmora-data").string();
}

// Whether name is relative and each of its '/'-separated parts passes ok
// (by hand rather than through fs::path: every sprite's picture name passes
// here, and splitting it into path parts allocates).
template <typename PartOk>
bool relativeWithParts(const std::string& name, PartOk ok) {
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = name.find('/', start);
        const std::size_t length = (end == std::string::npos ? name.size() : end) - start;
        if (!ok(name.data() + start, length)) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

bool isDotDot(const char* part, std::size_t length) {
    return length == 2 && part[0] == '.' && part[1] == '.';
}

// A relative name of non-empty parts, none of them "." or "..".
bool isPlainName(const std::string& name) {
    return relativeWithParts(name, [](const char* part, std::size_t length) {
        return length > 0 && !(length == 1 && part[0] == '.') && !isDotDot(part, length);
    });
}

// A found file's path as look-ups give it: normal, made so unless it is already
// (a normal folder joined with a plain name).
std::string foundPath(const std::string& path, bool normalAlready) {
    return normalAlready ? path : fs::path(path).lexically_normal().string();
}

}  // namespace

FileUtils::FileUtils() : writablePath_(defaultWritablePath()) {}

FileUtils& FileUtils::instance() {
    static FileUtils utils;
    return utils;
}

void FileUtils::reset() {
    FileUtils& f = instance();
    std::lock_guard<std::mutex> lock(f.mutex_);
    f.root_.clear();
    f.searchPaths_.clear();
    f.writablePath_ = defaultWritablePath();
    f.changedLocked();
    f.useListings_ = true;
}

void FileUtils::changedLocked() {
    cache_.clear();
    ++generation_;
}

void FileUtils::setAssetRoot(const std::string& root) {
    std::lock_guard<std::mutex> lock(mutex_);
    root_ = root;
    changedLocked();
}

std::string FileUtils::getAssetRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return root_;
}

void FileUtils::addSearchPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.push_back(path);
    changedLocked();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_ = paths;
    changedLocked();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

bool FileUtils::isSafeName(const std::string& name) {
    return relativeWithParts(name,
                             [](const char* part, std::size_t length) { return !isDotDot(part, length); });
}

bool FileUtils::isListedLocked(const std::string& folder, const std::string& file) const {
    auto it = listings_.find(folder);
    if (it == listings_.end() || it->second.checkedIn != generation_) {
        std::error_code ec;
        auto stamp = fs::last_write_time(folder, ec);
        if (ec) {
            // No such folder: nothing is kept for it, so names made up of
            // folders that do not exist cannot make the listings grow.
            if (it != listings_.end()) listings_.erase(it);
            return false;
        }
        if (it == listings_.end()) it = listings_.emplace(folder, Listing()).first;
        Listing& listing = it->second;
        if (listing.checkedIn == 0 || stamp != listing.stamp) {
            listing.files = listFolder(folder);
            listing.stamp = stamp;
        }
        listing.checkedIn = generation_;
    }
    return it->second.files.count(file) != 0;
}

const std::vector<std::string>& FileUtils::searchFoldersLocked() const {
    if (foldersFor_ != generation_) {
        // The candidate folders in order, each made once per change.
        folders_.clear();
        const fs::path root(root_);
        auto add = [this](const fs::path& p) {
            std::string f = p.lexically_normal().string();
            while (f.size() > 1 && f.back() == '/') f.pop_back();
            folders_.push_back(f.empty() ? "." : f);
        };
        for (const auto& sp : searchPaths_) {
            fs::path dir(sp);
            add(dir.is_absolute() ? dir : root / dir);
        }
        if (!root_.empty()) add(root);
        foldersFor_ = generation_;
    }
    return folders_;
}

std::string FileUtils::listedSearchLocked(const std::string& name) const {
    const std::vector<std::string>& folders = searchFoldersLocked();
    const std::size_t slash = name.rfind('/');
    const std::string sub = slash == std::string::npos ? std::string() : name.substr(0, slash);
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    // The folders are normal already: joined with a plain name they stay so.
    const bool plain = isPlainName(name);
    std::string dir;
    for (const auto& f : folders) {
        const std::string& folder = sub.empty() ? f : (dir = f + "/" + sub);
        if (!isListedLocked(folder, file)) continue;
        return foundPath(folder + "/" + file, plain && f != ".");
    }
    if (isRegularFile(name)) return foundPath(name, false);
    return std::string();
}

std::string FileUtils::searchLocked(const std::string& name) const {
    // The folders are normal already: joined with a plain name they stay so.
    const bool plain = isPlainName(name);
    std::string candidate;
    for (const auto& folder : searchFoldersLocked()) {
        candidate.assign(folder).append("/").append(name);
        if (!isRegularFile(candidate)) continue;
        return foundPath(candidate, plain && folder != ".");
    }
    if (isRegularFile(name)) return foundPath(name, false);
    return std::string();
}

std::string FileUtils::findLocked(const std::string& name) const {
    if (!useListings_) return searchLocked(name);
    std::string found = listedSearchLocked(name);
    if (!found.empty()) return found;
    // Nothing anywhere, by the listings: ask the file system itself, so a
    // file written since a folder was listed is still found.
    found = searchLocked(name);
    if (!found.empty()) listings_.clear();  // one of them is out of date
    return found;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    {
        // Only names that passed the check below are cached.
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = cache_.find(name);
        if (it != cache_.end()) return it->second;
    }
    if (!isSafeName(name)) {
        if (!name.empty()) VLOG("FileUtils: refused file name \"%s\"", name.c_str());
        return std::string();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    std::string found = findLocked(name);
    // Only hits are cached: a missing file may still be written later.
    if (!found.empty()) cache_.emplace(name, found);
    return found;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& path) {
    // Opened without waiting, so a FIFO or device under the name cannot
    // block; only a regular file is read, its size taken from the open file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > kMaxFileSize) {
        VLOG("FileUtils: \"%s\" is too large (%ju bytes)", path.c_str(), size);
        return std::nullopt;
    }
    std::vector<uint8_t> data(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;  // an error, or the file got shorter
        done += static_cast<std::size_t>(n);
    }
    return data;
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return readFile(path);
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    auto data = getDataFromFile(name);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(mutex_);
    changedLocked();
    listings_.clear();
}

void FileUtils::setFolderListings(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (on == useListings_) return;
    useListings_ = on;
    changedLocked();
    listings_.clear();
}

bool FileUtils::folderListings() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return useListings_;
}

std::size_t FileUtils::listingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return listings_.size();
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = path;
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path = writablePath_;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) VLOG("FileUtils: cannot create writable folder \"%s\": %s", path.c_str(), ec.message().c_str());
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace engine
