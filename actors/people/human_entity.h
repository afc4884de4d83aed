#pragma once

#include <cstdint>
#include <functional>

#include "core/world/entity.h"
#include "sites/settlement/population/settlement_population.h"

namespace vantrel {

class World;

// AI states of a townsperson: the creature states it shares, then its own.
enum HumanAiState : uint32_t {
    kHumanIdle = 0,
    kHumanTurning = 1,
    kHumanWander = 2,
    kHumanFlee = 3,
    kHumanHit = 4,
    kHumanDead = 5,
    kHumanPursue = 6,
    kHumanAttack = 7,
    kHumanCast = 8,
    kHumanAtWork = 9,
    kHumanIndoors = 10,
    kHumanReturningHome = 11,
    kHumanLeavingHome = 12,
};

// The live body of one townsperson or guard in a World: a copy of the
// person's record and what conversation and the town services read of the
// body (health, AI state, the tests the residents code installs). It is
// owned by its World; `world` is the World it stands in and must outlive it.
// Walking, schedules and combat are not part of it yet.
class HumanEntity : public Entity {
public:
    static constexpr int32_t kDefaultHealth = 30;
    static constexpr float kThreatRange = 18.0f;

    HumanEntity(const HumanIdentity& identity, const World* world, EntityID targetId, uint8_t placeIndex);

    HumanIdentity identity;
    const World* world = nullptr;
    EntityID targetId = 0;   // the player's body in `world`
    uint8_t placeIndex = 0;  // 0: home is the outdoor spot, 1: the indoor spot
    bool outFlag = true;     // the person wants to be out
    int32_t health = kDefaultHealth;
    uint32_t aiState = kHumanIdle;
    // Cleared when a guard stops to confront the player.
    float stateTimer = 0.0f;
    float stateDuration = 0.0f;
    bool stateFlag = false;

    // Guards: is the settlement's faction hostile to the player.
    std::function<bool()> hostilityTest;
    // Is the settlement's faction hostile to the player (the person flees).
    std::function<bool()> threatTest;
    // Guards: may be talked to even while hostile.
    std::function<bool()> interactionOverride;

    uint64_t PersistentKey() const { return identity.id; }
    bool IsGuard() const { return identity.postKind == kPostGuard; }

    bool IsAlive() const override { return health > 0; }
    // Searchable when dead; talkable when the override passes, or when not
    // threatened, not hostile and not fleeing, hit, pursuing or attacking.
    bool IsInteractable() const override;
    bool IsHostile() const { return hostilityTest && hostilityTest(); }
    // Never for guards: the threat test passes and the player's body stands
    // within 18 units (planar).
    bool PlayerThreatNearby() const;
    // Chooses the AI state again from the daily schedule: dead, idle for a
    // guild member, at work for staff, else by home place and out flag.
    void ResetScheduleState();
};

}  // namespace vantrel
