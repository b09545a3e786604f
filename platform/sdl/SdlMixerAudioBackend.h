// The desktop sound system: SDL_mixer music and effect chunks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace velmora::desktop {

// Music is one streamed track (MP3, Ogg Vorbis, WAV); effects are decoded
// chunks mixed on a fixed set of channels. Asked volumes map linearly onto
// MIX_MAX_VOLUME after engine::audibleVolume, so the game's 1.2 for effects
// plays at full volume, 1.0 music at full volume, and 0 is silence.
class SdlMixerAudioBackend : public engine::AudioBackend {
public:
    // Turns a bare asset name into a file path ("" when not found).
    using Resolver = std::function<std::string(const std::string&)>;

    // Opens the audio device; nothing (with error set) when there is none.
    // The default resolver looks names up through engine::FileUtils.
    static std::unique_ptr<SdlMixerAudioBackend> open(std::string& error, Resolver resolver = nullptr);
    ~SdlMixerAudioBackend() override;

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& file) override;
    int playEffect(const std::string& file) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }
    void unloadEffect(const std::string& file) override;

    // The SDL_mixer volume (0..MIX_MAX_VOLUME) for an asked volume.
    static int mixerVolume(float asked);

    static constexpr int kChannels = 16;

private:
    explicit SdlMixerAudioBackend(Resolver resolver);
    _Mix_Music* music(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);

    Resolver resolve_;
    std::map<std::string, _Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> chunks_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool musicPaused_ = false;
    int lastEffectId_ = 0;
};

}  // namespace velmora::desktop
