/*
 * Supplies the words and choices of a conversation: service labels, topics, the services on offer,
 * the greeting and the arrest demand. Both the offered services and the greeting first ask
 * OrganisationServed which organisation the person acts for, and 0 there means an ordinary
 * townsperson with no membership handling. Everything is worked out from the arguments and fixed
 * tables, so nothing here changes a standing or a membership.
 */
#include "town/services/conversation.h"

#include <string>

#include "rules/factions/faction_standing.h"
#include "sites/building/settlement_building.h"
#include "sites/settlement/population/settlement_population.h"

namespace vantrel {
namespace {

constexpr int32_t kContractReputation = 6;

}  // namespace

const char* ServiceLabel(int32_t service) {
    switch (service) {
        case kServiceTrade: return "Trade";
        case kServiceInn: return "Inn";
        case kServiceWork: return "Work";
        case kServiceBoatTravel: return "Boat travel";
        case kServiceCarriageTravel: return "Carriage travel";
        case kServiceJoinOrganisation: return "Join organisation";
        case kServiceHealingDonation: {
            // Kept as a static because the returned pointer points into this string; a local one
            // would be destroyed on return and leave the caller a dangling pointer.
            static const std::string label = "Donate for full healing - " + std::to_string(kHealingDonation) + " gold";
            return label.c_str();
        }
        default: return "Training";
    }
}

const std::vector<std::pair<const char*, const char*>>& ConversationTopics() {
    static const std::vector<std::pair<const char*, const char*>> topics = {
        {"rumors", "Rumours"},          {"tavern", "Directions: Inn"},
        {"shop", "Directions: Shops"},  {"temple", "Directions: Temple"},
        {"guild", "Directions: Guild"}, {"stable", "Directions: Horse stable"},
    };
    return topics;
}

uint32_t OrganisationServed(const HumanIdentity& person, const SettlementBuilding* home) {
    if (home == nullptr) return 0;
    switch (person.role) {
        case kRoleTemple: return kTempleOrganisation;
        case kRoleGuildLeader:
        case kRoleGuildMember:
            // Only the mages' branch is tested, so every other value counts as the Fighters Guild.
            return home->guildBranch == kGuildMages ? kMagesGuildOrganisation : kFightersGuildOrganisation;
        default: return 0;
    }
}

std::vector<int32_t> OfferedServices(const HumanIdentity& person, const SettlementBuilding* home,
                                     const std::set<uint32_t>& joined) {
    const uint32_t organisation = OrganisationServed(person, home);
    if (organisation == 0) return person.services;
    // Comes before the membership test, so a guild member does not even offer joining.
    if (person.role == kRoleGuildMember) return {};
    const bool member = joined.count(organisation) != 0;
    // For temple staff whose own list is {2}, an outsider is offered {6, 7} and a member {7, 2};
    // for a guild leader with that list it is {6} and {2}.
    std::vector<int32_t> offered;
    if (!member) offered.push_back(kServiceJoinOrganisation);
    if (organisation == kTempleOrganisation) offered.push_back(kServiceHealingDonation);
    if (member) offered.insert(offered.end(), person.services.begin(), person.services.end());
    return offered;
}

std::string GreetingText(const HumanIdentity& person, const SettlementBuilding* home, const FactionStanding& standing) {
    const auto disposition = standing.personReputation.find(person.id);
    // A person with no entry is treated like one at 0 or below and gives the neutral greeting.
    const bool helped = disposition != standing.personReputation.end() && disposition->second > 0;
    std::string text = helped ? "Welcome back. I remember your help." : "Good day. What do you need?";
    const uint32_t organisation = OrganisationServed(person, home);
    if (organisation == 0) return text;
    const std::string name(FactionName(organisation));
    const bool member = standing.joinedOrganisations.count(organisation) != 0;
    if (member) {
        text += " Welcome, fellow member of the " + name + ".";
        const auto reputation = standing.organisationReputation.find(organisation);
        if (reputation != standing.organisationReputation.end() && reputation->second >= kContractReputation) {
            text += " Your completed work has earned you more demanding, better-paid contracts.";
        }
    } else {
        text +=
            " We welcome new members to the " + name + ". Joining is free and does not change your city allegiance.";
    }
    if (organisation == kTempleOrganisation) {
        // home cannot be null here, because OrganisationServed returns 0 without a building and
        // that case has returned above.
        text += " This is " + home->DisplayName() + ". Our public healing donation restores Health only.";
    }
    return text;
}

std::string ArrestDemandText(uint32_t fine) {
    return "You are under arrest. Pay " + std::to_string(fine) +
           " gold, go to jail, or resist. Dismissing this demand counts as resistance.";
}

}  // namespace vantrel
