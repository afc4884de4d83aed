/*
 * These tests build a small three-settlement world by hand and check who SettlementPopulation puts
 * into it, where those people stand, and what they are called. MakeWorld supplies the world. A
 * test may alter it or the PopulationConfig first, then constructs the population and reads it
 * through Identities, Households, Find, OccupantsOf and ResidentsInTile. The constructor does the
 * work, so configuration errors surface there as exceptions. Most expected counts follow from the
 * buildings and stops placed in MakeWorld, so adding one there can change numbers in several
 * tests.
 */
#include "sites/settlement/population/settlement_population.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "sites/building/building_interior_layout.h"
#include "sites/settlement/population/standing_spots.h"
#include "sites/settlement/settlement_world.h"
#include "tests/sites/building_fixtures.h"
#include "tests/sites/settlement_fixtures.h"

namespace vantrel {
namespace {

using testing::MakeBuilding;
using testing::MakeSettlement;
using testing::PlaceBuilding;

// The city uses this one id both as its faction and as its organisation; the first village shares
// the faction but has an organisation of its own.
constexpr uint64_t kFaction = 1001;
constexpr uint64_t kGuildOrg = 2001;
constexpr uint64_t kTempleOrg = 2002;
constexpr uint64_t kVillageOrg = 3001;
constexpr uint64_t kFreeVillageOrg = 3002;
constexpr uint64_t kSociety = 5001;

// emplace keeps an existing entry, so a second call with the same id would leave the first
// organisation in place.
void AddOrganisation(SettlementWorld& world, uint64_t id, const std::string& name, int32_t kind) {
    Organisation o;
    o.id = id;
    o.name = name;
    o.kind = kind;
    world.organisations.emplace(id, o);
}

// A city with a keep, an inn with the contact, a mages' guild hall, a temple,
// a shop and houses; a village of the city's faction; a village with none;
// a port at the city and a carriage stop at the first village.
SettlementWorld MakeWorld() {
    SettlementWorld world;
    AddOrganisation(world, kFaction, "Harrowgate", kOrganisationCity);
    AddOrganisation(world, kGuildOrg, "Order of the Lantern", kOrganisationGuild);
    AddOrganisation(world, kTempleOrg, "Temple of Dawn", kOrganisationTemple);
    AddOrganisation(world, kVillageOrg, "Millbrook", kOrganisationVillage);
    AddOrganisation(world, kFreeVillageOrg, "Fenwick End", kOrganisationVillage);
    AddOrganisation(world, kSociety, "The Veiled Hand", kOrganisationSecretSociety);

    // Order matters here: the tests and the stops refer to settlements by position, 0 for the
    // city, 1 for Millbrook and 2 for Fenwick End.
    Settlement city = MakeSettlement(kSiteCity, 0.0, 0.0, 10.0f);
    city.name = "Harrowgate";
    city.factionId = kFaction;
    city.organisationId = kFaction;
    world.settlements.push_back(city);
    Settlement village = MakeSettlement(kSiteVillage, 600.0, 0.0, 6.0f);
    village.name = "Millbrook";
    village.factionId = kFaction;
    village.organisationId = kVillageOrg;
    village.parentSiteIndex = 0;
    world.settlements.push_back(village);
    // No factionId is assigned here and no lord keep below, which makes this the settlement where
    // no guards are expected.
    Settlement free = MakeSettlement(kSiteVillage, -600.0, 0.0, 6.0f);
    free.name = "Fenwick End";
    free.organisationId = kFreeVillageOrg;
    world.settlements.push_back(free);

    // The building is taken by value, so the organisation is set on a copy and the caller's object
    // stays as it was. The result is the position in world.buildings, not the building's id.
    auto add = [&](int32_t settlement, SettlementBuilding b, double x, double z, uint64_t organisation) {
        b.organisationId = organisation;
        return PlaceBuilding(world, settlement, b, x, z);
    };
    const uint64_t keep = add(0, MakeBuilding(kBuildingCastle, 3, 24.0f, 20.0f, 1), 0.0, 50.0, kFaction);
    SettlementBuilding inn = MakeBuilding(kBuildingInn, 1, 12.0f, 10.0f, 1, 1.0f);
    inn.contactInn = 1;
    add(0, inn, -40.0, 0.0, kFaction);
    SettlementBuilding guild = MakeBuilding(kBuildingGuildHall, 2, 14.0f, 12.0f, 1);
    guild.guildBranch = kGuildMages;
    add(0, guild, 40.0, 0.0, kGuildOrg);
    add(0, MakeBuilding(kBuildingTemple, 1, 12.0f, 14.0f, 1), 40.0, -40.0, kTempleOrg);
    SettlementBuilding smithy = MakeBuilding(kBuildingShop, 0, 8.0f, 10.0f, 1);
    smithy.shopKind = kShopBlacksmith;
    add(0, smithy, -40.0, -40.0, kFaction);
    // Alternates two family names and varies the size: i = 0 gives a size 1 "Hale Residence" at x
    // = -60, i = 1 a size 0 "Mercer Residence" at x = -44. The suffix " Residence" is exactly ten
    // characters long, which NamesAndHouseholds depends on.
    for (int i = 0; i < 8; ++i) {
        SettlementBuilding house = MakeBuilding(kBuildingHouse, i % 3 == 0 ? 1 : 0, 8.0f, 10.0f, 1, 0.5f);
        house.customName = std::string(i % 2 ? "Mercer" : "Hale") + " Residence";
        add(0, house, -60.0 + 16.0 * i, -70.0, kFaction);
    }
    // A castle piece without an interior. The census still expects a single quest giver, so this
    // wall must not be staffed like the keep.
    SettlementBuilding wall = MakeBuilding(kBuildingCastle, 0, 12.0f, 3.0f, 1);
    wall.noInterior = 1;
    add(0, wall, 0.0, 84.0, kFaction);
    // Three houses at x = 580, 600 and 620. With the eight in the city and the two below they make
    // the 13 households that DensityAndCityScale counts.
    for (int i = 0; i < 3; ++i) add(1, MakeBuilding(kBuildingHouse, 0, 8.0f, 10.0f, 1), 600.0 - 20.0 + 20.0 * i, 30.0, kVillageOrg);
    for (int i = 0; i < 2; ++i) add(2, MakeBuilding(kBuildingHouse, 1, 8.0f, 10.0f, 1), -600.0 - 10.0 + 20.0 * i, 30.0, kFreeVillageOrg);
    // The index returned by add is turned into an id here. Both settlements name the city's keep,
    // so the village's guards are housed there too.
    world.settlements[0].lordKeepId = world.buildings[keep].id;
    world.settlements[1].lordKeepId = world.buildings[keep].id;

    // A stop with port set yields the boat operator; the carriage stop below leaves it unset and
    // yields the driver.
    TravelStop port;
    port.id = 77;
    port.port = 1;
    port.settlementIndex = 0;
    port.operatorSpot = PositionAtWorld(0.0, -78.0, 10.0f);
    world.travelStops.push_back(port);
    TravelStop carriage;
    carriage.id = 78;
    carriage.settlementIndex = 1;
    carriage.operatorSpot = PositionAtWorld(640.0, 0.0, 6.0f);
    world.travelStops.push_back(carriage);
    world.IndexTiles();
    return world;
}

// Roles nobody holds get no key at all. Tests therefore use at() for roles that must exist, which
// throws if one is missing, and count() for roles that must be absent.
std::map<uint32_t, int> Census(const SettlementPopulation& population) {
    std::map<uint32_t, int> census;
    for (const auto& [id, person] : population.Identities()) ++census[person.role];
    return census;
}

// Flattens a person into one string so that two builds can be compared with a single check and a
// mismatch prints both sides. std::to_string writes six decimals, so smaller differences in
// position don't show. A field left out here is not compared between builds.
std::string Describe(const HumanIdentity& p) {
    auto place = [](const WorldPosition& w) {
        return std::to_string(w.tileX) + "," + std::to_string(w.tileZ) + "," + std::to_string(w.localX) + "," +
               std::to_string(w.localY) + "," + std::to_string(w.localZ);
    };
    std::string text = std::to_string(p.id) + " " + p.fullName + " " + p.roleKey + " " + p.organisationName + " " +
                       std::to_string(p.eveningSlot) + std::to_string(p.speechVariant) + std::to_string(p.female) + " " +
                       place(p.outdoorSpot) + " " + place(p.indoorSpot) + " " + place(p.doorstep) + " " + place(p.insideDoorSpot);
    for (int32_t s : p.services) text += " s" + std::to_string(s);
    return text;
}

TEST(SettlementPopulation, CensusIsTheSameOnEveryBuild) {
    const SettlementWorld world = MakeWorld();
    const SettlementPopulation first(world, PopulationConfig{});
    // Built from a second MakeWorld rather than from the same object, so the result must depend on
    // the world's content and not on a particular instance.
    const SettlementPopulation second(MakeWorld(), PopulationConfig{});
    // Must stay an ASSERT: the loop below tests only the first iterator for its end, and the
    // second would run past its own if the sizes differed.
    ASSERT_EQ(first.Identities().size(), second.Identities().size());
    for (auto a = first.Identities().begin(), b = second.Identities().begin(); a != first.Identities().end(); ++a, ++b) {
        EXPECT_EQ(Describe(a->second), Describe(b->second));
    }
    const auto census = Census(first);
    // Prints the role counts when the environment variable is set, to help when the expected
    // numbers have to be updated; it has no effect on the outcome.
    if (std::getenv("VANTREL_PRINT_CENSUS")) {
        for (const auto& [role, count] : census) std::cout << HumanRoleLabel(role) << " " << count << "\n";
    }
    EXPECT_EQ(census.at(kRoleShopkeeper), 1);
    EXPECT_EQ(census.at(kRoleInnkeeper), 1);
    EXPECT_EQ(census.at(kRoleTemple), 1);
    EXPECT_EQ(census.at(kRoleGuildLeader), 1);
    EXPECT_EQ(census.at(kRoleQuestGiver), 1);
    EXPECT_EQ(census.at(kRoleDiscreetContact), 1);
    EXPECT_EQ(census.at(kRoleGuildMember), 4);  // size class 2
    EXPECT_EQ(census.at(kRoleBoatOperator), 1);
    EXPECT_EQ(census.at(kRoleCarriageDriver), 1);
    // Both groups of the city (2 x 8) and of its village (2 x 2); none for
    // the village without a faction.
    EXPECT_EQ(census.at(kRoleGuard), 20);
    EXPECT_GT(census.at(kRoleCivilian), 0);
}

TEST(SettlementPopulation, GuardsArePostedFromTheLordKeep) {
    const SettlementWorld world = MakeWorld();
    const SettlementPopulation population(world, PopulationConfig{});
    const uint64_t keep = world.settlements[0].lordKeepId;
    std::map<int32_t, int> perSettlement;
    int reserves = 0;
    for (const auto& [id, p] : population.Identities()) {
        // Selects by post rather than by role, so the role key checked below is a real expectation
        // and not part of the filter.
        if (p.postKind != kPostGuard) continue;
        ++perSettlement[p.settlementIndex];
        // Adds the flag as 0 or 1. The total of 10 is half of the 20 guards.
        reserves += p.reserve;
        EXPECT_EQ(p.stationBuildingId, keep);
        EXPECT_EQ(p.homeBuildingId, keep);
        EXPECT_EQ(p.roleKey, "city_guard");
        EXPECT_EQ(p.organisationName, "Harrowgate");
        EXPECT_TRUE(IsClearStandingSpot(world, p.settlementIndex, p.outdoorSpot));
        // The tile lookup must agree with the person's own outdoor spot, otherwise a guard would
        // exist but not be found by whoever asks for that tile.
        const auto& inTile = population.ResidentsInTile(p.outdoorSpot.Tile());
        EXPECT_NE(std::find(inTile.begin(), inTile.end(), id), inTile.end());
    }
    EXPECT_EQ(perSettlement[0], 16);
    EXPECT_EQ(perSettlement[1], 4);
    // Uses count because operator[] would insert the missing settlement with a zero.
    EXPECT_EQ(perSettlement.count(2), 0u);
    EXPECT_EQ(reserves, 10);
    // The keep holds its quest giver and every guard, each on its own spot.
    EXPECT_EQ(population.OccupantsOf(keep).size(), 21u);
}

TEST(SettlementPopulation, PeopleStandOffTheDoorLane) {
    const SettlementWorld world = MakeWorld();
    const SettlementPopulation population(world, PopulationConfig{});
    for (const auto& [id, p] : population.Identities()) {
        // Operators belong to travel stops, so the checks against a home building don't apply to
        // them.
        if (p.role == kRoleBoatOperator || p.role == kRoleCarriageDriver) continue;
        const SettlementBuilding* home = world.FindBuilding(p.homeBuildingId);
        ASSERT_NE(home, nullptr);
        // The door is drawn at minus the stored offset; people come in on its lane.
        EXPECT_EQ(p.insideDoorSpot.localX, -home->doorOffset);
        // For a house 10 deep with door offset 0.5, the arrival point is x = -0.5, z = 5 - 0.75 =
        // 4.25. The next check then keeps the indoor spot at x <= -1.35 or x >= 0.35.
        EXPECT_FLOAT_EQ(p.insideDoorSpot.localZ, home->depth / 2.0f - 0.75f);
        EXPECT_GE(std::fabs(p.indoorSpot.localX + home->doorOffset), 0.85f) << p.fullName;
    }
}

TEST(SettlementPopulation, NamesAndHouseholds) {
    SettlementWorld world = MakeWorld();
    // A default-named house ("House") and one named with exactly 10 characters.
    world.buildings[world.settlements[1].buildingIndices[0]].customName = "";
    world.buildings[world.settlements[1].buildingIndices[1]].customName = "0123456789";
    PopulationConfig everyone;
    // Full density is what lets the loop below demand at least one member in each household.
    everyone.density = 1.0f;
    const SettlementPopulation population(world, everyone);
    const auto& households = population.Households();
    EXPECT_EQ(households.at(world.buildings[world.settlements[1].buildingIndices[0]].id).familyName, "House");
    // The family name is the house name without its last ten characters: "Mercer Residence" gives
    // "Mercer", and a name of exactly ten characters leaves nothing. Members of that house have an
    // empty surname and a full name ending in a space.
    EXPECT_EQ(households.at(world.buildings[world.settlements[1].buildingIndices[1]].id).familyName, "");
    for (const auto& [house, household] : households) {
        EXPECT_FALSE(household.memberIds.empty());
        for (uint64_t member : household.memberIds) {
            const HumanIdentity* p = population.Find(member);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->surname, household.familyName);
            EXPECT_EQ(p->fullName, p->firstName + " " + household.familyName);
        }
    }
    const HumanIdentity* mercer = nullptr;
    for (const auto& [id, p] : population.Identities()) {
        if (p.surname == "Mercer") mercer = &p;
    }
    ASSERT_NE(mercer, nullptr);
    EXPECT_EQ(mercer->roleKey, "civilian");
}

TEST(SettlementPopulation, DensityAndCityScale) {
    const SettlementWorld world = MakeWorld();
    PopulationConfig empty;
    empty.density = 0.0f;
    const SettlementPopulation nobodyHome(world, empty);
    // Households are recorded even when nobody lives in them: 8 + 3 + 2 houses give 13 entries
    // with empty member lists. Guards and operators don't depend on density.
    EXPECT_EQ(nobodyHome.Households().size(), 13u);
    for (const auto& [house, household] : nobodyHome.Households()) EXPECT_TRUE(household.memberIds.empty());
    const auto census = Census(nobodyHome);
    EXPECT_EQ(census.count(kRoleCivilian), 0u);
    EXPECT_EQ(census.at(kRoleGuard), 20);
    EXPECT_EQ(census.at(kRoleBoatOperator), 1);

    // Counts only people with a resident's post in the city; staff and guards are left out, since
    // the scale must not remove them.
    auto cityResidents = [](const SettlementPopulation& p) {
        int n = 0;
        for (const auto& [id, person] : p.Identities()) n += person.settlementIndex == 0 && person.postKind == kPostResident;
        return n;
    };
    PopulationConfig all;
    all.cityPopulationScale = 1.0f;
    PopulationConfig none;
    none.cityPopulationScale = 0.0f;
    const SettlementPopulation kept(world, all);
    const SettlementPopulation cleared(world, none);
    EXPECT_GT(cityResidents(kept), 0);
    EXPECT_EQ(cityResidents(cleared), 0);
    // The two populations may differ only by the city's residents. If the scale also dropped staff
    // or villagers, this difference would be larger than the count.
    EXPECT_EQ(kept.Identities().size() - cleared.Identities().size(), static_cast<size_t>(cityResidents(kept)));
    for (const auto& [house, household] : cleared.Households()) {
        if (world.FindBuilding(house)->settlementIndex == 0) {
            EXPECT_TRUE(household.memberIds.empty());
        }
    }
    for (const auto& [id, person] : kept.Identities()) {
        if (person.postKind == kPostResident && person.settlementIndex == 0) {
            // A removed resident must be gone from the tile list as well as from the identities,
            // or the tile would hold an id that Find can't resolve.
            const auto& inTile = cleared.ResidentsInTile(person.outdoorSpot.Tile());
            EXPECT_EQ(std::find(inTile.begin(), inTile.end(), id), inTile.end());
        }
    }
}

TEST(SettlementPopulation, RefusesBadConfigurations) {
    const SettlementWorld world = MakeWorld();
    struct Case {
        const char* name;
        PopulationConfig config;
        const char* message;
    };
    std::vector<Case> cases;
    // Each case starts from the default configuration and changes as little as it needs, so the
    // message can be traced to that change.
    auto add = [&](const char* name, auto change, const char* message) {
        PopulationConfig c;
        change(c);
        cases.push_back({name, c, message});
    };
    const char* household = "Invalid population density or household size";
    add("negative density", [](PopulationConfig& c) { c.density = -0.1f; }, household);
    add("density above 1", [](PopulationConfig& c) { c.density = 1.1f; }, household);
    // NaN compares false with everything, so a check written as below 0 or above 1 would let it
    // through.
    add("density NaN", [](PopulationConfig& c) { c.density = std::nanf(""); }, household);
    add("empty household", [](PopulationConfig& c) { c.smallHouseholdMin = 0; }, household);
    add("max below min", [](PopulationConfig& c) { c.largeHouseholdMax = 1; }, household);
    add("household above 8", [](PopulationConfig& c) { c.largeHouseholdMax = 9; }, household);
    add("scale above 1", [](PopulationConfig& c) { c.cityPopulationScale = 1.5f; }, "Invalid city population scale");
    add("scale infinite", [](PopulationConfig& c) { c.cityPopulationScale = INFINITY; }, "Invalid city population scale");
    add("33 city guards", [](PopulationConfig& c) { c.guardsPerCity = 33; }, "Invalid guard count");
    add("negative village guards", [](PopulationConfig& c) { c.guardsPerOther = -1; }, "Invalid guard count");
    // Each count of 32 is within the limit that 33 breaks, so this gets past the range check and
    // fails later. Two groups per settlement would ask the keep for 2 x 32 + 2 x 32 = 128 places.
    add("more guards than spots", [](PopulationConfig& c) { c.guardsPerCity = 32; c.guardsPerOther = 32; },
        "Castle lacks guard standing positions");
    for (const Case& c : cases) {
        try {
            SettlementPopulation population(world, c.config);
            // A non-fatal failure, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": built";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
    // Zero guards is a valid setting, unlike a negative count: the build succeeds and the role is
    // simply absent.
    PopulationConfig noGuards;
    noGuards.guardsPerCity = 0;
    noGuards.guardsPerOther = 0;
    EXPECT_EQ(Census(SettlementPopulation(world, noGuards)).count(kRoleGuard), 0u);
}

TEST(SettlementPopulation, BuildingWithoutStandingSpotsStopsTheBuild) {
    SettlementWorld world = MakeWorld();
    SettlementBuilding& tiny = world.buildings[world.settlements[2].buildingIndices[0]];
    // Too narrow for any standing spot, while the depth stays at 10. One such house is enough to
    // stop the whole build, and the message must name its id and size.
    tiny.width = 1.6f;
    try {
        SettlementPopulation population(world, PopulationConfig{});
        FAIL() << "built";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Building has no safe NPC standing position: " + std::to_string(tiny.id) + " width 1.600000 depth 10.000000");
    }
}

TEST(SettlementPopulation, OperatorOfARepeatedStopIsListedTwiceInItsTile) {
    SettlementWorld world = MakeWorld();
    // Copies the port, id included, so two stops now lead to the same operator.
    world.travelStops.push_back(world.travelStops.front());
    const SettlementPopulation population(world, PopulationConfig{});
    // The id comes from the stop's id alone, which is why both copies share one identity. Setting
    // the lowest bit keeps the result odd and so never zero.
    const uint64_t id = HashMix64(77 ^ TagValue("OPERATOR")) | 1u;
    const HumanIdentity* op = population.Find(id);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->fullName, "Harrowgate Boat Operator");
    EXPECT_EQ(op->roleKey, "dock_master");
    const auto& inTile = population.ResidentsInTile(op->outdoorSpot.Tile());
    // The identity is stored once but the tile list gains an entry per stop. Code that walks a
    // tile must be ready to meet the same id twice.
    EXPECT_EQ(std::count(inTile.begin(), inTile.end(), id), 2);
}

TEST(SettlementPopulation, RoleKeysAndGreetings) {
    const SettlementWorld world = MakeWorld();
    const SettlementPopulation population(world, PopulationConfig{});
    std::map<uint32_t, std::string> keys;
    for (const auto& [id, p] : population.Identities()) {
        // Keeps the key of the last person seen in each role, so the checks below suit roles with
        // one holder or with the same key throughout.
        keys[p.role] = p.roleKey;
        EXPECT_LE(p.speechVariant, 2u);
        if (p.role == kRoleQuestGiver) {
            EXPECT_EQ(p.speechVariant, 2u);  // castle staff
        }
        if (p.settlementIndex != 2) continue;
        EXPECT_EQ(p.speechVariant, 0u);  // village residents
    }
    // This key comes from the blacksmith shop in the fixture; the guild keys further down come
    // from its mages' branch.
    EXPECT_EQ(keys[kRoleShopkeeper], "weapon_seller");
    EXPECT_EQ(keys[kRoleInnkeeper], "tavern_owner");
    EXPECT_EQ(keys[kRoleGuildLeader], "mages_guild_leader");
    EXPECT_EQ(keys[kRoleGuildMember], "mages_guild_member");
    EXPECT_EQ(keys[kRoleQuestGiver], "royalty");
    // The contact carries an ordinary civilian's key, so only the role, and the label made from
    // it, tells them apart.
    EXPECT_EQ(keys[kRoleDiscreetContact], "civilian");
    EXPECT_EQ(keys[kRoleCarriageDriver], "stable_master");
    // A number that matches no role falls back to the civilian label.
    EXPECT_STREQ(HumanRoleLabel(99), "CIVILIAN");
    EXPECT_STREQ(HumanRoleLabel(kRoleDiscreetContact), "DISCREET CONTACT");
}

}  // namespace
}  // namespace vantrel
