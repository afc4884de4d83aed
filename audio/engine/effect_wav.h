#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <vector>

namespace vantrel {

// Reads an effect sound: RIFF/WAVE, PCM, 1 channel, 22050 Hz, 16-bit. Chunks
// longer than 16 MiB fail the file; "fmt " must come before "data"; the data
// length must be even and hold at least one sample. Regular files only.
// On success `samples` holds the data; on failure its contents are undefined.
bool LoadEffectWav(const std::filesystem::path& path, std::vector<int16_t>& samples);
// The same checks on an open byte stream positioned at the file's start.
bool ReadEffectWav(std::istream& in, std::vector<int16_t>& samples);

}  // namespace vantrel
