/*
 * Pins the sky that ComputeSkyState derives from a clock and a seed: light, phase blend, sun,
 * moon, colours and cloud cover. Some tests steer it through the shared tuning registry, so the
 * fixture registers the gameplay type before the first preview value is set and writes the
 * defaults back after each test. The hash test at the end needs no tuning and stands outside the
 * fixture.
 */
#include "render/sky/sky_state.h"

#include <gtest/gtest.h>

#include <string>

#include "core/tuning/tuning_registry.h"

namespace vantrel {
namespace {

GameClock SkyClock(int hour, int minute = 0, int64_t day = 3) {
    GameClock clock;
    clock.day = day;
    clock.second = static_cast<uint32_t>(hour * 3600 + minute * 60);
    return clock;
}

// Each test leaves the gameplay tuning as it found it.
class Sky : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag is static because gtest builds a new fixture object for each test while the
        // registry instance stays; a plain member would register the type again every time.
        if (!registered_) {
            RegisterGameplayTuningType(TuningRegistry::Instance());
            registered_ = true;
        }
    }
    void TearDown() override {
        // If a cover of 0.5 stayed behind, both seeds in the weather test would give the same
        // cover.
        for (const char* key : {"cloud_cover", "sky_dawn", "cloud_count"}) Set(key, Default(key));
    }
    static float Default(const char* key) {
        return std::string(key) == "cloud_cover" ? -1.0f : (std::string(key) == "sky_dawn" ? 5.0f : 30.0f);
    }
    void Set(const char* key, float value) {
        // ASSERT_TRUE returns from this helper only, so after a refused value the calling test is
        // marked failed but still runs on.
        std::string message;
        ASSERT_TRUE(TuningRegistry::Instance().SetPreview("gameplay", key, value, message)) << message;
    }
    static inline bool registered_ = false;
};

TEST_F(Sky, Noon) {
    const SkyState s = ComputeSkyState(SkyClock(12), 42);
    EXPECT_FLOAT_EQ(s.daylight, 1.0f);
    EXPECT_FLOAT_EQ(s.starVisibility, 0.0f);
    EXPECT_EQ(s.phaseFrom, SkyPhase::Day);
    EXPECT_EQ(s.phaseTo, SkyPhase::Day);
    EXPECT_NEAR(s.sunDirection[0], 0.0f, 1e-6f);
    EXPECT_NEAR(s.sunDirection[1], 0.85f, 1e-6f);
    // The square root of 1 - 0.85 x 0.85, so the noon direction has unit length.
    EXPECT_NEAR(s.sunDirection[2], 0.5268f, 1e-4f);
    EXPECT_FLOAT_EQ(s.sunVisibility, 1.0f);
    EXPECT_EQ(s.zenithColour, s.fogColour);
}

TEST_F(Sky, SixInTheMorningIsTheDawnKeyframe) {
    Set("cloud_count", 0);
    const SkyState s = ComputeSkyState(SkyClock(6), 42);
    EXPECT_EQ(s.phaseFrom, SkyPhase::Dawn);
    EXPECT_EQ(s.phaseTo, SkyPhase::Day);
    EXPECT_FLOAT_EQ(s.phaseBlend, 0.0f);
    EXPECT_NEAR(s.zenithColour[0], 101.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(s.daylight, 0.5f);
    EXPECT_NEAR(s.sunDirection[0], 1.0f, 1e-6f);
    EXPECT_NEAR(s.sunDirection[1], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(s.sunVisibility, 0.0f);
}

TEST_F(Sky, HalfPastSixInTheEvening) {
    const SkyState s = ComputeSkyState(SkyClock(18, 30), 42);
    EXPECT_EQ(s.phaseFrom, SkyPhase::Dusk);
    EXPECT_EQ(s.phaseTo, SkyPhase::Night);
    EXPECT_FLOAT_EQ(s.phaseBlend, 0.5f);
    // Equals 3t² - 2t³ at t = 0.25: 0.1875 - 0.03125.
    EXPECT_NEAR(s.daylight, 0.15625f, 1e-5f);
    EXPECT_GT(s.moonDirection[1], 0.0f);
    EXPECT_GT(s.moonVisibility, 0.0f);
}

TEST_F(Sky, LaterDawnTuningKeepsTheSun) {
    Set("sky_dawn", 6);
    Set("cloud_count", 0);
    const SkyState s = ComputeSkyState(SkyClock(6), 42);
    // Moving dawn from five to six takes the daylight at this hour from 0.5 to 0, but the sun
    // still stands due along the first axis.
    EXPECT_NEAR(s.zenithColour[2], 45.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(s.daylight, 0.0f);
    EXPECT_NEAR(s.sunDirection[0], 1.0f, 1e-6f);
}

TEST_F(Sky, CoverOverrideHoldsAllDayAndDimsTheStars) {
    Set("cloud_cover", 0.5f);
    for (int hour : {0, 5, 13, 23}) EXPECT_FLOAT_EQ(ComputeSkyState(SkyClock(hour), 7).cloudCover, 0.5f);
    const SkyState night = ComputeSkyState(SkyClock(1), 7);
    EXPECT_NEAR(night.starVisibility, 0.515f, 1e-6f);
}

TEST_F(Sky, SeedsChangeTheWeatherAndTheSameSeedRepeats) {
    bool differs = false;
    // Two seeds may agree on a single day, so one difference in four days is enough, while the
    // repeat must match exactly on each day.
    for (int64_t day = 0; day < 4; ++day) {
        const float a = ComputeSkyState(SkyClock(9, 0, day), 1).cloudCover;
        EXPECT_EQ(a, ComputeSkyState(SkyClock(9, 0, day), 1).cloudCover);
        differs |= a != ComputeSkyState(SkyClock(9, 0, day), 2).cloudCover;
    }
    EXPECT_TRUE(differs);
}

TEST(SkyHashes, FinalMix) {
    EXPECT_EQ(FinalMix64(0), 0u);
    EXPECT_EQ(FinalMix64(1), 0x5692161D100B05E5ull);
    EXPECT_GE(FinalMixUnit24(12345), 0.0f);
    EXPECT_LT(FinalMixUnit24(12345), 1.0f);
}

}  // namespace
}  // namespace vantrel
