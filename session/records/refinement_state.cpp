/*
 * Defines equality of RefinementValues member by member, reaching into the jail and effect timers
 * for chosen parts only, with times compared exactly; a new saved field must be added here or
 * differences in it go unnoticed.
 */
#include "session/records/refinement_state.h"

namespace vantrel {

bool operator==(const RefinementValues& a, const RefinementValues& b) {
    return a.migrated == b.migrated && a.allySeconds == b.allySeconds && a.allyStrength == b.allyStrength &&
           a.merchantRestock == b.merchantRestock && a.chestRenewal == b.chestRenewal &&
           a.flowerRegrowth == b.flowerRegrowth && a.dungeonVisits == b.dungeonVisits &&
           a.storedQuantities == b.storedQuantities && a.contractSiteRenewals == b.contractSiteRenewals &&
           a.jail.cases == b.jail.cases && a.jail.nextCaseSerial == b.jail.nextCaseSerial &&
           a.jail.peakSkillLevels == b.jail.peakSkillLevels && a.effectTimers.timers == b.effectTimers.timers;
}

}  // namespace vantrel
