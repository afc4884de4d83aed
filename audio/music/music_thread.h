#pragma once

#include <filesystem>
#include <functional>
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
// the music thread itself. `tickProbe` (tests only) runs at every tick.
void Start(const std::filesystem::path& exeDir, AudioMixer* mixer, std::function<void()> tickProbe = {});
// Asks the thread to end and joins it; the thread closes its streams.
void Stop();
void SetCategory(const std::string& category, const AmbienceCue& cue);
// The category last asked for (tests read what a frame posted).
std::string RequestedCategory();
// Silences and resets the ambience at the next tick; the music plays on.
void RequestStop();
void SetVolumes(float music, float ambience);
// While the focus is lost the thread only reads the shared state.
void SetEngineRunning(bool focusLost);
// False once stopped, or once the thread ended on a failure of its own.
bool IsRunning();
// The failure that ended the thread, once (then empty again); empty when it
// did not fail. The main thread logs it.
std::string TakeFailure();

}  // namespace vantrel::MusicThread
