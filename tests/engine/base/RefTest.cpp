// Reference counting, the autorelease pool and the retaining vector.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"

using namespace engine;

namespace {
// Checks when counted objects die: through a pool that gives up its reference at drain, and
// through vectors that retain what they store. A Probe adds one to the test's own counter as it is
// destroyed, so deaths can be read without touching freed memory. The last test holds the task
// queue to the pool's rule: work added during a drain waits for the next.
struct Probe : Ref {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};
}  // namespace

TEST(Ref, PoolDropsTheCreatorsReferenceAtDrain) {
    int deaths = 0;
    auto* p = new Probe(&deaths);
    p->autorelease();
    RefPtr<Probe> held(p);
    // One reference is the creator's, now owed to the pool, and one belongs to held; the drain
    // takes only the first.
    EXPECT_EQ(p->referenceCount(), 2u);
    AutoreleasePool::current().drain();
    EXPECT_EQ(p->referenceCount(), 1u);
    EXPECT_EQ(deaths, 0);
    held.reset();
    EXPECT_EQ(deaths, 1);
}

TEST(Ref, ObjectsQueuedWhileDrainingWaitForTheNextDrain) {
    struct Queuer : Probe {
        Queuer(int* deaths, Ref* next) : Probe(deaths), next_(next) {}
        ~Queuer() override { next_->autorelease(); }
        Ref* next_;
    };
    int deaths = 0;
    auto& pool = AutoreleasePool::current();
    for (int round = 0; round < 2; ++round) {  // the second round reuses the pool's memory
        auto* later = new Probe(&deaths);
        (new Queuer(&deaths, later))->autorelease();
        pool.drain();
        // Round 0 expects 1 and then 2 deaths, round 1 expects 3 and then 4: the Queuer dies
        // first, and its destructor queues later.
        EXPECT_EQ(deaths, 2 * round + 1);
        EXPECT_TRUE(pool.contains(later));
        pool.drain();
        EXPECT_EQ(deaths, 2 * round + 2);
        EXPECT_FALSE(pool.contains(later));
    }
}

TEST(Ref, RefVectorRetainsUntilErasedOrCleared) {
    int deaths = 0;
    RefVector<Probe> v;
    {
        RefPtr<Probe> a = adoptRef(new Probe(&deaths));
        RefPtr<Probe> b = adoptRef(new Probe(&deaths));
        v.pushBack(a.get());
        v.pushBack(b.get());
        v.pushBack(a.get());
    }
    EXPECT_EQ(deaths, 0);
    // Entry 1 is b, which is stored only once, so the index is unambiguous.
    EXPECT_EQ(v.indexOf(v[1]), 1);
    EXPECT_TRUE(v.eraseObject(v[0]));  // first of the two a's
    EXPECT_EQ(deaths, 0);
    // The copy holds references of its own, so clearing v destroys nothing.
    RefVector<Probe> copy = v;
    v.clear();
    EXPECT_EQ(deaths, 0);
    copy.clear();
    EXPECT_EQ(deaths, 2);
}

TEST(MainQueue, RunsInPostOrderAndDefersTasksPostedWhileDraining) {
    std::vector<int> seen;
    auto& q = MainQueue::instance();
    q.clear();
    q.post([&] { seen.push_back(1); });
    q.post([&] {
        seen.push_back(2);
        q.post([&] { seen.push_back(4); });
    });
    q.post([&] { seen.push_back(3); });
    q.drain();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    q.drain();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}
