// A hash table keyed by object addresses: one flat array, no allocation per entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Open addressing with linear probing; an erase shifts the entries behind
// it back, so no tombstones build up. The services look their targets up in
// it several times per node and frame. The null address is a key like any
// other, kept beside the array.
template <typename V>
class PointerMap {
public:
    // The value under key, or null.
    V* find(const void* key) {
        if (!key) return hasNull_ ? &nullValue_ : nullptr;
        if (size_ == 0) return nullptr;
        for (std::size_t i = home(key);; i = (i + 1) & mask_) {
            if (slots_[i].key == key) return &slots_[i].value;
            if (!slots_[i].key) return nullptr;
        }
    }
    const V* find(const void* key) const { return const_cast<PointerMap*>(this)->find(key); }
    bool contains(const void* key) const { return find(key) != nullptr; }

    // The value under key, made (value-initialised) when missing.
    V& operator[](const void* key) {
        if (V* v = find(key)) return *v;
        if (!key) {
            hasNull_ = true;
            nullValue_ = V();
            return nullValue_;
        }
        if ((size_ + 1) * 2 > slots_.size()) grow();
        std::size_t i = home(key);
        while (slots_[i].key) i = (i + 1) & mask_;
        slots_[i].key = key;
        slots_[i].value = V();
        ++size_;
        return slots_[i].value;
    }

    // Drops key; false when it was not there.
    bool erase(const void* key) {
        if (!key) {
            const bool had = hasNull_;
            hasNull_ = false;
            nullValue_ = V();
            return had;
        }
        if (size_ == 0) return false;
        std::size_t hole = home(key);
        while (slots_[hole].key != key) {
            if (!slots_[hole].key) return false;
            hole = (hole + 1) & mask_;
        }
        // Entries after the hole that could live there move back into it.
        for (std::size_t j = (hole + 1) & mask_; slots_[j].key; j = (j + 1) & mask_) {
            const std::size_t want = home(slots_[j].key);
            const bool staysPut = hole <= j ? (hole < want && want <= j) : (hole < want || want <= j);
            if (staysPut) continue;
            slots_[hole] = std::move(slots_[j]);
            hole = j;
        }
        slots_[hole] = Slot();
        --size_;
        return true;
    }

    void clear() {
        for (Slot& s : slots_) s = Slot();
        size_ = 0;
        hasNull_ = false;
        nullValue_ = V();
    }
    std::size_t size() const { return size_ + (hasNull_ ? 1 : 0); }
    bool empty() const { return size() == 0; }

private:
    struct Slot {
        const void* key = nullptr;
        V value{};
    };

    std::size_t home(const void* key) const {
        // Fibonacci hashing: addresses share their low bits, the product's high bits do not.
        const auto h =
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> shift_);
    }

    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        const std::size_t capacity = old.empty() ? 16 : old.size() * 2;
        slots_.resize(capacity);
        mask_ = capacity - 1;
        shift_ = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
        size_ = 0;
        for (Slot& s : old)
            if (s.key) {
                std::size_t i = home(s.key);
                while (slots_[i].key) i = (i + 1) & mask_;
                slots_[i] = std::move(s);
                ++size_;
            }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
    bool hasNull_ = false;
    V nullValue_{};
};

}  // namespace engine
