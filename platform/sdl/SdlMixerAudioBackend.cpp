// SDL_mixer playback of the game's music and effects.
#include "platform/sdl/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "platform/sdl/StderrHold.h"

namespace velmora::desktop {

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open(std::string& error, Resolver resolver) {
    // Probing for a device, ALSA prints its own lines (eight with no sound
    // card). They are dropped when the open fails, since error then says it
    // in one line; after a successful open they are passed on.
    StderrHold probing;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        probing.release(false);
        return nullptr;
    }
    // Decoders missing here only matter for the files that need them.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        probing.release(false);
        return nullptr;
    }
    probing.release(true);
    Mix_AllocateChannels(kChannels);
    if (!resolver)
        resolver = [](const std::string& name) {
            return engine::FileUtils::instance().fullPathForFilename(name);
        };
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend(std::move(resolver)));
    backend->setMusicVolume(1.0f);
    backend->setEffectsVolume(1.0f);
    return backend;
}

SdlMixerAudioBackend::SdlMixerAudioBackend(Resolver resolver) : resolve_(std::move(resolver)) {}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [name, m] : music_) Mix_FreeMusic(m);
    for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerAudioBackend::mixerVolume(float asked) {
    return static_cast<int>(std::lround(engine::audibleVolume(asked) * MIX_MAX_VOLUME));
}

Mix_Music* SdlMixerAudioBackend::music(const std::string& file) {
    auto it = music_.find(file);
    if (it != music_.end()) return it->second;
    std::string path = resolve_(file);
    if (path.empty()) {
        VLOG("audio: music \"%s\" not found", file.c_str());
        return nullptr;
    }
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
        VLOG("audio: cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    music_[file] = m;
    return m;
}

Mix_Chunk* SdlMixerAudioBackend::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    std::string path = resolve_(file);
    if (path.empty()) {
        VLOG("audio: effect \"%s\" not found", file.c_str());
        return nullptr;
    }
    // Closing the file ourselves: SDL_mixer 2.6 leaks it when it cannot
    // recognise the data.
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!c) {
        VLOG("audio: cannot play effect \"%s\": %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[file] = c;
    return c;
}

void SdlMixerAudioBackend::preloadMusic(const std::string& file) {
    music(file);
}

void SdlMixerAudioBackend::playMusic(const std::string& file, bool loop) {
    Mix_Music* m = music(file);
    if (!m) {
        // A track that cannot play still replaces the old one.
        stopMusic();
        return;
    }
    musicPaused_ = false;
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0)
        VLOG("audio: cannot start \"%s\": %s", file.c_str(), Mix_GetError());
}

void SdlMixerAudioBackend::stopMusic() {
    Mix_HaltMusic();
    musicPaused_ = false;
}

void SdlMixerAudioBackend::pauseMusic() {
    if (!Mix_PlayingMusic() || musicPaused_) return;
    Mix_PauseMusic();
    musicPaused_ = true;
}

void SdlMixerAudioBackend::resumeMusic() {
    if (!musicPaused_) return;
    Mix_ResumeMusic();
    musicPaused_ = false;
}

bool SdlMixerAudioBackend::isMusicPlaying() const {
    return Mix_PlayingMusic() && !musicPaused_;
}

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = volume;
    Mix_VolumeMusic(mixerVolume(volume));
}

void SdlMixerAudioBackend::preloadEffect(const std::string& file) {
    chunk(file);
}

int SdlMixerAudioBackend::playEffect(const std::string& file) {
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    // When every channel is busy the oldest effect gives way.
    int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0) {
        int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) channel = Mix_PlayChannel(oldest, c, 0);
    }
    if (channel < 0) {
        VLOG("audio: no channel for \"%s\": %s", file.c_str(), Mix_GetError());
        return 0;
    }
    lastEffectId_ = lastEffectId_ == INT_MAX ? 1 : lastEffectId_ + 1;
    return lastEffectId_;
}

void SdlMixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    Mix_Volume(-1, mixerVolume(volume));
}

void SdlMixerAudioBackend::unloadEffect(const std::string& file) {
    auto it = chunks_.find(file);
    if (it == chunks_.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (int ch = 0; ch < kChannels; ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

}  // namespace velmora::desktop
