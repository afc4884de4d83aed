// The work every giver of a generated world offers when the player, a member
// of the Temple and both guilds, asks for it in conversation: innkeepers,
// discreet contacts, temple staff and guild leaders of three worlds. Each
// world takes seconds to build, so each seed is one test that checks much.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sites/building/settlement_building.h"
#include "tests/session/generated_world_fixture.h"
#include "town/services/conversation.h"

namespace vantrel {
namespace {

constexpr uint32_t kTemple = 1;
constexpr uint32_t kFightersGuild = 2;
constexpr uint32_t kMagesGuild = 3;

// Who gives work, by the organisation they serve.
std::string GiverKind(GameSession& s, const HumanIdentity& person) {
    if (person.role == kRoleDiscreetContact) return "discreet contact";
    switch (s.OrganisationOf(person)) {
        case kTemple: return "temple";
        case kFightersGuild: return "fighters guild";
        case kMagesGuild: return "mages guild";
        default: return person.role == kRoleInnkeeper ? "innkeeper" : "other";
    }
}

struct Tally {
    int givers = 0;
    int withOffers = 0;
    std::map<std::string, int> offers;  // by template
};

class GeneratedWorldOffers : public ::testing::TestWithParam<uint64_t> {};

TEST_P(GeneratedWorldOffers, EveryOrganisationWithAContactOffersItsWork) {
    testing::GeneratedWorld generated(GetParam());
    GameSession& s = *generated.session;
    for (const uint32_t organisation : {kTemple, kFightersGuild, kMagesGuild})
        s.factionStanding.joinedOrganisations.insert(organisation);

    std::map<std::string, Tally> tallies;
    std::set<uint64_t> societies;
    for (const auto& [id, person] : s.population->Identities()) {
        if (person.role == kRoleDiscreetContact) societies.insert(person.organisationId);
        const bool work = std::find(person.services.begin(), person.services.end(), kServiceWork) !=
                          person.services.end();
        if (!work) continue;
        ASSERT_TRUE(generated.Talk(person)) << person.fullName << ": " << s.statusMessage;
        const std::string kind = GiverKind(s, person);
        Tally& tally = tallies[kind];
        ++tally.givers;
        const size_t logged = generated.log.lines.size();
        const std::vector<uint64_t> offers = s.RefreshQuestOffers();
        if (!offers.empty()) ++tally.withOffers;
        if (person.role == kRoleDiscreetContact) {
            for (size_t i = logged; i < generated.log.lines.size(); ++i)
                ADD_FAILURE() << person.fullName << ": " << generated.log.lines[i];
        }
        for (const uint64_t offer : offers) {
            const Quest& quest = *s.quests.Find(offer);
            ++tally.offers[quest.templateId];
            if (person.role != kRoleDiscreetContact) continue;
            // The society's parcel goes to one of its contacts, wherever
            // that one lives.
            EXPECT_EQ(quest.title, "Discreet Delivery");
            EXPECT_EQ(quest.reward, 75u);
            EXPECT_EQ(quest.factionId, person.organisationId);
            const HumanIdentity* recipient = s.population->Find(quest.stages[0].objectives[0].residentId);
            ASSERT_NE(recipient, nullptr);
            EXPECT_EQ(recipient->role, kRoleDiscreetContact);
            EXPECT_EQ(recipient->organisationId, person.organisationId);
            EXPECT_NE(recipient->homeBuildingId, person.homeBuildingId);
        }
        // Accepted offers would be carried from giver to giver; none is.
        s.quests.quests.clear();
    }

    std::printf("seed %016llx:\n", static_cast<unsigned long long>(GetParam()));
    for (const auto& [kind, tally] : tallies) {
        std::string templates;
        for (const auto& [name, count] : tally.offers) templates += " " + name + " " + std::to_string(count);
        std::printf("  %-16s %3d givers, %3d with offers:%s\n", kind.c_str(), tally.givers, tally.withOffers,
                    templates.c_str());
    }

    // One secret society holds every contact, one to a city, and each of
    // them sends a parcel to another.
    EXPECT_EQ(societies.size(), 1u);
    EXPECT_GE(tallies["discreet contact"].givers, 2);
    EXPECT_EQ(tallies["discreet contact"].withOffers, tallies["discreet contact"].givers);
    EXPECT_EQ(tallies["discreet contact"].offers["local_delivery"], tallies["discreet contact"].givers);
    // Every organisation gives work somewhere in the world, each of its kinds.
    EXPECT_GT(tallies["innkeeper"].offers["gather_resources"], 0);
    EXPECT_GT(tallies["innkeeper"].offers["local_delivery"], 0);
    EXPECT_GT(tallies["temple"].offers["temple_flowers"], 0);
    EXPECT_GT(tallies["temple"].offers["temple_relic"], 0);
    EXPECT_GT(tallies["fighters guild"].offers["guild_basement"], 0);
    EXPECT_GT(tallies["fighters guild"].offers["guild_fort"], 0);
    EXPECT_GT(tallies["mages guild"].offers["guild_reagents"], 0);
    EXPECT_GT(tallies["mages guild"].offers["guild_research"], 0);
}

// A giver of the organisation whose fresh offers include the template, in
// conversation with the player, and that offer; every other offer is
// dropped from the log.
uint64_t OfferOf(testing::GeneratedWorld& generated, uint32_t organisation, const std::string& templateId,
                 const HumanIdentity*& giver) {
    GameSession& s = *generated.session;
    for (const auto& [id, person] : s.population->Identities()) {
        if (s.OrganisationOf(person) != organisation || person.role == kRoleGuildMember) continue;
        if (!generated.Talk(person)) continue;
        uint64_t chosen = 0;
        for (const uint64_t offer : s.RefreshQuestOffers())
            if (chosen == 0 && s.quests.Find(offer)->templateId == templateId) chosen = offer;
        std::erase_if(s.quests.quests,
                      [chosen](const Quest& q) { return q.state == QuestState::Offered && q.id != chosen; });
        if (chosen != 0) {
            giver = &person;
            return chosen;
        }
    }
    return 0;
}

uint32_t OfferCarried(GameSession& s, const std::string& definition) {
    uint32_t count = 0;
    for (const InventoryEntry& entry : s.inventory.List()) {
        const ItemInstance* item = s.itemStore.Find(entry.id);
        if (item->definitionId == definition) count += item->quantity;
    }
    return count;
}

// Contracts of a generated world taken from their givers and turned in as
// play does: what they ask for is taken, the relic and the papers change
// hands, and the reward is paid.
TEST(GeneratedWorldContracts, TurnInsTakeWhatTheyAskForAndPay) {
    testing::GeneratedWorld generated(0x5EED0F3A11CE5EEDull);
    GameSession& s = *generated.session;
    for (const uint32_t organisation : {kTemple, kFightersGuild, kMagesGuild})
        s.factionStanding.joinedOrganisations.insert(organisation);
    std::string error;

    // Reagents and flowers: exactly the number asked for is taken, surplus
    // stays with the player.
    for (const auto& [organisation, templateId] :
         {std::pair<uint32_t, std::string>{kMagesGuild, "guild_reagents"}, {kTemple, "temple_flowers"}}) {
        SCOPED_TRACE(templateId);
        const HumanIdentity* giver = nullptr;
        const uint64_t id = OfferOf(generated, organisation, templateId, giver);
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(s.AcceptQuest(id)) << s.statusMessage;
        const QuestObjective wanted = s.quests.Find(id)->stages[0].objectives[0];
        const uint64_t reward = s.quests.Find(id)->reward;
        ASSERT_TRUE(s.GiveItem(wanted.itemId, wanted.quantity + 1, error)) << error;
        const uint64_t gold = s.economy.gold;
        ASSERT_TRUE(s.TurnInQuest(id)) << s.statusMessage;
        EXPECT_EQ(s.quests.Find(id)->state, QuestState::Completed);
        EXPECT_EQ(OfferCarried(s, wanted.itemId), 1u);
        EXPECT_EQ(s.economy.gold, gold + reward);
    }

    // The relic: placed in the crypt at acceptance, carried back once its
    // undead are dead, and taken by the temple.
    const HumanIdentity* priest = nullptr;
    const uint64_t relicContract = OfferOf(generated, kTemple, "temple_relic", priest);
    ASSERT_NE(relicContract, 0u);
    ASSERT_TRUE(s.AcceptQuest(relicContract)) << s.statusMessage;
    const uint64_t relic = s.quests.Find(relicContract)->boundItemId;
    ASSERT_EQ(s.worldItems.count(relic), 1u);
    EXPECT_FALSE(s.TurnInQuest(relicContract));
    EXPECT_EQ(s.statusMessage, "The crypt still contains designated undead.");
    for (const uint64_t undead : s.quests.Find(relicContract)->designatedCreatures) {
        CreatureStateRecord dead;
        dead.key = undead;
        dead.health = 0;
        s.creatureStates[undead] = dead;
    }
    EXPECT_FALSE(s.TurnInQuest(relicContract));
    EXPECT_EQ(s.statusMessage, "Bring the original quest-bound object.");
    s.worldItems.erase(relic);
    ASSERT_TRUE(s.inventory.PickUp(relic, s.itemRegistry, error)) << error;
    ASSERT_TRUE(s.TurnInQuest(relicContract)) << s.statusMessage;
    EXPECT_EQ(s.quests.Find(relicContract)->state, QuestState::Completed);
    EXPECT_EQ(s.quests.Find(relicContract)->boundItemId, 0u);
    EXPECT_EQ(s.itemStore.Find(relic), nullptr);
    EXPECT_EQ(OfferCarried(s, "quest_relic"), 0u);

    // The research papers: issued by the innkeeper across the sea, once, and
    // taken by the guild that asked for them.
    const HumanIdentity* mage = nullptr;
    const uint64_t research = OfferOf(generated, kMagesGuild, "guild_research", mage);
    ASSERT_NE(research, 0u);
    ASSERT_TRUE(s.AcceptQuest(research)) << s.statusMessage;
    const HumanIdentity& holder = *s.population->Find(s.quests.Find(research)->contactId);
    EXPECT_NE(holder.settlementIndex, mage->settlementIndex);
    ASSERT_TRUE(generated.Talk(holder)) << s.statusMessage;
    ASSERT_TRUE(s.TurnInQuest(research)) << s.statusMessage;
    EXPECT_EQ(s.statusMessage,
              "Here are the sealed research papers your guild requested. Please deliver this original copy to " +
                  mage->fullName + ".");
    const uint64_t papers = s.quests.Find(research)->boundItemId;
    ASSERT_NE(s.inventory.Find(papers), nullptr);
    EXPECT_EQ(s.itemStore.Find(papers)->definitionId, "quest_papers");
    EXPECT_FALSE(s.TurnInQuest(research));
    EXPECT_EQ(s.statusMessage, "I already gave you the sealed papers. Return them to your guild contact.");
    const uint64_t reward = s.quests.Find(research)->reward;
    const uint64_t gold = s.economy.gold;
    ASSERT_TRUE(generated.Talk(*mage)) << s.statusMessage;
    ASSERT_TRUE(s.TurnInQuest(research)) << s.statusMessage;
    EXPECT_EQ(s.quests.Find(research)->state, QuestState::Completed);
    EXPECT_EQ(s.itemStore.Find(papers), nullptr);
    EXPECT_EQ(OfferCarried(s, "quest_papers"), 0u);
    EXPECT_EQ(s.economy.gold, gold + reward);
}

INSTANTIATE_TEST_SUITE_P(ThreeSeeds, GeneratedWorldOffers,
                         ::testing::Values(0x5EED0F3A11CE5EEDull, 0x1ull, 20261215ull));

}  // namespace
}  // namespace vantrel
