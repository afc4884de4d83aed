#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace vantrel {

// Identity of one voice in an AudioMixer; 0 is no voice.
using AudioVoiceId = uint32_t;

// What a voice plays: signed 16-bit interleaved PCM of 1 or 2 channels at
// any rate from 1 to 192000 Hz.
struct AudioVoiceFormat {
    int channels = 2;
    int sampleRate = 44100;
};

// The software mixer behind every voice: stereo float output at the mixer's
// rate. Voices hold a queue of submitted buffers (copied on submit, so the
// caller may reuse its memory at once), play them in order at their own rate
// (linear interpolation), through a channel matrix and a volume. Every
// operation takes the mixer's lock, so voices may be driven from several
// threads while the output thread mixes.
class AudioMixer {
public:
    explicit AudioMixer(int outputRate = 44100) : outputRate_(outputRate) {}

    // 0 when the format is unusable (channels not 1 or 2, rate out of range).
    AudioVoiceId CreateVoice(AudioVoiceFormat format);
    void DestroyVoice(AudioVoiceId voice);
    bool HasVoice(AudioVoiceId voice) const;

    // Queues a copy of `bytes` bytes of interleaved samples; false for an
    // unknown voice or a length that is not whole frames.
    bool Submit(AudioVoiceId voice, const void* data, size_t bytes);
    // Buffers queued and not yet played to their end, the one playing included.
    int QueuedBuffers(AudioVoiceId voice) const;
    // Gain of the voice, any finite value (0 silences it).
    void SetVolume(AudioVoiceId voice, float volume);
    // Output gains, row-major: output channel (left, right) by source channel.
    // A mono voice reads {left, right}; a stereo one {ll, lr, rl, rr} where
    // `lr` is the share of the source's right channel in the left output.
    void SetOutputMatrix(AudioVoiceId voice, const float* matrix, int sourceChannels);
    // A voice plays only while started; a stopped voice keeps its queue.
    void Start(AudioVoiceId voice);
    void Stop(AudioVoiceId voice);
    void Flush(AudioVoiceId voice);

    // While the engine is stopped no voice advances and the output is silent.
    void SetEngineRunning(bool running);

    // Mixes `frames` stereo frames into `out` (2 x frames floats, replaced).
    void Mix(float* out, size_t frames);

private:
    struct Voice {
        AudioVoiceFormat format;
        std::vector<std::vector<int16_t>> queue;  // front is playing
        size_t frameInFront = 0;                  // whole frames consumed of the front buffer
        double fraction = 0.0;                    // position between frames, 0..1
        float volume = 1.0f;
        float matrix[4] = {1, 0, 0, 1};
        bool started = false;
    };
    void MixVoice(Voice& voice, float* out, size_t frames);

    mutable std::mutex mutex_;
    std::map<AudioVoiceId, Voice> voices_;
    AudioVoiceId nextId_ = 1;
    int outputRate_;
    bool engineRunning_ = true;
};

}  // namespace vantrel
