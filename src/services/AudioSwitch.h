// The music and sound-effects switches the main menu and the pause dialog show.
#pragma once

namespace engine {
class Node;
}

// "VelmoraSound" drives the background music (volume 1.0 when on),
// "VelmoraMusic" the sound effects (volume 1.2 when on).
enum class AudioSwitch { Music, Effects };

// The store key of the switch.
const char* audioSwitchKey(AudioSwitch which);
// Whether the stored switch is on: only a stored 1 (or none) is.
bool audioSwitchIsOn(AudioSwitch which);
// Shows the face for on (onFace or offFace, either may be null) and sets
// the switch's volume.
void showAudioSwitch(AudioSwitch which, bool on, engine::Node* onFace, engine::Node* offFace);
// Flips the stored switch, then shows and applies the new state; returns it.
bool toggleAudioSwitch(AudioSwitch which, engine::Node* onFace, engine::Node* offFace);
