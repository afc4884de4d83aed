/*
 * Tracks how long each timed effect has been over and decides when one may start afresh. Tick
 * advances the timers, UpdateReadyFlags turns them into flags, and CanStartTimedEffect needs, for
 * a tracked kind, both the flag and a fresh look at the effect, so the flags must be updated
 * before it is asked.
 */
#include "town/survival/effect_end_timers.h"

#include <algorithm>

namespace vantrel {

std::optional<size_t> EffectEndTimers::IndexOf(int32_t kind) {
    for (size_t i = 0; i < kTimedEffectKinds.size(); ++i) {
        if (kTimedEffectKinds[i] == kind) return i;
    }
    return std::nullopt;
}

bool EffectEndTimers::Tick(double dt, const EffectActiveTest& isActive) {
    bool summonActive = false;
    for (size_t i = 0; i < timers.size(); ++i) {
        EffectEndTimer& timer = timers[i];
        const bool active = isActive(kTimedEffectKinds[i]);
        if (kTimedEffectKinds[i] == kSummonEffectKind) summonActive = active;
        if (active) {
            timer.everActive = true;
            timer.wasActive = true;
            timer.secondsSinceActive = 0.0;
            continue;
        }
        if (timer.wasActive) {
            timer.wasActive = false;
            timer.secondsSinceActive = 0.0;
        }
        timer.secondsSinceActive = std::min(timer.secondsSinceActive + dt, kCap);
    }
    return summonActive;
}

void EffectEndTimers::UpdateReadyFlags(const EffectActiveTest& isActive) {
    // Ticking by 0 picks up starts and ends without adding time.
    Tick(0.0, isActive);
    for (size_t i = 0; i < timers.size(); ++i) {
        const EffectEndTimer& timer = timers[i];
        // An effect that has never run is ready at once; one that has must stay over for
        // kFreshStartSeconds.
        ready[i] = !timer.wasActive && (!timer.everActive || timer.secondsSinceActive >= kFreshStartSeconds);
    }
}

bool EffectEndTimers::CanStartTimedEffect(int32_t kind, const EffectActiveTest& isActive) const {
    const std::optional<size_t> index = IndexOf(kind);
    if (!index) return true;
    const EffectEndTimer& timer = timers[*index];
    if (!ready[*index] || isActive(kind)) return false;
    return !(timer.everActive && timer.secondsSinceActive < kFreshStartSeconds);
}

void CatchUpAfterSkip(double seconds, EffectEndTimers& timers, const EffectActiveTest& isActive,
                      const EffectCatchUpSteps& steps) {
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0.0)) return;
    steps.runEffects(std::min(seconds, kCatchUpEffectLimit));
    steps.dismissAlly();
    // The timers get the full skip less the grace, not the limited span given to the effects.
    timers.Tick(std::max(seconds - kCatchUpTimerGrace, 0.0), isActive);
    steps.clearActorTransients();
}

}  // namespace vantrel
