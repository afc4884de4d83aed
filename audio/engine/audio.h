#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "audio/engine/sound_events.h"
#include "core/math/world_position.h"
#include "core/world/entity.h"

namespace vantrel {
class World;
}

// The process-wide audio engine: the three channel volumes, the sound-event
// table with its effect sounds, a pool of 48 effect voices on the platform's
// audio device, and the music thread. Lives from start-up to shutdown; every
// operation runs on the main thread. No operation plays an effect: every
// sound cue goes to CueSink, and the effects and ambience volumes are held
// at 0, so music is the only sound.
namespace vantrel::Audio {

inline constexpr int kEffectVoices = 48;

// Tears down what a previous call built, reads exeDir/data/audio_volumes.hm
// and exeDir/audio/sfx/events.tsv, and with `enable` and at least one event
// opens the audio device, makes the 48 voices and starts the music thread.
// Returns whether an event was loaded. Without a device the game is silent.
bool Initialize(const std::filesystem::path& exeDir, bool enable);
void Shutdown();
// Music thread stop request, busy effect voices stopped, listener forgotten.
void StopAll();
// Called first in every simulation step with the World the player stands in;
// a new space stops what played in the old one.
void SetListener(const World* space, const WorldPosition& position, float yawDegrees);
// Channel 1 (music) takes clamp(value, 0, 1); channels 0 and 2 become 0.
// A value that is not finite changes nothing.
void SetVolume(int channel, float value);
float GetVolume(int channel);
// Writes the three volumes to the volumes file, each followed by a space.
void SaveVolumes();
// Focus lost (true) stops all output; regained (false) resumes it.
void SetEngineRunning(bool focusLost);

// What ended or broke the audio threads since the last call, one line each
// for the log: the music thread's failure, a buffer the device's thread
// could not mix. Main thread.
std::vector<std::string> TakeThreadFailures();

// Read-only views for the start-up log and tests.
bool EngineReady();
const SoundEventTable& Events();
// One line for the log: what was loaded and whether sound plays, with the
// device's reason when it could not be opened.
std::string StatusLine();

}  // namespace vantrel::Audio
