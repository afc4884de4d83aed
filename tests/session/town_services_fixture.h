#pragma once

// A flat session with a small hand-made town installed in its macro world,
// the player's body standing at the origin and townspeople placed by the
// test: enough for conversation and the town services without generating
// a world.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "actors/people/human_entity.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/settlement_world.h"
#include "tests/sites/settlement_fixtures.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel::testing {

struct TownBuildings {
    uint64_t temple = 0;
    uint64_t magesHall = 0;
    uint64_t fightersHall = 0;
    uint64_t inn = 0;
    uint64_t generalStore = 0;
    uint64_t blacksmith = 0;
    uint64_t clothesShop = 0;
    uint64_t potionShop = 0;
    uint64_t stable = 0;
    uint64_t closedShop = 0;  // a shop front without an interior
};

// One settlement (index 0) around the origin with one building of each kind
// the services tell apart, in this stored order.
inline std::shared_ptr<SettlementWorld> MakeServicesTown(TownBuildings& ids) {
    constexpr uint64_t kTownOrganisation = 3001;
    auto town = std::make_shared<SettlementWorld>();
    Organisation organisation;
    organisation.id = kTownOrganisation;
    organisation.name = "Millbrook";
    organisation.kind = kOrganisationVillage;
    town->organisations.emplace(organisation.id, organisation);
    Settlement village = MakeSettlement(kSiteVillage, 0.0, 0.0, 0.0f);
    village.name = "Millbrook";
    village.organisationId = kTownOrganisation;
    town->settlements.push_back(village);
    auto add = [&](int32_t kind, int32_t shopKind, int32_t branch, double x, double z, uint8_t noInterior = 0) {
        SettlementBuilding b = MakeBuilding(kind, 0, 8.0f, 10.0f, 1);
        b.organisationId = kTownOrganisation;
        b.shopKind = shopKind;
        b.guildBranch = branch;
        b.noInterior = noInterior;
        return town->buildings[PlaceBuilding(*town, 0, b, x, z)].id;
    };
    ids.temple = add(kBuildingTemple, 0, 0, 0.0, -60.0);
    ids.magesHall = add(kBuildingGuildHall, 0, kGuildMages, 60.0, 0.0);
    ids.fightersHall = add(kBuildingGuildHall, 0, kGuildFighters, -60.0, 0.0);
    ids.inn = add(kBuildingInn, 0, 0, 0.0, 60.0);
    ids.generalStore = add(kBuildingShop, kShopGeneralStore, 0, 40.0, 40.0);
    ids.blacksmith = add(kBuildingShop, kShopBlacksmith, 0, -40.0, 40.0);
    ids.clothesShop = add(kBuildingShop, kShopClothes, 0, 40.0, -40.0);
    ids.potionShop = add(kBuildingShop, kShopPotions, 0, -40.0, -40.0);
    ids.stable = add(kBuildingShop, kShopHorseStable, 0, 90.0, 90.0);
    ids.closedShop = add(kBuildingShop, kShopGems, 0, -90.0, 90.0, 1);
    // The stable's three horse spots, east of it.
    town->buildings[town->buildingIdMap.at(ids.stable)].reservedPoints = {
        PositionAtWorld(100.0, 86.0, 0.0f), PositionAtWorld(100.0, 90.0, 0.0f), PositionAtWorld(100.0, 94.0, 0.0f)};
    town->IndexTiles();
    return town;
}

inline HumanIdentity MakePerson(uint64_t id, uint32_t role, uint64_t home, std::vector<int32_t> services,
                                uint32_t post = kPostStaff) {
    HumanIdentity person;
    person.id = id;
    person.role = role;
    person.postKind = post;
    person.homeBuildingId = home;
    person.services = std::move(services);
    person.fullName = "Person " + std::to_string(id);
    return person;
}

inline std::unique_ptr<MacroWorld>& SpareMacroWorld() {
    static std::unique_ptr<MacroWorld> spare;
    return spare;
}

struct ServicesSession {
    TownBuildings buildings;
    std::unique_ptr<GameSession> session;
    EntityID body = 0;

    explicit ServicesSession(const SavedGame& saved = SavedGame()) : session(MakeFlatSession(saved)) {
        // Shaping the height map for the town takes seconds under the
        // sanitizers, so one shaped macro world is lent to each fixture in
        // turn. The town is the same every time; its ids are rebuilt here.
        // A macro world takes its dungeons once, so one that has them is not
        // lent again: every test installs the dungeons it wants.
        MakeServicesTown(buildings);
        std::unique_ptr<MacroWorld>& spare = SpareMacroWorld();
        if (spare && spare->Seed() == session->seed) {
            session->macroWorld = std::move(spare);
        } else {
            session->GetMacroWorld().ShapeForSettlements(MakeServicesTown(buildings));
        }
        auto player = std::make_unique<Entity>(EntityType::PlayerBody);
        Entity& added = *player;
        session->world.AddEntity(std::move(player));
        body = added.id;
        added.SetScale({0.6f, 1.65f, 0.6f});
        added.SetPosition(PositionAtWorld(0.0, 0.0, 1.65f));  // the eye; the feet are at 0
        added.SetCollidable(true);
        session->playerId = body;
        session->clock.day = 3;
        session->clock.second = 28800;
    }

    ~ServicesSession() {
        if (session->macroWorld && session->macroWorld->Settlements() && !DungeonWorldOf(*session->macroWorld))
            SpareMacroWorld() = std::move(session->macroWorld);
    }
    ServicesSession(const ServicesSession&) = delete;
    ServicesSession& operator=(const ServicesSession&) = delete;

    // A townsperson standing `distance` units north (-z) of the player,
    // `height` above the player's feet, tracked under its identity id.
    HumanEntity& Place(const HumanIdentity& person, double distance = 2.0, float height = 0.0f) {
        LoadShippedCharacterArtOnce();
        auto entity = std::make_unique<HumanEntity>(person, PositionAtWorld(0.0, -2.0, 0.0f), 0, 30, session->world, body,
                                                     CreatureStandingTest{}, person.outdoorSpot, 8.0f, session->populationConfig);
        HumanEntity& added = *entity;
        session->world.AddEntity(std::move(entity));
        const EntityID id = added.id;
        added.SetScale({0.6f, 1.85f, 0.6f});
        added.SetColliderOffset({0.0f, 0.5f, 0.0f});
        added.SetCollidable(true);
        added.SetPosition(PositionAtWorld(0.0, -distance, height));
        session->level.trackedHumans[person.id] = id;
        return added;
    }

    void MoveTo(HumanEntity& person, double distance, float height = 0.0f) {
        person.SetPosition(PositionAtWorld(0.0, -distance, height));
    }

    // Places the person and opens the conversation with them.
    HumanEntity& Talk(const HumanIdentity& person) {
        HumanEntity& placed = Place(person);
        EXPECT_TRUE(session->BeginConversation(person.id)) << session->statusMessage;
        return placed;
    }
};

// Level ground everywhere, no water, roads or towns in the way.
struct OpenDungeonTerrain : DungeonPlacementTerrain {
    uint64_t WorldSeed() const override { return 0x5EED; }
    bool HasSettlements() const override { return true; }
    float SampleHeight(const WorldPosition&) const override { return 20.0f; }
    bool OnMap(const WorldPosition& p) const override {
        return std::fabs(p.WorldX()) <= 8192.0 && std::fabs(p.WorldZ()) <= 8192.0;
    }
    bool HasLandform() const override { return false; }
    float RiverLevelAt(const WorldPosition&, float) const override { return -1e9f; }
    float LakeLevelAt(const WorldPosition&, float) const override { return -1e9f; }
    bool NearSettlement(const WorldPosition&, float) const override { return false; }
    bool NearRoad(const WorldPosition&, float) const override { return false; }
    bool IsSettlementBuildingId(uint64_t) const override { return false; }
};

// One small dungeon installed in the session's macro world.
inline const DungeonSite& InstallDungeon(GameSession& session) {
    DungeonPlacementLimits limits;
    limits.siteCount = 1;
    limits.attempts = 200;
    limits.sizeWeights = {1, 0, 0};
    session.GetMacroWorld().LevelForDungeons(std::make_shared<const DungeonWorld>(OpenDungeonTerrain{}, limits), {},
                                             0.0);
    return DungeonWorldOf(session.GetMacroWorld())->Sites().front();
}

}  // namespace vantrel::testing
