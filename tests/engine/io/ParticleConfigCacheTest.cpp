// The parsed-effect cache: one parse per file version, never a stale or broken effect.
#include <gtest/gtest.h>

#include <filesystem>

#include "IoTestUtil.h"
#include "engine/io/FileUtils.h"
#include "engine/io/ParticleConfigCache.h"

namespace {

// Writes small effect files to a scratch folder, loads them through loadCachedParticleConfig, and
// checks the result and the number of entries kept. The particle count put into each file tells
// which version of it was read. The cache and FileUtils are shared by the whole process, so the
// fixture clears both before and after each test and makes its own folder the asset root.
std::string effect(int maxParticles) {
    return "<plist><dict><key>maxParticles</key><integer>" + std::to_string(maxParticles) +
           "</integer><key>particleLifespan</key><real>1</real></dict></plist>";
}

class ParticleConfigCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::purgeParticleConfigs();
        engine::FileUtils::reset();
        engine::FileUtils::instance().setAssetRoot(dir.str());
    }
    // Runs before the dir member is destroyed, so the cache is emptied while its files still
    // exist.
    void TearDown() override {
        engine::purgeParticleConfigs();
        engine::FileUtils::reset();
    }
    iotest::TempDir dir;
};

TEST_F(ParticleConfigCacheTest, TheSameFileIsParsedOnceAndSharedByName) {
    dir.write("fx.plist", effect(7));
    std::string error;
    auto first = engine::loadCachedParticleConfig("fx.plist", &error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->maxParticles, 7);
    // The second load must compare equal to the first result, and the count of one below shows
    // that it added no entry.
    EXPECT_EQ(engine::loadCachedParticleConfig("fx.plist", &error), first);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(engine::cachedParticleConfigCount(), 1u);
}

TEST_F(ParticleConfigCacheTest, AChangedMissingOrBrokenFileIsNeverServedStale) {
    dir.write("fx.plist", effect(7));
    std::string error;
    ASSERT_TRUE(engine::loadCachedParticleConfig("fx.plist", &error)) << error;

    // Another size: read again.
    dir.write("fx.plist", effect(1200));
    // 1200 is three digits longer than 7, so the file size alone gives the change away, even if
    // both writes get the same timestamp.
    auto changed = engine::loadCachedParticleConfig("fx.plist", &error);
    ASSERT_TRUE(changed) << error;
    EXPECT_EQ(changed->maxParticles, 1200);

    // Broken: an error, and nothing kept for the path.
    dir.write("fx.plist", "<plist><dict>");
    EXPECT_FALSE(engine::loadCachedParticleConfig("fx.plist", &error));
    EXPECT_NE(error.find("fx.plist"), std::string::npos) << error;
    // The entry of the last good version is dropped too, not kept as a fallback.
    EXPECT_EQ(engine::cachedParticleConfigCount(), 0u);

    // Fixed, then removed: found again, then refused.
    dir.write("fx.plist", effect(3));
    auto fixed = engine::loadCachedParticleConfig("fx.plist", &error);
    ASSERT_TRUE(fixed) << error;
    EXPECT_EQ(fixed->maxParticles, 3);
    std::filesystem::remove(dir.path() / "fx.plist");
    // The entry for the fixed file is still cached at this point, so the cache has to look at the
    // disk before it answers.
    EXPECT_FALSE(engine::loadCachedParticleConfig("fx.plist", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(engine::cachedParticleConfigCount(), 0u);
}

// 11 and 22 have equally many digits, so the size cannot show the change and something else about
// the file has to.
TEST_F(ParticleConfigCacheTest, AFileReplacedByAnotherOfTheSameSizeIsReadAgain) {
    dir.write("fx.plist", effect(11));
    std::string error;
    ASSERT_EQ(engine::loadCachedParticleConfig("fx.plist", &error)->maxParticles, 11);
    // Written beside and moved over it, as tools replace files: a new file.
    dir.write("fx.new", effect(22));
    // The rename swaps in a different file under the old name, instead of rewriting the old one in
    // place.
    std::filesystem::rename(dir.path() / "fx.new", dir.path() / "fx.plist");
    auto replaced = engine::loadCachedParticleConfig("fx.plist", &error);
    ASSERT_TRUE(replaced) << error;
    EXPECT_EQ(replaced->maxParticles, 22);
}

}  // namespace
