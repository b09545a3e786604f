// Search order, refused names, caching and the writable folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "IoTestUtil.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace {

using engine::FileUtils;

// Exercises file lookup against real files in a temporary folder: search order, cached answers,
// refused names, plain reading and the writable folder. A name is tried under each search path in
// turn and then under the root, and the answers, like the folder listings behind them, are kept
// until the paths, the root or the cache change. FileUtils is one shared instance, so the fixture
// resets it on both sides of each test and points it at that test's folder.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::reset();
        fu().setAssetRoot(dir.str());
    }
    void TearDown() override {
        FileUtils::reset();
        // A sink set by a test may capture its local variables by reference, so it must not
        // outlive the test.
        engine::setLogSink(nullptr);
    }
    static FileUtils& fu() { return FileUtils::instance(); }
    iotest::TempDir dir;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
    dir.write("a/x.txt", "a");
    dir.write("b/x.txt", "b");
    dir.write("b/y.txt", "b");
    dir.write("z.txt", "root");
    dir.write("a/sub/w.txt", "deep");
    fu().addSearchPath("a");
    fu().addSearchPath("b");
    // A search path may lie inside another one. w.txt is found only through this path, whereas
    // sub/w.txt is found through "a".
    fu().addSearchPath("a/sub");
    EXPECT_EQ((std::vector<std::string>{"a", "b", "a/sub"}), fu().getSearchPaths());

    struct Case {
        const char* name;
        const char* content;  // nullptr: not found
    } cases[] = {
        {"x.txt", "a"},           {"y.txt", "b"},        {"w.txt", "deep"},
        {"z.txt", "root"},        {"sub/w.txt", "deep"},  // a name with a folder, under a search path
        {"missing.txt", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = fu().getStringFromFile(c.name);
        if (c.content) {
            ASSERT_TRUE(text.has_value());
            EXPECT_EQ(c.content, *text);
            EXPECT_TRUE(fu().isFileExist(c.name));
        } else {
            EXPECT_FALSE(text.has_value());
            // Not found is reported as an empty path, not as an error.
            EXPECT_EQ("", fu().fullPathForFilename(c.name));
        }
    }
    EXPECT_EQ((dir.path() / "a/x.txt").string(), fu().fullPathForFilename("x.txt"));
}

// The listings answer with the same normal full paths as asking the file
// system for each candidate, whether the name is plain or not.
TEST_F(FileUtilsTest, ListedAndDirectLookupsGiveTheSameNormalPaths) {
    dir.write("a/x.txt", "a");
    dir.write("a/sub/y.txt", "y");
    dir.write("z.txt", "z");
    fu().addSearchPath("a");
    // This spelling comes down to "a" again. Dots and parent segments are accepted in a search
    // path, though a file name with a parent segment is refused.
    fu().addSearchPath("./b/../a/");
    const char* names[] = {"x.txt", "./x.txt", "sub/y.txt",      "sub//y.txt", "sub/./y.txt",
                           "z.txt", "a/x.txt", "./a//sub/y.txt", "none.txt",   "sub/none.txt"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Each name is looked up with listings and then without, so the two ways are compared on
        // the same files.
        fu().setFolderListings(true);
        const std::string listed = fu().fullPathForFilename(name);
        fu().setFolderListings(false);
        const std::string direct = fu().fullPathForFilename(name);
        EXPECT_EQ(listed, direct);
        EXPECT_EQ(listed.empty(), std::string(name).find("none") != std::string::npos);
        // A path that is already normal does not change when normalised; for the missing names
        // both sides are empty.
        EXPECT_EQ(std::filesystem::path(listed).lexically_normal().string(), listed);
    }
}

TEST_F(FileUtilsTest, ChangingThePathsDropsCachedLookups) {
    dir.write("a/x.txt", "a");
    dir.write("b/x.txt", "b");
    fu().addSearchPath("a");
    EXPECT_EQ("a", *fu().getStringFromFile("x.txt"));
    // x.txt was just answered from "a". With "b" now first, keeping that answer would return the
    // wrong file.
    fu().setSearchPaths({"b", "a"});
    EXPECT_EQ("b", *fu().getStringFromFile("x.txt"));
    // A miss is not remembered: a file written later is found.
    EXPECT_FALSE(fu().isFileExist("later.txt"));
    dir.write("b/later.txt", "new");
    EXPECT_TRUE(fu().isFileExist("later.txt"));
}

TEST_F(FileUtilsTest, FolderListingsAreReadAgainWhenThePathsOrTheRootChange) {
    dir.write("a/x.txt", "a");
    dir.write("b/other.txt", "-");
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Each of these must be enough by itself to make a file created behind the cache visible.
    const Change changes[] = {
        {"search paths set again",
         [] {
             fu().setSearchPaths({"b", "a"});
         }},
        {"search path added", [] { fu().addSearchPath("c"); }},
        {"root set again", [this] { fu().setAssetRoot(dir.str()); }},
        {"cache purged", [] { fu().purgeCachedEntries(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Clears away the file left by the previous round; in the first round there is none, and
        // remove simply returns false.
        std::filesystem::remove(dir.path() / "b" / "x.txt");
        // Puts every round in the same state, undoing for example the "c" added by an earlier
        // change.
        fu().setSearchPaths({"b", "a"});
        EXPECT_EQ("a", *fu().getStringFromFile("x.txt"));  // "b" is listed now, without x
        dir.write("b/x.txt", "b");
        // "b" comes first and now has the file, but the earlier answer from "a" still stands.
        EXPECT_EQ("a", *fu().getStringFromFile("x.txt"));  // remembered until a change
        c.apply();
        EXPECT_EQ("b", *fu().getStringFromFile("x.txt"));
    }
    // A new root is listed afresh.
    iotest::TempDir other;
    other.write("b/x.txt", "other root");
    // The search paths survive the new root: x.txt is found in its "b" folder.
    fu().setAssetRoot(other.str());
    EXPECT_EQ("other root", *fu().getStringFromFile("x.txt"));
    // Without listings every candidate is asked directly: the same answers.
    fu().setAssetRoot(dir.str());
    fu().setFolderListings(false);
    EXPECT_EQ("b", *fu().getStringFromFile("x.txt"));
    EXPECT_EQ("", fu().fullPathForFilename("none.txt"));
}

TEST_F(FileUtilsTest, NamesThatWouldLeaveTheRootAreRefusedAndLogged) {
    iotest::TempDir outside;
    // write returns the full path, which serves below as the absolute name to be refused.
    const std::string secret = outside.write("secret.txt", "no");
    dir.write("a/inner.txt", "ok");
    fu().addSearchPath("a");
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });

    // The way from "a" to the outside file, which would reach it if it were simply joined to the
    // search path.
    const std::string rel = std::filesystem::relative(secret, dir.path() / "a").string();
    // The first two names lead outside the root. The last two would end at a file inside it and
    // are refused all the same: the rule looks at the segments, not at where the path ends up.
    for (const std::string& name :
         {rel, secret, std::string("../a/inner.txt"), std::string("a/../a/inner.txt")}) {
        SCOPED_TRACE(name);
        EXPECT_EQ("", fu().fullPathForFilename(name));
        EXPECT_FALSE(fu().getDataFromFile(name).has_value());
    }
    EXPECT_FALSE(lines.empty());
    // The first line logged belongs to the relative name, which is tried first.
    EXPECT_NE(std::string::npos, lines[0].find("refused"));
    // Dots inside a file name are fine.
    dir.write("a/x..y.txt", "dots");
    EXPECT_EQ("dots", *fu().getStringFromFile("x..y.txt"));
}

TEST(FileUtilsNames, OnlyRelativeNamesWithoutParentSegmentsAreSafe) {
    struct Case {
        const char* name;
        bool safe;
    } const cases[] = {
        {"", false},         {"/etc/passwd", false}, {"..", false},      {"../x.png", false},
        {"a/..", false},     {"a/../b.png", false},  {"a//../b", false}, {"x.png", true},
        {"a/b/c.png", true}, {"..a/b", true},        {"a/b..", true},    {"a/./b.png", true},
        {"a//b.png", true},  {"a/", true},           {".hidden", true},  {"...", true},
    };
    // Only a segment that is exactly ".." is refused, so "..a/b", "a/b.." and "..." pass. An empty
    // segment does not hide one: "a//../b" is still refused.
    for (const Case& c : cases) EXPECT_EQ(c.safe, FileUtils::isSafeName(c.name)) << '"' << c.name << '"';
}

TEST_F(FileUtilsTest, NamesInFoldersThatDoNotExistLeaveNoListingBehind) {
    dir.write("a/x.txt", "a");
    dir.write("a/sub/y.txt", "y");
    fu().addSearchPath("a");
    // Makes the listings for plain names exist before they are counted.
    ASSERT_NE("", fu().fullPathForFilename("x.txt"));
    const std::size_t listed = fu().listingCount();
    // Fifty different folders, so that keeping even an empty listing for a missing folder would
    // show in the count and let made-up names grow the cache without end.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ("", fu().fullPathForFilename("made-up" + std::to_string(i) + "/x.txt"));
    EXPECT_EQ(listed, fu().listingCount());
    // A folder that exists is listed and its files are found; one made later is found too.
    EXPECT_NE("", fu().fullPathForFilename("sub/y.txt"));
    EXPECT_GT(fu().listingCount(), listed);
    // This miss must not be remembered, because the folder is created on the next line and has to
    // be found without a purge.
    EXPECT_EQ("", fu().fullPathForFilename("later/z.txt"));
    dir.write("a/later/z.txt", "z");
    EXPECT_EQ("z", *fu().getStringFromFile("later/z.txt"));
}

TEST_F(FileUtilsTest, BinaryDataIsReadWholeAndFoldersAreNotFiles) {
    // Zero bytes and the line end values 10 and 13 would expose a reader that stops at a zero or
    // converts text.
    std::vector<uint8_t> bytes = {0, 1, 2, 255, 0, 10, 13};
    dir.write("bin.dat", bytes);
    std::filesystem::create_directories(dir.path() / "folder.png");
    EXPECT_EQ(bytes, *fu().getDataFromFile("bin.dat"));
    EXPECT_FALSE(fu().isFileExist("folder.png"));
    dir.write("empty.txt", std::string());
    auto empty = fu().getDataFromFile("empty.txt");
    // An empty file is a success with no bytes, unlike a missing one, which gives no value.
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    // Read by full path, only a regular file gives data; a FIFO with no
    // writer is turned away at once instead of blocking the reader.
    const std::string fifo = (dir.path() / "pipe.png").string();
    // Must succeed, or the next check would pass merely because the file is missing.
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    EXPECT_FALSE(FileUtils::readFile(fifo).has_value());
    EXPECT_FALSE(FileUtils::readFile((dir.path() / "folder.png").string()).has_value());
    EXPECT_FALSE(FileUtils::readFile((dir.path() / "none.dat").string()).has_value());
    EXPECT_EQ(bytes, *FileUtils::readFile((dir.path() / "bin.dat").string()));
}

TEST_F(FileUtilsTest, WritablePathIsCreatedOnDemand) {
    const auto target = dir.path() / "save" / "deep";
    fu().setWritablePath(target.string());
    // Setting the path touches nothing on disk; asking for it creates both missing levels and adds
    // the closing slash, so a file name can be appended directly.
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(target.string() + "/", fu().getWritablePath());
    EXPECT_TRUE(std::filesystem::is_directory(target));
}

}  // namespace
