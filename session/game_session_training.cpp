/*
 * Handles training, joining an organisation and healing by donation with the person the player is
 * talking to. When lanActionHook is set, each action passes its request to the hook and returns
 * true without touching local state. Otherwise it refuses a player with no health left, checks
 * that the partner offers the service, applies the change and reports it through statusMessage.
 */
#include <algorithm>
#include <string>

#include "rules/character/levels.h"
#include "rules/factions/faction_standing.h"
#include "session/game_session.h"
#include "town/services/conversation.h"
#include "town/services/trainers.h"

namespace vantrel {

std::vector<SkillId> GameSession::PartnerTrainableSkills() {
    if (!PartnerOffersService(kServiceTraining)) return {};
    const HumanIdentity* partner = ConversationPartner();
    return TrainerSkills(*partner, HomeBuildingOf(*partner));
}

bool GameSession::TrainSkill(SkillId skill) {
    if (lanActionHook) {
        lanActionHook("train", skill);
        return true;
    }
    if (vitals.health <= 0) return ShowErrorNotice("Training unavailable");
    const std::vector<SkillId> taught = PartnerTrainableSkills();
    if (std::find(taught.begin(), taught.end(), skill) == taught.end()) {
        return ShowErrorNotice("Trainer cannot teach this skill");
    }
    // Copied before Train runs, because the buy-back branch below returns to this state and keeps
    // only the new skill levels.
    const CharacterProfile before = profile;
    std::map<uint16_t, int32_t>& peaks = refinement.jail.peakSkillLevels;
    const int32_t level = profile.SkillLevel(skill, 0);
    // A skill the character lacks has no level to remember.
    if (level >= 1) peaks[skill] = std::max(peaks[skill], level);
    // The peak already includes the present level, so level < peakLevel holds only when a higher
    // level was once held. With peak 40 and level 30, training to 31 counts as buying back and the
    // peak stays 40. Training from 40 is new growth.
    const auto peak = peaks.find(skill);
    const int32_t peakLevel = peak == peaks.end() ? 0 : peak->second;

    std::string error;
    if (!profile.Train(skill, kTownTrainerMaximum, economy.gold, error)) return ShowErrorNotice(error);
    if (level < peakLevel) {
        // Levels lost (in jail) and bought back earn no growth a second time.
        CharacterProfile restored = before;
        // Gold lives in economy, outside the profile, so going back to the old profile does not
        // refund the lesson.
        restored.skills = profile.skills;
        profile = restored;
    }
    const int32_t trained = profile.SkillLevel(skill, 0);
    peaks[skill] = std::max(peakLevel, trained);
    RecomputeDerivedStats();
    const SkillDefinition* definition = FindSkillDefinition(skill);
    statusMessage =
        (definition != nullptr ? definition->name : std::string()) + " increased to " + std::to_string(trained);
    return true;
}

bool GameSession::JoinGuild() {
    if (lanActionHook) {
        lanActionHook("join_guild", 0);
        return true;
    }
    const HumanIdentity* partner = ConversationPartner();
    const uint32_t organisation = partner != nullptr ? OrganisationOf(*partner) : 0;
    if (vitals.health <= 0 || partner == nullptr || !PartnerOffersService(kServiceJoinOrganisation) ||
        organisation == 0) {
        return ShowErrorNotice("Joining is unavailable.");
    }
    factionStanding.joinedOrganisations.insert(organisation);
    statusMessage = "You have joined the " + std::string(FactionName(organisation)) +
                    ". Member services are now available at every branch.";
    return true;
}

bool GameSession::DonateForHealing() {
    if (lanActionHook) {
        lanActionHook("heal", 0);
        return true;
    }
    if (vitals.health <= 0 || !PartnerOffersService(kServiceHealingDonation)) {
        return ShowErrorNotice("Temple healing is unavailable.");
    }
    const int32_t cap = HealingCap();
    if (vitals.health >= cap) return ShowErrorNotice("You are already at full Health.");
    // Full health and gold are both tested before payment, so a refused donation costs nothing.
    if (economy.gold < kHealingDonation) return ShowErrorNotice("Not enough gold for the stated donation.");
    economy.gold -= kHealingDonation;
    vitals.health = cap;
    statusMessage = "Your donation has restored Health fully. Mana and fatigue are unchanged.";
    return true;
}

}  // namespace vantrel
