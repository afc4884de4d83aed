/*
 * Turns the volumes text into three clamped channel levels, writing into the caller's array, so
 * the values already there serve as the defaults.
 */
#include "audio/engine/audio_volumes.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace vantrel {

void ReadAudioVolumes(std::string_view text, std::array<float, 3>& volumes) {
    std::istringstream in{std::string(text)};
    for (float& volume : volumes) {
        float value = 0.0f;
        if (!(in >> value)) break;
        if (std::isfinite(value)) volume = std::clamp(value, 0.0f, 1.0f);
    }
}

}  // namespace vantrel
