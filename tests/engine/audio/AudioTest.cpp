// The sound facade, the recording backend and the silent backend.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

using namespace engine;

namespace {

// Installs a fresh recorder on the process-wide facade for each test.
class AudioTest : public ::testing::Test {
protected:
    // The facade takes ownership of the recorder, so the plain pointer has to be fetched before
    // the move leaves the local one empty.
    void SetUp() override {
        auto backend = std::make_unique<RecordingAudioBackend>();
        recorder_ = backend.get();
        Audio::instance().setBackend(std::move(backend));
    }
    // The facade outlives each test, so the recorder is removed again. Passing null brings back
    // the silent backend and leaves recorder_ unusable.
    void TearDown() override { Audio::instance().setBackend(nullptr); }

    // Not owned, and valid only between SetUp and TearDown.
    RecordingAudioBackend* recorder_ = nullptr;
};

}  // namespace

TEST_F(AudioTest, FacadeCallsBecomeRecordedEventsInOrder) {
    Audio& audio = Audio::instance();
    // Each row pairs a facade call with the text it must leave behind. The looping flag appears in
    // the text only when set, and a volume of 1.2 is recorded as asked, not cut to 1.
    const struct {
        std::function<void()> call;
        const char* event;
    } steps[] = {
        {[&] { audio.preloadMusic("menumusic.mp3"); }, "preloadMusic menumusic.mp3"},
        {[&] { audio.preloadEffect("music_heng_jelly.ogg"); }, "preloadEffect music_heng_jelly.ogg"},
        {[&] { audio.setMusicVolume(1.0f); }, "setMusicVolume 1"},
        {[&] { audio.setEffectsVolume(1.2f); }, "setEffectsVolume 1.2"},
        {[&] { audio.playMusic("menumusic.mp3", true); }, "playMusic menumusic.mp3 loop"},
        {[&] { audio.playEffect("effect-button_jelly.mp3"); }, "playEffect effect-button_jelly.mp3"},
        {[&] { audio.pauseMusic(); }, "pauseMusic"},
        {[&] { audio.resumeMusic(); }, "resumeMusic"},
        {[&] { audio.stopAllEffects(); }, "stopAllEffects"},
        {[&] { audio.playMusic("gamemusic_jelly.mp3", false); }, "playMusic gamemusic_jelly.mp3"},
        {[&] { audio.setEffectsVolume(0.0f); }, "setEffectsVolume 0"},
        {[&] { audio.unloadEffect("music_heng_jelly.ogg"); }, "unloadEffect music_heng_jelly.ogg"},
        {[&] { audio.stopMusic(); }, "stopMusic"},
    };
    std::vector<std::string> expected;
    for (const auto& s : steps) {
        s.call();
        expected.push_back(s.event);
    }
    // Compares whole lists, so an extra, missing or reordered event fails as well.
    EXPECT_EQ(recorder_->eventTexts(), expected);
    // The facade must hand out the installed object itself, not a wrapper around it.
    EXPECT_EQ(&audio.backend(), recorder_);
}

TEST_F(AudioTest, MusicStateFollowsPlayPauseResumeStop) {
    Audio& audio = Audio::instance();
    // The steps build on each other, so their order matters. Pausing twice equals pausing once,
    // and starting another track while paused also ends the pause.
    const struct {
        std::function<void()> call;
        const char* heard;  // what musicPlaying() reports afterwards
        bool paused;
    } steps[] = {
        {[&] { audio.pauseMusic(); }, "", false},   // nothing to pause
        {[&] { audio.resumeMusic(); }, "", false},  // nothing to resume
        {[&] { audio.playMusic("menumusic.mp3", true); }, "menumusic.mp3", false},
        {[&] { audio.pauseMusic(); }, "", true},
        {[&] { audio.pauseMusic(); }, "", true},
        {[&] { audio.resumeMusic(); }, "menumusic.mp3", false},
        {[&] { audio.pauseMusic(); }, "", true},
        {[&] { audio.playMusic("gamemusic_jelly.mp3", true); }, "gamemusic_jelly.mp3", false},
        {[&] { audio.stopMusic(); }, "", false},
        {[&] { audio.resumeMusic(); }, "", false},  // a stopped track stays stopped
    };
    int i = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(i++));
        s.call();
        EXPECT_EQ(recorder_->musicPlaying(), s.heard);
        // The facade's yes or no has to agree with the track name the recorder reports.
        EXPECT_EQ(audio.isMusicPlaying(), *s.heard != '\0');
        EXPECT_EQ(recorder_->isMusicPaused(), s.paused);
    }
    audio.playMusic("menumusic.mp3", false);
    EXPECT_FALSE(recorder_->isMusicLooping());
    // Playing the same track again takes over the new looping flag.
    audio.playMusic("menumusic.mp3", true);
    EXPECT_TRUE(recorder_->isMusicLooping());
    audio.pauseMusic();
    // A paused track is still the current one here, although musicPlaying no longer reports it.
    EXPECT_EQ(recorder_->musicTrack(), "menumusic.mp3");
}

TEST_F(AudioTest, VolumesAreSeparateAndReportedAsAsked) {
    Audio& audio = Audio::instance();
    // A fresh backend starts with both volumes at full.
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);
    audio.setEffectsVolume(1.2f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.2f);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
    audio.setMusicVolume(0.0f);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.2f);
    // Two setters were called, so reading a volume leaves no event. Fatal, because the entries are
    // indexed next.
    ASSERT_EQ(recorder_->events().size(), 2u);
    EXPECT_FLOAT_EQ(recorder_->events()[0].volume, 1.2f);
    EXPECT_EQ(recorder_->events()[1].kind, AudioEvent::Kind::SetMusicVolume);
}

// Not a number becomes silence. It compares false with everything, so a plain pair of limit checks
// could let it through; infinity is simply cut to 1.
TEST(AudibleVolume, ClampsToWhatABackendCanPlay) {
    const struct {
        float asked, heard;
    } cases[] = {{1.2f, 1.0f},  {1.0f, 1.0f}, {0.5f, 0.5f},    {0.0f, 0.0f},
                 {-0.3f, 0.0f}, {NAN, 0.0f},  {INFINITY, 1.0f}};
    for (const auto& c : cases) EXPECT_EQ(audibleVolume(c.asked), c.heard) << c.asked;
}

TEST_F(AudioTest, EffectsGetDistinctIdsAndAreListedInOrder) {
    Audio& audio = Audio::instance();
    // Becomes event 0, which puts the second effect at index 2 further down.
    audio.preloadEffect("select01_jelly.mp3");
    int a = audio.playEffect("select01_jelly.mp3");
    int b = audio.playEffect("select02_jelly.mp3");
    // The same file as the first effect, yet it must get an id of its own, since ids stand for
    // playings and not for files.
    int c = audio.playEffect("select01_jelly.mp3");
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    std::vector<std::string> played = {"select01_jelly.mp3", "select02_jelly.mp3", "select01_jelly.mp3"};
    // Lists playings only, repeats included; the preload is left out.
    EXPECT_EQ(recorder_->effectsPlayed(), played);
    EXPECT_EQ(recorder_->events()[2].id, b);

    EXPECT_TRUE(recorder_->isEffectPreloaded("select01_jelly.mp3"));
    audio.unloadEffect("select01_jelly.mp3");
    EXPECT_FALSE(recorder_->isEffectPreloaded("select01_jelly.mp3"));

    recorder_->clearEvents();
    EXPECT_TRUE(recorder_->effectsPlayed().empty());
    audio.playMusic("menumusic.mp3", true);
    recorder_->clearEvents();
    EXPECT_EQ(recorder_->musicPlaying(), "menumusic.mp3");  // state outlives the clear
}

TEST(SilentAudio, AcceptsEveryCallAndIsTheDefault) {
    Audio& audio = Audio::instance();
    // Sets the default itself, so the result does not depend on which tests ran earlier.
    audio.setBackend(nullptr);
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&audio.backend()), nullptr);
    audio.preloadMusic("menumusic.mp3");
    audio.playMusic("menumusic.mp3", true);
    audio.pauseMusic();
    audio.resumeMusic();
    // The silent backend does not pretend to play, even after play and resume.
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.stopMusic();
    audio.preloadEffect("win_jelly.mp3");
    // Effects still get a positive id, so callers see the same kind of result as with sound.
    EXPECT_GT(audio.playEffect("win_jelly.mp3"), 0);
    EXPECT_GT(audio.playEffect("missing.mp3"), 0);
    audio.stopAllEffects();
    audio.unloadEffect("win_jelly.mp3");
    audio.setMusicVolume(0.0f);
    audio.setEffectsVolume(1.2f);
    // Volumes are remembered although nothing is heard, so code that reads them back works without
    // sound.
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.2f);
}
