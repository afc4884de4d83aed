// Fort and relic contracts over the living encounters of real dungeon
// layouts, and the reach rules of the sites they may name.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "session/quests/contract_offers.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "tests/session/quest_town_fixture.h"
#include "tests/session/town_services_fixture.h"
#include "town/contracts/contract_templates.h"
#include "worldgen/terrain/macro_landform.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// Ids put into joinedOrganisations; givers make contract offers only to members of their
// organisation.
constexpr uint32_t kTempleOrganisation = 1;
constexpr uint32_t kFighters = 2;

// Open level ground in a square 300 to 1300 units east and south of the
// origin, where the test towns stand.
struct NearbyTerrain : testing::OpenDungeonTerrain {
    // Both bounds are inclusive. The farthest corner lies about 1838 units from the origin, so a
    // hall near the origin has each site well within the 6000 units that NearbyDungeonSites
    // reaches.
    bool OnMap(const WorldPosition& p) const override {
        return p.WorldX() >= 300.0 && p.WorldX() <= 1300.0 && p.WorldZ() >= 300.0 && p.WorldZ() <= 1300.0;
    }
};

// Installs `count` dungeons of `kind` near the origin, in the fixture's own
// macro world (one holding dungeons is never lent to the next fixture).
struct NearbySites {
    GameSession& session;
    // Replaces the dungeons of the session's macro world, so it has to run before anything asks
    // for nearby sites. Callers assert the size of Sites() before they index into it.
    NearbySites(GameSession& s, DungeonKind kind, uint32_t count) : session(s) {
        DungeonPlacementLimits limits;
        limits.siteCount = count;
        limits.attempts = 40000;
        limits.sizeWeights = {1, 0, 0};
        // All kinds are zeroed first and only the wanted one is raised to 1, with the enum value
        // as the index, so no other kind can be drawn.
        limits.kindWeights = {0, 0, 0, 0};
        limits.kindWeights[static_cast<size_t>(kind)] = 1;
        session.GetMacroWorld().LevelForDungeons(std::make_shared<const DungeonWorld>(NearbyTerrain{}, limits), {},
                                                 0.0);
    }
    const std::vector<DungeonSite>& Sites() const { return DungeonWorldOf(session.GetMacroWorld())->Sites(); }
};

TEST(ContractSites, AFortOfferDesignatesItsLivingBanditsAndSkipsAClearedFort) {
    testing::QuestSession town;
    GameSession& s = *town.session;
    const HumanIdentity& giver = town.Person(town.town.guildHall, kRoleGuildLeader);
    s.factionStanding.joinedOrganisations.insert(kFighters);
    NearbySites forts(s, DungeonKind::AbandonedFort, 2);
    ASSERT_EQ(forts.Sites().size(), 2u);
    // Distances are measured from the giver's home building, so the same building is used here to
    // learn which fort comes first.
    const SettlementBuilding& hall = *town.Settlements()->FindBuilding(giver.homeBuildingId);
    const std::vector<const DungeonSite*> nearest = NearbyDungeonSites(s, hall, DungeonKind::AbandonedFort);
    ASSERT_EQ(nearest.size(), 2u);

    // Read before any bandit is killed, so the list still holds the full set to compare with
    // later.
    const std::vector<uint64_t> bandits = LivingEncounterKeys(s, *nearest[0]);
    ASSERT_FALSE(bandits.empty());
    // A health of 0 in creatureStates is what counts as dead; the encounter itself stays in the
    // dungeon layout.
    s.creatureStates[bandits.front()].health = 0;
    // Yields an empty Quest if there is no fort offer, so a missing offer shows up as a failed
    // comparison of targetId.
    const auto fortOffer = [&] {
        for (const Quest& offer : GenerateContractOffers(s, giver))
            if (offer.templateId == "guild_fort") return offer;
        return Quest{};
    };
    Quest offer = fortOffer();
    EXPECT_EQ(offer.targetId, nearest[0]->id);
    // The first bandit is dead, so the offer names the rest in the same order.
    EXPECT_EQ(offer.designatedCreatures, std::vector<uint64_t>(bandits.begin() + 1, bandits.end()));
    EXPECT_EQ(offer.proofPay, 8u);
    // Pay is 8 for each living bandit: of five with one dead, four remain and the reward is 32.
    EXPECT_EQ(offer.reward, 8u * (bandits.size() - 1));
    EXPECT_EQ(offer.title, "Bandit Fort Insignias");

    // Every bandit of the nearest fort dead: the next fort is offered.
    for (const uint64_t key : bandits) s.creatureStates[key].health = 0;
    EXPECT_TRUE(LivingEncounterKeys(s, *nearest[0]).empty());
    offer = fortOffer();
    EXPECT_EQ(offer.targetId, nearest[1]->id);
    EXPECT_EQ(offer.designatedCreatures, LivingEncounterKeys(s, *nearest[1]));
}

TEST(ContractSites, ATempleOffersTheRelicOfTheNearestCryptWithUndead) {
    testing::ServicesSession town;
    GameSession& s = *town.session;
    PopulationConfig config;
    config.guardsPerCity = config.guardsPerOther = config.guardsPerCastle = 0;
    config.density = 1.0f;
    // The priest is searched for among the people generated here, with guards set to zero. The
    // assertion below ends the test if the temple has none.
    s.population = std::make_unique<SettlementPopulation>(*SettlementWorldOf(s.GetMacroWorld()), config);
    const HumanIdentity* priest = nullptr;
    for (const auto& [id, person] : s.population->Identities())
        if (priest == nullptr && person.homeBuildingId == town.buildings.temple && person.role == kRoleTemple)
            priest = &person;
    ASSERT_NE(priest, nullptr);
    s.factionStanding.joinedOrganisations.insert(kTempleOrganisation);
    NearbySites crypts(s, DungeonKind::Crypt, 1);
    ASSERT_EQ(crypts.Sites().size(), 1u);
    const DungeonSite& crypt = crypts.Sites().front();

    // The keys are kept for the whole test, because the renewed crypt must come back with exactly
    // the same ones.
    const std::vector<uint64_t> undead = LivingEncounterKeys(s, crypt);
    ASSERT_FALSE(undead.empty());
    const auto relicOffers = [&] {
        std::vector<Quest> relics;
        for (Quest& offer : GenerateContractOffers(s, *priest))
            if (offer.templateId == "temple_relic") relics.push_back(std::move(offer));
        return relics;
    };
    std::vector<Quest> offers = relicOffers();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].targetId, crypt.id);
    EXPECT_EQ(offers[0].designatedCreatures, undead);
    // Pay is 4 for each undead plus a flat 60, so five undead would make 80.
    EXPECT_EQ(offers[0].reward, 4u * undead.size() + 60u);
    EXPECT_EQ(offers[0].title, "Recover the Shrine Reliquary");

    // With the only crypt cleared there is no other site to fall back on, so the relic offer
    // vanishes.
    for (const uint64_t key : undead) s.creatureStates[key].health = 0;
    EXPECT_TRUE(relicOffers().empty());

    // Left a year ago, the cleansed crypt is fresh again when the offers are
    // made, without the player walking into it.
    constexpr double kYear = 31104000.0;
    // The year is 360 days of 86400 seconds, so on day 400 a visit one year back falls on day 40,
    // not before the calendar starts.
    s.clock.day = 400;
    const double now = static_cast<double>(s.clock.day) * 86400.0 + s.clock.second;
    // The record holds the time of the visit and a renewal count, starting here at 0.
    s.refinement.dungeonVisits[crypt.id] = {now - kYear + 1.0, 0};
    EXPECT_TRUE(relicOffers().empty()) << "a second short of a year";
    // Exactly one year is enough; the limit itself counts as passed.
    s.refinement.dungeonVisits[crypt.id].time = now - kYear;
    offers = relicOffers();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].designatedCreatures, undead);
    // Making the offers renewed the crypt: its undead are alive again and the count went from 0 to
    // 1.
    EXPECT_EQ(s.refinement.dungeonVisits.at(crypt.id).count, 1u);
}

TEST(ContractSites, ASiteOnAnotherLandmassIsNeverOfferedHoweverNear) {
    testing::QuestSession town;
    GameSession& s = *town.session;
    const MacroLandform* landform = s.GetMacroWorld().Landform();
    ASSERT_NE(landform, nullptr);
    NearbySites forts(s, DungeonKind::AbandonedFort, 1);
    ASSERT_EQ(forts.Sites().size(), 1u);
    const DungeonSite& fort = forts.Sites().front();
    // The landmass number under the fort is the one that the search below has to get away from.
    const int32_t home = landform->CellAt(fort.position).landmass;

    // A building beside the fort, and one as near on other ground: the
    // first landform cell within 3000 units whose landmass differs.
    SettlementBuilding beside;
    beside.position = fort.position;
    // The control case: the fort does qualify for a building on its own landmass.
    EXPECT_EQ(NearbyDungeonSites(s, beside, DungeonKind::AbandonedFort).size(), 1u);
    SettlementBuilding across;
    bool found = false;
    // Searches rings 100 units apart, each in 16 directions 22.5 degrees apart, and stops at the
    // first point whose landmass differs.
    for (double r = 100.0; r <= 3000.0 && !found; r += 100.0) {
        for (int k = 0; k < 16 && !found; ++k) {
            const double a = k * 3.14159265358979 / 8.0;
            const WorldPosition p =
                WorldPosition::FromWorldXZ(fort.position.WorldX() + r * std::cos(a), fort.position.WorldZ() + r * std::sin(a));
            if (landform->CellAt(p).landmass == home) continue;
            across.position = p;
            found = true;
        }
    }
    ASSERT_TRUE(found) << "the test world has one landmass around the fort";
    // The search goes no farther than 3000, so distance cannot be what rules the fort out below;
    // only the landmass can.
    EXPECT_LT(WorldPosition::PlanarDistance(across.position, fort.position), 6000.0);
    EXPECT_TRUE(NearbyDungeonSites(s, across, DungeonKind::AbandonedFort).empty());
}

}  // namespace
}  // namespace vantrel
