/*
 * Builds small PCM WAV files in memory as byte strings and writes them to disk for audio tests.
 * Lengths are filled in from the inside out: the samples come first, a chunk wraps its finished
 * body with an id and size, and the RIFF header comes last because it needs the total. Numbers go
 * out low byte first whatever the host's byte order.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace vantrel::test {

// Little-endian RIFF building blocks for hand-made WAV files.
inline void PutU16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
inline void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// UINT32_MAX means the real body size; another value is written as given, so a test can declare a
// length that disagrees with the bytes. An odd body gets a zero pad byte that the length leaves
// out: 3 bytes are declared as 3 but take 4.
inline std::string Chunk(const std::string& id, const std::string& body, uint32_t declared = UINT32_MAX) {
    std::string out = id;
    PutU32(out, declared == UINT32_MAX ? static_cast<uint32_t>(body.size()) : declared);
    out += body;
    if (body.size() % 2 != 0) out += '\0';
    return out;
}
inline std::string FmtChunk(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1) {
    std::string body;
    PutU16(body, tag);
    PutU16(body, channels);
    PutU32(body, rate);
    // Bytes per second, then bytes per frame: stereo 16-bit at 44100 Hz gives 176400 and 4.
    PutU32(body, rate * channels * bits / 8);
    PutU16(body, static_cast<uint16_t>(channels * bits / 8));
    PutU16(body, bits);
    return Chunk("fmt ", body);
}
inline std::string Riff(const std::string& chunks) {
    std::string out = "RIFF";
    PutU32(out, static_cast<uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}
// `frames` frames of a sine at `hz`, the same in every channel.
inline std::string ToneData(int channels, int rate, double hz, int frames, double amplitude = 0.5) {
    std::string body;
    for (int i = 0; i < frames; ++i) {
        const auto sample = static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(2 * M_PI * hz * i / rate)));
        for (int c = 0; c < channels; ++c) PutU16(body, static_cast<uint16_t>(sample));
    }
    return body;
}
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}
// A music track: stereo 44100 Hz 16-bit sine of `seconds`.
inline void WriteTrack(const std::filesystem::path& path, double hz, double seconds) {
    WriteFile(path, Riff(FmtChunk(2, 44100, 16) + Chunk("data", ToneData(2, 44100, hz, static_cast<int>(seconds * 44100)))));
}
// An effect: mono 22050 Hz 16-bit.
inline void WriteEffect(const std::filesystem::path& path, int frames = 200) {
    WriteFile(path, Riff(FmtChunk(1, 22050, 16) + Chunk("data", ToneData(1, 22050, 440, frames))));
}

// A fresh folder under the test's temporary directory.
inline std::filesystem::path FreshFolder(const std::string& name) {
    // The process id keeps test processes running side by side out of each other's folders. Within
    // one process a repeated name gives the same path, and the second call wipes it.
    const auto path = std::filesystem::temp_directory_path() / ("vantrel_audio_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace vantrel::test
