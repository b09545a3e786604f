// Asset look-up over search paths, whole-file reads and the writable folder.
#include "engine/io/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string defaultWritablePath() {
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = ".";
    return (tmp / "velmora-data").string();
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
    f.cache_.clear();
}

void FileUtils::setAssetRoot(const std::string& root) {
    std::lock_guard<std::mutex> lock(mutex_);
    root_ = root;
    cache_.clear();
}

std::string FileUtils::getAssetRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return root_;
}

void FileUtils::addSearchPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.push_back(path);
    cache_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_ = paths;
    cache_.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

bool FileUtils::isSafeName(const std::string& name) {
    if (name.empty()) return false;
    fs::path p(name);
    if (p.is_absolute() || p.has_root_path()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

std::string FileUtils::searchLocked(const std::string& name) const {
    const fs::path root(root_);
    for (const auto& sp : searchPaths_) {
        fs::path dir(sp);
        fs::path candidate = (dir.is_absolute() ? dir : root / dir) / name;
        if (isRegularFile(candidate)) return candidate.lexically_normal().string();
    }
    if (!root_.empty()) {
        fs::path candidate = root / name;
        if (isRegularFile(candidate)) return candidate.lexically_normal().string();
    }
    if (isRegularFile(name)) return fs::path(name).lexically_normal().string();
    return std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (!isSafeName(name)) {
        if (!name.empty()) VLOG("FileUtils: refused file name \"%s\"", name.c_str());
        return std::string();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    std::string found = searchLocked(name);
    // Only hits are cached: a missing file may still be written later.
    if (!found.empty()) cache_.emplace(name, found);
    return found;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    if (size > kMaxFileSize) {
        VLOG("FileUtils: \"%s\" is too large (%ju bytes)", path.c_str(), static_cast<uintmax_t>(size));
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> data(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) {
        return std::nullopt;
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
    cache_.clear();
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
