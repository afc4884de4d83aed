/*
 * Decides which creatures the player meets in dungeons and on outdoor tiles, how strong they are,
 * and whether saved ones still match the generated world. A creature is known by its key: its
 * record in creatureStates outranks a tier mark in worldState, and a mark outranks a fresh roll.
 * In a dungeon, ListLevelEncounters rolls and marks tiers, SpawnInteriorEncounters walks its list
 * under the same room limits, and ForgetDungeonTierMarks clears the marks after the visit. On a
 * tile, SpawnTileWildlife hands one budget through SpawnWildlifeOfKind for kind after kind. Both
 * paths end in AdmitCreature, and ValidateSavedCreatures throws on a record that generation could
 * not have produced.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "actors/creatures/corpse_loot.h"
#include "actors/creatures/creature_entity.h"
#include "actors/creatures/dungeon_creatures.h"
#include "actors/creatures/wildlife_spawns.h"
#include "core/math/hash.h"
#include "core/tuning/tuning_descriptors.h"
#include "core/tuning/tuning_registry.h"
#include "rules/items/weighted_tier.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/dungeon/dungeon_creature_spots.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/dungeon/prefab_generator.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/population/standing_spots.h"
#include "sites/settlement/settlement_world.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// The shift leaves the low eight bits zero, so a tier from 1 to 5 can be added without disturbing
// the tag.
constexpr uint64_t kTagTier = TagValue("TIER") << 8;
constexpr uint64_t kTagCreature = TagValue("CREATURE");
constexpr size_t kMaxMarks = kMaxWorldStateOverrides;
constexpr size_t kMaxCreatureStates = SavedGame::kMaxCreatureStates;
// A creature costs its tier plus a surcharge for its kind, and a total exactly on the limit still
// fits. A tier 5 bandit leader costs 5 + 4 = 9, which leaves 3 of a room's 12: enough for a tier 2
// rat (2 + 1) but not for a tier 2 creature of an ordinary kind (2 + 2).
constexpr int32_t kRoomNewLimit = 4;
constexpr int32_t kRoomCostLimit = 12;
constexpr int32_t kTileNewLimit = 4;
constexpr int32_t kTileCostLimit = 16;
constexpr uint8_t kTownspersonKind = 3;
constexpr double kOwnSpotReach = 0.01;  // a body put on its spot and saved there, float noise aside
constexpr float kDeferredNoticeSeconds = 2.5f;
const char* const kDeferred = "Encounter persistence full: new encounters deferred.";
const char* const kDeferredListing = "Encounter persistence full: new encounters deferred; existing state retained.";

// The tier is part of the key rather than of the stored value, so finding a creature's mark means
// probing the keys of tiers 1 to 5. Setting the lowest bit keeps the result from being zero.
uint64_t TierMarkKey(uint64_t creatureKey, uint32_t tier) {
    return HashMix64(creatureKey ^ HashMix64(kTagTier + tier)) | 1u;
}

// Added to the tier to give the cost against a room's limit: at tier 3 a rat costs 4, a bandit
// leader 7 and other kinds 5.
int32_t DungeonSurcharge(CreatureKind kind) {
    if (kind == CreatureKind::BanditLeader) return 4;
    if (kind == CreatureKind::Rat || kind == CreatureKind::Bat) return 1;
    return 2;
}

// The outdoor counterpart of DungeonSurcharge, charged against the tile's limit. Passive animals
// do not get this far, as the caller skips the budget for them.
int32_t TileSurcharge(CreatureKind kind) {
    if (kind == CreatureKind::GrizzlyBear) return 4;
    if (kind == CreatureKind::Rat) return 1;
    return 2;
}

// Passive animals are set up without a combat profile, and outdoors they keep tier 0, take no
// budget and are not held back when the creature records are full.
bool IsPassive(CreatureKind kind) {
    return kind == CreatureKind::Deer || kind == CreatureKind::Rabbit;
}

// The profile of an interior encounter: the wildlife defaults with the
// creature's own health.
SpawnProfile EncounterSpawnProfile(int32_t health) {
    SpawnProfile profile;
    profile.health = health;
    return profile;
}

// A box a body of half width 0.5 fills from just above `feet` to 1.6 over it.
Aabb StandingBox(const WorldPosition& feet) {
    // The bottom is raised by 0.05 so that the floor the body stands on does not count as an
    // obstacle.
    return {feet.localX - 0.5f, feet.localY + 0.05f, feet.localZ - 0.5f,
            feet.localX + 0.5f, feet.localY + 1.6f,  feet.localZ + 0.5f};
}

bool StandsClear(const World& level, const WorldPosition& feet) {
    // The box is in coordinates local to the tile of the feet, so that tile has to go with it.
    return level.OverlapBox(MakeQueryFilter(0, QueryMode::Solid), StandingBox(feet), feet.Tile()).empty();
}

// The tiles' creatures are met all over the continent, far too many to mark
// them all: an unhurt one takes no mark and is rolled again from its key at
// the player's level whenever it spawns (the same tier while the level
// stays, after a load as well); a hurt one's record keeps its tier. Marks
// earlier games left are taken once and dropped.
uint32_t WildlifeTier(uint64_t creatureKey, const std::map<uint64_t, CreatureStateRecord>& states,
                      std::map<uint64_t, WorldStateOverride>& marks, int32_t playerLevel) {
    if (const auto it = states.find(creatureKey); it != states.end()) return static_cast<uint32_t>(it->second.level);
    uint32_t marked = 0;
    for (uint32_t t = 1; t <= 5; ++t) {
        // The erase comes first in the condition so that it runs for all five tiers even after one
        // is found; swapping the two tests would leave later marks behind. If several marks exist,
        // the lowest tier wins.
        if (marks.erase(TierMarkKey(creatureKey, t)) != 0 && marked == 0) marked = t;
    }
    if (marked != 0) return marked;
    return static_cast<uint32_t>(RollWeightedTier(creatureKey, playerLevel));
}

}  // namespace

// Returns a creature's tier, trying its record, then its mark, then a new roll. A new roll is
// marked at once, so a change in the player's level does not alter the tier while the mark lasts.
uint32_t GameSession::EncounterTier(uint64_t creatureKey) {
    if (const auto it = creatureStates.find(creatureKey); it != creatureStates.end())
        return static_cast<uint32_t>(it->second.level);
    for (uint32_t t = 1; t <= 5; ++t)
        if (worldState.count(TierMarkKey(creatureKey, t)) != 0) return t;
    // With no room for another mark the roll could not be kept, so the lowest tier is returned and
    // nothing is written.
    if (worldState.size() >= kMaxMarks) return 1;
    uint64_t seed = creatureKey;
    if (currentInterior && currentInterior->kind == kSpaceKindDungeon) {
        // An existing visit entry is left as it is; a dungeon without one starts at zero renewals.
        const auto visit = refinement.dungeonVisits.try_emplace(currentInterior->interior.id, ScheduledCount{-1.0, 0});
        const uint64_t renewals = visit.first->second.count;
        // Mixing in the renewal count gives a renewed dungeon new rolls from the same creature
        // keys. At zero renewals the key itself is the seed.
        if (renewals != 0) seed = HashMix64(creatureKey ^ HashMix64(renewals));
    }
    const uint32_t tier = static_cast<uint32_t>(RollWeightedTier(seed, profile.Level()));
    // The key's presence is what carries the tier: the lookups here test for the key and do not
    // read the value.
    worldState[TierMarkKey(creatureKey, tier)] = WorldStateOverride{2, true};
    return tier;
}

// Picks the dungeon's creatures room by room, in the order the layout yields them, and leaves a
// tier mark for each new one it rolls. SpawnInteriorEncounters depends on those marks: its calls
// to EncounterTier find them and arrive at the same tiers and costs.
std::vector<CreatureSpawnRecord> GameSession::ListLevelEncounters(const DungeonLayout& layout) {
    const auto visit = refinement.dungeonVisits.try_emplace(layout.siteId, ScheduledCount{-1.0, 0});
    const uint64_t renewals = visit.first->second.count;
    std::map<int32_t, std::pair<int32_t, int32_t>> rooms;  // module id -> count, cost
    std::vector<CreatureSpawnRecord> admitted;
    for (const CreatureSpawnRecord& record : DungeonCreatureSpawns(layout)) {
        const auto state = creatureStates.find(record.key);
        const bool remembered = state != creatureStates.end();
        CreatureKind kind;
        int32_t tier = 0;
        // A remembered creature takes kind and tier from its record, so neither a renewal count
        // nor the player's present level changes it here.
        if (remembered) {
            kind = static_cast<CreatureKind>(state->second.kind);
            tier = state->second.level;
        } else {
            kind = DungeonCreatureKindFor(layout, static_cast<uint32_t>(record.slot));
            // The counter is unsigned, but the loop stops when it reaches 0 and so does not wrap.
            for (uint32_t t = 5; t >= 1 && tier == 0; --t)
                if (worldState.count(TierMarkKey(record.key, t)) != 0) tier = static_cast<int32_t>(t);
            if (tier == 0) {
                // Without a free mark the tier could not be held until the spawn, so the creature
                // is left out. Creatures with a record or a mark do not reach this test and are
                // still listed.
                if (worldState.size() >= kMaxMarks) {
                    statusMessage = kDeferredListing;
                    statusTimer = kDeferredNoticeSeconds;
                    continue;
                }
                // The seed is mixed just as in EncounterTier, the order of the exclusive or making
                // no difference. Change both together, or the two would roll different tiers for
                // one creature.
                const uint64_t seed = renewals != 0 ? HashMix64(HashMix64(renewals) ^ record.key) : record.key;
                tier = RollWeightedTier(seed, profile.Level());
                // The mark is written before the room limits are tested, so a creature the room
                // then refuses keeps its tier as well.
                worldState[TierMarkKey(record.key, static_cast<uint32_t>(tier))] = WorldStateOverride{2, true};
            }
        }
        const int32_t cost = tier + DungeonSurcharge(kind);
        auto& [count, spent] = rooms[record.slot];
        // Remembered creatures enter whatever the limits say, but they still use up count and cost
        // for those after them. A refusal does not close the room: with 8 spent, an ordinary tier
        // 3 creature (5) would make 13 and is skipped, while a later tier 2 rat (3) makes 11 and
        // enters.
        if (!remembered && (count >= kRoomNewLimit || cost + spent > kRoomCostLimit)) continue;
        ++count;
        spent += cost;
        admitted.push_back(record);
    }
    return admitted;
}

// A dungeon's marks keep its creatures' tiers while the player is inside.
// Kept after leaving, every dungeon entered would leave about a hundred
// behind, and a long game would fill the marks: from then on no new creature
// would come to any dungeon. An unhurt creature is rolled again from its key
// and the dungeon's renewal count on the next visit (the same tier while the
// player's level stays, as on the tiles); a hurt or slain one has its tier in
// its record, which only a renewal forgets.
void GameSession::ForgetDungeonTierMarks(const DungeonLayout& layout) {
    // The spawn list is generated again from the layout to recover the keys. The tier is not
    // looked up first, so all five possible marks are erased; erasing an absent one does nothing.
    for (const CreatureSpawnRecord& record : DungeonCreatureSpawns(layout))
        for (uint32_t t = 1; t <= 5; ++t) worldState.erase(TierMarkKey(record.key, t));
}

// Builds one creature, hands it to the world, binds and configures it, then enters it in the
// bookkeeping under its spawn key. Returns the entity's id, or undoes its work and rethrows if a
// step inside the try block fails.
EntityID GameSession::AdmitCreature(World& into, bool outdoors, CreatureKind kind, int32_t tier,
                                    const CreatureSpawnRecord& spawn, const WorldPosition& at, float yaw,
                                    int32_t health, const SpawnProfile& spawnProfile,
                                    std::function<bool(const WorldPosition&)> roamTest, const TileCoord* tile) {
    auto made = std::make_unique<CreatureEntity>(at, spawn.position, spawn.key, yaw);
    // The reference stays good after the pointer is moved into the world, since only ownership
    // changes hands and the creature itself does not move.
    CreatureEntity& creature = *made;
    into.AddEntity(std::move(made));
    const EntityID id = creature.id;
    auto& tracked = outdoors ? trackedCreatures : level.trackedCreatures;
    try {
        creature.Bind(into, outdoors ? playerId : ActivePlayerEntityId(), std::move(roamTest), spawnProfile, health);
        // Indoors the height is taken from the level's floor here, or 0 if the level has no height
        // function. Outdoors the caller has already set it.
        if (!outdoors) {
            WorldPosition ground = creature.position;
            ground.localY = into.groundHeight ? into.groundHeight(ground) : 0.0f;
            ground.Normalize();
            creature.SetPosition(ground);
        }
        if (IsPassive(kind)) {
            creature.SetupPassiveAnimal(kind);
        } else {
            creature.Configure(kind, CreatureProfileAtLevel(kind, tier),
                               [this](int32_t damage, uint64_t attacker) { DamagePlayer(damage, attacker, 0); });
        }
        creature.tier = tier;
        // Every interior creature counts as an encounter, while outdoors tier 0 marks the passive
        // animals, which do not.
        creature.encounter = !outdoors || tier != 0;
        tracked[spawn.key] = id;
        level.encounterNumbers[spawn.key] = static_cast<uint32_t>(spawn.slot);
        // Attaching comes last because it can be refused. The throw then lands in the handler
        // below, which takes back the entity and the entries made above.
        if (tile != nullptr && streamer.Macro() != nullptr && !streamer.AttachEntity(*tile, id))
            throw std::runtime_error("Cannot track creature");
    } catch (...) {
        // Nothing half made may stay in the level or the bookkeeping.
        into.RetireEntity(id);
        // The id is compared because a failure before the entry was written may find another
        // creature under the same key, and that one must keep its entry.
        if (const auto it = tracked.find(spawn.key); it != tracked.end() && it->second == id) {
            tracked.erase(it);
            level.encounterNumbers.erase(spawn.key);
        }
        throw;
    }
    return id;
}

void GameSession::SpawnInteriorEncounters() {
    if (!civilisationActive || !currentInterior) return;
    // The basement creature of a contract is the only thing a building
    // spawns.
    if (currentInterior->kind != kSpaceKindDungeon) {
        SpawnBasementCreatures();
        return;
    }
    InteriorSpace& space = *currentInterior;
    const DungeonLayout& layout = *space.layout;
    // The room limits are counted again because creatures from the list can still drop out below
    // when records are full.
    std::map<int32_t, std::pair<int32_t, int32_t>> rooms;
    for (const CreatureSpawnRecord& record : ListLevelEncounters(layout)) {
        const auto state = creatureStates.find(record.key);
        const bool remembered = state != creatureStates.end();
        // A new creature needs a free record for when it is hurt. Remembered ones already have
        // theirs and pass.
        if (!remembered && creatureStates.size() >= kMaxCreatureStates) {
            statusMessage = kDeferred;
            statusTimer = kDeferredNoticeSeconds;
            continue;
        }
        const CreatureKind kind = remembered ? static_cast<CreatureKind>(state->second.kind)
                                             : DungeonCreatureKindFor(layout, static_cast<uint32_t>(record.slot));
        // Finds the record, or the mark left by ListLevelEncounters, so no second roll happens
        // here.
        const int32_t tier = static_cast<int32_t>(EncounterTier(record.key));
        const CreatureProfile combat = CreatureProfileAtLevel(kind, tier);
        const int32_t cost = tier + DungeonSurcharge(kind);
        auto& [count, spent] = rooms[record.slot];
        if (!remembered && (count >= kRoomNewLimit || cost + spent > kRoomCostLimit)) continue;
        ++count;
        spent += cost;

        // A remembered creature resumes with its saved position, facing and health; a new one
        // starts at its spawn point with the full health of its tier.
        const WorldPosition at = remembered ? state->second.position : record.position;
        const float yaw = remembered ? state->second.yaw : record.yaw;
        const int32_t health = remembered ? state->second.health : combat.health;
        // Measured from the spawn point even for a creature restored elsewhere, so its range does
        // not drift from one visit to the next.
        const float spawnHeight = record.position.localY;
        // Keeps the creature inside the interior and within 2 of its spawn height, so it does not
        // wander to another level. The current interior is looked up at each call, and the test
        // refuses all points once there is none.
        auto roam = [this, spawnHeight](const WorldPosition& p) {
            if (!currentInterior || !currentInterior->ContainsPosition(p)) return false;
            return std::fabs(currentInterior->FloorAt(p) - spawnHeight) < 2.0f;
        };
        // Two healths are passed on: the present one, possibly reduced by old wounds, and the
        // tier's full health in the profile.
        AdmitCreature(space.world, false, kind, tier, record, at, yaw, health, EncounterSpawnProfile(combat.health),
                      roam, nullptr);
    }
}

// Fills one outdoor tile with wildlife, and does nothing until the macro world, the sites and the
// settlements are all there.
void GameSession::SpawnTileWildlife(TileCoord tile) {
    if (!macroWorld || !sites) return;
    const SettlementWorld* settlements = SettlementWorldOf(*macroWorld);
    if (settlements == nullptr) return;
    const LayoutWildlifeSurroundings surroundings(*sites, *settlements);
    const WildlifeWorld wild{*macroWorld, surroundings};
    // Shared by the calls below, so their order is a priority: wolves draw on it first, then
    // bears, and rats get what is left. Deer and rabbits leave it untouched.
    TileEncounterBudget budget;
    SpawnWildlifeOfKind(CreatureKind::Deer, DeerSpawnCandidates(wild, tile, wildlifeProfile), tile, budget);
    SpawnWildlifeOfKind(CreatureKind::Rabbit, RabbitSpawnCandidates(wild, tile, wildlifeProfile), tile, budget);
    // Read for each tile, so a changed tuning value takes effect from the next tile that spawns.
    wolfChance = GameplayTuning(tuning_keys::kWolfChance);
    SpawnWildlifeOfKind(CreatureKind::Wolf, WolfPackSpawns(wild, tile, wolfChance, 2), tile, budget);
    SpawnWildlifeOfKind(CreatureKind::GrizzlyBear, TileCreatureSpawns(wild, tile, CreatureKind::GrizzlyBear), tile,
                        budget);
    SpawnWildlifeOfKind(CreatureKind::Rat, TileCreatureSpawns(wild, tile, CreatureKind::Rat), tile, budget);
}

void GameSession::SpawnWildlifeOfKind(CreatureKind kind, std::vector<CreatureSpawnRecord> records, TileCoord tile,
                                      TileEncounterBudget& budget) {
    // Creatures remembered on this tile come back whatever today's spawn
    // rules say.
    for (const auto& [key, state] : creatureStates) {
        // Records with a dungeon or a space belong to interiors. The tile compared is that of the
        // saved position.
        if (state.kind != static_cast<uint8_t>(kind) || state.dungeonId != 0 || state.spaceId != 0 ||
            !(state.position.Tile() == tile))
            continue;
        // A creature the spawn rules already produced must not be added twice. One they no longer
        // produce is rebuilt from its record, with its old key and slot.
        const bool listed = std::any_of(records.begin(), records.end(),
                                        [key = key](const CreatureSpawnRecord& r) { return r.key == key; });
        if (!listed) records.push_back({key, static_cast<int32_t>(state.slot), state.position, state.yaw});
    }

    // The roam test holds plain pointers, so the macro world and the sites must outlive the
    // creatures that carry it.
    const MacroWorld* macro = macroWorld.get();
    const WorldSites* layout = sites.get();
    auto roam = [macro, layout, tile](const WorldPosition& p) {
        // A tile reaches 64 either way from its centre, so this keeps a strip of 3 along each edge
        // free. The cheap test comes first and spares the terrain and settlement lookups for
        // points outside it.
        if (!(p.Tile() == tile) || std::fabs(p.localX) > 61.0f || std::fabs(p.localZ) > 61.0f) return false;
        const SettlementWorld* settlements = macro != nullptr ? SettlementWorldOf(*macro) : nullptr;
        if (layout == nullptr || settlements == nullptr) return false;
        const LayoutWildlifeSurroundings surroundings(*layout, *settlements);
        return IsWildlifeSpawnPoint(WildlifeWorld{*macro, surroundings}, p);
    };

    for (const CreatureSpawnRecord& record : records) {
        // Makes it harmless to spawn a tile again while some of its creatures are still tracked.
        if (trackedCreatures.count(record.key) != 0) continue;
        const auto state = creatureStates.find(record.key);
        const bool remembered = state != creatureStates.end();
        int32_t tier = 0;
        int32_t health = wildlifeProfile.health;
        if (!IsPassive(kind)) {
            // A creature that could not be remembered once hurt is not met.
            if (!remembered && creatureStates.size() >= kMaxCreatureStates) {
                statusMessage = kDeferred;
                statusTimer = kDeferredNoticeSeconds;
                continue;
            }
            // May also remove old marks of this creature from worldState, so it is more than a
            // lookup.
            tier = static_cast<int32_t>(WildlifeTier(record.key, creatureStates, worldState, profile.Level()));
            const int32_t cost = tier + TileSurcharge(kind);
            // Unlike in a dungeon room, remembered creatures take nothing from the tile's budget.
            if (!remembered) {
                // With two tier 3 wolves in (5 each, 10 spent), a tier 3 bear costs 7 and would
                // make 17, over the limit of 16, so it is skipped. A tier 2 rat costs 3 and still
                // fits at 13.
                if (budget.count >= kTileNewLimit || cost + budget.cost > kTileCostLimit) continue;
                ++budget.count;
                budget.cost += cost;
            }
            health = CreatureProfileAtLevel(kind, tier).health;
        }
        WorldPosition at = remembered ? state->second.position : record.position;
        const float yaw = remembered ? state->second.yaw : record.yaw;
        if (remembered) health = state->second.health;
        // The height is taken from the ground again even for a saved position, so only its
        // horizontal part is used.
        at.localY = world.groundHeight ? world.groundHeight(at) : 0.0f;
        SpawnProfile spawnProfile = wildlifeProfile;
        spawnProfile.health = health;
        AdmitCreature(world, true, kind, tier, record, at, yaw, health, spawnProfile, roam, &tile);
    }
}

// Checks each saved creature against the world as generated and throws std::invalid_argument when
// one does not belong. The branches cover townspeople, basement creatures, wildlife and dungeon
// creatures, in that order. Records are left alone except for a townsperson saved in a doorway,
// who is moved; a move made before a later record throws is not undone.
void GameSession::ValidateSavedCreatures() {
    const SettlementWorld* settlements = macroWorld ? SettlementWorldOf(*macroWorld) : nullptr;
    const std::shared_ptr<const DungeonWorld> dungeons = macroWorld ? DungeonWorldOf(*macroWorld) : nullptr;

    // Each dungeon's layout and geometry are generated once for the call.
    struct Scratch {
        DungeonLayout layout;
        std::vector<CreatureSpawnRecord> spawns;
        World geometry;
    };
    std::map<uint64_t, std::unique_ptr<Scratch>> scratch;
    // This never returns, and the code after each call relies on that, for example when it goes on
    // to use the building pointer.
    auto invalid = [] { throw std::invalid_argument("Saved creature is outside its generated region or dungeon"); };

    // Named, not structured, bindings: the lambdas below capture them.
    for (auto& entry : creatureStates) {
        const uint64_t key = entry.first;
        auto& record = entry.second;
        const WorldPosition& p = record.position;
        if (record.kind == kTownspersonKind) {
            const HumanIdentity* person = population ? population->Find(key) : nullptr;
            // A record without a home building is taken to have been saved at home, so its space
            // stands in.
            const uint64_t home = record.homeBuilding != 0 ? record.homeBuilding : record.spaceId;
            const SettlementBuilding* building = settlements ? settlements->FindBuilding(record.spaceId) : nullptr;
            // The building is required even for someone saved outdoors. Past this check the
            // settlements pointer is known to be set too, since the building came from it.
            if (person == nullptr || person->personIndex != record.slot || person->homeBuildingId != home ||
                building == nullptr)
                throw std::invalid_argument("Saved human identity or residence missing");
            if (record.spaceKind == kSpaceBuilding) {
                const auto space = InteriorSpace::CreateBuilding(*building);
                // The space is bound to a copy, so nothing it does to its doors can reach the
                // session's own door states.
                DoorStateMap doors = doorStates;
                space->BindDoorStates(&doors);
                const BuildingInterior& plan = space->interior;
                // The lower bound admits a basement floor at -4 with 0.1 to spare, and the upper
                // one ends at the top storey. The feet must also be within 0.3 of the floor at
                // that point, with nothing solid in the body's way.
                const bool fits = p.localY >= -4.1f && p.localY < kStoreyHeight * static_cast<float>(plan.storeys) &&
                                  std::fabs(space->FloorAt(p) - p.localY) <= 0.3f && space->ContainsPosition(p) &&
                                  StandsClear(space->world, p);
                if (fits) continue;
                // Only someone inside the plan at ground level can be moved; any other misfit is
                // refused. The negated comparison also refuses a height that is not a number.
                if (!space->ContainsPosition(p) || !(std::fabs(p.localY) <= 0.1f)) invalid();
                // Saved in a doorway: back to its own spot, or just inside the door.
                WorldPosition spot = person->indoorSpot;
                // In a building that is not their home the person's own indoor spot means nothing,
                // so the place 1 short of the arrival point along z is used: an arrival at z = 5
                // gives z = 4.
                if (record.spaceId != person->homeBuildingId) {
                    spot = WorldPosition{};
                    spot.localX = plan.arrival.x;
                    spot.localZ = plan.arrival.z - 1.0f;
                    spot.Normalize();
                }
                spot.localY = 0.0f;
                // The replacement has to pass as well, or the person would be put on the stairs or
                // into something solid.
                if (plan.IsInStairwell(spot.localX, spot.localZ, 0.6f) || !StandsClear(space->world, spot)) invalid();
                record.position = spot;
                // The corpse's container moves along with the record, so that loot and body stay
                // in one place.
                if (const auto corpse = containers.find(CorpseContainerKey(key)); corpse != containers.end())
                    corpse->second.position = spot;
                continue;
            }
            // The spots the population gave a townsperson are its own, whatever
            // the street rules say: an operator's travel stop, for one, is
            // never a clear standing spot.
            auto atOwnSpot = [&p](const WorldPosition& spot) {
                return WorldPosition::PlanarDistance(p, spot) <= kOwnSpotReach;
            };
            // This must come before the street rules below, which would refuse some of these
            // spots.
            if (atOwnSpot(person->outdoorSpot) || atOwnSpot(person->doorstep)) continue;
            // A guard may be found anywhere on dry land within 1800 of the town's centre; other
            // townspeople have to be on a clear standing spot.
            if (person->postKind == kPostGuard) {
                const Settlement& town = settlements->settlements.at(static_cast<size_t>(person->settlementIndex));
                if (WorldPosition::PlanarDistance(p, town.centre) > 1800.0 || !macroWorld->IsDryLand(p)) invalid();
            } else if (!IsClearStandingSpot(*settlements, person->settlementIndex, p)) {
                invalid();
            }
            continue;
        }

        if (record.spaceId != 0) {
            // A contract's creature in a basement.
            const bool named = std::any_of(quests.quests.begin(), quests.quests.end(), [&](const Quest& quest) {
                return quest.kind == kContractGuildBasement && quest.targetId == record.spaceId &&
                       std::find(quest.designatedCreatures.begin(), quest.designatedCreatures.end(), key) !=
                           quest.designatedCreatures.end();
            });
            const SettlementBuilding* building = settlements ? settlements->FindBuilding(record.spaceId) : nullptr;
            // The basement floor lies at -4: a height of -3.95 passes and -3.85 does not.
            if (!named || building == nullptr || !(std::fabs(p.localY + 4.0f) <= 0.1f)) invalid();
            BuildingInterior plan;
            plan.Build(*building);
            if (!plan.ContainsSquare(p.localX, p.localZ, 0.3f)) invalid();
            continue;
        }

        if (record.dungeonId == 0) {
            uint64_t salt = 0;
            // Slots count from 0, so a limit of 6 admits 0 to 5. Wolves keep this default and are
            // held only by the key check.
            uint32_t limit = UINT32_MAX;
            switch (static_cast<CreatureKind>(record.kind)) {
                case CreatureKind::Deer: salt = kDeerSalt, limit = 6; break;
                case CreatureKind::Rabbit: salt = kRabbitSalt, limit = 6; break;
                case CreatureKind::Wolf: salt = kWolfSalt; break;
                case CreatureKind::Rat: salt = kRatSalt, limit = 2; break;
                case CreatureKind::GrizzlyBear: salt = kBearSalt, limit = 1; break;
                default: invalid();
            }
            // The key is derived from the tile the creature now stands on. This works because the
            // outdoor roam test refuses points off its own tile.
            const TileCoord tile = p.Tile();
            // Derives the key again from world seed, tile, slot and the kind's salt. A record
            // whose kind, slot or tile was changed no longer matches its key. Zero is replaced by
            // 1, so the expected key is never zero.
            uint64_t expected =
                HashMix64((record.slot + salt) ^
                          HashMix64(HashMix64(HashMix64(seed ^ kTagCreature) ^ static_cast<uint64_t>(tile.x)) ^
                                    static_cast<uint64_t>(tile.z)));
            if (expected == 0) expected = 1;
            if (record.slot >= limit || key != expected || !sites || settlements == nullptr) invalid();
            const LayoutWildlifeSurroundings surroundings(*sites, *settlements);
            // The same rule the roam test applies, so a place the creature was allowed to walk to
            // is accepted again.
            if (!IsWildlifeSpawnPoint(WildlifeWorld{*macroWorld, surroundings}, p)) invalid();
            continue;
        }

        const DungeonSite* site = dungeons ? dungeons->FindSite(record.dungeonId) : nullptr;
        if (site == nullptr) throw std::invalid_argument("Saved monster dungeon missing");
        // A reference into the map, so filling it below stores the layout for later records of the
        // same dungeon.
        std::unique_ptr<Scratch>& cached = scratch[site->id];
        if (!cached) {
            cached = std::make_unique<Scratch>();
            DungeonGenerationLimits limits;  // the dungeon interior's limits
            cached->layout = GenerateDungeonLayout(*site, limits);
            cached->spawns = DungeonCreatureSpawns(cached->layout);
            // The layout's parts become solid boxes in a private world, which lets StandsClear
            // test the position without loading the dungeon.
            std::vector<StaticBox> boxes;
            for (const DungeonGeometryPart& part : cached->layout.BuildGeometry())
                boxes.push_back({part.centre, {part.sizeX, part.sizeY, part.sizeZ}, part.texture});
            cached->geometry.SetStaticBoxes(std::move(boxes));
        }
        // The key must be one the layout spawns, and the height within 2 of that spawn, the same
        // span the dungeon roam test allows.
        const bool spawned =
            std::any_of(cached->spawns.begin(), cached->spawns.end(), [&](const CreatureSpawnRecord& s) {
                return s.key == key && std::fabs(s.position.localY - p.localY) <= 2.0f;
            });
        if (!spawned || !cached->layout.ContainsPoint(p) || !StandsClear(cached->geometry, p)) invalid();
    }
}

}  // namespace vantrel
