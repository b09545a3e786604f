// The address-keyed hash table: look-ups, inserts and erases agree with std::unordered_map through growth and
// wrap-around.
#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "engine/base/PointerMap.h"

namespace engine {
namespace {

TEST(PointerMap, AgreesWithAStandardMapThroughRandomInsertsAndErases) {
    // Addresses as the services see them: neighbours in one block, 8 apart,
    // plus the null address.
    std::vector<char> block(8 * 600);
    std::vector<const void*> keys{nullptr};
    for (std::size_t i = 0; i < 600; ++i) keys.push_back(&block[i * 8]);

    std::mt19937 rng(7);
    PointerMap<int> map;
    std::unordered_map<const void*, int> reference;
    for (int step = 0; step < 20000; ++step) {
        const void* key = keys[rng() % keys.size()];
        switch (rng() % 3) {
            case 0:
                map[key] = step;
                reference[key] = step;
                break;
            case 1:
                EXPECT_EQ(map.erase(key), reference.erase(key) == 1);
                break;
            default: {
                const int* found = map.find(key);
                auto it = reference.find(key);
                ASSERT_EQ(found != nullptr, it != reference.end()) << step;
                if (found) {
                    EXPECT_EQ(*found, it->second);
                }
            }
        }
        ASSERT_EQ(map.size(), reference.size()) << step;
    }
    // Every key answers as the reference does, present or not.
    for (const void* key : keys) {
        const int* found = map.find(key);
        ASSERT_EQ(found != nullptr, reference.count(key) == 1);
        if (found) {
            EXPECT_EQ(*found, reference[key]);
        }
    }
    map.clear();
    EXPECT_TRUE(map.empty());
    for (const void* key : keys) EXPECT_FALSE(map.contains(key));
}

}  // namespace
}  // namespace engine
