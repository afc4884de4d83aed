#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "platform/audio/audio_mixer.h"

namespace vantrel {

// One streamed WAV (16-bit stereo 44100 Hz) on a voice of its own: a ring of
// three quarter-second buffers kept topped up from the file, looping its
// data chunk without a gap. Owned and driven by the music thread alone.
struct MusicStream {
    static constexpr uint32_t kBufferBytes = 44100;  // 0.25 s
    static constexpr uint32_t kBytesPerSecond = 176400;

    AudioVoiceId voice = 0;
    std::ifstream file;
    std::array<std::vector<char>, 3> buffers{std::vector<char>(kBufferBytes), std::vector<char>(kBufferBytes),
                                             std::vector<char>(kBufferBytes)};
    uint32_t dataStart = 0;
    uint32_t dataLength = 0;
    uint32_t readPosition = 0;
    int nextBuffer = 0;
    float level = 0.0f;
    float elapsed = 0.0f;   // seconds open (music streams)
    float duration = 0.0f;  // dataLength / 176400

    bool HasVoice() const { return voice != 0; }
};

// Opens `path` on `stream` (closing what it held) and starts its voice at
// volume 0 with the first buffers queued. With `random` the first read starts
// at a random sample frame drawn from it. False (stream closed) when the
// file is missing or not a regular file, is not PCM 16-bit stereo 44100 Hz,
// has a chunk above 64 MiB before its data, a data chunk shorter than 4 bytes
// or not whole frames, or no voice can be made.
bool OpenMusicStream(MusicStream& stream, const std::filesystem::path& path, AudioMixer& mixer,
                     std::mt19937* random);
// Tops the voice's queue up to three buffers; a read or submit failure
// closes the stream. Nothing without a voice.
void RefillMusicStream(MusicStream& stream, AudioMixer& mixer);
// Destroys the voice, closes the file, level and elapsed back to 0.
void CloseMusicStream(MusicStream& stream, AudioMixer& mixer);

}  // namespace vantrel
