// Every asset name the game code and the content use resolves through the search folders and decodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/content/AssetTree.h"
#include "tools/pack/PackList.h"

namespace fs = std::filesystem;
using namespace content;

namespace {

const fs::path kRoot = VELMORA_ASSET_ROOT;
const fs::path kSource = VELMORA_SOURCE_ROOT;

// The values the game formats into each name pattern.
Expansions gameExpansions() {
    Expansions t;
    auto put = [&](const std::string& pattern, std::vector<int> values) {
        t[pattern] = expand(pattern, values);
    };
    put("fruit%d_jelly.png", range(1, 10));        // piece kinds 1..10; target icons 1..8
    put("fruitmove%d_jelly.png", range(1, 6));     // count-down pieces of the level colours
    put("zhouweibian%d_jelly.png", range(1, 6));   // ring prop on a level colour
    put("number_score%d_jelly.png", range(1, 6));  // score label per piece colour
    put("ice%d_jelly.png", range(1, 2));           // block layers left
    put("link_ice%d_jelly.png", range(1, 2));
    put("land%d_jelly.png", range(1, 2));
    put("nikuan%d_jelly.png", range(1, 2));
    put("guaiwu%d_jelly.png", range(1, 1));                   // monsters have one layer
    put("lineshu%d_jelly.png", {1, 2, 99});                   // fence layers; 99 cannot break
    put("bing2_2_%02d_jelly.png", {1, 3, 4, 5, 6, 7, 8, 9});  // first picture, then frames 3..9
    put("select%02d_jelly.mp3", range(1, 6));                 // chain length sounds
    put("star%02d.mp3", range(1, 3));
    put("biglevelsprite%d_jelly.png", range(1, 5));  // chapters
    put("leveltitle%d_jelly.png", range(1, 5));
    put("xing%d.png", range(0, 3));  // level button by stars
    put("hidepic%d_jelly.png", range(1, 6));
    put("dot%d_jelly.png", range(9, 10));
    put("Lev%03d.tmx", range(1, 350));  // map numbers of the playable levels
    return t;
}

// Names the game builds by joining pieces rather than from one literal or pattern.
std::vector<std::string> composedNames() {
    std::vector<std::string> names = {"effect.plist"};  // the loading screen's tag "effect" plus ".plist"
    for (const auto& n : expand("lineshu%d_jelly.png", {1, 2, 99})) names.push_back(n);  // fence layers
    for (const auto& n : expand("fruit%d_jelly.png", range(1, 8))) names.push_back(n);   // target icons
    return names;
}

// Checks each name; returns one line per problem.
std::string problems(const std::map<std::string, std::string>& names) {
    std::set<std::string> frames = sheetFrameNames(kRoot);
    std::string report;
    for (const auto& [name, from] : names) {
        fs::path p = resolve(kRoot, name);
        if (p.empty()) {
            if (!frames.count(name)) report += "  " + name + " (used by " + from + ") is missing\n";
            continue;
        }
        std::string why = checkDecodes(kRoot, p, name);
        if (!why.empty()) report += "  " + name + " (used by " + from + ") " + why + "\n";
    }
    return report;
}

}  // namespace

TEST(GameAssetNames, ScannerFindsLiteralsAndExpandsPatterns) {
    const std::string source = R"cpp(
        auto a = Sprite::create("gamebk1.jpg");  // "commented_out.png" is skipped
        play("select%02d_jelly.mp3", n);
        char q = '"'; /* "block_comment.csb" */
        auto b = csb("Layer.csb");
        log("%d-%d");
        say("not an asset");
        path("x\"y.png");
        auto c = format("unknown%d_jelly.png", k);
        auto d = "fence" + n + "_jelly.png";
    )cpp";
    Expansions table;
    table["select%02d_jelly.mp3"] = expand("select%02d_jelly.mp3", range(1, 2));
    ScanResult r;
    scanSource(source, table, r);
    EXPECT_EQ(r.names, (std::set<std::string>{"gamebk1.jpg", "select01_jelly.mp3", "select02_jelly.mp3",
                                              "Layer.csb"}));
    EXPECT_EQ(r.unknownPatterns, (std::set<std::string>{"unknown%d_jelly.png"}));
}

TEST(GameAssetNames, EveryNameInTheGameCodeResolvesAndDecodes) {
    ScanResult scan = scanSourceTree(kSource / "src", gameExpansions());
    for (const auto& p : scan.unknownPatterns)
        ADD_FAILURE() << p << " is formatted in src/ but has no row in the expansion table";
    std::map<std::string, std::string> names;
    for (const auto& n : scan.names) names.emplace(n, "src/");
    for (const auto& n : composedNames()) names.emplace(n, "src/ (joined name)");
    std::string report = problems(names);
    EXPECT_TRUE(report.empty()) << report;
}

TEST(ContentAssetNames, EveryNameTheContentRefersToResolvesAndDecodes) {
    std::map<std::string, std::string> refs = contentReferences(kRoot);
    ASSERT_FALSE(refs.empty()) << "no content in " << kRoot;
    std::string report = problems(refs);
    EXPECT_TRUE(report.empty()) << report;
}

TEST(ContentAssetNames, EveryGeneratedFileDecodesAndSitsInASearchFolder) {
    std::set<std::string> folders(searchFolders().begin(), searchFolders().end());
    std::string report;
    size_t count = 0;
    for (const auto& e : fs::recursive_directory_iterator(kRoot)) {
        if (!e.is_regular_file()) continue;
        ++count;
        std::string name = e.path().filename().string();
        std::string folder = fs::relative(e.path().parent_path(), kRoot).generic_string();
        if (!folders.count(folder))
            report += "  " + name + " is in " + folder + ", which the game never searches\n";
        std::string why = checkDecodes(kRoot, e.path(), name);
        if (!why.empty()) report += "  " + folder + "/" + name + " " + why + "\n";
    }
    EXPECT_GT(count, 0u);
    EXPECT_TRUE(report.empty()) << report;
}

TEST(ContentAssetNames, PackedPicturesAreStoredScrambledAndDecodeAfterUnscrambling) {
    for (const auto& name : pack::scrambledPictures()) {
        fs::path p = resolve(kRoot, name);
        ASSERT_FALSE(p.empty()) << name << " is missing";
        EXPECT_EQ(checkDecodes(kRoot, p, name), "") << name;
    }
}
