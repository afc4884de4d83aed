#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

// The in-game calendar: 24-hour days, 30-day months, 360-day years, day 0
// being Y1 M1 D1. Every operation that returns false leaves the clock exactly
// as it was; none throws.
struct GameClock {
    int64_t day = 0;       // never negative
    uint32_t second = 0;   // second of the day, 0 to 86399
    double fraction = 0.0;  // game seconds not yet applied, in [0, 1)
    double timeScale = 1.0;  // game seconds per real second, 0 to 1e6

    bool AdvanceSeconds(uint64_t seconds);
    bool AdvanceHours(uint64_t hours);
    // Advances by real seconds x time scale, carrying the fraction; sums of
    // steps that land within 1e-5 of a whole second are snapped to it.
    bool AdvanceReal(double realSeconds);
    bool SetTimeScale(double scale);
    // Restores a saved day and second and clears the fraction.
    bool Restore(int64_t savedDay, uint32_t savedSecond);

    int64_t Year() const { return day / 360 + 1; }
    int64_t Month() const { return (day % 360) / 30 + 1; }
    int64_t DayOfMonth() const { return day % 30 + 1; }
    uint32_t Hour() const { return second / 3600; }
    uint32_t Minute() const { return (second / 60) % 60; }
};

inline constexpr uint32_t kSecondsPerDay = 86400;

// "Y1 M1 D1  00:00"; "Invalid time" for a clock out of range.
std::string FormatGameClock(const GameClock& clock);

}  // namespace vantrel
