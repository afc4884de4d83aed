// The creature in the basement of a house under a Fighters Guild contract:
// made on every entry while the contract runs, and afterwards only as the
// body of the creature that was killed.
#include <cmath>

#include "actors/creatures/creature_entity.h"
#include "actors/creatures/creature_kind.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/dungeon/dungeon_creature_spots.h"
#include "sites/interior/interior_portals.h"

namespace vantrel {
namespace {

constexpr float kBasementFloor = -4.0f;

}  // namespace

bool GameSession::BasementWalkable(const WorldPosition& p) const {
    if (!currentInterior || !currentInterior->ContainsPosition(p)) return false;
    return std::fabs(currentInterior->FloorAt(p) - kBasementFloor) <= 0.05f;
}

void GameSession::SpawnBasementCreatures() {
    if (!currentInterior || currentInterior->layout) return;
    InteriorSpace& space = *currentInterior;
    const uint64_t house = space.interior.id;
    for (const Quest& quest : quests.quests) {
        if (quest.kind != kContractGuildBasement || quest.targetId != house || quest.designatedCreatures.empty())
            continue;
        const uint64_t key = quest.designatedCreatures.front();
        if (level.trackedCreatures.count(key) != 0) continue;
        // A finished or failed contract leaves only the body of a creature
        // the player killed.
        if (quest.state != QuestState::Active && !IsRecordedKilled(key)) continue;
        const CreatureKind kind = quest.seniorTerms == 1 ? CreatureKind::VampireSwordsman : CreatureKind::Rat;
        const int32_t tier = static_cast<int32_t>(EncounterTier(key));
        const CreatureProfile combatProfile = CreatureProfileAtLevel(kind, tier);
        CreatureSpawnRecord spawn;
        spawn.key = key;
        int32_t health = combatProfile.health;
        if (const auto saved = creatureStates.find(key); saved != creatureStates.end()) {
            spawn.position = saved->second.position;
            health = saved->second.health;
        } else if (!space.interior.floors.empty()) {
            const InteriorRect& floor = space.interior.floors.front();
            spawn.position = WorldPosition{0, 0, (floor.minX + floor.maxX) / 2.0f, kBasementFloor,
                                           (floor.minZ + floor.maxZ) / 2.0f};
        }
        SpawnProfile spawnProfile;
        spawnProfile.health = combatProfile.health;
        AdmitCreature(space.world, false, kind, tier, spawn, spawn.position, 0.0f, health, spawnProfile,
                      [this](const WorldPosition& p) { return BasementWalkable(p); }, nullptr);
    }
}

}  // namespace vantrel
