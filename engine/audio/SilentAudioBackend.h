// A backend that plays nothing and accepts every call (headless runs).
#pragma once

#include <climits>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Remembers the volumes asked for and hands out effect ids; no track is
// ever heard, so isMusicPlaying() stays false.
class SilentAudioBackend : public AudioBackend {
public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return false; }
    void setMusicVolume(float volume) override { musicVolume_ = volume; }
    float musicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string&) override {}
    int playEffect(const std::string&) override {
        lastEffectId_ = lastEffectId_ == INT_MAX ? 1 : lastEffectId_ + 1;
        return lastEffectId_;
    }
    void stopAllEffects() override {}
    void setEffectsVolume(float volume) override { effectsVolume_ = volume; }
    float effectsVolume() const override { return effectsVolume_; }
    void unloadEffect(const std::string&) override {}

private:
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    int lastEffectId_ = 0;
};

}  // namespace engine
