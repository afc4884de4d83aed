// Townspeople of every kind hurt in a generated world, saved and loaded
// again as the game does it: the load's checks accept each of them where it
// was hurt. Each test builds two whole worlds (the game and its load), so
// there is one per seed, each checking much.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actors/creatures/corpse_loot.h"
#include "actors/creatures/creature_entity.h"
#include "actors/people/human_entity.h"
#include "core/definitions/object_definitions.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/building/settlement_building.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/population/settlement_population.h"
#include "sites/settlement/settlement_world.h"
#include "streaming/streamer/tile_streamer.h"
#include "tests/rules/item_test_support.h"
#include "tests/session/saved_game_round_trip.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

std::unique_ptr<GameSession> Build(const SavedGame& saved, testing::LogLines& log, bool newGame) {
    return std::make_unique<GameSession>(ObjectDefinitionRegistry::BuiltIn(), saved, log.Hook(), testing::GameItems(),
                                         true, true, newGame);
}

bool Overlaps(const World& level, const WorldPosition& feet) {
    const Aabb box{feet.localX - 0.5f, feet.localY + 0.05f, feet.localZ - 0.5f,
                   feet.localX + 0.5f, feet.localY + 1.6f,  feet.localZ + 0.5f};
    return !level.OverlapBox(MakeQueryFilter(0, QueryMode::Solid), box, feet.Tile()).empty();
}

// What one seed's world gives: the townspeople hurt, by what they are.
struct Hurt {
    std::string what;
    uint64_t key = 0;
};

class SavedTownspeople : public ::testing::TestWithParam<uint64_t> {};

TEST_P(SavedTownspeople, EveryKindHurtInAGeneratedWorldLoadsAgain) {
    testing::LoadShippedCharacterArtOnce();
    testing::LogLines log;
    SavedGame fresh;
    fresh.seed = GetParam();
    const auto game = Build(fresh, log, true);
    GameSession& s = *game;
    s.clock.second = 12 * 3600;  // staff at work, residents and the day's guards out
    const SettlementWorld& towns = *SettlementWorldOf(*s.macroWorld);
    std::vector<Hurt> hurt;

    // Outdoors: the tiles around the person are loaded, its body spawned
    // where the population puts it, and hit through the session.
    auto hurtOutdoors = [&](const HumanIdentity& person, const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(s.streamer.LoadAround(person.outdoorSpot));
        s.SyncResidents(true);
        const EntityID body = s.LiveEntityForKey(person.id);
        ASSERT_NE(body, 0u);
        ASSERT_TRUE(s.DamageCreature(body, 3)) << s.statusMessage;
        ASSERT_EQ(s.creatureStates.count(person.id), 1u);
        hurt.push_back({what, person.id});
    };

    // The operators stand at their travel stops, which no street rule
    // counts as a standing spot.
    const HumanIdentity* boat = nullptr;
    const HumanIdentity* carriage = nullptr;
    for (const auto& [id, person] : s.population->Identities()) {
        if (person.role == kRoleBoatOperator && boat == nullptr) boat = &person;
        if (person.role == kRoleCarriageDriver && carriage == nullptr) carriage = &person;
    }
    ASSERT_NE(boat, nullptr);
    ASSERT_NE(carriage, nullptr);
    hurtOutdoors(*boat, "boat operator");
    hurtOutdoors(*carriage, "carriage driver");
    if (HasFatalFailure()) return;
    EXPECT_EQ(s.creatureStates.at(boat->id).position.Tile(), boat->outdoorSpot.Tile());

    // A city's resident out by day and a guard on patrol.
    int32_t city = -1;
    for (size_t i = 0; i < towns.settlements.size() && city < 0; ++i)
        if (towns.settlements[i].IsCity()) city = static_cast<int32_t>(i);
    ASSERT_GE(city, 0);
    const HumanIdentity* resident = nullptr;
    const HumanIdentity* guard = nullptr;
    for (const auto& [id, person] : s.population->Identities()) {
        if (person.settlementIndex != city) continue;
        if (person.postKind == kPostResident && resident == nullptr) resident = &person;
        if (person.postKind == kPostGuard && person.reserve == 0 && guard == nullptr) guard = &person;
    }
    ASSERT_NE(resident, nullptr);
    ASSERT_NE(guard, nullptr);
    hurtOutdoors(*resident, "resident outdoors");
    hurtOutdoors(*guard, "guard");
    if (HasFatalFailure()) return;

    // Tiered wildlife of the loaded tiles, when the world put any there.
    for (const auto& [key, id] : s.trackedCreatures) {
        const auto* creature = dynamic_cast<const CreatureEntity*>(s.world.FindEntity(id));
        if (creature == nullptr || creature->tier == 0) continue;
        ASSERT_TRUE(s.DamageCreature(id, 1));
        hurt.push_back({"wildlife", key});
        break;
    }

    // Indoors: two of the staff at work in one of the city's buildings,
    // one at its place and one caught where it overlaps the furniture (a
    // doorway, say), which a load puts back at its own spot.
    const SettlementBuilding* workplace = nullptr;
    std::vector<uint64_t> staff;
    for (uint64_t index : towns.settlements[static_cast<size_t>(city)].buildingIndices) {
        const SettlementBuilding& b = towns.buildings[index];
        if (!b.HasInterior()) continue;
        staff.clear();
        for (uint64_t id : s.population->OccupantsOf(b.id))
            if (s.population->Find(id)->postKind == kPostStaff && s.population->Find(id)->homeBuildingId == b.id)
                staff.push_back(id);
        if (staff.size() >= 2) {
            workplace = &b;
            break;
        }
    }
    ASSERT_NE(workplace, nullptr);
    ASSERT_TRUE(s.EnterInterior({kSpaceKindBuilding, workplace->id}, -1)) << s.statusMessage;
    const InteriorSpace& inside = *s.currentInterior;
    const EntityID atPlace = s.LiveEntityForKey(staff[0]);
    const EntityID inTheWay = s.LiveEntityForKey(staff[1]);
    ASSERT_NE(atPlace, 0u);
    ASSERT_NE(inTheWay, 0u);
    // The load checks against the bare building, without its furniture.
    const auto bare = InteriorSpace::CreateBuilding(*workplace);
    std::optional<WorldPosition> blocked;
    for (float x = -inside.interior.width / 2.0f; x < inside.interior.width / 2.0f && !blocked; x += 0.25f) {
        for (float z = -inside.interior.depth / 2.0f; z < inside.interior.depth / 2.0f && !blocked; z += 0.25f) {
            const WorldPosition p{0, 0, x, 0.0f, z};
            if (bare->ContainsPosition(p) && std::fabs(bare->FloorAt(p)) < 0.01f && Overlaps(bare->world, p))
                blocked = p;
        }
    }
    ASSERT_TRUE(blocked.has_value());
    s.CurrentWorld().FindEntity(inTheWay)->SetPosition(*blocked);
    ASSERT_TRUE(s.DamageCreature(atPlace, 3));
    ASSERT_TRUE(s.DamageCreature(inTheWay, 3));
    hurt.push_back({"staff at work", staff[0]});
    hurt.push_back({"staff in the way", staff[1]});
    ASSERT_TRUE(s.ExitInterior(-1)) << s.statusMessage;

    SavedGame saved;
    s.CaptureSavedGame(saved);
    std::string message;
    ASSERT_TRUE(saved.Validate(message, testing::GameItems())) << message;
    const SavedGame read = testing::RoundTrip(saved);

    testing::LogLines loadLog;
    std::unique_ptr<GameSession> loaded;
    try {
        loaded = Build(read, loadLog, false);
    } catch (const std::exception& error) {
        FAIL() << "load: " << error.what();
    }
    for (const Hurt& h : hurt) {
        SCOPED_TRACE(h.what);
        ASSERT_EQ(loaded->creatureStates.count(h.key), 1u);
        EXPECT_LT(loaded->creatureStates.at(h.key).health, HumanEntity::kDefaultHealth);
    }
    EXPECT_LT(WorldPosition::PlanarDistance(loaded->creatureStates.at(staff[1]).position,
                                            s.population->Find(staff[1])->indoorSpot),
              1e-3);
    // And the loaded game saves again.
    SavedGame again;
    loaded->CaptureSavedGame(again);
    EXPECT_TRUE(again.Validate(message, testing::GameItems())) << message;
}

// A townsperson killed on a step above the street is brought back with its
// town on the ground where it lay: its loot goes with it, so the player
// reaches it at the body and the game still saves.
TEST(SavedTownspeopleCorpse, ACorpseBroughtBackWithItsTownKeepsItsLootAndTheGameSaves) {
    testing::LoadShippedCharacterArtOnce();
    testing::LogLines log;
    SavedGame fresh;
    fresh.seed = 20261215;
    const auto game = Build(fresh, log, true);
    GameSession& s = *game;
    s.clock.second = 12 * 3600;
    const HumanIdentity* resident = nullptr;
    for (const auto& [id, person] : s.population->Identities()) {
        if (person.postKind == kPostResident && person.role != kRoleBoatOperator) {
            resident = &person;
            break;
        }
    }
    ASSERT_NE(resident, nullptr);
    ASSERT_TRUE(s.streamer.LoadAround(resident->outdoorSpot));
    s.SyncResidents(true);
    const EntityID body = s.LiveEntityForKey(resident->id);
    ASSERT_NE(body, 0u);
    WorldPosition onStep = s.world.FindEntity(body)->position;
    onStep.localY += 0.4f;
    s.world.FindEntity(body)->SetPosition(onStep);
    ASSERT_TRUE(s.DamageCreature(body, 500)) << s.statusMessage;
    const uint64_t loot = CorpseContainerKey(resident->id);
    ASSERT_EQ(s.containers.count(loot), 1u);

    s.SyncResidents(true);  // brought back on the ground
    s.SyncResidents(true);  // and remembered there
    const EntityID again = s.LiveEntityForKey(resident->id);
    ASSERT_NE(again, 0u);
    const WorldPosition lies = s.world.FindEntity(again)->position;
    EXPECT_LT(lies.localY, onStep.localY - 0.3f);
    EXPECT_EQ(s.creatureStates.at(resident->id).position.localY, lies.localY);
    EXPECT_EQ(s.containers.at(loot).position.localY, lies.localY);
    SavedGame saved;
    s.CaptureSavedGame(saved);
    std::string message;
    EXPECT_TRUE(saved.Validate(message, testing::GameItems())) << message;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SavedTownspeople, ::testing::Values(0x5EED0F3A11CE5EEDull, 0x00C0FFEE15BADD1Eull));

}  // namespace
}  // namespace vantrel
