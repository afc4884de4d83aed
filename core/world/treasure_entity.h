#pragma once

#include <cstdint>

#include "core/math/world_position.h"
#include "core/world/entity.h"

namespace vantrel {

// A chest: the entity of a container, which the session keeps under the
// container id. Looting it opens that container.
class TreasureEntity : public Entity {
public:
    // Stands 0.4 above `position` (taken when it normalises; tile (0, 0)
    // otherwise), a 1.1 x 0.8 x 0.8 wooden box that collides.
    TreasureEntity(uint64_t containerId, const WorldPosition& position);

    uint64_t LootKey() const override { return containerId_; }
    bool IsInteractable() const override { return true; }

private:
    uint64_t containerId_;
};

}  // namespace vantrel
