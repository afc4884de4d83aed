// The voice mixer: plays queued PCM buffers through gains into stereo floats.
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vantrel {

// Checks the format before taking the lock. Ids count up from 1, which leaves 0 free to mean
// failure.
AudioVoiceId AudioMixer::CreateVoice(AudioVoiceFormat format) {
    if (format.channels != 1 && format.channels != 2) return 0;
    if (format.sampleRate < 1 || format.sampleRate > 192000) return 0;
    std::lock_guard lock(mutex_);
    const AudioVoiceId id = nextId_++;
    Voice voice;
    voice.format = format;
    // The default matrix {1, 0, 0, 1} is laid out for stereo. A mono voice reads only the first
    // two entries, so without this it would sound on the left alone.
    if (format.channels == 1) {
        voice.matrix[0] = 1;  // left
        voice.matrix[1] = 1;  // right
    }
    voices_.emplace(id, std::move(voice));
    return id;
}

void AudioMixer::DestroyVoice(AudioVoiceId voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(voice);
}

bool AudioMixer::HasVoice(AudioVoiceId voice) const {
    std::lock_guard lock(mutex_);
    return voices_.count(voice) != 0;
}

bool AudioMixer::Submit(AudioVoiceId voice, const void* data, size_t bytes) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    // A frame is one 16-bit sample per channel: 2 bytes for mono, 4 for stereo. A stereo submit of
    // 6 bytes is one and a half frames and is refused, which keeps left and right from swapping in
    // later frames.
    const size_t frameBytes = 2u * static_cast<size_t>(it->second.format.channels);
    if (bytes == 0 || bytes % frameBytes != 0 || data == nullptr) return false;
    std::vector<int16_t> samples(bytes / 2);
    // Copied bytewise, so the caller's data needs no int16_t alignment.
    std::memcpy(samples.data(), data, bytes);
    it->second.queue.push_back(std::move(samples));
    return true;
}

int AudioMixer::QueuedBuffers(AudioVoiceId voice) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : static_cast<int>(it->second.queue.size());
}

void AudioMixer::SetVolume(AudioVoiceId voice, float volume) {
    // A NaN or infinity here would spread through the sum in Mix and spoil the other voices too.
    if (!std::isfinite(volume)) return;
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = volume;
}

void AudioMixer::SetOutputMatrix(AudioVoiceId voice, const float* matrix, int sourceChannels) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end() || sourceChannels != it->second.format.channels) return;
    const int count = sourceChannels * 2;
    // The whole matrix is checked before any of it is copied, so a refused one leaves the old
    // gains complete.
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(matrix[i])) return;
    }
    std::copy(matrix, matrix + count, it->second.matrix);
}

void AudioMixer::Start(AudioVoiceId voice) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.started = true;
}

void AudioMixer::Stop(AudioVoiceId voice) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.started = false;
}

// Drops the queued sound and the position inside it, but leaves `started` as it was: a running
// voice plays the next submitted buffer from its first frame.
void AudioMixer::Flush(AudioVoiceId voice) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.queue.clear();
    it->second.frameInFront = 0;
    it->second.fraction = 0.0;
}

void AudioMixer::SetEngineRunning(bool running) {
    std::lock_guard lock(mutex_);
    engineRunning_ = running;
}


void AudioMixer::Mix(float* out, size_t frames) {
    // Cleared before the engine check, because the voices add to the buffer and a stopped engine
    // must still deliver silence.
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(mutex_);
    if (!engineRunning_) return;
    for (auto& [id, voice] : voices_) {
        // A started voice that has run dry is skipped but stays started, so it resumes with the
        // next Submit.
        if (voice.started && !voice.queue.empty()) MixVoice(voice, out, frames);
    }
}

// Adds one voice to `out` and advances its position. The caller holds mutex_; taking it again here
// would deadlock, as std::mutex is not recursive.
void AudioMixer::MixVoice(Voice& voice, float* out, size_t frames) {
    const int channels = voice.format.channels;
    // Source frames per output frame: a 22050 Hz voice at 44100 Hz output moves 0.5 a step, an
    // 88200 Hz voice 2.0.
    const double step = static_cast<double>(voice.format.sampleRate) / outputRate_;
    constexpr float kScale = 1.0f / 32768.0f;
    // The frame after the current one, which may lie in the next buffer.
    auto frameAt = [&](size_t offset, float sample[2]) {
        // Counts on across buffers: at frame 99 of a 100-frame buffer, offset 1 gives 100, and
        // taking off that buffer's 100 frames leaves frame 0 of the next.
        size_t index = voice.frameInFront + offset;
        for (const auto& buffer : voice.queue) {
            const size_t count = buffer.size() / static_cast<size_t>(channels);
            if (index < count) {
                for (int c = 0; c < channels; ++c) sample[c] = buffer[index * channels + c] * kScale;
                return;
            }
            index -= count;
        }
        // Past the last queued frame there is silence, so the final frame blends towards zero.
        sample[0] = sample[1] = 0.0f;
    };
    for (size_t i = 0; i < frames && !voice.queue.empty(); ++i) {
        float a[2] = {0, 0};
        float b[2] = {0, 0};
        frameAt(0, a);
        frameAt(1, b);
        const float t = static_cast<float>(voice.fraction);
        float source[2];
        // With a = 0.2, b = 0.6 and a fraction of 0.5 this gives 0.4.
        for (int c = 0; c < channels; ++c) source[c] = a[c] + (b[c] - a[c]) * t;
        float left;
        float right;
        if (channels == 1) {
            left = source[0] * voice.matrix[0];
            right = source[0] * voice.matrix[1];
        } else {
            left = source[0] * voice.matrix[0] + source[1] * voice.matrix[1];
            right = source[0] * voice.matrix[2] + source[1] * voice.matrix[3];
        }
        out[2 * i] += left * voice.volume;
        out[2 * i + 1] += right * voice.volume;
        voice.fraction += step;
        // A loop, since a step above 1 can pass several frames, even a whole short buffer, for one
        // output frame.
        while (voice.fraction >= 1.0 && !voice.queue.empty()) {
            voice.fraction -= 1.0;
            ++voice.frameInFront;
            // A used-up buffer leaves the queue at once, which is when QueuedBuffers drops. 882
            // stereo samples make 441 frames, so that buffer goes when frameInFront reaches 441.
            if (voice.frameInFront >= voice.queue.front().size() / static_cast<size_t>(channels)) {
                voice.queue.erase(voice.queue.begin());
                voice.frameInFront = 0;
            }
        }
    }
}

}  // namespace vantrel
