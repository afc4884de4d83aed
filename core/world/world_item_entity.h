#pragma once

#include <cstdint>

#include "core/math/world_position.h"
#include "core/world/entity.h"

namespace vantrel {

// The generic picture an item shows while it lies in the world, one per item
// category; the rules catalogue says which category gets which.
enum class WorldItemPicture : int32_t {
    Weapon = 0,
    Armour = 1,
    Consumable = 2,
    Other = 3,
};

// An item lying on the ground or a floor: a small sprite of its category's
// generic picture that can be targeted and picked up but never blocks. It
// carries only the instance id; the instance stays in the session's item
// store, and the session keeps the record of where it lies.
class WorldItemEntity : public Entity {
public:
    // Throws std::invalid_argument("Invalid world item") for a zero id or a
    // position that is not a valid, already normalised placement.
    WorldItemEntity(uint64_t itemInstanceId, const WorldPosition& position, WorldItemPicture picture);

    // Tints ranked items (rank 1 to 5) by material: one table for the light
    // armour family, one for every other family. Other ranks leave the tint
    // alone.
    void ApplyMaterialTint(int32_t rank, bool lightFamily);

    bool IsInteractable() const override { return true; }

    uint64_t ItemInstanceId() const { return itemInstanceId_; }

private:
    uint64_t itemInstanceId_;
};

}  // namespace vantrel
