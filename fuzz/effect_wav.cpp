// The effect WAV reader on any bytes: a read either fails cleanly or yields
// at least one sample, and never reads past what the chunk sizes allow.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "audio/engine/effect_wav.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    std::vector<int16_t> samples;
    if (ReadEffectWav(in, samples) && (samples.empty() || samples.size() * 2 > size)) __builtin_trap();
    return 0;
}
