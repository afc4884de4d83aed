// Streaming a looping WAV onto a voice.
#include "audio/music/music_stream.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "audio/engine/riff_chunks.h"

namespace vantrel {
namespace {

// Audio is streamed, so this costs no memory; it caps a track at about 380 seconds (67108864 /
// 176400).
constexpr uint32_t kMaxStreamChunk = 64u * 1024 * 1024;

// Finds the format verdict and the data chunk; false when unusable.
bool ScanChunks(std::ifstream& in, uint32_t& dataStart, uint32_t& dataLength) {
    char header[12];
    if (!in.read(header, 12)) return false;
    if (std::string(header, 4) != "RIFF" || std::string(header + 8, 4) != "WAVE") return false;
    // Each break leads to the final verdict, and the walk ends at the first data chunk, so "fmt "
    // has to come before it.
    bool accepted = false;
    bool haveData = false;
    for (;;) {
        char id[4];
        uint32_t length = 0;
        if (!in.read(id, 4) || !ReadU32(in, length)) break;
        if (length > kMaxStreamChunk) break;
        const std::string name(id, 4);
        if (name == "fmt ") {
            WavFormat format;
            if (!ReadWavFormat(in, length, format)) break;
            accepted = format.tag == 1 && format.channels == 2 && format.sampleRate == 44100 &&
                       format.bitsPerSample == 16;
        } else if (name == "data") {
            // The id and length are already consumed, so the position is the first audio byte, the
            // point each loop returns to.
            dataStart = static_cast<uint32_t>(in.tellg());
            dataLength = length;
            haveData = true;
            break;
        } else {
            in.seekg(length, std::ios::cur);
        }
        if (length % 2 != 0) in.seekg(1, std::ios::cur);
        if (!in) break;
    }
    // A frame is 4 bytes. Refusing an empty chunk also protects the callers: the random start
    // divides by the frame count, and the refill loop would make no progress on a length of 0.
    return accepted && haveData && dataLength >= 4 && dataLength % 4 == 0;
}

}  // namespace

bool OpenMusicStream(MusicStream& stream, const std::filesystem::path& path, AudioMixer& mixer,
                     std::mt19937* random) {
    CloseMusicStream(stream, mixer);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    stream.file.open(path, std::ios::binary);
    if (!stream.file || !ScanChunks(stream.file, stream.dataStart, stream.dataLength)) {
        CloseMusicStream(stream, mixer);
        return false;
    }
    stream.duration = static_cast<float>(stream.dataLength) / MusicStream::kBytesPerSecond;
    stream.readPosition = 0;
    stream.nextBuffer = 0;
    stream.file.clear();
    // Draws a frame, not a byte, so playback cannot begin inside a sample: with 1000 bytes there
    // are 250 frames, and a draw of 251 gives frame 1, byte 4.
    if (random != nullptr) stream.readPosition = static_cast<uint32_t>((*random)() % (stream.dataLength / 4)) * 4;
    stream.file.seekg(stream.dataStart + static_cast<std::streamoff>(stream.readPosition));
    stream.voice = mixer.CreateVoice({2, 44100});
    if (stream.voice == 0) {
        CloseMusicStream(stream, mixer);
        return false;
    }
    // Silent before anything is queued; the player's Tick raises the volume from here.
    mixer.SetVolume(stream.voice, 0.0f);
    RefillMusicStream(stream, mixer);
    if (!stream.HasVoice()) return false;
    mixer.Start(stream.voice);
    return true;
}

void RefillMusicStream(MusicStream& stream, AudioMixer& mixer) {
    if (!stream.HasVoice()) return;
    // Slots are filled in turn, so with fewer than three queued, nextBuffer names one the voice
    // has finished with and may be overwritten.
    int queued = mixer.QueuedBuffers(stream.voice);
    while (queued < 3) {
        std::vector<char>& buffer = stream.buffers[static_cast<size_t>(stream.nextBuffer)];
        uint32_t filled = 0;
        // One buffer may span the loop point: with 10000 bytes left it takes those, rewinds, then
        // takes 34100 from the start. A chunk shorter than a buffer repeats within it.
        while (filled < MusicStream::kBufferBytes) {
            if (stream.readPosition >= stream.dataLength) {
                stream.readPosition = 0;
                // Error flags are cleared first because seekg fails on a stream whose fail bit is
                // set.
                stream.file.clear();
                stream.file.seekg(stream.dataStart);
            }
            const uint32_t take =
                std::min(stream.dataLength - stream.readPosition, MusicStream::kBufferBytes - filled);
            if (!stream.file.read(buffer.data() + filled, take)) {
                // Closing zeroes the voice, which is how OpenMusicStream and Tick learn of the
                // failure.
                CloseMusicStream(stream, mixer);
                return;
            }
            filled += take;
            stream.readPosition += take;
        }
        if (!mixer.Submit(stream.voice, buffer.data(), MusicStream::kBufferBytes)) {
            CloseMusicStream(stream, mixer);
            return;
        }
        stream.nextBuffer = (stream.nextBuffer + 1) % 3;
        ++queued;
    }
}

// Works on a half-opened or already closed stream, so the failure paths can call it at any stage.
// The buffers keep their memory for the next open, which sets the positions and duration anew.
void CloseMusicStream(MusicStream& stream, AudioMixer& mixer) {
    if (stream.voice != 0) mixer.DestroyVoice(stream.voice);
    stream.voice = 0;
    if (stream.file.is_open()) stream.file.close();
    stream.file.clear();
    stream.level = 0.0f;
    stream.elapsed = 0.0f;
}

}  // namespace vantrel
