#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vantrel::assetgen {

inline constexpr int kEffectRate = 22050;  // effects: mono, 16-bit
inline constexpr int kMusicRate = 44100;   // music and ambience: stereo, 16-bit

// A RIFF WAVE file of 16-bit PCM: "fmt " (16 bytes) then "data".
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int channels, int rate);

// One short mono effect by name ("ui_click", "impact_metal", "growl", ...).
std::vector<int16_t> SynthesiseEffect(std::string_view name);

// Track 1..5 of a music category, interleaved stereo, a whole number of bars
// that loops without a gap (note tails wrap into the start).
std::vector<int16_t> SynthesiseMusic(std::string_view category, int track);

// A seamless stereo water loop: "River", "Lake" or "Ocean".
std::vector<int16_t> SynthesiseWaterLoop(std::string_view body);

}  // namespace vantrel::assetgen
