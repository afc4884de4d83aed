/*
 * Decides whether refinement records hold acceptable values: ranges, nonzero keys, size bounds and
 * fields that must agree with one another. RefinementState::IsValid is the widest check and runs
 * the others on its parts, while the checks for values and signs also serve their own ReadText.
 * Nothing is clamped or corrected; the first broken rule gives false, without saying which it was.
 */
#include <cmath>

#include "actors/art/character_art_registry.h"
#include "core/time/game_clock.h"
#include "session/records/record_identities.h"
#include "session/records/refinement_state.h"

namespace vantrel {
namespace {

// Both ends are included, and NaN and the infinities fail. Whole-number bounds work with either
// overload, as the type of the value picks it.
bool FiniteIn(double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; }
// Floats against float bounds, so that a bound such as 0.825 is met by the float nearest it.
bool FiniteIn(float value, float low, float high) { return std::isfinite(value) && value >= low && value <= high; }

// Normalising a copy succeeds.
bool Normalises(const WorldPosition& p) {
    // Normalize works in place, so a copy keeps the record untouched. A position that merely can
    // be normalised passes here, while HorseValid asks for one that already is.
    WorldPosition copy = p;
    return copy.Normalize();
}

// The end is recomputed, not just range-checked: it must lie exactly 12 hours after the start.
// With 86400 seconds to a day, a start on day 3 at 50000 must end on day 4 at 6800. The number
// must be below the counter, which holds the next one to give out.
bool CampsiteValid(uint64_t key, const Campsite& c, uint64_t nextNumber) {
    if (key == 0 || c.number == 0 || c.number >= nextNumber || !Normalises(c.position)) return false;
    if (c.startDay < 0 || c.endDay < 0 || c.startSecond >= kSecondsPerDay || c.endSecond >= kSecondsPerDay)
        return false;
    GameClock clock;
    if (!clock.Restore(c.startDay, c.startSecond) || !clock.AdvanceHours(12)) return false;
    return clock.day == c.endDay && clock.second == c.endSecond;
}

bool HorseValid(const HorseRecord& h) {
    // Without a horse the fields that would tie it to a stable must be empty too; position and yaw
    // are not looked at.
    if (h.id == 0) return h.stable == 0 && h.index == 0 && !h.mounted;
    // The id is derived from stable and index, so changing either without recomputing it makes the
    // record invalid.
    if (h.stable == 0 || h.index > 2 || h.id != StableHorseId(h.stable, h.index)) return false;
    WorldPosition copy = h.position;
    // Normalising must change neither tile nor local x and z, so the position has to be in its
    // normal form already. Height is judged separately below.
    if (!copy.Normalize() || copy.tileX != h.position.tileX || copy.tileZ != h.position.tileZ ||
        copy.localX != h.position.localX || copy.localZ != h.position.localZ) {
        return false;
    }
    if (!std::isfinite(h.position.localY) || std::fabs(h.position.localY) >= 10000.0f) return false;
    // The range is half open: 0 passes, 360 does not, which leaves one way to write each
    // direction.
    return std::isfinite(h.yaw) && h.yaw >= 0.0f && h.yaw < 360.0f;
}

// burnerId is not judged here, so any owner is accepted.
bool ActorConditionValid(uint64_t key, const ActorCondition& c) {
    return key != 0 && FiniteIn(c.frostSeconds, 0, 300) && FiniteIn(c.burnSeconds, 0, 300) &&
           FiniteIn(c.burnRemainder, 0, 1) && FiniteIn(c.mana, 0, 700);
}

}  // namespace

bool HorseRecord::IsValid(const HorseRecord& record) { return HorseValid(record); }

bool BreathUtilityRecord::IsDefault(const BreathUtilityRecord& r) {
    return r.breath == 1.0f && r.waterBreathingSeconds == 0.0f && r.drowningRemainder == 0.0f &&
           r.wardMagnitude == 0.0f && r.wardSeconds == 0.0f && r.invisibilitySeconds == 0.0f &&
           r.featherMagnitude == 0.0f && r.featherSeconds == 0.0f;
}

bool RefinementValues::IsValid(const RefinementValues& v) {
    // The cast lets one comparison refuse both ends: a strength of -1 becomes 4294967295, which is
    // above 10000.
    if (!FiniteIn(v.allySeconds, 0, 600) || static_cast<uint32_t>(v.allyStrength) > 10000 ||
        v.jail.nextCaseSerial == 0) {
        return false;
    }
    if (v.merchantRestock.size() > 4096 || v.chestRenewal.size() > 4096 || v.flowerRegrowth.size() > 262144 ||
        v.dungeonVisits.size() > 16384 || v.storedQuantities.size() > 10000 ||
        v.jail.peakSkillLevels.size() > JailCases::kMaxPeakSkills || v.contractSiteRenewals.size() > 4096 ||
        v.jail.cases.size() > JailCases::kMaxCases) {
        return false;
    }
    for (const auto* map : {&v.merchantRestock, &v.chestRenewal}) {
        for (const auto& [key, entry] : *map)
            if (key == 0 || !std::isfinite(entry.time) || entry.time < 0.0) return false;
    }
    for (const auto& [key, time] : v.flowerRegrowth)
        if (key == 0 || !std::isfinite(time) || time < 0.0) return false;
    // Visit times may go down to -1, unlike the restock, renewal and regrowth times above, which
    // stop at 0.
    for (const auto& [key, entry] : v.dungeonVisits)
        if (key == 0 || !std::isfinite(entry.time) || entry.time < -1.0) return false;
    // A quantity of zero is refused, so a used-up entry has to be erased from the map, not kept at
    // 0.
    for (const auto& [key, quantity] : v.storedQuantities)
        if (key == 0 || quantity == 0) return false;
    for (const auto& [skill, level] : v.jail.peakSkillLevels)
        if (skill == 0 || level < 1 || level > 100) return false;
    for (const auto& [faction, c] : v.jail.cases) {
        const auto state = static_cast<int32_t>(c.state);
        if (faction == 0 || state < 1 || state > 4 || c.offences < 1 || c.offences > 3 || c.serial == 0)
            return false;
    }
    for (const EffectEndTimer& timer : v.effectTimers.timers)
        if (!FiniteIn(timer.secondsSinceActive, 0, 2)) return false;
    return true;
}

bool SignsRecord::IsValid(const SignsRecord& r) {
    if (r.version != 1 || !std::isfinite(r.readyTime) || r.readyTime < 0.0) return false;
    if (!FiniteIn(r.runSeconds, 0, 10) || !FiniteIn(r.etherealSeconds, 0, 10) || !FiniteIn(r.flightSeconds, 0, 10))
        return false;
    if (r.bonusPoints < 0 || r.bonusPoints > 1000) return false;
    // Temporary health is capped at five for each bonus point, so 20 points allow at most 100, and
    // no points allow none.
    if (r.temporaryHealth < 0 || static_cast<int64_t>(r.temporaryHealth) > 5 * static_cast<int64_t>(r.bonusPoints))
        return false;
    // Once the run time is zero, points and temporary health must be gone as well; whoever ends a
    // run has to clear all three together.
    return r.runSeconds > 0.0f || (r.bonusPoints == 0 && r.temporaryHealth == 0);
}

bool RefinementState::IsValid(const RefinementState& s) {
    if (!SignsRecord::IsValid(s.signs) || !RefinementValues::IsValid(s.values)) return false;

    const BreathUtilityRecord& b = s.breathAndUtility;
    // Breath may be exactly 1, but the drowning remainder must stay below 1, as it is a fraction
    // of a whole step.
    if (!FiniteIn(b.breath, 0, 1) || !FiniteIn(b.waterBreathingSeconds, 0, 300) ||
        !std::isfinite(b.drowningRemainder) || b.drowningRemainder < 0.0f || b.drowningRemainder >= 1.0f) {
        return false;
    }
    for (float value : {b.wardMagnitude, b.wardSeconds, b.invisibilitySeconds, b.featherMagnitude, b.featherSeconds})
        if (!FiniteIn(value, 0, 300)) return false;
    // Magnitude and time must be both zero or both positive, so an effect that ends has to clear
    // the two together.
    if ((b.wardMagnitude > 0.0f) != (b.wardSeconds > 0.0f)) return false;
    if ((b.featherMagnitude > 0.0f) != (b.featherSeconds > 0.0f)) return false;

    if (!s.standing.IsValid() || s.discovery.discovered.size() > kMaxKeySet || s.discovery.discovered.contains(0))
        return false;

    const CampRecord& camps = s.camps;
    if (camps.nextCampsiteId == 0 || camps.campsites.size() > kMaxCampsites || camps.campBeds.size() > kMaxKeySet)
        return false;
    for (const auto& [key, site] : camps.campsites)
        if (!CampsiteValid(key, site, camps.nextCampsiteId)) return false;
    if (camps.campBeds.contains(0)) return false;

    // The f suffixes matter: the float nearest 0.825 is about 0.82499999 and would fall short of
    // the double 0.825.
    if (!FiniteIn(s.stance.eyeHeight, 0.825f, 1.65f)) return false;
    if (!HorseValid(s.horse)) return false;

    if (s.civilianAppearances.size() > kMaxKeySet) return false;
    for (const auto& [key, name] : s.civilianAppearances)
        if (key == 0 || !IsValidArtSetName(name)) return false;

    if (!FiniteIn(s.verticalSpeed, -10000, 100) || !FiniteIn(s.levitationTimer, 0, 300) ||
        !FiniteIn(s.slowfallTimer, 0, 300) || !FiniteIn(s.alarmTimer, 0, 6)) {
        return false;
    }
    // Building 0 and settlement -1 both mean no alarm place, and one without the other is refused.
    // Settlement 0 is therefore a real settlement and needs a building.
    if (s.alarmSettlement < -1 || s.alarmSettlement > 10000 || (s.alarmBuilding == 0) != (s.alarmSettlement == -1))
        return false;
    if (s.actorVitals.size() > kMaxActorConditions || s.dispatchedGuards.size() > kMaxDispatchedGuards ||
        s.fleeingCivilians.size() > kMaxKeySet) {
        return false;
    }
    for (const auto& [key, condition] : s.actorVitals)
        if (!ActorConditionValid(key, condition)) return false;
    for (const auto& [key, guard] : s.dispatchedGuards) {
        // Height is tested on its own, in addition to normalising the position.
        if (key == 0 || guard.building == 0 || !Normalises(guard.position) || !std::isfinite(guard.position.localY))
            return false;
    }
    return !s.fleeingCivilians.contains(0);
}

bool RefinementState::IsDefault(const RefinementState& s) { return s == RefinementState{}; }

}  // namespace vantrel
