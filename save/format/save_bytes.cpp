/*
 * Encodes save values independently of the machine's byte order: integers are split and rebuilt by
 * shifts, and floats travel as raw bits through the same functions.
 */
#include "save/format/save_bytes.h"

#include <bit>

namespace vantrel {

uint64_t Fnv1a64(const uint8_t* bytes, size_t count) {
    uint64_t hash = kFnv1a64OffsetBasis;
    for (size_t i = 0; i < count; ++i) {
        hash ^= bytes[i];
        hash *= kFnv1a64Prime;
    }
    return hash;
}

void AppendLittleEndian(std::vector<uint8_t>& out, uint64_t value, size_t count) {
    // 0x1234 with a count of 2 appends 0x34, then 0x12.
    for (size_t i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void AppendFloatLE(std::vector<uint8_t>& out, float value) {
    AppendLittleEndian(out, std::bit_cast<uint32_t>(value), 4);
}

uint64_t ReadLittleEndian(const uint8_t* bytes, size_t& position, size_t count) {
    uint64_t value = 0;
    // Widened before the shift, since a byte promotes to int and could not be shifted by 32 or
    // more.
    for (size_t i = 0; i < count; ++i) value |= static_cast<uint64_t>(bytes[position + i]) << (8 * i);
    position += count;
    return value;
}

float ReadFloatLE(const uint8_t* bytes, size_t& position) {
    return std::bit_cast<float>(static_cast<uint32_t>(ReadLittleEndian(bytes, position, 4)));
}

}  // namespace vantrel
