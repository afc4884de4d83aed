/*
 * Checks how a game session chooses the creatures of dungeon levels and open tiles, and what it
 * remembers of them afterwards. A creature is followed by its key: a spawn record carries it,
 * worldState may hold a mark that fixes its tier, trackedCreatures leads from it to the live
 * entity, and creatureStates holds a record once the creature has changed. The dungeon tests go in
 * and out through EnterInterior and ExitInterior and compare what is alive, marked or recorded on
 * both sides. The tile tests call SpawnWildlifeOfKind directly, with a budget that carries over
 * between calls. Several tests write marks or records by hand before spawning, which turns a
 * rolled tier into a known one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "actors/creatures/creature_entity.h"
#include "actors/creatures/dungeon_creatures.h"
#include "core/math/hash.h"
#include "session/interior/interior_space.h"
#include "sites/dungeon/dungeon_creature_spots.h"
#include "sites/dungeon/prefab_generator.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/terrain/macro_world.h"
#include "tests/rules/item_test_support.h"
#include "tests/session/generated_world_fixture.h"
#include "tests/session/interiors_fixture.h"
#include "tests/session/saved_game_round_trip.h"
#include "tests/support/character_art_fixture.h"

namespace vantrel {
namespace {

using testing::DungeonSession;

// Rebuilds the worldState key under which the session stores a creature's tier, so it must stay in
// step with the session's own hashing. The tier sits in the low eight bits below the tag, which
// gives one creature a different mark for each tier from 1 to 5. The tier is thus read by asking
// which mark exists, not from the stored value. The final | 1u makes the key odd and so never
// zero.
uint64_t TierMark(uint64_t key, uint32_t tier) {
    return HashMix64(key ^ HashMix64((TagValue("TIER") << 8) + tier)) | 1u;
}

// The part of a creature's cost that depends on its kind; the full cost is tier plus this. At tier
// 5 a rat costs 5 + 1 = 6 and a bandit leader 5 + 4 = 9. Use it for dungeon kinds: the tile test
// counts a tier-1 bear as 5, where this would give 3.
int32_t Surcharge(CreatureKind kind) {
    if (kind == CreatureKind::BanditLeader) return 4;
    return kind == CreatureKind::Rat || kind == CreatureKind::Bat ? 1 : 2;
}

// Builds the layout without entering the dungeon. Tests compare its spawn list with what the
// session spawns on entry, so generation has to give the same result for the same site, under the
// same default limits.
DungeonLayout LayoutOf(const DungeonSite& site) {
    return GenerateDungeonLayout(site, DungeonGenerationLimits{});
}

// Retired entities can still be in the entity list, so they are skipped here; without that, the
// tests that expect a creature to be gone would still count it. The pointers are borrowed from the
// level and must not outlive it.
std::vector<const CreatureEntity*> Creatures(const World& level) {
    std::vector<const CreatureEntity*> out;
    for (const auto& e : level.Entities())
        if (const auto* c = dynamic_cast<const CreatureEntity*>(e.get()); c != nullptr && !c->retired) out.push_back(c);
    return out;
}

// Loads the full character art before each test, which also undoes the reduced set that one of the
// tests loads on purpose.
class Encounters : public ::testing::Test {
protected:
    void SetUp() override { testing::LoadShippedCharacterArt(); }
};

TEST_F(Encounters, RoomsAdmitAtMostFourNewCostingAtMostTwelve) {
    for (DungeonKind kind : {DungeonKind::Cave, DungeonKind::Crypt, DungeonKind::Mine}) {
        DungeonSession d(kind, 3);
        GameSession& s = *d.session;
        const DungeonLayout layout = LayoutOf(*d.site);
        const std::vector<CreatureSpawnRecord> all = DungeonCreatureSpawns(layout);
        // The value {2, true} is the form TierMarks counts as a tier mark. Fixing the tier in
        // advance makes the costs below exact instead of depending on a roll.
        ASSERT_FALSE(all.empty());
        // Every creature of the level at tier 5: rooms fill up on cost.
        for (const CreatureSpawnRecord& r : all) s.worldState[TierMark(r.key, 5)] = {2, true};
        std::map<int32_t, std::pair<int, int>> rooms;
        for (const CreatureSpawnRecord& r : s.ListLevelEncounters(layout)) {
            // A room seen for the first time starts at zero for both numbers, because the map
            // value-initialises the pair.
            auto& [count, cost] = rooms[r.slot];
            ++count;
            cost += 5 + Surcharge(DungeonCreatureKindFor(layout, static_cast<uint32_t>(r.slot)));
        }
        for (const auto& [room, use] : rooms) {
            EXPECT_LE(use.first, 4);
            EXPECT_LE(use.second, 12);
        }
        // The limits alone would also hold for an empty list, so this part checks that rooms are
        // filled as far as the budget allows. A room offering three rats at cost 6 gets min(3, 4,
        // 12 / 6) = 2; one offering three creatures at cost 7 gets 12 / 7 = 1.
        std::map<int32_t, int> offered;
        for (const CreatureSpawnRecord& r : all) ++offered[r.slot];
        for (const auto& [room, count] : offered) {
            const int each = 5 + Surcharge(DungeonCreatureKindFor(layout, static_cast<uint32_t>(room)));
            EXPECT_EQ(rooms[room].first, std::min({count, 4, 12 / each})) << "room " << room;
        }

        // Remembered creatures always come, and count toward the budget.
        for (const CreatureSpawnRecord& r : all) {
            CreatureStateRecord state;
            state.key = r.key;
            state.kind = static_cast<uint8_t>(DungeonCreatureKindFor(layout, static_cast<uint32_t>(r.slot)));
            state.level = 5;
            state.position = r.position;
            s.creatureStates[r.key] = state;
        }
        // With a record for every spawn the whole list comes back, even in rooms that offer more
        // than four creatures or go past a cost of twelve. The budget holds back new creatures,
        // not remembered ones.
        EXPECT_EQ(s.ListLevelEncounters(layout).size(), all.size());
    }
}

TEST_F(Encounters, ATierOnceMarkedStaysAfterRenewal) {
    DungeonSession d(DungeonKind::Crypt, 3);
    GameSession& s = *d.session;
    const uint64_t key = 0x1234567;
    // The first call picks the tier and writes its mark into worldState; later calls for the same
    // key have to find that mark instead of rolling again.
    const uint32_t tier = s.EncounterTier(key);
    EXPECT_GE(tier, 1u);
    EXPECT_LE(tier, 5u);
    EXPECT_EQ(s.worldState.count(TierMark(key, tier)), 1u);
    // A visit entry is put in by hand so that the entry below meets a dungeon that already has a
    // visit on file.
    s.refinement.dungeonVisits[d.site->id] = {100.0, 7};
    ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, d.site->id}, -1));
    EXPECT_EQ(s.EncounterTier(key), tier);
    // Counting across the five tiers catches a second roll that adds another mark beside the
    // first, which the comparison of tiers alone could miss.
    int marks = 0;
    for (uint32_t t = 1; t <= 5; ++t) marks += static_cast<int>(s.worldState.count(TierMark(key, t)));
    EXPECT_EQ(marks, 1);
}

TEST_F(Encounters, EnteringADungeonSpawnsItsEncountersAndLeavingForgetsThem) {
    DungeonSession d(DungeonKind::Crypt, 3);
    GameSession& s = *d.session;
    s.civilisationActive = true;
    ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, d.site->id}, -1)) << s.statusMessage;
    // This refers into the current interior, so it is used only before ExitInterior below.
    const DungeonLayout& layout = *s.currentInterior->layout;
    // Listing after the entry works because the tiers are settled by then: the same marks give the
    // same costs, and so the same creatures that were spawned.
    const std::vector<CreatureSpawnRecord> listed = s.ListLevelEncounters(layout);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(s.level.trackedCreatures.size(), listed.size());
    for (const CreatureSpawnRecord& r : listed) {
        const auto* c = dynamic_cast<const CreatureEntity*>(
            s.currentInterior->world.FindEntity(s.level.trackedCreatures.at(r.key)));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, DungeonCreatureKindFor(layout, static_cast<uint32_t>(r.slot)));
        EXPECT_EQ(static_cast<uint32_t>(c->tier), s.EncounterTier(r.key));
        // For a dungeon creature the encounter number is the slot of its spawn record, the same
        // number that selects its kind.
        EXPECT_EQ(s.level.encounterNumbers.at(r.key), static_cast<uint32_t>(r.slot));
        EXPECT_NEAR(c->position.localY, s.currentInterior->FloorAt(c->position), 1e-4f);
    }
    ASSERT_TRUE(s.ExitInterior(-1));
    EXPECT_TRUE(s.level.trackedCreatures.empty());
    EXPECT_TRUE(s.level.encounterNumbers.empty());
}

TEST_F(Encounters, AnEncounterThatCannotBeMadeLeavesNothingBehind) {
    DungeonSession d(DungeonKind::Crypt, 3);
    GameSession& s = *d.session;
    s.civilisationActive = true;
    const DungeonLayout layout = LayoutOf(*d.site);
    const std::vector<CreatureSpawnRecord> listed = s.ListLevelEncounters(layout);
    ASSERT_FALSE(listed.empty());
    const CreatureKind kind = DungeonCreatureKindFor(layout, static_cast<uint32_t>(listed.front().slot));
    // Loads the art without the appearance of the first listed creature, so that spawning it must
    // fail partway through the entry. The appearance depends on the key as well as the kind, hence
    // both are passed.
    testing::LoadShippedCharacterArt(CreatureKindAppearance(kind, listed.front().key));
    // Held by reference across the failed entry, so the checks below read the same outdoor entity
    // and not a replacement.
    const Entity& outdoor = *s.world.FindEntity(s.playerId);
    const WorldPosition before = outdoor.position;
    const float yaw = outdoor.yaw;
    // The whole entry or none: the player stays outside, told why.
    EXPECT_FALSE(s.EnterInterior({kSpaceKindDungeon, d.site->id}, -1));
    EXPECT_FALSE(s.currentInterior);
    EXPECT_EQ(s.statusMessage, "CANNOT GENERATE THIS INTERIOR");
    EXPECT_TRUE(std::any_of(d.log.lines.begin(), d.log.lines.end(), [](const std::string& line) {
        // Finding the prefix at position 0 means that the line starts with it; the rest of the
        // message is left open.
        return line.rfind("Space generation failed: ", 0) == 0;
    }));
    EXPECT_EQ(WorldPosition::PlanarDistance(outdoor.position, before), 0.0);
    EXPECT_EQ(outdoor.position.localY, before.localY);
    EXPECT_EQ(outdoor.yaw, yaw);
    // Both maps and the item list must be empty again, or a later entry would meet keys whose
    // entities belong to an abandoned level.
    EXPECT_TRUE(s.level.trackedCreatures.empty());
    EXPECT_TRUE(s.level.encounterNumbers.empty());
    EXPECT_TRUE(s.level.liveWorldItems.empty());

    // With the art back the same door works.
    testing::LoadShippedCharacterArt();
    ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, d.site->id}, -1)) << s.statusMessage;
    EXPECT_EQ(s.level.trackedCreatures.size(), listed.size());
}

// Makes a spawn record by hand with a chosen key, so a test can mark or look up that creature.
// Height and the remaining fields keep their defaults.
CreatureSpawnRecord Wild(uint64_t key, int32_t slot, float x, float z) {
    CreatureSpawnRecord r;
    r.key = key;
    r.slot = slot;
    r.position.localX = x;
    r.position.localZ = z;
    return r;
}

TEST_F(Encounters, TileBudgetStopsAtSixteenButNotForDeer) {
    auto session = testing::MakeFlatSession();
    GameSession& s = *session;
    const TileCoord tile{0, 0};
    // Three tier-3 wolves cost 15; a tier-1 bear would make 20.
    std::vector<CreatureSpawnRecord> wolves = {Wild(11, 0, 1, 1), Wild(12, 1, 5, 5), Wild(13, 2, 9, 9)};
    for (const auto& w : wolves) s.worldState[TierMark(w.key, 3)] = {2, true};
    // The bear gets the lowest tier, and so its lowest cost, yet still does not fit: 15 + 5 = 20
    // is over 16.
    s.worldState[TierMark(21, 1)] = {2, true};
    // A wolf remembered on this tile comes back though no spawn lists it.
    CreatureStateRecord remembered;
    remembered.key = 14;
    remembered.slot = 3;
    remembered.kind = static_cast<uint8_t>(CreatureKind::Wolf);
    remembered.level = 5;
    remembered.health = 20;
    remembered.position.localX = 20.0f;
    s.creatureStates[14] = remembered;

    // One budget is passed through all the calls for the tile, so the wolves' cost is still there
    // when the bear is tried.
    GameSession::TileEncounterBudget budget;
    s.SpawnWildlifeOfKind(CreatureKind::Deer, {Wild(1, 0, -5, -5), Wild(2, 1, -9, -9)}, tile, budget);
    s.SpawnWildlifeOfKind(CreatureKind::Wolf, wolves, tile, budget);
    s.SpawnWildlifeOfKind(CreatureKind::GrizzlyBear, {Wild(21, 0, 30, 30)}, tile, budget);
    s.SpawnWildlifeOfKind(CreatureKind::Deer, {Wild(3, 2, -20, -20)}, tile, budget);
    // Three wolves at 3 + 2 = 5 each make 15. The deer before and after them add nothing, and
    // neither does remembered wolf 14, although it is alive on the tile.
    EXPECT_EQ(budget.count, 3);
    EXPECT_EQ(budget.cost, 15);
    for (uint64_t key : {1, 2, 3, 11, 12, 13, 14}) EXPECT_EQ(s.trackedCreatures.count(key), 1u) << key;
    EXPECT_EQ(s.trackedCreatures.count(21), 0u);
    const auto* wolf = dynamic_cast<const CreatureEntity*>(s.world.FindEntity(s.trackedCreatures.at(14)));
    ASSERT_NE(wolf, nullptr);
    // Health and position come from the record, not from a fresh creature of that kind.
    EXPECT_EQ(wolf->health, 20);
    EXPECT_FLOAT_EQ(wolf->position.localX, 20.0f);
    // A live creature is not spawned twice.
    s.SpawnWildlifeOfKind(CreatureKind::Deer, {Wild(1, 0, -5, -5)}, tile, budget);
    // Three deer and four wolves make seven; deer 1 is already tracked, so offering it again adds
    // no eighth.
    EXPECT_EQ(Creatures(s.world).size(), 7u);
}

// The entity already exists when the streamer turns it down, so the spawn has to undo its own work
// before it throws: nothing alive in the world and no key left in either map.
TEST_F(Encounters, ACreatureTheStreamerRefusesIsRetired) {
    auto session = testing::MakeFlatSession();
    GameSession& s = *session;
    const MacroWorld flat(s.seed, 1, true, 1);
    s.streamer.SetMacroWorld(&flat);  // terrain, but no tile resident
    GameSession::TileEncounterBudget budget;
    try {
        s.SpawnWildlifeOfKind(CreatureKind::Wolf, {Wild(11, 0, 1, 1)}, {0, 0}, budget);
        FAIL() << "no throw";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Cannot track creature");
    }
    EXPECT_TRUE(Creatures(s.world).empty());
    EXPECT_TRUE(s.trackedCreatures.empty());
    EXPECT_TRUE(s.level.encounterNumbers.empty());
    // The streamer holds a plain pointer to flat, which is destroyed before the session because it
    // was declared later, so the pointer is cleared first.
    s.streamer.SetMacroWorld(nullptr);
}

// What must match for a creature to count as the same one on another visit. The comparison is
// exact, position included, with no tolerance.
struct Met {
    CreatureKind kind;
    int32_t tier;
    WorldPosition position;
    int32_t health;
    bool operator==(const Met&) const = default;
};

// Reads the world the player is in, which is the dungeon level while inside. Sorting by creature
// key and leaving out entity ids lets two visits be compared with a single ==.
std::map<uint64_t, Met> Census(const GameSession& s) {
    std::map<uint64_t, Met> met;
    for (const CreatureEntity* c : Creatures(s.CurrentWorld())) met[c->key] = {c->kind, c->tier, c->position, c->health};
    return met;
}

// Only what a fight changed is remembered: the unhurt creatures of a dungeon
// leave no record, so a long game's dungeons never fill the creature map, and
// they come back the same on the next visit and after a load.
TEST_F(Encounters, OnlyHurtCreaturesAreRememberedAndTheRestComeBackTheSame) {
    SavedGame saved;
    std::map<uint64_t, Met> before;
    {
        DungeonSession d(DungeonKind::Crypt, 3);
        GameSession& s = *d.session;
        s.civilisationActive = true;
        ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, d.site->id}, -1)) << s.statusMessage;
        before = Census(s);
        // Two are needed so that at least one creature stays unhurt beside the one that is struck.
        ASSERT_GE(before.size(), 2u);
        s.RecordTrackedActorStates();
        EXPECT_TRUE(s.creatureStates.empty());
        const uint64_t hurt = before.begin()->first;
        ASSERT_TRUE(s.DamageCreature(s.level.trackedCreatures.at(hurt), 2));
        // The expected census is changed along with the creature, so the later comparisons cover
        // the hurt one and the unhurt ones together.
        before.at(hurt).health -= 2;
        EXPECT_EQ(s.creatureStates.size(), 1u);
        EXPECT_EQ(s.creatureStates.at(hurt).dungeonId, d.site->id);
        // The record keeps the creature's tier in its level field, which is how a hurt creature
        // holds on to its tier without needing a mark.
        EXPECT_EQ(s.creatureStates.at(hurt).level, before.at(hurt).tier);
        ASSERT_TRUE(s.ExitInterior(-1));
        EXPECT_EQ(s.creatureStates.size(), 1u);

        ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, d.site->id}, -1));
        EXPECT_EQ(Census(s), before);
        ASSERT_TRUE(s.ExitInterior(-1));
        // What a save keeps of the dungeon's creatures (this test world has
        // no place for the rest of a capture).
        SavedGame captured;
        s.CaptureSavedGame(captured);
        saved.creatureStates = captured.creatureStates;
        saved.worldState = captured.worldState;
        saved.refinement.values.dungeonVisits = captured.refinement.values.dungeonVisits;
    }
    // The first session is gone by now, so whatever matches below came through the save or was
    // generated again from the same site.
    DungeonSession again(DungeonKind::Crypt, 3, testing::RoundTrip(saved));
    GameSession& s = *again.session;
    s.civilisationActive = true;
    ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, again.site->id}, -1));
    EXPECT_EQ(Census(s), before);
}

// When the creature map is full after all, new creatures stay away and the
// player is told so once inside.
TEST_F(Encounters, AFullCreatureMapDefersNewEncountersWithAVisibleNotice) {
    DungeonSession d(DungeonKind::Crypt, 3);
    GameSession& s = *d.session;
    s.civilisationActive = true;
    // Fills the map with blank records under small keys until it reaches its limit. The loop
    // watches the map's size, not the number of keys tried.
    for (uint64_t key = 1; s.creatureStates.size() < SavedGame::kMaxCreatureStates; ++key) {
        CreatureStateRecord record;
        record.key = key;
        s.creatureStates[key] = record;
    }
    // A full map does not bar the door: the entry succeeds, with no creatures and a notice.
    ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, d.site->id}, -1));
    EXPECT_TRUE(s.level.trackedCreatures.empty());
    EXPECT_EQ(s.statusMessage, "Encounter persistence full: new encounters deferred.");
    EXPECT_GT(s.statusTimer, 0.0f);
}

// Tile creatures take no tier mark, and leave no record until hurt: walking
// the continent fills neither map. An unhurt one is the same creature every
// time its tile comes back while the player's level stays.
TEST_F(Encounters, TileCreaturesTakeNoMarkAndNoRecordUntilHurt) {
    auto session = testing::MakeFlatSession();
    GameSession& s = *session;
    const TileCoord tile{0, 0};
    std::vector<CreatureSpawnRecord> wolves;
    for (int32_t slot = 0; slot < 4; ++slot)
        wolves.push_back(Wild(101 + static_cast<uint64_t>(slot), slot, 3.0f + 4.0f * slot, 1));
    s.worldState[TierMark(104, 2)] = {2, true};  // left by an earlier game
    // Stands for one arrival of the tile. Each call starts with a fresh budget, so the second
    // arrival has the same room for wolves as the first.
    auto spawn = [&] {
        GameSession::TileEncounterBudget budget;
        s.SpawnWildlifeOfKind(CreatureKind::Wolf, wolves, tile, budget);
        std::map<uint64_t, int32_t> tiers;
        for (const auto& [key, id] : s.trackedCreatures)
            tiers[key] = dynamic_cast<const CreatureEntity&>(*s.world.FindEntity(id)).tier;
        return tiers;
    };
    const std::map<uint64_t, int32_t> first = spawn();
    ASSERT_FALSE(first.empty());
    // Wolf 104 comes last and may find the budget used up, so its tier is checked only if it got
    // in. The old mark must be gone from worldState in either case.
    if (first.count(104) != 0) {
        EXPECT_EQ(first.at(104), 2);
    }
    EXPECT_TRUE(s.worldState.empty());
    s.RecordTrackedActorStates();
    EXPECT_TRUE(s.creatureStates.empty());

    // The tile goes and comes back.
    for (const auto& [key, id] : s.trackedCreatures) s.world.RetireEntity(id);
    // The maps are cleared by hand because a key that is still tracked counts as live, and its
    // wolf would not be spawned again.
    s.trackedCreatures.clear();
    s.level.encounterNumbers.clear();
    const std::map<uint64_t, int32_t> again = spawn();
    for (const auto& [key, tier] : again) {
        // Wolf 104 took its first tier from the old mark, which the first arrival used up, so its
        // second tier is a roll and need not be 2.
        if (key != 104) {
            EXPECT_EQ(tier, first.at(key)) << key;
        }
    }

    // The pair is copied out of the map, so key and id stay usable whatever DamageCreature does to
    // the entry.
    const auto [key, id] = *s.trackedCreatures.begin();
    ASSERT_TRUE(s.DamageCreature(id, 1));
    ASSERT_EQ(s.creatureStates.count(key), 1u);
    EXPECT_EQ(s.creatureStates.at(key).level, again.at(key));
    EXPECT_TRUE(s.worldState.empty());
}

TEST_F(Encounters, RememberedEncountersSurviveASaveAndAreChecked) {
    SavedGame saved;
    uint64_t hurtKey = 0;
    WorldPosition hurtAt;
    {
        DungeonSession d(DungeonKind::Crypt, 3);
        GameSession& s = *d.session;
        s.civilisationActive = true;
        ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, d.site->id}, -1));
        ASSERT_FALSE(s.level.trackedCreatures.empty());
        hurtKey = s.level.trackedCreatures.begin()->first;
        auto* c = dynamic_cast<CreatureEntity*>(s.CurrentWorld().FindEntity(s.level.trackedCreatures.at(hurtKey)));
        // Health is lowered directly, not through DamageCreature, so it falls to ExitInterior to
        // notice the change and write the record.
        c->health -= 5;
        hurtAt = c->position;
        ASSERT_TRUE(s.ExitInterior(-1));
        for (const auto& [key, record] : s.creatureStates) saved.creatureStates.push_back(record);
        saved.worldState = s.worldState;
        saved.refinement.values.dungeonVisits = s.refinement.dungeonVisits;
    }
    const SavedGame loaded = testing::RoundTrip(saved);
    ASSERT_EQ(loaded.creatureStates, saved.creatureStates);

    DungeonSession again(DungeonKind::Crypt, 3, loaded);
    GameSession& s = *again.session;
    s.civilisationActive = true;
    // The loaded records must pass as they are, so that the failures below can be put down to the
    // one field changed in each case.
    EXPECT_NO_THROW(s.ValidateSavedCreatures());
    ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, again.site->id}, -1));
    const auto* c =
        dynamic_cast<const CreatureEntity*>(s.CurrentWorld().FindEntity(s.level.trackedCreatures.at(hurtKey)));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->health, s.creatureStates.at(hurtKey).health);
    EXPECT_EQ(c->position, hurtAt);
    ASSERT_TRUE(s.ExitInterior(-1));

    // A record moved out of its dungeon, or naming one that is gone, fails.
    auto expectThrow = [&s](const std::string& text) {
        try {
            s.ValidateSavedCreatures();
            ADD_FAILURE() << "no throw";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(error.what(), text);
        }
    };
    CreatureStateRecord& record = s.creatureStates.at(hurtKey);
    // Restoring this copy before each new change keeps the faults apart; otherwise the raised
    // position could be reported in place of the missing dungeon.
    const CreatureStateRecord kept = record;
    record.position.localY += 30.0f;
    expectThrow("Saved creature is outside its generated region or dungeon");
    record = kept;
    record.dungeonId = 77;
    expectThrow("Saved monster dungeon missing");
    record = kept;
    // Kind 3 is checked as a human, not as a dungeon creature, hence the message about identity
    // and residence.
    record.kind = 3;
    expectThrow("Saved human identity or residence missing");
}

// Recognises marks by their value, since a hashed key does not reveal its tier. Callers compare
// the result with an earlier count instead of expecting a fixed number.
size_t TierMarks(const GameSession& s) {
    size_t marks = 0;
    for (const auto& [key, value] : s.worldState) marks += value.kind == 2 && value.flag ? 1 : 0;
    return marks;
}

// A long game visits many of the continent's dungeons, each with about a
// hundred creature spots: the marks must not grow with every dungeon left,
// or new creatures stop coming anywhere once they are full.
TEST(GeneratedWorldEncounters, LeavingADungeonKeepsOnlyWhatAFightChanged) {
    testing::GeneratedWorld g(0x5EED0F3A11CE5EED);
    GameSession& s = *g.session;
    s.noTerrain = true;
    s.civilisationActive = true;
    const std::vector<DungeonSite>& sites = g.dungeons->Sites();
    ASSERT_GE(sites.size(), 8u);
    const size_t marksBefore = TierMarks(s);
    std::map<uint64_t, Met> firstVisit;
    uint64_t hurtKey = 0;
    int32_t hurtTier = 0;
    for (size_t i = 0; i < 8; ++i) {
        const uint64_t id = sites[i].id;
        ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, id}, -1)) << "site " << id << ": " << s.statusMessage;
        // Inside, the marks must go up, which shows that the drop back after leaving is a real
        // removal and not a count that never moved.
        EXPECT_GT(TierMarks(s), marksBefore) << "site " << id;
        EXPECT_FALSE(s.level.trackedCreatures.empty()) << "site " << id;
        if (i == 0) {
            firstVisit = Census(s);
            hurtKey = s.level.trackedCreatures.begin()->first;
            hurtTier = firstVisit.at(hurtKey).tier;
            ASSERT_TRUE(s.DamageCreature(s.level.trackedCreatures.at(hurtKey), 1));
            firstVisit.at(hurtKey).health -= 1;
        }
        ASSERT_TRUE(s.ExitInterior(-1));
        // This holds for the first dungeon too, where a creature was hurt: its tier lives on in
        // its record, so its mark can go with the others.
        EXPECT_EQ(TierMarks(s), marksBefore) << "site " << id;
    }
    EXPECT_EQ(s.creatureStates.size(), 1u);

    // The first dungeon again, the player's level unchanged: the same
    // creatures with the same tiers, the hurt one as it was left.
    ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, sites[0].id}, -1));
    EXPECT_EQ(Census(s), firstVisit);
    ASSERT_TRUE(s.ExitInterior(-1));

    // A higher level rolls the unhurt ones again; the hurt one keeps its tier.
    const int32_t level = s.profile.Level();
    // The assertion below confirms that this growth is enough to raise the level; without a higher
    // level the new visit would just repeat the old tiers.
    s.profile.earnedGrowth = 400;
    ASSERT_GT(s.profile.Level(), level);
    ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, sites[0].id}, -1));
    const std::map<uint64_t, Met> stronger = Census(s);
    ASSERT_EQ(stronger.count(hurtKey), 1u);
    EXPECT_EQ(stronger.at(hurtKey).tier, hurtTier);
    // Compares totals because a new roll may leave a single creature's tier unchanged, and because
    // dearer creatures can change who fits in a room. The hurt one is left out, as its tier is
    // fixed by its record.
    int32_t tiersBefore = 0, tiersAfter = 0;
    for (const auto& [key, met] : firstVisit) tiersBefore += key == hurtKey ? 0 : met.tier;
    for (const auto& [key, met] : stronger) tiersAfter += key == hurtKey ? 0 : met.tier;
    EXPECT_GE(tiersAfter, tiersBefore);
}

}  // namespace
}  // namespace vantrel
