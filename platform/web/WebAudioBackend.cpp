// Web Audio playback of the game's music and effects (the page's side is page/library.js).
#include "platform/web/WebAudioBackend.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

extern "C" {
// Turns file names into packed paths and hands them to the page, which does the playing. These
// calls return nothing, so the flags and volumes kept on this side record what was asked for, not
// what is heard. A call that names a file looks up its path first and stops there if it is empty,
// leaving the state as it was.
void velmora_audio_load(const char* path);
void velmora_audio_unload(const char* path);
void velmora_audio_music(const char* path, int loop);
void velmora_audio_music_stop();
void velmora_audio_music_pause(int paused);
void velmora_audio_music_volume(double gain);
void velmora_audio_effect(const char* path);
void velmora_audio_effects_stop();
void velmora_audio_effects_volume(double gain);
}

namespace velmora::web {

std::string WebAudioBackend::resolve(const std::string& file) const {
    std::string path = engine::FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) VLOG("audio: \"%s\" not found", file.c_str());
    return path;
}

void WebAudioBackend::preloadMusic(const std::string& file) {
    std::string path = resolve(file);
    if (!path.empty()) velmora_audio_load(path.c_str());
}

void WebAudioBackend::playMusic(const std::string& file, bool loop) {
    std::string path = resolve(file);
    if (path.empty()) return;
    velmora_audio_music(path.c_str(), loop ? 1 : 0);
    musicOn_ = true;
    // A pause left from the previous track must not carry over, or isMusicPlaying() would stay
    // false and pauseMusic() would return early.
    musicPaused_ = false;
}

void WebAudioBackend::stopMusic() {
    velmora_audio_music_stop();
    musicOn_ = false;
    musicPaused_ = false;
}

void WebAudioBackend::pauseMusic() {
    if (!musicOn_ || musicPaused_) return;
    velmora_audio_music_pause(1);
    musicPaused_ = true;
}

void WebAudioBackend::resumeMusic() {
    if (!musicOn_ || !musicPaused_) return;
    velmora_audio_music_pause(0);
    musicPaused_ = false;
}

void WebAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = volume;
    // The page gets the gain from audibleVolume(), while musicVolume() still answers with the
    // value as it was set.
    velmora_audio_music_volume(engine::audibleVolume(volume));
}

void WebAudioBackend::preloadEffect(const std::string& file) {
    std::string path = resolve(file);
    if (!path.empty()) velmora_audio_load(path.c_str());
}

int WebAudioBackend::playEffect(const std::string& file) {
    std::string path = resolve(file);
    if (path.empty()) return 0;
    velmora_audio_effect(path.c_str());
    // Ids start at 1, which leaves 0 to mean that the file was not found.
    return ++lastEffectId_;
}

void WebAudioBackend::stopAllEffects() {
    velmora_audio_effects_stop();
}

void WebAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    velmora_audio_effects_volume(engine::audibleVolume(volume));
}

void WebAudioBackend::unloadEffect(const std::string& file) {
    // Looked up without resolve(), so unloading a file that is not there adds no log line here.
    std::string path = engine::FileUtils::instance().fullPathForFilename(file);
    if (!path.empty()) velmora_audio_unload(path.c_str());
}

}  // namespace velmora::web
