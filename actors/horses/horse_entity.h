#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/math/world_position.h"
#include "core/tuning/actor_tuning.h"
#include "core/world/entity.h"

namespace vantrel {

// A horse standing in the outdoor World: one of a stable's offered horses in
// its stall, or the player's own. A yaw-rotated box 1.0 x 2.1 x 2.4 (width,
// height, length) that blocks walkers, drawn from the "horse" art; its
// position is the hooves. Hidden and not collidable while ridden.
class HorseEntity : public Entity, public ActorTuningSource {
public:
    static constexpr float kWidth = 1.0f;
    static constexpr float kHeight = 2.1f;
    static constexpr float kLength = 2.4f;

    // Stall 0, 1 and 2 wear chestnut, dark bay and dun coats.
    HorseEntity(uint64_t horseId, uint64_t stableId, uint32_t stall, const WorldPosition& position, float heading);

    std::string TuningType() const override { return std::string(kHorseTuningType); }
    // The player may mount it while nobody rides it.
    bool IsInteractable() const override { return !retired && !ridden; }
    // Shown and collidable, or hidden and passable while ridden.
    void SetRidden(bool on);

    uint64_t horseId = 0;
    uint64_t stableId = 0;
    uint32_t stall = 0;
    bool ridden = false;
};

// The stable keeper's coat names of stalls 0 to 2; "" beyond.
const char* HorseCoatName(uint32_t stall);

// What the session keeps while the player owns or rides a horse, beside the
// saved record: the horse bodies of the outdoor World, the stables that offer
// horses, and the riding gait.
struct HorseRiding {
    static constexpr float kGaitSpeeds[5] = {0.0f, 2.0f, 4.0f, 6.0f, 8.4f};  // units per second
    static constexpr float kGaitKeyRepeat = 0.45f;                           // seconds

    std::map<uint64_t, EntityID> entities;  // horse id -> its body in the outdoor World
    std::vector<uint64_t> stables;          // horse-stable building ids, in settlement order
    bool stablesListed = false;
    int32_t gait = 0;         // 0 to 4
    float speed = 0.0f;       // units per second
    int32_t lastDirection = 0;  // -1, 0, +1
    float gaitKeyTimer = 0.0f;  // seconds
    WorldPosition lastSafePosition;  // where the rider last stood safely
};

}  // namespace vantrel
