/*
 * Maps a person's role to the skills they teach; the building matters only for a guild leader,
 * where its branch picks between two lists.
 */
#include "town/services/trainers.h"

#include "sites/building/settlement_building.h"
#include "sites/settlement/population/settlement_population.h"

namespace vantrel {

std::vector<SkillId> TrainerSkills(const HumanIdentity& trainer, const SettlementBuilding* home) {
    switch (trainer.role) {
        case kRoleTemple: return {kSkillRestoration, kSkillAlteration};
        case kRoleGuildLeader:
            // The null test comes first because the branch is read through the pointer.
            if (home != nullptr && home->guildBranch == kGuildMages)
                return {kSkillUnarmoured,  kSkillDestruction, kSkillRestoration, kSkillAlteration,
                        kSkillConjuration, kSkillIllusion,    kSkillWarding};
            return {kSkillMediumArms,  kSkillLargeArms, kSkillHandToHand, kSkillBlock,
                    kSkillHeavyArmour, kSkillSwimming,  kSkillRunning};
        case kRoleDiscreetContact:
            return {kSkillSmallArms, kSkillArchery,  kSkillLightArmour, kSkillJumping,
                    kSkillClimbing,  kSkillSneaking, kSkillLockpick};
        // Ordinary guild members end here too, so of the guild roles only the leader teaches.
        default: return {};
    }
}

}  // namespace vantrel
