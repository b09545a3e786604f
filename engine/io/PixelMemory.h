// Keeps the memory of dropped pictures for the next pictures decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Memory the process has not used before costs the kernel a fault and a
// cleared page for every 4 KB. Pictures come and go in batches (one scene's
// are dropped, the next one's loaded), so the buffers of dropped pictures
// are kept, up to kKeptBytes in all, and handed to the next picture that
// fits one. Thread-safe: loader threads decode into taken buffers.
class PixelMemory {
public:
    static constexpr std::size_t kKeptBytes = 32u << 20;
    // Buffers smaller than this come cheaply from the allocator and are not kept.
    static constexpr std::size_t kSmallestKept = 64u << 10;

    // An empty buffer with room for at least bytes: a kept one when one is
    // large enough but at most a quarter larger (the picture keeps all of
    // it), else a new one.
    static std::vector<uint8_t> take(std::size_t bytes);
    // Keeps the buffer's memory for a later take(); a small buffer, or one
    // that would take the kept total over kKeptBytes, is freed.
    static void give(std::vector<uint8_t>&& buffer);
    // The bytes kept now (tests).
    static std::size_t keptBytes();
    // Frees every kept buffer.
    static void clear();
};

}  // namespace engine
