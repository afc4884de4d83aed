/*
 * Checks that the flower offering a temple makes to a member names a flower available in
 * sufficient number, and that its quantity, reward and title agree with that flower. The test
 * takes its own count with CountAvailableFlowers and compares the generated offer against it, so
 * it holds whichever eligible flower the generator picks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "session/game_session.h"
#include "session/quests/contract_offers.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/population/settlement_population.h"
#include "tests/session/town_services_fixture.h"

namespace vantrel {
namespace {

using testing::ServicesSession;

constexpr uint32_t kOfferTemple = 1;

// The Temple's offering asks for a flower that can be found around the
// temple or is carried: two carried roses are enough for one.
TEST(TempleFlowerOffer, AsksForAFlowerThereIsEnoughOf) {
    ServicesSession town;
    GameSession& s = *town.session;
    s.population = std::make_unique<SettlementPopulation>(*SettlementWorldOf(*s.macroWorld), s.populationConfig);
    s.factionStanding.joinedOrganisations.insert(kOfferTemple);
    const HumanIdentity priest = testing::MakePerson(8101, kRoleTemple, town.buildings.temple, {3});
    std::string error;
    ASSERT_TRUE(s.GiveItem("flower_00_red", 2, error)) << error;

    const SettlementBuilding& temple = *SettlementWorldOf(*s.macroWorld)->FindBuilding(town.buildings.temple);
    const auto counts = s.CountAvailableFlowers(temple.position.Tile());
    std::vector<std::string> eligible;
    // Two is the smallest count that qualifies; the two roses given above keep this list from
    // being empty.
    for (const auto& [id, n] : counts)
        if (n >= 2) eligible.push_back(id);
    ASSERT_FALSE(eligible.empty());

    const std::vector<Quest> offers = GenerateContractOffers(s, priest);
    // Points into offers, which therefore has to outlive it; with several matches the last one is
    // used.
    const Quest* offer = nullptr;
    for (const Quest& q : offers)
        if (q.templateId == "temple_flowers") offer = &q;
    ASSERT_NE(offer, nullptr);
    const QuestObjective& objective = offer->stages.front().objectives.front();
    EXPECT_NE(std::find(eligible.begin(), eligible.end(), objective.itemId), eligible.end());
    // An eligible flower has a count of at least 2, so n is 2 and the reward is 3 * 2 + 10 = 16.
    const uint32_t n = std::min(2, counts.at(objective.itemId));
    EXPECT_EQ(objective.quantity, n);
    EXPECT_EQ(offer->reward, 3 * n + 10);
    EXPECT_EQ(offer->title, "Offering: " + s.itemRegistry.Find(objective.itemId)->name);
}

}  // namespace
}  // namespace vantrel
