// What callers found under short file names, kept while the file layer's look-ups stand.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

// Results by the name they were found under, for one FileUtils::lookupGeneration():
// a name asked for again skips the search. Under another generation nothing is
// found, and the first result remembered there starts the map afresh. Only
// found names belong here, since a missing file may still be written later.
template <typename T>
class FoundNames {
public:
    // The result for name under generation, or nullptr.
    const T* find(const std::string& name, unsigned long generation) const {
        if (generation != generation_) return nullptr;
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : &it->second;
    }
    void remember(const std::string& name, unsigned long generation, T value) {
        if (generation != generation_) {
            byName_.clear();
            generation_ = generation;
        }
        byName_[name] = std::move(value);
    }
    void clear() { byName_.clear(); }

private:
    std::unordered_map<std::string, T> byName_;
    unsigned long generation_ = 0;
};

}  // namespace engine
