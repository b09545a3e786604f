// Synchronous and background loading, placeholders and call-back order.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "IoTestUtil.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Scramble.h"
#include "engine/io/Texture.h"
#include "engine/io/TextureCache.h"

namespace {

using engine::Texture;
using engine::TextureCache;

// Each test gets its own temporary directory with "pics" as the only search path set here, so the
// name "a.png" stands for pics/a.png in it. A typical test writes picture files, asks the cache
// for them, then lets the loader finish, runs the main queue and compares what arrived. The cache,
// the file layer, the main queue and the log sink are shared by the whole process, so they are put
// back around each test and nothing carries over to the next one.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::reset();
        engine::FileUtils::instance().setAssetRoot(dir.str());
        engine::FileUtils::instance().addSearchPath("pics");
        engine::MainQueue::instance().clear();
        // The sink writes into this fixture's own vector, so TearDown has to take it out again
        // before the fixture is destroyed.
        engine::setLogSink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        // The cache goes first: its reset joins the loader, so no thread can still add work to the
        // main queue when the next line clears it. The log sink goes last, so a line logged during
        // the earlier steps still lands in a live vector.
        TextureCache::reset();
        engine::MainQueue::instance().clear();
        engine::AutoreleasePool::current().drain();
        engine::FileUtils::reset();
        engine::setLogSink(nullptr);
    }
    static TextureCache& cache() { return TextureCache::instance(); }
    // Lets the loader finish and runs the call-backs as a frame would.
    static void settle() {
        // The order matters: waiting first means all requested loads are ready, the drain then
        // runs their call-backs, and only after that may the pool let go of objects those
        // call-backs were handed.
        cache().waitForQuiet();
        engine::MainQueue::instance().drain();
        engine::AutoreleasePool::current().drain();
    }
    iotest::TempDir dir;
    std::vector<std::string> log;
};

TEST_F(TextureCacheTest, SynchronousLoadsAreCachedByFullPath) {
    dir.write("pics/a.png", iotest::pngBytes(6, 4, 1));
    Texture* t = cache().addImage("a.png");
    engine::AutoreleasePool::current().drain();  // the cache keeps it alive
    EXPECT_EQ(6, t->pixelWidth());
    EXPECT_EQ(4, t->pixelHeight());
    EXPECT_FALSE(t->isPlaceholder());
    // The key is the full path, not the name asked for. That is why a look-up by "a.png" and one
    // by the key meet at the same single entry.
    EXPECT_EQ((dir.path() / "pics/a.png").string(), t->key());
    EXPECT_EQ(t, cache().addImage("a.png"));
    EXPECT_EQ(t, cache().getTextureForKey("a.png"));
    EXPECT_EQ(t, cache().getTextureForKey(t->key()));
    EXPECT_EQ(1u, cache().textureCount());

    // Held before the removal so that t stays valid after the cache lets go. It also keeps the old
    // object's address taken, which is what makes the later pointer comparison with the reloaded
    // texture meaningful.
    engine::RefPtr<Texture> held(t);
    cache().removeTexture(t);
    EXPECT_EQ(nullptr, cache().getTextureForKey("a.png"));
    EXPECT_EQ(1u, held->referenceCount());  // still usable by whoever holds it
    Texture* again = cache().addImage("a.png");
    EXPECT_NE(t, again);
    cache().removeAllTextures();
    EXPECT_EQ(0u, cache().textureCount());
}

// A name found once is answered by its name; the answer follows the file
// layer when the paths change, and a name not found yet finds its file later.
TEST_F(TextureCacheTest, ANameFollowsThePathsAndAFileWrittenLater) {
    // The two files share a name but differ in size, so the width alone (6 or 3) tells which of
    // them was loaded.
    dir.write("pics/a.png", iotest::pngBytes(6, 4, 1));
    dir.write("other/a.png", iotest::pngBytes(3, 9, 2));
    Texture* first = cache().addImage("a.png");
    EXPECT_EQ(first, cache().addImage("a.png"));
    engine::FileUtils::instance().setSearchPaths({"other", "pics"});
    Texture* other = cache().addImage("a.png");
    EXPECT_EQ(3, other->pixelWidth());
    engine::FileUtils::instance().setSearchPaths({"pics"});
    // Entries are kept by full path, so the texture of pics/a.png stayed in the cache while
    // "other" came first, and the same object comes back.
    EXPECT_EQ(first, cache().addImage("a.png"));
    cache().removeAllTextures();
    Texture* reloaded = cache().addImage("a.png");
    // Judged by its width and not by comparing pointers, because a new texture may be placed at
    // the address of a freed one.
    EXPECT_EQ(6, reloaded->pixelWidth());
    EXPECT_EQ(1u, cache().textureCount());

    // The placeholder given for a name without a file must not settle that name for good: once the
    // file exists, the next request has to find it and return the real picture.
    EXPECT_TRUE(cache().addImage("late.png")->isPlaceholder());
    dir.write("pics/late.png", iotest::pngBytes(5, 5, 3));
    Texture* late = cache().addImage("late.png");
    EXPECT_FALSE(late->isPlaceholder());
    EXPECT_EQ(late, cache().addImage("late.png"));
}

TEST_F(TextureCacheTest, MissingAndCorruptPicturesGiveCachedPlaceholders) {
    // The 8-byte PNG signature is intact and only what follows is junk, so the file looks like a
    // PNG until it is decoded. The length 17 is 8 signature bytes, 8 characters and the literal's
    // closing zero byte.
    dir.write("pics/bad.png", std::string("\x89PNG\r\n\x1a\n garbage", 17));
    for (const char* name : {"nothere.png", "bad.png"}) {
        SCOPED_TRACE(name);
        // Emptied for each name, so the count of one below belongs to this name alone.
        log.clear();
        Texture* t = cache().addImage(name);
        ASSERT_NE(nullptr, t);
        EXPECT_TRUE(t->isPlaceholder());
        EXPECT_EQ(2, t->pixelWidth());
        ASSERT_EQ(1u, log.size());
        EXPECT_NE(std::string::npos, log[0].find(name));
        EXPECT_EQ(t, cache().addImage(name));
        EXPECT_EQ(1u, log.size());  // cached: not retried or logged again
    }
}

TEST_F(TextureCacheTest, UnusedPlaceholdersCanBeForgottenAndRealTexturesStay) {
    dir.write("pics/a.png", iotest::pngBytes(6, 4, 1));
    Texture* real = cache().addImage("a.png");
    engine::RefPtr<Texture> held(cache().addImage("held.png"));
    cache().addImage("gone.png");
    // After the drain the pool holds nothing more, so gone.png is kept by the cache alone while
    // held.png has the reference in held as well. That difference is what the clean-up goes by.
    engine::AutoreleasePool::current().drain();
    ASSERT_EQ(3u, cache().textureCount());
    EXPECT_EQ(1u, cache().removeUnusedPlaceholders());  // gone.png; held.png is still in use
    EXPECT_EQ(nullptr, cache().getTextureForKey("gone.png"));
    // The real picture has no holder outside the cache either, yet it stays, because only
    // placeholders are candidates.
    EXPECT_EQ(real, cache().getTextureForKey("a.png"));
    EXPECT_EQ(held.get(), cache().getTextureForKey("held.png"));
}

TEST_F(TextureCacheTest, FiftyBackgroundLoadsCallBackInRequestOrderOnTheMainThread) {
    const int kCount = 50;
    for (int i = 0; i < kCount; ++i) {
        // Sizes vary so later pictures can finish faster than earlier ones.
        const int side = (i % 5 == 0) ? 120 : 4 + i;
        // The index also seeds the pattern, so each picture has its own content and p5.png can
        // later be checked pixel by pixel against patternPixels(120, 120, 5).
        dir.write("pics/p" + std::to_string(i) + ".png", iotest::pngBytes(side, side, i));
    }
    // Loaded ahead of the others, so its later request could be answered at once. It must still
    // arrive in its turn and be this very object.
    Texture* cachedBefore = cache().addImage("p7.png");
    const auto mainThread = std::this_thread::get_id();

    std::vector<std::string> arrived;
    std::vector<Texture*> textures;
    bool offMain = false;
    auto request = [&](const std::string& name) {
        // The name is copied into the call-back, which runs long after this helper has returned.
        cache().addImageAsync(name, [&, name](Texture* t) {
            if (std::this_thread::get_id() != mainThread) offMain = true;
            arrived.push_back(name);
            textures.push_back(t);
        });
    };
    std::vector<std::string> expected;
    for (int i = 0; i < kCount; ++i) {
        expected.push_back("p" + std::to_string(i) + ".png");
        // Added after p20, the missing picture takes index 21, and the second p3.png lands at
        // index 32 after p30. Up to index 20 the position equals the picture's number, which the
        // checks on textures[3], [5] and [7] rely on. In all, 52 requests are made.
        if (i == 20) expected.push_back("gone.png");
        if (i == 30) expected.push_back("p3.png");  // the same picture twice
    }
    for (const auto& name : expected) request(name);

    // Nothing is delivered outside a drain of the main queue.
    cache().waitForQuiet();
    // All loading is done by now, yet no call-back has run. This also keeps the loader's threads
    // from touching these local vectors.
    EXPECT_TRUE(arrived.empty());
    engine::MainQueue::instance().drain();

    EXPECT_FALSE(offMain);
    // An assertion and not an expectation, since the loop below indexes textures by the positions
    // in arrived.
    ASSERT_EQ(expected, arrived);
    for (std::size_t i = 0; i < arrived.size(); ++i) {
        SCOPED_TRACE(arrived[i]);
        ASSERT_NE(nullptr, textures[i]);
        EXPECT_EQ(arrived[i] == "gone.png", textures[i]->isPlaceholder());
        EXPECT_EQ(textures[i], cache().getTextureForKey(arrived[i]));
    }
    EXPECT_EQ(cachedBefore, textures[7]);
    const auto& p5 = textures[5];
    EXPECT_EQ(120, p5->pixelWidth());
    EXPECT_EQ(iotest::patternPixels(120, 120, 5), p5->pixels());
    EXPECT_EQ(textures[3], cache().getTextureForKey("p3.png"));
    // Fifty pictures and one placeholder for gone.png make 51 entries; the repeated p3.png shares
    // the entry of the first request.
    EXPECT_EQ(static_cast<std::size_t>(kCount + 1), cache().textureCount());
    settle();
}

TEST_F(TextureCacheTest, ScrambledPicturesDecodeWhenAskedForAsScrambled) {
    auto png = iotest::pngBytes(40, 30, 3);
    // The buffer is scrambled in place, and both files get the same bytes: s.png goes through the
    // background path and t.png through the synchronous one.
    engine::scramble(png);
    dir.write("pics/s.png", png);
    dir.write("pics/t.png", png);
    using Coding = TextureCache::Coding;
    std::vector<Texture*> arrived;
    auto keep = [&arrived](Texture* t) { arrived.push_back(t); };
    cache().addImageAsync("s.png", keep, Coding::Scrambled);
    cache().addImageAsync("missing.png", keep, Coding::Scrambled);
    settle();
    ASSERT_EQ(arrived.size(), 2u);
    EXPECT_FALSE(arrived[0]->isPlaceholder());
    EXPECT_EQ(arrived[0]->pixels(), iotest::patternPixels(40, 30, 3));
    EXPECT_TRUE(arrived[1]->isPlaceholder());
    EXPECT_EQ(cache().addImage("t.png", Coding::Scrambled)->pixels(), iotest::patternPixels(40, 30, 3));
    // As it is stored, it is no picture.
    cache().removeAllTextures();
    // The cache had to be emptied first, otherwise the texture already decoded from s.png would be
    // the answer. Loaded without the coding argument, the scrambled bytes are read as they are and
    // fail to decode.
    EXPECT_TRUE(cache().addImage("s.png")->isPlaceholder());
}

TEST_F(TextureCacheTest, LoaderThreadsFollowTheCoresTheProcessMayUse) {
    // No count known (0) counts as one core.
    const std::pair<unsigned, unsigned> rule[] = {{0, 2}, {1, 2}, {2, 4}, {3, 4}, {16, 4}};
    // The rows fit two threads per core, at least 2 and at most 4: one core gives 2, two give 4,
    // and three would give 6 but are held to 4.
    for (auto [cores, threads] : rule) EXPECT_EQ(TextureCache::loaderThreadsFor(cores), threads) << cores;
#ifdef __linux__
    // Narrowed to one core (as taskset does), the default follows.
    cpu_set_t all, one;
    // A process id of 0 means the calling thread. The full mask is kept in "all" so that it can be
    // put back below.
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &all)) {
            // Takes the first core in the current mask and not simply core 0, which the process
            // may not be allowed to use.
            CPU_SET(c, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    // Both values are read while the thread is narrowed but compared only after the old mask is
    // back, so no check reports from a thread that is still pinned.
    const unsigned narrowed = TextureCache::defaultLoaderThreads();
    const unsigned cores = TextureCache::usableCores();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(cores, 1u);
    EXPECT_EQ(narrowed, 2u);
    EXPECT_EQ(TextureCache::usableCores(), static_cast<unsigned>(CPU_COUNT(&all)));
    // Dropped so that the next call to cache() makes a new instance, whose thread count is then
    // taken under the restored mask.
    TextureCache::reset();
    EXPECT_EQ(cache().loaderThreads(), TextureCache::loaderThreadsFor(CPU_COUNT(&all)));
#endif
}

TEST_F(TextureCacheTest, EveryLoaderThreadCountDeliversInRequestOrder) {
    // A big picture first, then small ones that decode long before it.
    dir.write("pics/big.png", iotest::pngBytes(600, 600, 1));
    for (int i = 0; i < 12; ++i) dir.write("pics/s" + std::to_string(i) + ".png", iotest::pngBytes(3, 3, i));
    for (unsigned threads : {1u, 2u, 4u, 7u}) {
        SCOPED_TRACE(threads);
        // A new cache for each thread count, so all 13 pictures are loaded from disk again and
        // none is answered from the previous round. The count is set before the first request.
        TextureCache::reset();
        cache().setLoaderThreads(threads);
        EXPECT_EQ(cache().loaderThreads(), threads);
        std::vector<std::string> expected{"big.png"}, arrived;
        for (int i = 0; i < 12; ++i) expected.push_back("s" + std::to_string(i) + ".png");
        for (const auto& name : expected)
            cache().addImageAsync(name, [&arrived, name](Texture* t) {
                // A placeholder is left out of the list, so a picture that failed to load shows up
                // as a difference in the final comparison.
                if (t && !t->isPlaceholder()) arrived.push_back(name);
            });
        // Drains while loading deliver a prefix of the requests, never a gap.
        for (int spin = 0; spin < 200 && arrived.size() < expected.size(); ++spin) {
            engine::MainQueue::instance().drain();
            // Compares only as many names as have arrived. With "big.png" and "s0.png" delivered,
            // just the first two expected names are looked at, and an empty list passes.
            ASSERT_TRUE(std::equal(arrived.begin(), arrived.end(), expected.begin()));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The polling above gives up after 200 rounds, so a slow machine may still have pictures
        // under way; this waits for the rest.
        settle();
        EXPECT_EQ(expected, arrived);
    }
}

TEST_F(TextureCacheTest, ACachedPictureWaitsForEarlierRequests) {
    dir.write("pics/big.png", iotest::pngBytes(400, 400, 1));
    dir.write("pics/small.png", iotest::pngBytes(2, 2, 2));
    // Cached beforehand, so its request needs no loading and could overtake the big picture if
    // order were not kept.
    cache().addImage("small.png");
    std::vector<std::string> order;
    cache().addImageAsync("big.png", [&](Texture*) { order.push_back("big"); });
    cache().addImageAsync("small.png", [&](Texture*) { order.push_back("small"); });
    // Even a drain before the loader is done must not run "small" first.
    engine::MainQueue::instance().drain();
    // Whatever the early drain already delivered, this brings the remainder, so the final order
    // can be checked without depending on timing.
    settle();
    EXPECT_EQ((std::vector<std::string>{"big", "small"}), order);
}

TEST_F(TextureCacheTest, RemovedWhileQueuedIsLoadedAgain) {
    dir.write("pics/a.png", iotest::pngBytes(3, 3, 1));
    dir.write("pics/big.png", iotest::pngBytes(300, 300, 1));
    cache().addImage("a.png");
    Texture* got = nullptr;
    // A request may come without a call-back. This one stands ahead of a.png in the queue, so
    // a.png cannot be delivered until the big picture is done.
    cache().addImageAsync("big.png", nullptr);
    cache().addImageAsync("a.png", [&](Texture* t) { got = t; });
    cache().waitForQuiet();
    // The removal falls between the end of loading and the delivery. The texture that was cached
    // when a.png was asked for is no longer in the cache, so the drain must hand over a real
    // picture and leave it in the cache again.
    cache().removeAllTextures();
    engine::MainQueue::instance().drain();
    ASSERT_NE(nullptr, got);
    EXPECT_FALSE(got->isPlaceholder());
    EXPECT_EQ(3, got->pixelWidth());
    EXPECT_EQ(got, cache().getTextureForKey("a.png"));
    settle();
}

TEST_F(TextureCacheTest, ResetWithRequestsInFlightStopsCleanly) {
    for (int i = 0; i < 20; ++i)
        dir.write("pics/q" + std::to_string(i) + ".png", iotest::pngBytes(200, 200, i));
    int calls = 0;
    for (int i = 0; i < 20; ++i)
        cache().addImageAsync("q" + std::to_string(i) + ".png", [&](Texture*) { ++calls; });
    TextureCache::reset();  // joins the loader; queued work is dropped
    engine::MainQueue::instance().drain();
    EXPECT_EQ(0, calls);  // call-backs of the old cache find it gone
    // Calling cache() here makes a new instance after the reset, so this also shows that no late
    // result found its way into it.
    EXPECT_EQ(0u, cache().textureCount());
    // The fresh cache works.
    bool done = false;
    cache().addImageAsync("q0.png", [&](Texture* t) { done = !t->isPlaceholder(); });
    settle();
    EXPECT_TRUE(done);
}

}  // namespace
