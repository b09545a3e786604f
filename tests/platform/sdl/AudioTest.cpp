// SDL_mixer backend on SDL's dummy audio driver, with WAV files made here.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "platform/sdl/SdlMixerAudioBackend.h"

using namespace velmora::desktop;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit tone of the given length.
void writeWav(const fs::path& path, double seconds) {
    const int rate = 22050;
    // The 3 s tone comes to 22050 * 3 = 66150 samples, so 132300 bytes of data at two bytes each.
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // RIFF counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples.
    u32(36 + samples * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(int16_t(8000 * std::sin(i * 0.1))));
}

// Gives each test its own open backend, sound files on disk and a captured log that tests search
// for complaints.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the backend opens, since SDL picks its driver when audio starts; the 1
        // overrides a value already set.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir = fs::temp_directory_path() / ("velmora-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Seconds long, so that sounds are still playing when a test counts them.
        writeWav(dir / "tone.wav", 3.0);
        writeWav(dir / "click.wav", 2.0);
        std::ofstream(dir / "broken.mp3")
            << "this is not a sound file, only some text that looks like nothing";
        std::string error;
        // An empty path tells the backend that the name does not exist.
        backend = SdlMixerAudioBackend::open(error, [this](const std::string& name) {
            return fs::exists(dir / name) ? (dir / name).string() : std::string();
        });
        ASSERT_TRUE(backend) << error;
        engine::setLogSink([this](const std::string& line) { log += line + "\n"; });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is removed before the fixture dies. The backend
        // then goes before the files it may hold open.
        engine::setLogSink(nullptr);
        backend.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::unique_ptr<SdlMixerAudioBackend> backend;
    std::string log;
};

}  // namespace

TEST(MixerVolume, AskedVolumesMapOntoTheMixerRange) {
    // NaN needs its own case because it fails every comparison and can slip through a plain clamp.
    const std::pair<float, int> cases[] = {
        {0.0f, 0}, {1.0f, MIX_MAX_VOLUME}, {1.2f, MIX_MAX_VOLUME}, {0.5f, 64}, {-3.0f, 0}, {NAN, 0}};
    for (auto [asked, want] : cases) EXPECT_EQ(SdlMixerAudioBackend::mixerVolume(asked), want) << asked;
}

TEST_F(MixerTest, MusicPlaysPausesResumesAndStops) {
    backend->playMusic("tone.wav", true);
    EXPECT_TRUE(backend->isMusicPlaying());
    backend->pauseMusic();
    EXPECT_FALSE(backend->isMusicPlaying());
    // Tells a paused track from a stopped one, as isMusicPlaying is false for both.
    EXPECT_TRUE(Mix_PausedMusic());
    backend->resumeMusic();
    EXPECT_TRUE(backend->isMusicPlaying());
    backend->stopMusic();
    EXPECT_FALSE(backend->isMusicPlaying());
    backend->resumeMusic();  // a stopped track does not come back
    EXPECT_FALSE(backend->isMusicPlaying());
    EXPECT_TRUE(log.empty()) << log;
}

TEST_F(MixerTest, VolumesAreSeparateAndReportedAsAsked) {
    backend->setEffectsVolume(1.2f);
    backend->setMusicVolume(0.0f);
    // The getter keeps the asked 1.2 although the mixer itself is capped at its maximum.
    EXPECT_FLOAT_EQ(backend->effectsVolume(), 1.2f);
    EXPECT_FLOAT_EQ(backend->musicVolume(), 0.0f);
    // A volume of -1 only queries. Channel -1 gives the average, so the maximum here means every
    // channel is at it.
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    backend->setEffectsVolume(0.0f);
    backend->setMusicVolume(1.0f);
    EXPECT_EQ(Mix_Volume(-1, -1), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
}

TEST_F(MixerTest, EffectsPlayStopAndUnloadWhilePlaying) {
    int a = backend->playEffect("click.wav");
    int b = backend->playEffect("click.wav");
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
    EXPECT_EQ(Mix_Playing(-1), 2);
    backend->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);

    // More effects than channels: the newest still plays.
    for (int i = 0; i < SdlMixerAudioBackend::kChannels + 3; ++i)
        EXPECT_GT(backend->playEffect("click.wav"), 0);
    // Three more were started than there are channels, so older sounds gave way.
    EXPECT_EQ(Mix_Playing(-1), SdlMixerAudioBackend::kChannels);
    // Freeing a chunk that is being mixed must halt it first (ASan watches).
    backend->unloadEffect("click.wav");
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_GT(backend->playEffect("click.wav"), 0);  // loads again
}

TEST_F(MixerTest, MissingOrBrokenFilesAreLoggedAndSkipped) {
    // Music is started first so that the failed change below has a track to replace.
    backend->playMusic("tone.wav", true);
    EXPECT_EQ(backend->playEffect("nothere.mp3"), 0);
    EXPECT_EQ(backend->playEffect("broken.mp3"), 0);
    backend->playMusic("nothere.ogg", true);
    EXPECT_FALSE(backend->isMusicPlaying());  // the old track was replaced all the same
    EXPECT_NE(log.find("\"nothere.mp3\" not found"), std::string::npos) << log;
    // This file exists, so the failure comes from loading it, and only its name is expected in the
    // log.
    EXPECT_NE(log.find("broken.mp3"), std::string::npos) << log;
    EXPECT_NE(log.find("\"nothere.ogg\" not found"), std::string::npos) << log;
}
