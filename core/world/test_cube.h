#pragma once

#include <cstdint>

#include "core/world/entity.h"

namespace vantrel {

// A spinning cube for testing the renderer and the update loop.
class TestCube : public Entity {
public:
    explicit TestCube(float spinSpeed) : Entity(EntityType::TestCube), spinSpeed(spinSpeed) {}

    // Turns by dt x spinSpeed, wrapping with the sign of the sum (a negative
    // speed keeps yaw between -360 and 0).
    void Update(float dt) override;

    float spinSpeed;  // degrees per second
    uint64_t updateCount = 0;
};

}  // namespace vantrel
