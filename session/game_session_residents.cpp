// The townspeople live around the player: who should be visible now by the
// clock, the daily schedule and the resident tiles (or the building the
// player is in), spawned with their callbacks and removed, recorded, when
// they finish a walk or their ground leaves the loaded area.
#include <algorithm>
#include <cmath>
#include <vector>

#include "actors/people/human_entity.h"
#include "actors/people/walk_path.h"
#include "core/world/query_filter.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/settlement/population/standing_spots.h"
#include "sites/settlement/settlement_world.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr uint32_t kDayStart = 28800;      // 08:00
constexpr uint32_t kDayEnd = 72000;        // 20:00
constexpr uint32_t kEveningStart = 64800;  // 18:00
constexpr uint32_t kEveningSlot = 1800;    // half an hour per evening slot
// The record kind that marks a saved human. SpawnResident ignores a record of another kind stored
// under the same id.
constexpr uint8_t kHumanStateKind = 3;
constexpr float kCityWanderRadius = 79.19596f;
constexpr float kCitySpotWanderRadius = 16.0f;
// How far from the settlement centre a guard may stand while the clear-spot rule is lifted for
// him.
constexpr double kFreeStandingReach = 1800.0;
constexpr float kDryLimit = 2.0f;  // ground must rise above this before macro-world version 3
constexpr float kWaterMargin = 0.2f;

bool IsOperator(const HumanIdentity& person) {
    return person.role == kRoleBoatOperator || person.role == kRoleCarriageDriver;
}

}  // namespace

// The range is half open: 08:00:00 is already day, 20:00:00 is already night.
bool GameSession::IsDaytime() const { return clock.second >= kDayStart && clock.second < kDayEnd; }

// Residents go in at staggered times, everyone else at 20:00. An evening slot of 3 gives 64800 +
// 1800 * 3 = 70200, so that resident is wanted out from 08:00 until 19:30.
bool GameSession::ScheduleWantsOut(const HumanIdentity& person) const {
    if (person.postKind != kPostResident) return IsDaytime();
    return clock.second >= kDayStart && clock.second < kEveningStart + kEveningSlot * person.eveningSlot;
}

bool GameSession::IsOutNow(const HumanIdentity& person) const {
    const bool wanted = ScheduleWantsOut(person);
    // For guards the comparison works as an exclusive or, so a nonzero reserve turns the shift
    // round. At 10:00 wanted is true and such a guard is in; at 22:00 wanted is false and he is
    // out.
    return person.postKind == kPostGuard ? wanted != (person.reserve != 0) : wanted;
}

bool GameSession::IsTileResident(TileCoord tile) const {
    // A world that streams nothing has its ground everywhere.
    return streamer.ResidentTiles().empty() || streamer.FindResidentTile(tile) != nullptr;
}

// Ground must be higher than this to be stood on. With a version 3 macro world and terrain the
// limit follows the local water, so a water level of 5.0 gives 5.2; otherwise it is the fixed 2.0.
float GameSession::OutdoorDryLimit(const WorldPosition& p) const {
    if (macroWorldVersion >= 3 && macroWorld && !noTerrain) return macroWorld->WaterLevel(p) + kWaterMargin;
    return kDryLimit;
}

// Faction 0 means there is nobody to hold the strike against, so it never reaches the jail
// records.
void GameSession::NoteStrikeOnHuman(uint64_t faction) {
    if (faction != 0) refinement.jail.NoteStrike(faction);
}

// Builds the test a person uses to decide whether a position may be stood on. Hostility, tile
// residency and the current interior are read afresh at each call, so the answer can change during
// the person's life. The test holds this session and the settlement world by plain pointer, so
// both must outlive it.
std::function<bool(const WorldPosition&)> GameSession::ResidentStandingTest(int32_t settlementIndex, bool indoors,
                                                                            bool guard, uint64_t identityId,
                                                                            uint64_t faction) {
    const SettlementWorld* settlements = Settlements();
    return [this, settlements, settlementIndex, indoors, guard, identityId, faction](const WorldPosition& p) {
        // Indoors, being within the current building is the whole test; water, tiles and standing
        // spots play no part.
        if (indoors) return currentInterior && currentInterior->kind == kSpaceBuilding && currentInterior->ContainsPosition(p);
        bool free = false;
        // A guard is freed from the clear-spot rule while his faction is hostile to the player or
        // while he is walking home, since either can take him off the usual spots. Before he is in
        // trackedHumans the lookup finds no body, and only hostility can free him.
        if (guard) {
            free = IsFactionHostile(faction);
            if (!free) {
                const auto live = level.trackedHumans.find(identityId);
                const auto* body = live == level.trackedHumans.end()
                                       ? nullptr
                                       : dynamic_cast<const HumanEntity*>(world.FindEntity(live->second));
                free = body != nullptr && body->HumanState() == kHumanReturningHome;
            }
        }
        // Ground height is asked for last, after the tile is known to be resident and the
        // settlement index to be in range.
        if (!IsTileResident(p.Tile()) || settlements == nullptr) return false;
        if (settlementIndex < 0 || static_cast<size_t>(settlementIndex) >= settlements->settlements.size()) return false;
        if (free) {
            const Settlement& s = settlements->settlements[static_cast<size_t>(settlementIndex)];
            if (WorldPosition::PlanarDistance(p, s.centre) > kFreeStandingReach) return false;
        } else if (!IsClearStandingSpot(*settlements, settlementIndex, p)) {
            return false;
        }
        const float ground = world.groundHeight ? world.groundHeight(p) : 0.0f;
        return ground > OutdoorDryLimit(p);
    };
}

// Works on the current world, indoors or out. Each state is recorded before its entity is retired,
// because the record is what a later spawn reads health, yaw and position from. Entries whose
// entity has gone are simply dropped by the clear.
void GameSession::DespawnResidents() {
    World& current = CurrentWorld();
    for (const auto& [id, entityId] : level.trackedHumans) {
        auto* person = dynamic_cast<HumanEntity*>(current.FindEntity(entityId));
        if (person == nullptr) continue;
        RecordActorState(*person);
        current.RetireEntity(entityId);
    }
    level.trackedHumans.clear();
}

// One searcher is shared by all walkers and replaced when a different settlement world is passed
// in. Path planners hold their own shared pointer, so a body spawned earlier keeps its old
// searcher alive after the swap.
const std::shared_ptr<WalkSearcher>& GameSession::WalkSearcherFor(const SettlementWorld& settlements) {
    if (!walkSearcher || &walkSearcher->World() != &settlements) walkSearcher = std::make_shared<WalkSearcher>(settlements);
    return walkSearcher;
}

void GameSession::UnloadResidentsInTile(TileCoord tile) {
    // Inside an interior, trackedHumans holds the people of that space, whose positions all lie on
    // tile (0, 0). Matching them against an outdoor tile would remove the wrong ones.
    if (currentInterior) return;
    for (auto it = level.trackedHumans.begin(); it != level.trackedHumans.end();) {
        auto* person = dynamic_cast<HumanEntity*>(world.FindEntity(it->second));
        // Only a live person on another tile is kept. An entry whose entity is missing falls
        // through and is erased without a record.
        if (person != nullptr && person->position.Tile() != tile) {
            ++it;
            continue;
        }
        if (person != nullptr) {
            RecordActorState(*person);
            world.RetireEntity(person->id);
        }
        it = level.trackedHumans.erase(it);
    }
}

// Brings the tracked people in line with the place and the clock in three steps: drop those who
// are finished or off the loaded ground, gather the ids this place wants, and spawn those not yet
// tracked. With force everyone is removed first and spawned anew, which suits a jump of the clock,
// where walking to the new place would make no sense.
void GameSession::SyncResidents(bool force) {
    if (!population) return;
    level.residentClock = clock;
    if (force) DespawnResidents();
    const SettlementWorld* settlements = Settlements();
    if (settlements == nullptr) return;
    World& current = CurrentWorld();
    const bool inside = currentInterior != nullptr;
    // Stays 0 outdoors and in spaces that are not buildings. Nobody is wanted in such an interior,
    // so no person is spawned there.
    const uint64_t building = inside && currentInterior->kind == kSpaceBuilding ? currentInterior->interior.id : 0;

    // Keep the live ones whose schedule still allows, record and drop the rest.
    for (auto it = level.trackedHumans.begin(); it != level.trackedHumans.end();) {
        auto* person = dynamic_cast<HumanEntity*>(current.FindEntity(it->second));
        if (person == nullptr) {
            it = level.trackedHumans.erase(it);
            continue;
        }
        // Someone whose schedule has changed is not removed here. He gets a new target and stays
        // until done is set, so he can finish his walk.
        if (!person->done && (inside || IsTileResident(person->position.Tile()))) {
            person->SetScheduleTarget(ScheduleWantsOut(person->identity));
            ++it;
            continue;
        }
        RecordActorState(*person);
        // A person who fled out of a building is remembered by id, and the next outdoor pass
        // spawns him at his doorstep whatever the hour.
        if (person->fleeOutside && person->done) fleeingCivilians.insert(it->first);
        current.RetireEntity(person->id);
        it = level.trackedHumans.erase(it);
    }

    // Whom this place wants, from the per-tile and per-building lists, in
    // ascending id order. Every frame: a sorted vector, not a tree of
    // thousands of nodes.
    std::vector<uint64_t> wanted;
    if (!inside) {
        for (const auto& [coord, tile] : streamer.ResidentTiles()) {
            const std::vector<uint64_t>& ids = population->ResidentsInTile(coord);
            wanted.insert(wanted.end(), ids.begin(), ids.end());
        }
        wanted.insert(wanted.end(), fleeingCivilians.begin(), fleeingCivilians.end());
    } else if (building != 0) {
        const std::vector<uint64_t>& ids = population->OccupantsOf(building);
        wanted.insert(wanted.end(), ids.begin(), ids.end());
        // Guards sent to this building are not necessarily among its occupants, so they are added
        // by hand.
        for (const auto& [id, guard] : dispatchedGuards) {
            if (guard.flag && guard.building == building) wanted.push_back(id);
        }
    }
    // The dead are found through their records, since a body may lie on a tile or in a building
    // whose list does not name that person.
    for (const auto& [key, record] : creatureStates) {
        if (record.kind != kHumanStateKind || record.health > 0) continue;
        const bool here = inside ? building != 0 && record.spaceKind == kSpaceBuilding && record.spaceId == building
                                 : record.spaceKind == kSpaceOutdoors && IsTileResident(record.position.Tile());
        if (here) wanted.push_back(key);
    }
    // One id can come from several lists, such as a fleeing civilian who also belongs to a
    // resident tile. unique removes only neighbours, so the sort has to come first.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    for (uint64_t id : wanted) {
        // Those kept by the first loop are skipped, so nobody gets a second body.
        if (level.trackedHumans.count(id) != 0) continue;
        const HumanIdentity* person = population->Find(id);
        if (person == nullptr) continue;
        SpawnResident(*person, *settlements, building);
    }
}

// Decides whether and where one person appears, then builds the body and ties it to the session.
// The cases run from strongest to weakest and the first match settles it: dead, dispatched,
// fleeing, operator, then the ordinary schedule. A dead guard therefore stays a corpse even if he
// is still listed as dispatched.
void GameSession::SpawnResident(const HumanIdentity& person, const SettlementWorld& settlements, uint64_t building) {
    const bool inside = currentInterior != nullptr;
    const auto saved = creatureStates.find(person.id);
    const CreatureStateRecord* record =
        saved != creatureStates.end() && saved->second.kind == kHumanStateKind ? &saved->second : nullptr;
    const int32_t health = record != nullptr ? record->health : HumanEntity::kDefaultHealth;
    const auto dispatched = dispatchedGuards.find(person.id);

    bool spawn = false;
    WorldPosition at;
    bool dispatchedInside = false;
    if (record != nullptr && health <= 0) {
        // A corpse lies where it fell, and only there.
        spawn = inside ? building != 0 && record->spaceKind == kSpaceBuilding && record->spaceId == building
                       : record->spaceKind == kSpaceOutdoors;
        at = record->position;
    } else if (dispatched != dispatchedGuards.end()) {
        // While he is listed, a dispatched guard appears only in his target building and only with
        // the flag set; his normal post is not considered.
        spawn = inside && building != 0 && dispatched->second.flag && dispatched->second.building == building;
        // Interiors keep every position on tile (0, 0): just inside the door.
        at.localZ = currentInterior ? currentInterior->interior.depth / 2.0f - 1.5f : 0.0f;
        dispatchedInside = spawn;
    } else if (fleeingCivilians.count(person.id) != 0) {
        spawn = !inside;
        at = person.doorstep;
    } else if (IsOperator(person)) {
        // Operators stand at their outdoor spot day and night; neither schedule nor post kind is
        // asked.
        spawn = !inside;
        at = person.outdoorSpot;
    } else if (!inside) {
        spawn = (person.postKind == kPostResident || person.postKind == kPostGuard) && IsOutNow(person);
        at = person.outdoorSpot;
    } else {
        // Staff are at home at all hours. Others are inside exactly when IsOutNow says they are
        // not out, so the same person is not wanted on both sides of the door.
        spawn = building != 0 && person.homeBuildingId == building &&
                (person.postKind == kPostStaff || !IsOutNow(person));
        at = person.indoorSpot;
    }
    if (!spawn) return;
    // The position may lie on another tile than the one that listed the person, a doorstep or a
    // corpse for instance, so its own tile is checked.
    if (!inside && !IsTileResident(at.Tile())) return;
    if (dispatchedInside && !FindGuardSpotInside(at)) return;

    World& current = CurrentWorld();
    // The boat operator keeps the height stored with the spot; everyone else, corpses included, is
    // set on the ground, or at 0 where the world has no height function.
    if (person.role != kRoleBoatOperator) at.localY = current.groundHeight ? current.groundHeight(at) : 0.0f;

    if (person.settlementIndex < 0 || static_cast<size_t>(person.settlementIndex) >= settlements.settlements.size())
        return;
    const Settlement& settlement = settlements.settlements[static_cast<size_t>(person.settlementIndex)];
    // Outside cities the wander circle stays 8 short of the edge: a radius of 60 gives 52.
    const float wanderRadius = settlement.IsCity() ? kCityWanderRadius : settlement.radius - 8.0f;
    const uint64_t faction = person.settlementFactionId;
    const bool guard = person.postKind == kPostGuard;
    auto body = std::make_unique<HumanEntity>(person, at, inside ? 1 : 0, health, current, ActivePlayerEntityId(),
                                              ResidentStandingTest(person.settlementIndex, inside, guard, person.id,
                                                                   faction),
                                              settlement.centre, wanderRadius, populationConfig);
    // The reference stays good after the move, since only ownership of the heap object passes to
    // the world.
    HumanEntity& added = *body;
    current.AddEntity(std::move(body));

    if (!inside && person.postKind == kPostResident) {
        // The planner is captured by value to share ownership; the world is a plain pointer. The
        // world's update count goes with each request, so the searcher can tell requests of one
        // step from those of the next.
        added.pathPlanner = [planner = WalkSearcherFor(settlements), world = &current](const WorldPosition& from,
                                                                                      const WorldPosition& to) {
            return planner->FindPathInStep(from, to, world->UpdateCount());
        };
        // City residents keep to a small circle round their own spot instead of the city centre.
        if (settlement.IsCity()) {
            added.wanderCentre = person.outdoorSpot;
            added.wanderRadius = kCitySpotWanderRadius;
        }
    }
    // These callbacks capture the faction or id by value and look up the jail case at each call,
    // so a case opened, changed or closed later takes effect without a respawn.
    if (guard) {
        const uint64_t key = person.id;
        added.EnableCombat([this, faction] { return IsFactionHostile(faction); },
                           [this, key](int32_t damage, uint64_t) { DamagePlayer(damage, key, 0); });
        added.approachTest = [this, faction] {
            const auto found = refinement.jail.cases.find(faction);
            return found != refinement.jail.cases.end() && found->second.state == JailCaseState::Demanded;
        };
        // Holds only while the faction has a case, and then if its arrest is pending or the player
        // is blocking.
        added.interactionOverride = [this, faction] {
            return refinement.jail.cases.count(faction) != 0 &&
                   (refinement.jail.pendingArrestCase == faction || blockHeld);
        };
    }
    if (record != nullptr) added.SetYaw(record->yaw);
    // Saved state goes on after construction and yaw, and before the schedule target, so the
    // target set last reflects the present hour.
    RestoreCreatureState(added);
    added.threatTest = [this, faction] { return IsFactionHostile(faction); };
    added.SetScheduleTarget(ScheduleWantsOut(person));
    level.trackedHumans[person.id] = added.id;
}

// Tries a grid of three columns and six rows, starting near the door and moving inward. With depth
// 10 the first row is at localZ 3.3 and the second at 2.2, with localX -1.1, 0 and 1.1. The
// argument is written only on success; if all 18 spots fail the guard is not spawned in this pass.
bool GameSession::FindGuardSpotInside(WorldPosition& at) const {
    if (!currentInterior) return false;
    const InteriorSpace& space = *currentInterior;
    const float depth = space.interior.depth;
    for (int k = 0; k < 18; ++k) {
        WorldPosition spot;
        spot.localX = static_cast<float>(k % 3 - 1) * 1.1f;
        spot.localZ = depth / 2.0f - 1.7f - static_cast<float>(k / 3) * 1.1f;
        if (!space.ContainsPosition(spot)) continue;
        // The box is one unit square and begins just above height 0, so a floor at that height
        // does not count as an obstacle.
        const Aabb box{spot.localX - 0.5f, 0.05f, spot.localZ - 0.5f, spot.localX + 0.5f, 1.6f, spot.localZ + 0.5f};
        if (!space.world.OverlapBox(MakeQueryFilter(0, QueryMode::Everything), box, TileCoord{0, 0}).empty()) continue;
        bool crowded = false;
        for (const auto& entity : space.world.Entities()) {
            if (entity->retired) continue;
            // Corpses that are not solid do not block a spot; living creatures and solid entities
            // do when closer than 1.0.
            const bool living = entity->type == EntityType::Creature && entity->IsAlive();
            if (!living && !entity->solid) continue;
            if (WorldPosition::PlanarDistance(entity->position, spot) < 1.0) {
                crowded = true;
                break;
            }
        }
        if (crowded) continue;
        at = spot;
        return true;
    }
    return false;
}

}  // namespace vantrel
