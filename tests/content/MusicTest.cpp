// The music scores under assets/music parse into loops of the intended length; bad scores are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "tests/content/AssetTree.h"
#include "tools/assetgen/sound/Music.h"

namespace fs = std::filesystem;

TEST(MusicScores, CommittedScoresParseIntoLoopsOfTwentyToThirtySeconds) {
    for (const char* name : {"menumusic.score", "gamemusic.score"}) {
        SCOPED_TRACE(name);
        std::string text = content::readText(fs::path(VELMORA_SOURCE_ROOT) / "assets/music" / name);
        assetgen::Score score;
        std::string error;
        ASSERT_TRUE(assetgen::parseScore(text, score, error)) << error;
        double seconds = score.beats() * 60.0 / score.tempo;
        EXPECT_GE(seconds, 20.0);
        EXPECT_LE(seconds, 30.0);
        EXPECT_GE(score.voices.size(), 3u);
    }
}

TEST(MusicScores, RenderedLoopHasExactlyThePieceLengthAndWrapsItsTail) {
    // One bell note on the last beat rings past the end; its tail must come back at the start.
    assetgen::Score score;
    std::string error;
    ASSERT_TRUE(assetgen::parseScore("tempo 120\nmeter 2\nvoice v bell 0.5\n| r 1 A4 1 |\n", score, error))
        << error;
    assetgen::Buffer b = assetgen::renderScore(score);
    ASSERT_EQ(b.samples.size(), static_cast<size_t>(assetgen::kSampleRate));  // 2 beats at 120 bpm
    float head = 0;
    for (size_t i = 0; i < 2000; ++i) head = std::max(head, std::fabs(b.samples[i]));
    EXPECT_GT(head, 0.01f) << "the tail of the last note did not wrap to the start";
}

TEST(MusicScores, MalformedScoresAreRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"tempo 100\nC4 1\n", "line 2"},                                  // notes before a voice
        {"voice v kazoo 0.3\nC4 1\n", "known instrument"},                // unknown instrument
        {"meter 4\nvoice v bell 0.3\n| C4 1 D4 1 |\n", "lasts 2"},        // bar too short
        {"voice v bell 0.3\nH4 1\n", "bad pitch H4"},                     // no such note
        {"voice v bell 0.3\nC4 0\n", "bad length 0"},                     // empty length
        {"voice v bell 0.3\nC4\n", "no length"},                          // missing length
        {"voice d kick 0.3\nC4 1\n", "drum voices take x"},               // pitched drum
        {"voice a bell 0.3\nC4 4\nvoice b bass 0.3\nC2 2\n", "voice b"},  // voices of different lengths
        {"tempo fast\n", "tempo"},
        {"", "no voices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        assetgen::Score score;
        std::string error;
        EXPECT_FALSE(assetgen::parseScore(c.text, score, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}
