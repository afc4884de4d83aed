// data/audio_volumes.hm on any text: every volume stays a finite number
// within 0..1, and a channel whose number is missing keeps its value.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "audio/engine/audio_volumes.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::array<float, 3> volumes = {0.8f, 0.65f, 0.45f};
    ReadAudioVolumes(std::string_view(reinterpret_cast<const char*>(data), size), volumes);
    for (float volume : volumes) {
        if (!std::isfinite(volume) || volume < 0.0f || volume > 1.0f) __builtin_trap();
    }
    if (size == 0 && (volumes[0] != 0.8f || volumes[1] != 0.65f || volumes[2] != 0.45f)) __builtin_trap();
    return 0;
}
