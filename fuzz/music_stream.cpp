// The music thread's WAV stream on any file: opening either refuses it or
// gives a data chunk of whole stereo frames with the read position inside
// it, and refilling the voice (the data looping as often as it must) reads
// only within that chunk and never breaks the stream's own rules.
#include <cstddef>
#include <cstdint>
#include <random>

#include "audio/music/music_stream.h"
#include "fuzz/memory_file.h"
#include "platform/audio/audio_mixer.h"

using namespace vantrel;

namespace {

void CheckOpen(const MusicStream& stream) {
    if (stream.dataLength < 4 || stream.dataLength % 4 != 0) __builtin_trap();
    // The read position wraps to the start when the next read begins, so it
    // may stand at the very end.
    if (stream.readPosition > stream.dataLength || stream.readPosition % 4 != 0) __builtin_trap();
    if (stream.nextBuffer < 0 || stream.nextBuffer > 2) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryFile file;
    static AudioMixer mixer(44100);
    static std::mt19937 random(7);
    if (!file.Hold(data, size)) return 0;
    MusicStream stream;
    // Every other input starts at a random frame, as the water loops do.
    if (!OpenMusicStream(stream, file.Path(), mixer, size % 2 == 0 ? &random : nullptr)) {
        if (stream.HasVoice()) __builtin_trap();
        return 0;
    }
    CheckOpen(stream);
    if (mixer.QueuedBuffers(stream.voice) != 3) __builtin_trap();
    // Another round of three buffers, as if the first had played.
    for (int round = 0; round < 1 && stream.HasVoice(); ++round) {
        mixer.Flush(stream.voice);
        RefillMusicStream(stream, mixer);
        if (stream.HasVoice()) {
            CheckOpen(stream);
            if (mixer.QueuedBuffers(stream.voice) != 3) __builtin_trap();
        }
    }
    CloseMusicStream(stream, mixer);
    return 0;
}
