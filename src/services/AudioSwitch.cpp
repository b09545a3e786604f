// The music and sound-effects switches the main menu and the pause dialog show.
#include "services/AudioSwitch.h"

#include "engine/audio/Audio.h"
#include "engine/scene/Node.h"
#include "services/GameStore.h"

namespace {

// Keeps two stored on/off settings in step with their on and off faces and with the audio volumes.
// A toggle writes the store first, then shows and applies the value it returned. Switching off
// sets the volume to 0 and doesn't stop playback.
void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

// Music uses kSound and Effects uses kMusic; exchanging them would hand each saved setting to the
// other switch.
const char* audioSwitchKey(AudioSwitch which) {
    return which == AudioSwitch::Music ? GameKeys::kSound : GameKeys::kMusic;
}

bool audioSwitchIsOn(AudioSwitch which) {
    return GameStore::getInt(audioSwitchKey(which), 1) == 1;
}

void showAudioSwitch(AudioSwitch which, bool on, engine::Node* onFace, engine::Node* offFace) {
    show(onFace, on);
    show(offFace, !on);
    engine::Audio& audio = engine::Audio::instance();
    if (which == AudioSwitch::Music)
        audio.setMusicVolume(on ? 1.0f : 0.0f);
    else
        audio.setEffectsVolume(on ? 1.2f : 0.0f);
}

bool toggleAudioSwitch(AudioSwitch which, engine::Node* onFace, engine::Node* offFace) {
    const bool on = GameStore::toggle(audioSwitchKey(which)) == 1;
    showAudioSwitch(which, on, onFace, offFace);
    return on;
}
