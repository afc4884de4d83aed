#include <stdexcept>

#include "actors/creatures/corpse_loot.h"
#include "actors/people/human_entity.h"
#include "core/math/angles.h"
#include "session/game_session.h"
#include "sites/dungeon/dungeon_creature_spots.h"

namespace vantrel {
namespace {

constexpr uint8_t kHumanKind = 3;

// The most records of each kind a saved game may hold. Actor memory takes no
// new actor into a full map, so a long game can always still be saved; the
// actors already remembered keep being updated.
constexpr size_t kMaxCreaturePlacements = 256;
constexpr size_t kMaxCreatureStates = 4096;
constexpr size_t kMaxActorConditions = 4096;

template <typename Map>
bool HasRoomFor(const Map& map, uint64_t key, size_t limit) {
    return map.size() < limit || map.count(key) != 0;
}

}  // namespace

void GameSession::RecordActorState(const ActorSnapshot& actor) {
    const uint64_t key = actor.key;
    if (key == 0) return;
    RememberLimitedAttacks(factionStanding, key, actor.limitedAttacks);

    if (actor.condition.IsDefault()) {
        actorVitals.erase(key);
    } else if (HasRoomFor(actorVitals, key, kMaxActorConditions)) {
        actorVitals[key] = actor.condition;
    }

    const auto [spaceKind, spaceId] = CurrentSpace();
    if (actor.human) {
        if (actor.health >= actor.maxHealth || !HasRoomFor(creatureStates, key, kMaxCreatureStates)) return;
        CreatureStateRecord& record = creatureStates[key];
        record.key = key;
        record.slot = actor.personNumber;
        record.position = actor.position;
        record.yaw = actor.yaw;
        record.health = actor.health;
        record.kind = kHumanKind;
        record.homeBuilding = actor.homeBuilding;
        record.spaceId = spaceKind == kSpaceOutdoors ? actor.homeBuilding : spaceId;
        record.spaceKind = spaceKind;
        record.dungeonId = 0;
        record.dungeonEncounterNumber = 0;
        record.level = 0;
        record.strengthPercentage = 100.0f;
        KeepCorpseWithBody(record);
        return;
    }

    if (!actor.encounter) {
        // Wild creatures are recorded every time, hurt or not.
        if (!HasRoomFor(creaturePlacements, key, kMaxCreaturePlacements)) return;
        auto [it, added] = creaturePlacements.try_emplace(key, CreaturePlacement{key, actor.home, 0.0f});
        it->second.position = actor.position;
        it->second.yaw = NormalizeDegrees(actor.yaw);
        return;
    }

    // A creature as fresh as its spawn needs no record: it comes back at its
    // spawn point with its tier. Only what a fight changed is remembered, so
    // a long game's dungeons never fill the map; a record once made keeps
    // being brought up to date.
    const bool fresh = actor.health >= actor.maxHealth && actor.strengthPercentage >= 100.0f;
    if (fresh && creatureStates.count(key) == 0) return;
    const auto number = level.encounterNumbers.find(key);
    if (number == level.encounterNumbers.end()) throw std::out_of_range("invalid map<K, T> key");
    if (!HasRoomFor(creatureStates, key, kMaxCreatureStates)) return;
    CreatureStateRecord record;
    record.key = key;
    record.slot = number->second;
    record.position = actor.position;
    record.yaw = actor.yaw;
    record.health = actor.health;
    record.kind = actor.kind;
    record.level = actor.level;
    record.strengthPercentage = actor.strengthPercentage;
    if (level.trackedCreatures.count(key) != 0) {
        if (spaceKind == kSpaceDungeon) {
            record.dungeonEncounterNumber = number->second;
            record.dungeonId = spaceId;
            record.slot = static_cast<uint32_t>(GhostSlotFromId(key, spaceId, number->second));
        } else if (spaceKind == kSpaceBuilding) {
            record.spaceId = spaceId;
            record.spaceKind = kSpaceBuilding;
        }
    }
    creatureStates[key] = record;
    KeepCorpseWithBody(record);
}

void GameSession::KeepCorpseWithBody(const CreatureStateRecord& record) {
    // A corpse brought back with its tile or its town is stood on the ground
    // where it lay, which may be a little higher or lower than where it fell.
    // Its loot goes with it: the player reaches it at the body, and a save
    // holds them in the one place the loader accepts.
    if (record.health > 0) return;
    const auto corpse = containers.find(CorpseContainerKey(record.key));
    if (corpse != containers.end() && corpse->second.kind == kContainerCorpse) corpse->second.position = record.position;
}

void GameSession::RecordTrackedActorStates() {
    // Townspeople too: a frost or burn that ended on one must leave its
    // memory now, not when it next leaves the level.
    World& current = CurrentWorld();
    for (const auto& [key, entityId] : level.trackedHumans) {
        const auto* person = dynamic_cast<const HumanEntity*>(current.FindEntity(entityId));
        if (person != nullptr) RecordActorState(*person);
    }
    const auto& creatures = CurrentSpace().first == kSpaceOutdoors ? trackedCreatures : level.trackedCreatures;
    for (const auto& [key, entityId] : creatures) {
        const auto* creature = dynamic_cast<const CreatureEntity*>(current.FindEntity(entityId));
        if (creature != nullptr) RecordActorState(*creature);
    }
}

EntityID GameSession::LiveEntityForKey(uint64_t key) const {
    const World& current = CurrentWorld();
    auto live = [&current](EntityID id) { return current.FindEntity(id) != nullptr ? id : 0; };
    if (const auto it = level.trackedHumans.find(key); it != level.trackedHumans.end()) return live(it->second);
    const auto& creatures = CurrentSpace().first == kSpaceOutdoors ? trackedCreatures : level.trackedCreatures;
    if (const auto it = creatures.find(key); it != creatures.end()) return live(it->second);
    return 0;
}

}  // namespace vantrel
