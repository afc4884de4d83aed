#pragma once

#include <filesystem>
#include <string>

#include "audio/music/music_player.h"
#include "platform/audio/audio_mixer.h"

namespace vantrel::MusicThread {

// The one music thread of the process. The main thread posts requests under
// one mutex; the thread wakes every 20 ms, copies them and plays through the
// mixer without the lock.

// Stops a running thread, then starts a fresh one that plays from
// exeDir/audio/score. Nothing starts without a mixer. Throws
// std::system_error when the thread cannot be started or when called from
// the music thread itself.
void Start(const std::filesystem::path& exeDir, AudioMixer* mixer);
// Asks the thread to end and joins it; the thread closes its streams.
void Stop();
void SetCategory(const std::string& category, const AmbienceCue& cue);
// Silences and resets the ambience at the next tick; the music plays on.
void RequestStop();
void SetVolumes(float music, float ambience);
// While the focus is lost the thread only reads the shared state.
void SetEngineRunning(bool focusLost);
bool IsRunning();

}  // namespace vantrel::MusicThread
