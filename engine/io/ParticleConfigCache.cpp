// The parsed-effect cache, checked against each file's stamp on use.
#include "engine/io/ParticleConfigCache.h"

#include <sys/stat.h>

#include <optional>
#include <unordered_map>

#include "engine/io/FileUtils.h"

namespace engine {
namespace {

// What tells one version of a file from another without reading it.
struct FileStamp {
    long long size = 0;
    long long seconds = 0, nanoseconds = 0;
    unsigned long long device = 0, inode = 0;

    bool operator==(const FileStamp& o) const {
        return size == o.size && seconds == o.seconds && nanoseconds == o.nanoseconds && device == o.device &&
               inode == o.inode;
    }
};

// One system call, where the file-system library would take one per figure.
std::optional<FileStamp> stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    FileStamp s;
    s.size = static_cast<long long>(st.st_size);
    s.seconds = static_cast<long long>(st.st_mtim.tv_sec);
    s.nanoseconds = static_cast<long long>(st.st_mtim.tv_nsec);
    s.device = static_cast<unsigned long long>(st.st_dev);
    s.inode = static_cast<unsigned long long>(st.st_ino);
    return s;
}

struct Entry {
    FileStamp stamp;
    std::shared_ptr<const ParticleConfig> config;
};

std::unordered_map<std::string, Entry>& entries() {
    static std::unordered_map<std::string, Entry> byPath;
    return byPath;
}

}  // namespace

std::shared_ptr<const ParticleConfig> loadCachedParticleConfig(const std::string& name, std::string* error) {
    const std::string path = FileUtils::instance().fullPathForFilename(name);
    // Taken before the read: a file changed during it is read again next time.
    const std::optional<FileStamp> stamp = path.empty() ? std::nullopt : stampOf(path);
    auto& kept = entries();
    if (stamp) {
        auto it = kept.find(path);
        if (it != kept.end() && it->second.stamp == *stamp) {
            if (error) error->clear();
            return it->second.config;
        }
    }
    std::optional<ParticleConfig> config = loadParticleConfig(name, error);
    if (!config || !stamp) {
        if (!path.empty()) kept.erase(path);
        return config ? std::make_shared<const ParticleConfig>(std::move(*config)) : nullptr;
    }
    auto shared = std::make_shared<const ParticleConfig>(std::move(*config));
    kept[path] = Entry{*stamp, shared};
    return shared;
}

void purgeParticleConfigs() {
    entries().clear();
}

std::size_t cachedParticleConfigCount() {
    return entries().size();
}

}  // namespace engine
