#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/audio/audio_mixer.h"

namespace vantrel {

// The system's sound output: SDL2's default audio device, stereo 44100 Hz,
// fed from one AudioMixer by SDL's audio thread. Owns the SDL audio
// subsystem while it lives. SDL_AUDIODRIVER picks the driver as usual
// ("disk" writes what would be heard to a file, "dummy" plays nothing).
class AudioDevice {
public:
    // Null with `error` set when no output device can be opened.
    static std::unique_ptr<AudioDevice> Open(std::string& error);
    ~AudioDevice();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    AudioMixer& Mixer() { return mixer_; }
    // Stops and restarts all output (the focus rule): voices keep their place.
    void SetEngineRunning(bool running);
    // True once after SDL's audio thread failed to mix a buffer (it played
    // silence instead).
    bool TakeMixFailure() { return mixFailed_.exchange(false); }

private:
    AudioDevice() = default;
    static void Callback(void* self, unsigned char* stream, int length);

    AudioMixer mixer_{44100};
    unsigned device_ = 0;  // SDL_AudioDeviceID
    std::atomic<bool> mixFailed_{false};
};

}  // namespace vantrel
