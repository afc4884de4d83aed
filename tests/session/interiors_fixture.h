#pragma once

// Flat sessions with hand-made sites installed in their macro world: a
// village of a single-storey house and a two-storey inn, or one dungeon of
// a chosen kind and layout version. The player's outdoor body stands at the
// origin.

#include <memory>

#include "actors/player/player_entity.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "tests/session/town_services_fixture.h"
#include "tests/sites/settlement_fixtures.h"
#include "tests/support/session_fixture.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel::testing {

struct VillageIds {
    uint64_t house = 0;  // single storey, basement portals
    uint64_t inn = 0;    // two storeys with a stairwell
};

inline std::shared_ptr<SettlementWorld> MakeInteriorsVillage(VillageIds& ids) {
    auto town = std::make_shared<SettlementWorld>();
    town->settlements.push_back(MakeSettlement(kSiteVillage, 0.0, 0.0, 0.0f));
    const uint64_t house = PlaceBuilding(*town, 0, MakeBuilding(kBuildingHouse, 0, 8.0f, 10.0f, 1), 0.0, -40.0);
    const uint64_t inn = PlaceBuilding(*town, 0, MakeBuilding(kBuildingInn, 1, 12.0f, 14.0f, 1), 40.0, 0.0);
    ids.house = town->buildings[house].id;
    ids.inn = town->buildings[inn].id;
    town->IndexTiles();
    return town;
}

inline EntityID AddOutdoorBody(GameSession& session) {
    const EntityID id = CreatePlayerEntity(session.world);
    session.world.FindEntity(id)->SetPosition(PositionAtWorld(0.0, 0.0, 1.65f));
    session.playerId = id;
    return id;
}

// A solid box at `at`, in the way of anyone arriving or walking there.
inline void AddSolidBlock(World& world, const WorldPosition& at, const Vec3& scale) {
    auto block = std::make_unique<Entity>(EntityType::Scenery);
    block->SetPosition(at);
    block->SetScale(scale);
    block->SetCollidable(true);
    block->solid = true;
    world.AddEntity(std::move(block));
}

inline std::unique_ptr<MacroWorld>& SpareVillageWorld() {
    static std::unique_ptr<MacroWorld> spare;
    return spare;
}

// A session whose macro world holds the village (shaped once per test
// program and lent to each fixture in turn).
struct VillageSession {
    VillageIds ids;
    LogLines log;  // before the session, whose hook writes into it
    std::unique_ptr<GameSession> session;

    explicit VillageSession(const SavedGame& saved = SavedGame()) : session(MakeFlatSession(saved, log.Hook())) {
        session->noTerrain = true;
        std::unique_ptr<MacroWorld>& spare = SpareVillageWorld();
        auto town = MakeInteriorsVillage(ids);
        if (spare) {
            session->macroWorld = std::move(spare);
        } else {
            session->GetMacroWorld().ShapeForSettlements(town);
        }
        AddOutdoorBody(*session);
    }
    ~VillageSession() {
        session->currentInterior.reset();
        SpareVillageWorld() = std::move(session->macroWorld);
    }
    VillageSession(const VillageSession&) = delete;
    VillageSession& operator=(const VillageSession&) = delete;

    const SettlementBuilding& Building(uint64_t id) const {
        return *SettlementWorldOf(*session->macroWorld)->FindBuilding(id);
    }
};

// A session whose macro world holds exactly one dungeon of `kind` with
// layouts of `version`.
struct DungeonSession {
    LogLines log;
    std::unique_ptr<GameSession> session;
    const DungeonSite* site = nullptr;

    DungeonSession(DungeonKind kind, int32_t version, const SavedGame& saved = SavedGame())
        : session(MakeFlatSession(saved, log.Hook())) {
        session->noTerrain = true;
        DungeonPlacementLimits limits;
        limits.layoutVersion = version;
        limits.siteCount = 1;
        limits.attempts = 200;
        limits.sizeWeights = {0, 1, 0};
        limits.kindWeights = {0, 0, 0, 0};
        limits.kindWeights[static_cast<size_t>(kind)] = 1;
        session->GetMacroWorld().LevelForDungeons(std::make_shared<const DungeonWorld>(OpenDungeonTerrain{}, limits),
                                                  {}, 0.0);
        site = &DungeonWorldOf(*session->macroWorld)->Sites().front();
        AddOutdoorBody(*session);
    }
};

}  // namespace vantrel::testing
