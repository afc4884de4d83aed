/*
 * Builds contract offers straight from a giver's context and compares their pay, quantities,
 * titles and wording with literal values. Giver sets up a town with one guild leader and the
 * context that the offer builders read, with a senior flag of 0 for base terms and 1 for senior
 * terms. People and buildings that a builder needs besides the giver are added to that town or
 * looked up in it during the test. No quest log takes part, so the quests are examined as the
 * builders return them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/town/quests/town_quest_fixture.h"
#include "town/contracts/contract_templates.h"

namespace vantrel {
namespace {

using testing::QuestTownPeople;

// The context holds a raw pointer to the world owned by the town beside it, so use it only while
// this Giver is alive. Town is declared first and is therefore ready before the constructor body
// fills the context.
struct Giver {
    QuestTownPeople town;
    ContractContext context;

    explicit Giver(uint32_t senior, uint32_t organisation = 2) {
        // The leader must be added before the context is assembled, because the next line reads
        // person 10 back from the town.
        town.Add(10, kRoleGuildLeader, town.guildHall);
        context = {town.people[10], town.world->FindBuilding(town.guildHall), town.world.get(), organisation, senior};
    }
};

TEST(ContractTemplates, EveryOfferCarriesTheHeaderAndOneReturnStage) {
    Giver giver(0);
    const Quest quest = BeginContractOffer(giver.context, kContractGuildFort, "guild_fort", "Bandit Fort Insignias");
    EXPECT_EQ(quest.state, QuestState::Offered);
    EXPECT_EQ(quest.scope, QuestScope::Organisation);
    EXPECT_EQ(quest.organisation, 2u);
    EXPECT_EQ(quest.giverId, 10u);
    EXPECT_EQ(quest.giverSettlementId, 111u);
    EXPECT_EQ(quest.recipientName, "Person 10");
    EXPECT_EQ(quest.recipientBuildingName, quest.giverBuildingName);
    EXPECT_EQ(quest.settlementName, "Millbrook");

    Quest offer;
    ASSERT_TRUE(ReagentOffer(giver.context, "bonemeal", "Bonemeal", 9, 0, offer));
    ASSERT_EQ(offer.stages.size(), 1u);
    EXPECT_EQ(offer.stages[0].text, "Complete the assignment and return to Person 10");
    // The one objective leads back to the giver: resident 10, the guild hall, settlement 111. A
    // supply of 9 and seed 0 on base terms give 2 + 0 = 2 bonemeal.
    EXPECT_EQ(offer.stages[0].objectives[0],
              (QuestObjective{kObjectiveGather, 10, giver.town.guildHall, 111, "bonemeal", 2, 0, false}));
}

TEST(ContractTemplates, PayTablesOnBaseAndSeniorTerms) {
    for (uint32_t senior : {0u, 1u}) {
        // A new town for each pass lets residents 30 and 40 be added again under the other terms.
        Giver giver(senior);
        const HumanIdentity& resident = giver.town.Add(30, kRoleCivilian, giver.town.house, 0, kPostResident);
        const SettlementBuilding& house = *giver.town.world->FindBuilding(giver.town.house);
        const Quest basement = BasementOffer(giver.context, resident, house);
        EXPECT_EQ(basement.reward, senior ? 65u : 35u);
        EXPECT_EQ(basement.title, "A Monster Below Family30's Home");
        EXPECT_NE(basement.description.find(senior ? "A skeleton warrior is in the basement." : "A rat is in the"),
                  std::string::npos);
        EXPECT_EQ(basement.targetId, giver.town.house);
        EXPECT_EQ(basement.contactId, 30u);

        const Quest fort = FortOffer(giver.context, 900, {1, 3, 5, 7, 9});
        // The whole reward equals the pay per proof times the five keys: 8 * 5 = 40 on base terms,
        // 12 * 5 = 60 on senior terms.
        EXPECT_EQ(fort.proofPay, senior ? 12u : 8u);
        EXPECT_EQ(fort.reward, senior ? 60u : 40u);
        EXPECT_EQ(fort.designatedCreatures.size(), 5u);
        EXPECT_EQ(fort.recipientBuildingName, "Bandit Fort");

        // Reagents: 2 or 5 plus the seed's low bit, capped by the supply.
        Quest reagents;
        ASSERT_TRUE(ReagentOffer(giver.context, "ectoplasm", "Ectoplasm", 20, 1, reagents));
        const uint64_t count = senior ? 6 : 3;
        EXPECT_EQ(reagents.stages[0].objectives[0].quantity, count);
        // Base terms give 5 * 3 + 12 = 27 gold, senior terms 8 * 6 + 12 = 60.
        EXPECT_EQ(reagents.reward, (senior ? 8 : 5) * count + 12);
        EXPECT_EQ(reagents.title, "Collect " + std::to_string(count) + " Ectoplasm");
        // Senior terms would ask for 5 + 1 = 6, but only 3 are in supply, so both terms end at 3.
        ASSERT_TRUE(ReagentOffer(giver.context, "bonemeal", "Bonemeal", 3, 1, reagents));
        EXPECT_EQ(reagents.stages[0].objectives[0].quantity, 3u);
        // With nothing in supply there is no offer at all, which the builder reports by returning
        // false.
        EXPECT_FALSE(ReagentOffer(giver.context, "bonemeal", "Bonemeal", 0, 1, reagents));

        const Quest flowers = FlowerOffer(giver.context, "flower_x", "Moonbell", 7);
        EXPECT_EQ(flowers.stages[0].objectives[0].quantity, senior ? 5u : 2u);
        EXPECT_EQ(flowers.reward, senior ? 35u : 16u);
        // The last argument limits the count: senior terms ask for 5 out of 7 above, but for only
        // 2 when it is 2.
        EXPECT_EQ(FlowerOffer(giver.context, "flower_x", "Moonbell", 2).stages[0].objectives[0].quantity, 2u);

        const Quest relic = RelicOffer(giver.context, 901, {2, 4, 6});
        EXPECT_EQ(relic.reward, senior ? 112u : 72u);
        EXPECT_EQ(relic.stages[0].objectives[0].itemId, "quest_relic");

        const HumanIdentity& holder = giver.town.Add(40, kRoleInnkeeper, giver.town.farInn, 1);
        const Quest research = ResearchOffer(giver.context, holder, *giver.town.world->FindBuilding(giver.town.farInn));
        EXPECT_EQ(research.reward, senior ? 220u : 150u);
        EXPECT_EQ(research.contactId, 40u);
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the description opens with the travel sentence.
        EXPECT_EQ(research.description.rfind("Travel by the connected ports to Eastholm, on a different island.", 0),
                  0u);
        EXPECT_NE(research.description.find("The quoted reward is " + std::to_string(research.reward) + " gold."),
                  std::string::npos);
    }
}

TEST(ContractTemplates, TheBasementCreatureKeyIsOddAndBelongsToOneContract) {
    EXPECT_EQ(BasementCreatureKey(1, 2, 3) & 1, 1u);
    EXPECT_NE(BasementCreatureKey(1, 2, 3), BasementCreatureKey(4, 2, 3));
    EXPECT_EQ(BasementCreatureKey(1, 2, 3), BasementCreatureKey(1, 2, 3));
}

}  // namespace
}  // namespace vantrel
