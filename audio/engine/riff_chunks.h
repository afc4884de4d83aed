#pragma once

#include <cstdint>
#include <istream>

namespace vantrel {

// Little-endian readers shared by the WAV readers. Each returns false at the
// end of the stream or on a read error.
inline bool ReadU32(std::istream& in, uint32_t& value) {
    unsigned char bytes[4];
    if (!in.read(reinterpret_cast<char*>(bytes), 4)) return false;
    value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

inline uint16_t U16At(const unsigned char* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }
inline uint32_t U32At(const unsigned char* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// The "fmt " fields a reader checks.
struct WavFormat {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
};

inline WavFormat ParseWavFormat(const unsigned char* chunk) {
    return {U16At(chunk), U16At(chunk + 2), U32At(chunk + 4), U16At(chunk + 14)};
}

// Reads a "fmt " chunk of `length` bytes (at least 16) and moves past it.
// Only the first 16 bytes matter to the readers, so a length claiming
// megabytes costs no memory: a short file merely ends the next read.
inline bool ReadWavFormat(std::istream& in, uint32_t length, WavFormat& format) {
    unsigned char chunk[16];
    if (length < 16 || !in.read(reinterpret_cast<char*>(chunk), 16)) return false;
    format = ParseWavFormat(chunk);
    if (length > 16) in.seekg(length - 16, std::ios::cur);
    return static_cast<bool>(in);
}

}  // namespace vantrel
