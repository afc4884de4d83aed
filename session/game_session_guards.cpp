// Alarms in buildings: the guards a strike inside calls to the door one by
// one, their walk there through the outdoor World while the player stays
// inside, the civilians who fled their house, and the check of all of it
// after loading.
#include <cmath>
#include <stdexcept>
#include <string>

#include "actors/people/human_entity.h"
#include "actors/people/walk_path.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// Arms a countdown when someone is struck inside a building, then sends guards to its door for as
// long as the player stays in there. RaiseInteriorAlarm sets the building, settlement and timer;
// UpdateGuardResponse runs the timer, picks guards and has SendGuard create their bodies. Two maps
// keyed by identity id share the state: dispatchedGuards records who was sent and how far they
// got, while dispatchedEntities names the outdoor bodies and can be rebuilt from the first.
// ValidateGuardResponse throws when loaded state does not match the settlements and population.
constexpr float kFirstDispatch = 6.0f;     // seconds from the strike to the first guard
constexpr float kDispatchInterval = 3.0f;  // seconds between guards
// Measured from the civilian's own doorstep, not from the civilian; at exactly 30 the entry is
// still kept.
constexpr double kFleeForgetDistance = 30.0;
constexpr double kNearDoor = 64.0;         // dispatched guards nearer the door walk in full
constexpr float kDoorDistance = 1.3f;
constexpr double kFootprintClearance = 0.55;
constexpr uint8_t kHumanStateKind = 3;

const SettlementWorld* SettlementsOf(const std::unique_ptr<MacroWorld>& macro) {
    return macro ? SettlementWorldOf(*macro) : nullptr;
}

// A village has no keep of its own: its guards live in its lord's keep, a
// building of the lord's town, and an alarm raised there by striking one of
// them belongs to the village.
bool AlarmFitsBuilding(const SettlementWorld& settlements, const SettlementBuilding& building, int32_t settlement) {
    // The range check comes before the index because alarmSettlement is -1 when no alarm is set,
    // and the cast would turn that into a huge index.
    if (building.settlementIndex == settlement) return true;
    return settlement >= 0 && static_cast<size_t>(settlement) < settlements.settlements.size() &&
           settlements.settlements[static_cast<size_t>(settlement)].lordKeepId == building.id;
}

// Being hit counts as fighting too, so the dispatch does not pull a guard out of a fight already
// going on around the player.
bool Fighting(const HumanEntity& body) {
    const uint32_t s = body.HumanState();
    return s == kHumanHit || s == kHumanPursue || s == kHumanAttack;
}

}  // namespace

// A record of another kind under the same id counts as no record, and callers then fall back to
// default health and the guard's usual place. The pointer leads into creatureStates, so it must
// not be kept once that record may be erased.
const CreatureStateRecord* GameSession::SavedHumanState(uint64_t id) const {
    const auto found = creatureStates.find(id);
    return found != creatureStates.end() && found->second.kind == kHumanStateKind ? &found->second : nullptr;
}

// Arms the alarm only for a struck person who is known to the population and has a settlement
// faction. The settlement comes from the person, not from the building, which is why
// AlarmFitsBuilding has to accept a lord's keep as well.
void GameSession::RaiseInteriorAlarm(uint64_t identity) {
    if (!population || !currentInterior || currentInterior->kind != kSpaceBuilding) return;
    const HumanIdentity* person = population->Find(identity);
    if (person == nullptr || person->settlementFactionId == 0) return;
    const uint64_t building = currentInterior->interior.id;
    if (building == alarmBuilding) return;  // further strikes keep the countdown
    alarmBuilding = building;
    alarmSettlement = person->settlementIndex;
    alarmTimer = kFirstDispatch;
}

// Bodies are retired while their entity ids are still known; clearing the map first would leave
// them standing in the outdoor World with nothing to find them by. The values set here, 0 and -1,
// mean that there is no alarm.
void GameSession::ClearGuardResponse() {
    for (const auto& [id, entity] : dispatchedEntities) world.RetireEntity(entity);
    dispatchedEntities.clear();
    dispatchedGuards.clear();
    alarmBuilding = 0;
    alarmSettlement = -1;
    alarmTimer = 0.0f;
}

// Both axes must fall inside the widened footprint for a point to be blocked, so one beside a wall
// but past its corner is clear. Only buildings listed for the point's own tile are tested. Without
// settlements, dry land alone is enough.
bool GameSession::IsPointClearOfBuildings(const WorldPosition& p) const {
    if (!macroWorld || !macroWorld->IsDryLand(p)) return false;
    const SettlementWorld* settlements = SettlementsOf(macroWorld);
    if (settlements == nullptr) return true;
    for (uint64_t index : settlements->BuildingsInTile(p.Tile())) {
        if (index >= settlements->buildings.size()) continue;
        const SettlementBuilding& b = settlements->buildings[index];
        if (std::fabs(p.WorldX() - b.position.WorldX()) < b.HalfExtentX() + kFootprintClearance &&
            std::fabs(p.WorldZ() - b.position.WorldZ()) < b.HalfExtentZ() + kFootprintClearance) {
            return false;
        }
    }
    return true;
}

// The caller must have checked that guard.settlementIndex lies within the settlements, as it is
// used here as an index unchecked. The dispatchedGuards entry is also left to the caller: a
// resumed guard already has one, a new guard does not.
HumanEntity& GameSession::SendGuard(const HumanIdentity& guard, WorldPosition start, int32_t health,
                                    const SettlementWorld& settlements, const WorldPosition& door,
                                    CreatureStandingTest standingTest) {
    const Settlement& settlement = settlements.settlements[static_cast<size_t>(guard.settlementIndex)];
    auto body = std::make_unique<HumanEntity>(guard, start, 0, health, world, playerId, std::move(standingTest),
                                              settlement.centre, settlement.radius, populationConfig);
    // The reference is taken before the pointer is moved into the World, which owns the body from
    // then on.
    HumanEntity& added = *body;
    world.AddEntity(std::move(body));
    added.SetRoute(WalkSearcherFor(settlements)->FindPath(added.position, door));
    dispatchedEntities[guard.id] = added.id;
    return added;
}

// The order matters: civilians are handled wherever the player is, but everything after the alarm
// check runs only while the player is inside the alarmed building. Leaving it therefore halts both
// the walk and the countdown here, and coming back resumes them.
void GameSession::UpdateGuardResponse(float dt) {
    if (!population || !std::isfinite(dt) || dt <= 0.0f) return;

    // Civilians who fled their house are forgotten once the player is far
    // from their door.
    const WorldPosition outside = OutdoorPlayerPosition();
    for (auto it = fleeingCivilians.begin(); it != fleeingCivilians.end();) {
        const HumanIdentity* person = population->Find(*it);
        // An identity the population does not know is kept in the list, since there is no doorstep
        // to measure from.
        if (person == nullptr || WorldPosition::PlanarDistance(outside, person->doorstep) <= kFleeForgetDistance) {
            ++it;
            continue;
        }
        if (const auto live = level.trackedHumans.find(*it); live != level.trackedHumans.end()) {
            World& current = CurrentWorld();
            if (auto* body = dynamic_cast<HumanEntity*>(current.FindEntity(live->second))) {
                // The state is recorded before the body is retired, because afterwards there would
                // be no body to read it from.
                RecordActorState(*body);
                current.RetireEntity(body->id);
            }
            level.trackedHumans.erase(live);
        }
        it = fleeingCivilians.erase(it);
    }

    // The zero test comes first, as 0 stands for no alarm rather than for a building.
    if (alarmBuilding == 0 || !currentInterior || currentInterior->kind != kSpaceBuilding ||
        currentInterior->interior.id != alarmBuilding) {
        return;
    }
    const SettlementWorld* settlements = SettlementsOf(macroWorld);
    const SettlementBuilding* alarm = settlements != nullptr ? settlements->FindBuilding(alarmBuilding) : nullptr;
    if (alarm == nullptr) return;
    const WorldPosition door = alarm->DoorstepPoint(kDoorDistance);
    // A found building implies a macro world, so this pointer is not null here. The lambda below
    // keeps it inside the guard's body, so the macro world has to outlive those bodies.
    const MacroWorld* macro = macroWorld.get();
    auto dryLand = [macro](const WorldPosition& p) { return macro->IsDryLand(p); };

    // Guards on their way whose bodies were lost go on from where they were.
    for (const auto& [id, entry] : dispatchedGuards) {
        // The flag means that the guard has reached the door. Such a guard needs no new body, and
        // neither does one that still has an entry in dispatchedEntities.
        if (entry.flag || dispatchedEntities.count(id) != 0) continue;
        const HumanIdentity* guard = population->Find(id);
        if (guard == nullptr || guard->postKind != kPostGuard) continue;
        const CreatureStateRecord* saved = SavedHumanState(id);
        if (saved != nullptr && saved->health <= 0) continue;
        if (guard->settlementIndex < 0 || static_cast<size_t>(guard->settlementIndex) >= settlements->settlements.size())
            continue;
        // SendGuard writes to dispatchedEntities only, so the loop over dispatchedGuards is not
        // disturbed.
        SendGuard(*guard, entry.position, saved != nullptr ? saved->health : HumanEntity::kDefaultHealth, *settlements,
                  door, dryLand);
    }

    // The walk: in full near the door, cheaply further out.
    for (auto it = dispatchedEntities.begin(); it != dispatchedEntities.end();) {
        auto* body = dynamic_cast<HumanEntity*>(world.FindEntity(it->second));
        if (body == nullptr) {
            // Dropping the stale entry is what lets the loop above give this guard a new body on
            // the next update.
            it = dispatchedEntities.erase(it);
            continue;
        }
        if (WorldPosition::PlanarDistance(body->position, door) <= kNearDoor) body->Update(dt);
        else body->UpdateDistant(dt);
        const auto entry = dispatchedGuards.find(it->first);
        // Copied on every update, so that a body lost later can be replaced where it last stood
        // instead of at the start of its route.
        if (entry != dispatchedGuards.end()) entry->second.position = body->position;
        if (body->done) {
            // The entry stays in dispatchedGuards after arrival; it keeps the same guard from
            // being picked again.
            if (entry != dispatchedGuards.end()) entry->second.flag = true;
            world.RetireEntity(body->id);
            it = dispatchedEntities.erase(it);
            continue;
        }
        ++it;
    }

    alarmTimer -= dt;
    if (alarmTimer > 0.0f) return;
    // Restarted before the search, so an attempt that finds nobody is repeated after 3 seconds,
    // not on every update. Time past zero is dropped: 0.01 left and a step of 0.05 still gives a
    // full 3 seconds.
    alarmTimer = kDispatchInterval;

    // The next guard: patrol before reserve (whoever is on shift), each in
    // ascending id; none already sent, dead or fighting here.
    const HumanIdentity* chosen = nullptr;
    // Only the first guard off shift is remembered, while the first one on shift ends the search.
    // With 4 off shift, 7 and 9 on shift, 7 goes; if all three were off shift, 4 would go.
    const HumanIdentity* offShift = nullptr;
    for (const auto& [id, person] : population->Identities()) {
        if (person.postKind != kPostGuard || person.settlementIndex != alarmSettlement) continue;
        if (dispatchedGuards.count(id) != 0) continue;
        if (const CreatureStateRecord* saved = SavedHumanState(id); saved != nullptr && saved->health <= 0) continue;
        if (const auto live = level.trackedHumans.find(id); live != level.trackedHumans.end()) {
            const auto* body = dynamic_cast<const HumanEntity*>(CurrentWorld().FindEntity(live->second));
            if (body != nullptr && Fighting(*body)) continue;
        }
        if (IsOutNow(person)) {
            chosen = &person;
            break;
        }
        if (offShift == nullptr) offShift = &person;
    }
    const bool onShift = chosen != nullptr;
    if (chosen == nullptr) chosen = offShift;
    if (chosen == nullptr) return;
    if (chosen->settlementIndex < 0 || static_cast<size_t>(chosen->settlementIndex) >= settlements->settlements.size())
        return;

    const CreatureStateRecord* saved = SavedHumanState(chosen->id);
    WorldPosition start = onShift ? chosen->outdoorSpot : chosen->doorstep;
    // A position saved outdoors wins over the usual spot. One saved in any other space is ignored,
    // as it would mean nothing in the outdoor World.
    if (saved != nullptr && saved->spaceKind == kSpaceOutdoors) start = saved->position;
    const int32_t health = saved != nullptr ? saved->health : HumanEntity::kDefaultHealth;
    // A guard with a body in the player's current world is taken out of it first, so the same
    // person does not stand inside and walk outside at once.
    if (const auto live = level.trackedHumans.find(chosen->id); live != level.trackedHumans.end()) {
        World& current = CurrentWorld();
        if (auto* body = dynamic_cast<HumanEntity*>(current.FindEntity(live->second))) {
            RecordActorState(*body);
            current.RetireEntity(body->id);
        }
        level.trackedHumans.erase(live);
    }
    // The height is taken anew from the ground, whichever of the three sources gave the start.
    start.localY = world.groundHeight ? world.groundHeight(start) : 0.0f;
    // The test captures the session itself, so the body must not outlive it.
    SendGuard(*chosen, start, health, *settlements, door,
              [this](const WorldPosition& p) { return IsPointClearOfBuildings(p); });
    dispatchedGuards[chosen->id] = DispatchedGuard{alarmBuilding, false, start};
    Log("Guard dispatched NPC=" + std::to_string(chosen->id) + " building=" + std::to_string(alarmBuilding) +
        (onShift ? " patrol" : " reserve"));
}

// Dispatched guards must belong to the alarm's settlement and name the alarm's building, so one
// mismatched entry rejects the whole state. Fleeing civilians must be known to the population and
// must not be guards.
void GameSession::ValidateGuardResponse() {
    const SettlementWorld* settlements = SettlementsOf(macroWorld);
    if (alarmBuilding != 0) {
        const SettlementBuilding* building = settlements != nullptr ? settlements->FindBuilding(alarmBuilding) : nullptr;
        if (building == nullptr || !building->HasInterior() ||
            !AlarmFitsBuilding(*settlements, *building, alarmSettlement)) {
            throw std::invalid_argument("Invalid guard response building");
        }
    }
    for (const auto& [id, entry] : dispatchedGuards) {
        const HumanIdentity* guard = population ? population->Find(id) : nullptr;
        const bool buildingKnown = settlements != nullptr && settlements->FindBuilding(entry.building) != nullptr;
        if (guard == nullptr || guard->postKind != kPostGuard || guard->settlementIndex != alarmSettlement ||
            !buildingKnown || entry.building != alarmBuilding) {
            throw std::invalid_argument("Invalid dispatched guard identity");
        }
    }
    if (fleeingCivilians.empty()) return;
    if (!population) throw std::invalid_argument("Invalid fleeing civilian identity");
    for (uint64_t id : fleeingCivilians) {
        const HumanIdentity* person = population->Find(id);
        if (person == nullptr || person->postKind == kPostGuard)
            throw std::invalid_argument("Invalid fleeing civilian identity");
    }
}

}  // namespace vantrel
