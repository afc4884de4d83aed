/*
 * Places a chest and sets its look and collision from a container id and a position.
 */
#include "core/world/treasure_entity.h"

namespace vantrel {

TreasureEntity::TreasureEntity(uint64_t containerId, const WorldPosition& placed)
    : Entity(EntityType::Treasure), containerId_(containerId) {
    WorldPosition normalised = placed;
    WorldPosition at;
    // Normalize works on a copy, so a position it rejects leaves `at` at its default.
    if (normalised.Normalize()) at = normalised;
    at.localY += 0.4f;
    SetPosition(at);
    SetScale({1.1f, 0.8f, 0.8f});
    visual.kind = 1;
    visual.material = "wood";
    SetCollidable(true);
}

}  // namespace vantrel
