// The pool of pixel buffers left by dropped pictures.
#include "engine/io/PixelMemory.h"

#include <map>
#include <mutex>
#include <utility>

namespace engine {
namespace {

// Recycles large pixel buffers through one process-wide store ordered by capacity. give() files a
// buffer under its capacity and take() removes the smallest one that fits, both under the same
// mutex. The kept total must equal the sum of the stored keys, so each change to the map adjusts
// it under the same lock.
struct Pool {
    std::mutex mutex;
    std::multimap<std::size_t, std::vector<uint8_t>> byCapacity;
    std::size_t kept = 0;
};

Pool& pool() {
    static Pool* p = new Pool();  // never destroyed: textures may die during exit
    return *p;
}

}  // namespace

std::vector<uint8_t> PixelMemory::take(std::size_t bytes) {
    std::vector<uint8_t> out;
    if (bytes >= kSmallestKept) {
        Pool& p = pool();
        std::lock_guard<std::mutex> lock(p.mutex);
        auto it = p.byCapacity.lower_bound(bytes);
        // lower_bound makes the difference zero or more. A request for 1000000 bytes accepts a
        // capacity up to 1250000.
        if (it != p.byCapacity.end() && it->first - bytes <= bytes / 4) {
            out = std::move(it->second);
            p.kept -= it->first;
            p.byCapacity.erase(it);
        }
    }
    out.clear();
    out.reserve(bytes);
    return out;
}

void PixelMemory::give(std::vector<uint8_t>&& buffer) {
    std::vector<uint8_t> dropped = std::move(buffer);  // freed after the lock is let go
    const std::size_t capacity = dropped.capacity();
    if (capacity < kSmallestKept) return;
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (p.kept + capacity > kKeptBytes) return;
    p.kept += capacity;
    p.byCapacity.emplace(capacity, std::move(dropped));
}

std::size_t PixelMemory::keptBytes() {
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.kept;
}

void PixelMemory::clear() {
    // Declared before the lock, so it is destroyed after it and the memory is freed with the mutex
    // released.
    std::multimap<std::size_t, std::vector<uint8_t>> dropped;
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    dropped.swap(p.byCapacity);
    p.kept = 0;
}

}  // namespace engine
