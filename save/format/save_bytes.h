#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrel {

// FNV-1a 64 over `count` bytes: the save file's checksum.
constexpr uint64_t kFnv1a64OffsetBasis = 0xcbf29ce484222325ull;
constexpr uint64_t kFnv1a64Prime = 0x100000001b3ull;
uint64_t Fnv1a64(const uint8_t* bytes, size_t count);

// Appends the low `count` bytes (1, 2, 4 or 8) of `value`, least
// significant first.
void AppendLittleEndian(std::vector<uint8_t>& out, uint64_t value, size_t count);
// Appends a float's IEEE-754 bit pattern, least significant byte first.
void AppendFloatLE(std::vector<uint8_t>& out, float value);

// Reads `count` little-endian bytes at `position` and advances it. Neither
// read checks a bound: the caller has made sure the bytes are there.
uint64_t ReadLittleEndian(const uint8_t* bytes, size_t& position, size_t count);
float ReadFloatLE(const uint8_t* bytes, size_t& position);

}  // namespace vantrel
