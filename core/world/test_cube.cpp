/*
 * Turns the cube through SetYaw, wrapping with fmod: 350 + 20 becomes 10.
 */
#include "core/world/test_cube.h"

#include <cmath>

namespace vantrel {

void TestCube::Update(float dt) {
    SetYaw(std::fmod(yaw + dt * spinSpeed, 360.0f));
    ++updateCount;
}

}  // namespace vantrel
