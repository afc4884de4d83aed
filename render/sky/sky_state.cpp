/*
 * Computes the whole sky for one moment from the game time, the world seed and the tuning values,
 * keeping nothing between calls. A shifted hour drives colours, daylight and stars, while sun and
 * moon follow the real hour. Hashed weather blocks then give the cloud cover, which has to be
 * final before the stars are dimmed and CloudWeight is asked for the clouds' share in the sky
 * colour.
 */
#include "render/sky/sky_state.h"

#include <algorithm>
#include <cmath>

#include "core/tuning/tuning_descriptors.h"
#include "core/tuning/tuning_registry.h"

namespace vantrel {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Clamping first lets callers pass any ratio: below 0 gives 0, above 1 gives 1, and the curve is
// flat at both ends, so ramps start and stop softly.
float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// Indexed by the SkyPhase values, so the rows must stay in the order night, dawn, day, dusk.
constexpr std::array<std::array<float, 3>, 4> kKeyframes{{
    {24.0f / 255.0f, 32.0f / 255.0f, 45.0f / 255.0f},
    {101.0f / 255.0f, 101.0f / 255.0f, 101.0f / 255.0f},
    {134.0f / 255.0f, 194.0f / 255.0f, 235.0f / 255.0f},
    {73.0f / 255.0f, 73.0f / 255.0f, 77.0f / 255.0f},
}};

constexpr std::array<std::array<float, 3>, 10> kCloudTints{{
    {0.884931f, 0.869245f, 0.828992f},
    {0.847793f, 0.834223f, 0.798020f},
    {0.853192f, 0.838373f, 0.801802f},
    {0.859010f, 0.844656f, 0.807336f},
    {0.876211f, 0.860524f, 0.821525f},
    {0.866061f, 0.850375f, 0.812683f},
    {0.873787f, 0.858128f, 0.819232f},
    {0.866680f, 0.851836f, 0.813865f},
    {0.851970f, 0.837506f, 0.800779f},
    {0.877177f, 0.861490f, 0.822028f},
}};

// The power favours clearer skies: 0.25 becomes 0.125, while 0 and 1 stay as they are.
float CoverOfBlock(int32_t block, uint64_t seed) { return std::pow(WeatherBlockValue(block, seed), 1.5f); }

}  // namespace

float WeatherBlockValue(int32_t block, uint64_t worldSeed) {
    // Unsigned arithmetic makes the wrap-around well defined, for negative blocks too.
    uint32_t v = static_cast<uint32_t>(block) * 0x9E3779B1u;
    v ^= static_cast<uint32_t>(worldSeed >> 32);
    v ^= static_cast<uint32_t>(worldSeed);
    for (int k = 0; k < 2; ++k) {
        v ^= v << 13;
        v ^= v >> 17;
        v ^= v << 5;
    }
    return static_cast<float>(v % 10000u) / 9999.0f;
}

float SkyState::CloudWeight(int index) const {
    const float n = std::max(GameplayTuning(tuning_keys::kCloudCount), 1.0f);
    const float c = cloudCover;
    // Clouds appear in index order as cover grows. With n = 10 and cover 0.5, index 2 gets
    // Smooth(1.4) = 1 and index 5 gets Smooth(0.2) = 0.104. The 0.2 offset keeps cloud 0 faintly
    // visible at zero cover.
    float w = Smooth((c - static_cast<float>(index) / n) * 4.0f + 0.2f);
    if (index < 2) w *= 0.65f + 0.35f * c;
    return w;
}

SkyState ComputeSkyState(const GameClock& clock, uint64_t worldSeed) {
    SkyState s;
    const double f = (static_cast<double>(clock.second) + clock.fraction) / 86400.0;
    const float h = static_cast<float>(24.0 * f);
    // Shifts the hour so that the tuned dawn falls on 5 and the tuned dusk on 17, which lets all
    // later thresholds be fixed numbers. With dawn at 6.5, 07:00 becomes 5.5.
    const float t = h < 12.0f ? h + 5.0f - GameplayTuning(tuning_keys::kSkyDawn) : h + 17.0f - GameplayTuning(tuning_keys::kSkyDusk);

    // Phase and keyframe colour.
    int from = 0;
    int to = 0;
    float blend = 0.0f;
    // Each transition ends on the keyframe the next branch starts from, so the colour does not
    // jump at a boundary. At t = 5.5 night and dawn are mixed half and half.
    if (t < 5.0f || t >= 19.0f) {
        from = to = 0;
    } else if (t < 6.0f) {
        from = 0, to = 1, blend = Smooth(t - 5.0f);
    } else if (t < 7.0f) {
        from = 1, to = 2, blend = Smooth(t - 6.0f);
    } else if (t < 17.0f) {
        from = to = 2;
    } else if (t < 18.0f) {
        from = 2, to = 3, blend = Smooth(t - 17.0f);
    } else {
        from = 3, to = 0, blend = Smooth(t - 18.0f);
    }
    s.phaseFrom = static_cast<SkyPhase>(from);
    s.phaseTo = static_cast<SkyPhase>(to);
    s.phaseBlend = blend;
    for (int i = 0; i < 3; ++i)
        s.zenithColour[static_cast<size_t>(i)] = kKeyframes[static_cast<size_t>(from)][static_cast<size_t>(i)] +
            (kKeyframes[static_cast<size_t>(to)][static_cast<size_t>(i)] - kKeyframes[static_cast<size_t>(from)][static_cast<size_t>(i)]) * blend;

    s.daylight = Smooth((t - 5.0f) / 2.0f) * (1.0f - Smooth((t - 17.0f) / 2.0f));
    // Stars fade out from 4 to 6 and in from 18 to 20, overlapping the daylight ramps of 5 to 7
    // and 17 to 19.
    s.starVisibility = t >= 12.0f ? Smooth((t - 18.0f) / 2.0f) : 1.0f - Smooth((t - 4.0f) / 2.0f);
    const float d = s.daylight;
    s.cloudShade = {0.12f + 0.66f * d, 0.16f + 0.64f * d, 0.23f + 0.56f * d};

    // The sun rises due +x at 06:00 and stands highest at noon; real hours.
    const double a = kTwoPi * (f - 0.25);
    // The vector has unit length because 0.85 squared is 0.7225 and 0.7225 + 0.2775 = 1; the noon
    // sun therefore leans towards +z.
    s.sunDirection = {static_cast<float>(std::cos(a)), static_cast<float>(0.85 * std::sin(a)),
                      static_cast<float>(std::sqrt(0.2775) * std::sin(a))};
    s.moonDirection = {-s.sunDirection[0], -s.sunDirection[1], -s.sunDirection[2]};
    s.sunVisibility = Smooth(s.sunDirection[1] / 0.07f);
    s.moonVisibility = Smooth(s.moonDirection[1] / 0.07f);

    s.cloudDriftTurns = (static_cast<double>(clock.day) * 24.0 + h) * GameplayTuning(tuning_keys::kCloudDrift) / 360.0;
    // The modulo keeps the minutes to about 1.44 billion, leaving the double ample precision for
    // fractions.
    s.gameMinutes = (static_cast<double>(clock.day % 1000000) * 86400.0 + f * 86400.0) / 60.0;
    s.worldSeed = worldSeed;

    // Weather: six-hour blocks, each easing into the next over "cloud_fade" hours.
    const int32_t block = static_cast<int32_t>(static_cast<uint32_t>(4 * clock.day + static_cast<int64_t>(std::floor(h / 6.0f))));
    const float previous = CoverOfBlock(block - 1, worldSeed);
    const float current = CoverOfBlock(block, worldSeed);
    // With a fade of 2 hours, 13:00 is halfway from block 9 to block 10. The fade must not exceed
    // six hours, or the cover jumps when the next block begins.
    s.cloudCover = previous + (current - previous) * Smooth(std::fmod(h, 6.0f) / GameplayTuning(tuning_keys::kCloudFade));
    const float overrideCover = GameplayTuning(tuning_keys::kCloudCover);
    // A negative tuning value leaves the weather in charge.
    if (overrideCover >= 0.0f) s.cloudCover = overrideCover;
    s.starVisibility *= 1.0f - 0.97f * s.cloudCover;

    // Cloud tint of the sky.
    const int n = static_cast<int>(GameplayTuning(tuning_keys::kCloudCount));
    float weightSum = 0.0f;
    std::array<float, 3> tint{};
    for (int i = 0; i < n; ++i) {
        const float w = s.CloudWeight(i);
        weightSum += w;
        for (int c = 0; c < 3; ++c) tint[static_cast<size_t>(c)] += w * kCloudTints[static_cast<size_t>(i % 10)][static_cast<size_t>(c)];
    }
    float mix = 0.0f;
    std::array<float, 3> cloudColour{};
    // With no visible cloud the sum is 0; skipping the division leaves mix at 0 and the sky
    // untinted.
    if (weightSum > 0.0f) {
        for (int c = 0; c < 3; ++c) cloudColour[static_cast<size_t>(c)] = tint[static_cast<size_t>(c)] / weightSum * s.cloudShade[static_cast<size_t>(c)];
        mix = 0.72f * s.cloudCover;
    }
    const std::array<float, 3> multiplier{GameplayTuning(tuning_keys::kSkyRed), GameplayTuning(tuning_keys::kSkyGreen), GameplayTuning(tuning_keys::kSkyBlue)};
    for (int c = 0; c < 3; ++c) {
        const size_t i = static_cast<size_t>(c);
        // The old zenith colour is read here before being overwritten. Sky and fog get the same
        // value, so distant fog blends into the background.
        const float colour = multiplier[i] * (s.zenithColour[i] + (cloudColour[i] - s.zenithColour[i]) * mix);
        s.zenithColour[i] = colour;
        s.horizonColour[i] = colour;
        s.fogColour[i] = colour;
    }
    return s;
}

}  // namespace vantrel
