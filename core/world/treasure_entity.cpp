#include "core/world/treasure_entity.h"

namespace vantrel {

TreasureEntity::TreasureEntity(uint64_t containerId, const WorldPosition& placed)
    : Entity(EntityType::Treasure), containerId_(containerId) {
    WorldPosition normalised = placed;
    if (normalised.Normalize()) position = normalised;
    position.localY += 0.4f;
    scale = {1.1f, 0.8f, 0.8f};
    visual.kind = 1;
    visual.material = "wood";
    collidable = true;
}

}  // namespace vantrel
