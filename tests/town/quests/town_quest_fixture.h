/*
 * Sets up one shared world with two villages 2000 units apart and an empty map of people, so a
 * test decides exactly who exists. The constructor fills in organisations, then settlements, then
 * buildings, since placing a building refers to its settlement by index. A test then calls Add for
 * each person, passing a building id kept in the fields, and hands the map and the world to quest
 * generation.
 */
#pragma once

// Two small settlements with inns, a guild hall and a shop, and the staff
// and residents town-quest generation chooses among. Plain data: no world
// is generated.

#include <map>
#include <memory>
#include <string>

#include "sites/building/settlement_building.h"
#include "sites/settlement/population/settlement_population.h"
#include "sites/settlement/settlement_world.h"
#include "tests/sites/settlement_fixtures.h"

namespace vantrel::testing {

struct QuestTownPeople {
    std::shared_ptr<SettlementWorld> world = std::make_shared<SettlementWorld>();
    // Keyed by person id. A std::map keeps references valid while others are inserted, so tests
    // may hold what Add returns across later calls.
    std::map<uint64_t, HumanIdentity> people;
    uint64_t innA = 0, innB = 0, guildHall = 0, shop = 0, farInn = 0, house = 0;

    QuestTownPeople() {
        world->organisations[7001] = {7001, "Ravenmark Crown"};
        world->organisations[3001] = {3001, "Millbrook", 0, 0, kOrganisationVillage};
        world->organisations[3002] = {3002, "Eastholm", 0, 0, kOrganisationVillage};
        Settlement near = MakeSettlement(kSiteVillage, 0.0, 0.0, 20.0f);
        near.name = "Millbrook";
        near.seed = 111;
        near.organisationId = 3001;
        Settlement far = MakeSettlement(kSiteVillage, 2000.0, 0.0, 20.0f);
        far.name = "Eastholm";
        far.seed = 222;
        far.organisationId = 3002;
        world->settlements = {near, far};
        auto add = [&](int32_t settlement, int32_t kind, double x) {
            SettlementBuilding building = MakeBuilding(kind, 0, 8.0f, 10.0f, 1);
            building.organisationId = settlement == 0 ? 3001 : 3002;
            // PlaceBuilding returns an index into world->buildings; people and quest objectives
            // refer to the building's id, so that is what is kept.
            const uint64_t index = PlaceBuilding(*world, settlement, building, x, 0.0);
            return world->buildings[index].id;
        };
        innA = add(0, kBuildingInn, 40.0);
        innB = add(0, kBuildingInn, -40.0);
        guildHall = add(0, kBuildingGuildHall, 0.0);
        shop = add(0, kBuildingShop, 20.0);
        house = add(0, kBuildingHouse, -20.0);
        farInn = add(1, kBuildingInn, 2040.0);
        world->IndexTiles();
    }

    // The settlement must be 0 or 1, as it indexes world->settlements directly. Its seed becomes
    // the person's settlementIdentity, which is why objectives in Millbrook carry 111. Adding an
    // id again overwrites the fields set here and leaves others, such as organisationId, as they
    // were.
    HumanIdentity& Add(uint64_t id, uint32_t role, uint64_t home, int32_t settlement = 0, uint32_t post = kPostStaff) {
        HumanIdentity& person = people[id];
        person.id = id;
        person.role = role;
        person.postKind = post;
        person.homeBuildingId = home;
        person.settlementIndex = settlement;
        person.settlementIdentity = world->settlements[static_cast<size_t>(settlement)].seed;
        person.surname = "Family" + std::to_string(id);
        person.fullName = "Person " + std::to_string(id);
        return person;
    }
};

}  // namespace vantrel::testing
