#pragma once

#include <array>
#include <string_view>

namespace vantrel {

// The three channel volumes of data/audio_volumes.hm as the text gives them:
// up to three numbers by formatted float extraction (blanks skipped), each
// finite one clamped to 0..1 and stored in its channel; a channel whose
// number is missing or not finite keeps its value, and once a read fails
// the later channels keep theirs too.
void ReadAudioVolumes(std::string_view text, std::array<float, 3>& volumes);

}  // namespace vantrel
