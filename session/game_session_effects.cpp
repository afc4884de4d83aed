#include "session/game_session.h"

namespace vantrel {

bool GameSession::IsEffectActive(int32_t kind) const {
    if (EquippedConstantEffectMagnitude(*this, kind) > 0.0f) return true;
    const BreathUtilityRecord& timed = breathAndUtility;
    switch (kind) {
        case kEffectKindLevitation: return levitationTimer > 0.0f || signPower.flightSeconds > 0.0f;
        case kEffectKindSlowfall: return slowfallTimer > 0.0f;
        case kEffectKindWard: return timed.wardSeconds > 0.0f;
        case kEffectKindInvisibility: return timed.invisibilitySeconds > 0.0f || signPower.etherealSeconds > 0.0f;
        case kEffectKindFeather: return timed.featherSeconds > 0.0f;
        case kEffectKindWaterBreathing: return timed.waterBreathingSeconds > 0.0f;
        // The session keeps no summoned ally, so Summon never holds.
        default: return false;
    }
}

bool GameSession::TickEffectEndTimers(double dt) {
    return refinement.effectTimers.Tick(dt, [this](int32_t kind) { return IsEffectActive(kind); });
}

void GameSession::UpdateEffectReadyFlags() {
    refinement.effectTimers.UpdateReadyFlags([this](int32_t kind) { return IsEffectActive(kind); });
}

bool GameSession::CanStartTimedEffect(int32_t kind) const {
    return refinement.effectTimers.CanStartTimedEffect(kind, [this](int32_t k) { return IsEffectActive(k); });
}

}  // namespace vantrel
