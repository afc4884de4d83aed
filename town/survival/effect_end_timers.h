#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace vantrel {

// The seven timed spell-effect kinds whose ends are timed, in timer order:
// Ward, Feather, Water Breathing, Levitation, Slowfall, Invisibility, Summon.
inline constexpr std::array<int32_t, 7> kTimedEffectKinds = {9, 11, 12, 4, 5, 10, 8};
inline constexpr int32_t kSummonEffectKind = 8;

// How long ago one timed effect kind was last active.
struct EffectEndTimer {
    bool everActive = false;          // set the first time the kind is seen active; never cleared
    bool wasActive = false;           // set while active, cleared at the first tick after it ended
    double secondsSinceActive = 2.0;  // 0 to 2

    friend bool operator==(const EffectEndTimer&, const EffectEndTimer&) = default;
};

// Tells whether a spell-effect kind (1 to 12) is active now.
using EffectActiveTest = std::function<bool(int32_t kind)>;

// The end timers of the game session, one per timed kind, and the ready flags
// last worked out from them. The timers travel in the saved game; the flags
// do not. Re-applying a timed effect counts as a fresh start only once the
// kind has been over for about 2 seconds.
struct EffectEndTimers {
    static constexpr double kCap = 2.0;
    static constexpr double kFreshStartSeconds = 1.999999;

    std::array<EffectEndTimer, 7> timers{};
    std::array<bool, 7> ready{};

    // Index of a kind in the timer order, or none for an untimed kind.
    static std::optional<size_t> IndexOf(int32_t kind);

    // Active kinds restart their timers; the others count up by `dt`,
    // capped at 2. Returns whether Summon is active.
    bool Tick(double dt, const EffectActiveTest& isActive);
    // Ticks by 0, then marks each kind ready that is not winding down and
    // was never active or ended at least 1.999999 seconds ago.
    void UpdateReadyFlags(const EffectActiveTest& isActive);
    // Whether applying the kind now is a fresh start: always for an untimed
    // kind; never while its ready flag is clear, while it is active, or
    // within 1.999999 seconds of its end.
    bool CanStartTimedEffect(int32_t kind, const EffectActiveTest& isActive) const;
};

// Longest stretch of game time, in seconds, that the effects are run forward
// after a skip; the end timers move on by the skip less this grace.
inline constexpr double kCatchUpEffectLimit = 1'000'000'000.0;
inline constexpr double kCatchUpTimerGrace = 300.0;

// What a catch-up after a skip of game time asks of the game session, in the
// order it asks.
struct EffectCatchUpSteps {
    // Runs the timed effects forward by that many seconds as a catch-up,
    // with the session's time-skip flag raised around it.
    std::function<void(double seconds)> runEffects;
    std::function<void()> dismissAlly;
    // Clears the transient values (0 by default) of every remembered actor.
    std::function<void()> clearActorTransients;
};

// The catch-up after game time was skipped; `seconds` is the skipped game
// seconds divided by 60. Nothing unless it is above 0. Every step must be set.
void CatchUpAfterSkip(double seconds, EffectEndTimers& timers, const EffectActiveTest& isActive,
                      const EffectCatchUpSteps& steps);

}  // namespace vantrel
