// The SDL2 audio device that drives the mixer.
#include "platform/audio/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace vantrel {

std::unique_ptr<AudioDevice> AudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Made before the device opens, because its address goes to SDL as the callback's userdata and
    // must stay put.
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &AudioDevice::Callback;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device->device_ == 0) {
        error = SDL_GetError();
        // device_ is still 0, so the destructor will skip its cleanup; the subsystem is given back
        // here instead.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused; from here on its thread calls Callback.
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    if (device_ != 0) {
        // Closing ends the callbacks while mixer_ still exists, and comes before the subsystem is
        // released.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioDevice::SetEngineRunning(bool running) { mixer_.SetEngineRunning(running); }

void AudioDevice::Callback(void* self, unsigned char* stream, int length) {
    auto* device = static_cast<AudioDevice*>(self);
    // SDL's thread runs this: nothing may leave it.
    try {
        // A stereo float frame takes 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
        device->mixer_.Mix(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / (2 * sizeof(float)));
    } catch (...) {
        std::fill(stream, stream + length, static_cast<unsigned char>(0));
        device->mixFailed_ = true;
    }
}

}  // namespace vantrel
