#pragma once

#include <array>
#include <cstdint>

#include "core/math/hash.h"  // FinalMix64, FinalMixUnit24: sprite placement draws
#include "core/time/game_clock.h"

namespace vantrel {

enum class SkyPhase : int32_t { Night = 0, Dawn = 1, Day = 2, Dusk = 3 };

// Everything the sky, the lights and the fog need of one frame. Colours are
// RGB in 0..1; directions are unit vectors from the eye.
struct SkyState {
    float daylight = 0.0f;
    float starVisibility = 0.0f;
    std::array<float, 3> zenithColour{};
    std::array<float, 3> horizonColour{};
    std::array<float, 3> fogColour{};
    std::array<float, 3> sunDirection{};
    std::array<float, 3> moonDirection{};
    std::array<float, 3> cloudShade{};
    float sunVisibility = 0.0f;
    float moonVisibility = 0.0f;
    double cloudDriftTurns = 0.0;
    double gameMinutes = 0.0;
    uint64_t worldSeed = 0;
    float cloudCover = 0.0f;
    // The two keyframes blended and the blend, as the phase table gives them.
    SkyPhase phaseFrom = SkyPhase::Night;
    SkyPhase phaseTo = SkyPhase::Night;
    float phaseBlend = 0.0f;

    // Alpha of cloud `index` for this state.
    float CloudWeight(int index) const;
};

// The sky of a game time and world seed, from the "gameplay" tuning values.
// Pure apart from reading the tuning.
SkyState ComputeSkyState(const GameClock& clock, uint64_t worldSeed);

// Cloud cover of the 6-hour weather block `block` for a seed, before the
// 1.5 power: (hash mod 10000) / 9999.
float WeatherBlockValue(int32_t block, uint64_t worldSeed);

}  // namespace vantrel
