// The browser's sound system: Web Audio buffers for the music and the effects.
#pragma once

#include <string>

#include "engine/audio/AudioBackend.h"

namespace velmora::web {

// Files are decoded by the browser (MP3, Ogg Vorbis) from the packed asset
// files; the page's AudioContext starts on the first touch, key or click,
// as browsers require, and whatever was asked for before is heard from
// then on. The state the game can ask about (playing, paused, volumes) is
// kept here, so it answers at once.
class WebAudioBackend : public engine::AudioBackend {
public:
    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return musicOn_ && !musicPaused_; }
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& file) override;
    int playEffect(const std::string& file) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }
    void unloadEffect(const std::string& file) override;

private:
    // The packed file's path, "" (and a log line) when there is none.
    std::string resolve(const std::string& file) const;

    float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
    bool musicOn_ = false, musicPaused_ = false;
    int lastEffectId_ = 0;
};

}  // namespace velmora::web
