// The session's hooks into the tile streamer, on a flat macro world: doors
// keep their state under their tile's key, creatures are remembered and
// forgotten with the tile they stand on.
#include <gtest/gtest.h>

#include <string>

#include "actors/creatures/creature_entity.h"
#include "core/math/hash.h"
#include "sites/dungeon/dungeon_creature_spots.h"
#include "core/math/tile_data.h"
#include "core/world/door_entity.h"
#include "session/game_session.h"
#include "streaming/streamer/tile_streamer.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// A session whose streamer stands on a flat macro world: every tile
// streams, tile (0, 0) keeps its feature.
struct FlatStreamingSession {
    explicit FlatStreamingSession(uint64_t seed) : macro(seed, 1, true, 1) {
        SavedGame saved;
        saved.seed = seed;
        session = testing::MakeFlatSession(saved, log.Hook());
        session->streamer.SetMacroWorld(&macro);
    }
    ~FlatStreamingSession() {
        session.reset();  // before the macro world it reads
    }
    WorldPosition At(int32_t x, int32_t z) const { return {x, z, 0.0f, 1.65f, 0.0f}; }

    testing::LogLines log;
    MacroWorld macro;
    std::unique_ptr<GameSession> session;
};

DoorEntity* FindDoor(World& world) {
    for (const auto& e : world.Entities())
        if (auto* door = dynamic_cast<DoorEntity*>(e.get()); door != nullptr && !door->retired) return door;
    return nullptr;
}

TEST(WorldBuildResidency, TheDoorKeyIsTheTilesOwn) {
    TileData a;
    a.tileSeed = 77;
    TileData b;
    b.tileSeed = 78;
    EXPECT_NE(TileDoorKey(a), TileDoorKey(b));
    EXPECT_EQ(TileDoorKey(a), HashMix64(77 ^ TagValue("DOOR_001")));
    EXPECT_NE(TileDoorKey(a), 0u);
}

TEST(WorldBuildResidency, ADoorLeftOpenIsOpenWhenItsTileReturns) {
    uint64_t seed = 1;
    while (TileDataFor(seed, {0, 0}).feature != TileFeature::House) ++seed;
    FlatStreamingSession f(seed);
    GameSession& s = *f.session;
    s.playerId = CreatePlayerEntity(s.world);
    ASSERT_TRUE(s.streamer.LoadAround(f.At(0, 0)));
    DoorEntity* door = FindDoor(s.world);
    ASSERT_NE(door, nullptr);
    const uint64_t key = TileDoorKey(s.streamer.FindResidentTile({0, 0})->tileData);
    EXPECT_EQ(door->DoorKey(), key);
    EXPECT_EQ(door->State(), DoorState::Closed);
    ASSERT_TRUE(door->Interact(s.world, s.playerId));
    EXPECT_TRUE(s.doorStates.at(key).open);

    ASSERT_TRUE(s.streamer.LoadAround(f.At(10, 0)));  // far enough for (0, 0) to unload
    EXPECT_EQ(s.streamer.FindResidentTile({0, 0}), nullptr);
    EXPECT_EQ(FindDoor(s.world), nullptr);

    ASSERT_TRUE(s.streamer.LoadAround(f.At(0, 0)));
    door = FindDoor(s.world);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->State(), DoorState::Open);
}

CreatureSpawnRecord ResidencyWild(uint64_t key, int32_t slot, float x, float z) {
    CreatureSpawnRecord r;
    r.key = key;
    r.slot = slot;
    r.position.localX = x;
    r.position.localZ = z;
    return r;
}

TEST(WorldBuildResidency, CreaturesLeaveWithTheTileTheyStandOn) {
    testing::LoadShippedCharacterArt();
    FlatStreamingSession f(5);
    GameSession& s = *f.session;
    s.playerId = CreatePlayerEntity(s.world);
    ASSERT_TRUE(s.streamer.LoadAround(f.At(0, 0)));
    GameSession::TileEncounterBudget budget;
    s.SpawnWildlifeOfKind(CreatureKind::Wolf, {ResidencyWild(11, 0, 10, 10), ResidencyWild(12, 1, 20, 20)}, {0, 0}, budget);
    ASSERT_EQ(s.trackedCreatures.size(), 2u);
    // One wolf wandered onto the next tile, which stays resident.
    auto* wanderer = dynamic_cast<CreatureEntity*>(s.world.FindEntity(s.trackedCreatures.at(12)));
    ASSERT_NE(wanderer, nullptr);
    WorldPosition next = wanderer->position;
    next.tileX = -1;
    wanderer->SetPosition(next);
    const EntityID stayed = wanderer->id;
    const EntityID left = s.trackedCreatures.at(11);
    auto& hurt = dynamic_cast<CreatureEntity&>(*s.world.FindEntity(left));
    hurt.health -= 3;  // so that there is something to remember
    const int32_t hurtHealth = hurt.health;

    f.log.lines.clear();
    s.OnTileResidencyChanged({0, 0}, false);
    EXPECT_EQ(s.trackedCreatures.count(11), 0u);
    ASSERT_EQ(s.trackedCreatures.count(12), 1u);
    EXPECT_EQ(s.trackedCreatures.at(12), stayed);
    ASSERT_EQ(f.log.lines.size(), 1u);
    EXPECT_EQ(f.log.lines[0], "Unload creature 11 EntityID " + std::to_string(left));
    // What the fight left of the wolf is remembered for its next spawn.
    ASSERT_EQ(s.creatureStates.count(11), 1u);
    EXPECT_EQ(s.creatureStates.at(11).health, hurtHealth);
}

TEST(WorldBuildResidency, AFlatWorldSpawnsNoWildlifeAndHoldsEveryTile) {
    FlatStreamingSession f(5);
    GameSession& s = *f.session;
    s.SpawnTileCreatures({0, 0});  // not a world built with civilisation
    EXPECT_TRUE(s.trackedCreatures.empty());
}

}  // namespace
}  // namespace vantrel
