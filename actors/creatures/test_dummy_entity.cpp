/*
 * Update just picks a clip from health and advances it, without moving or attacking.
 */
#include "actors/creatures/test_dummy_entity.h"

#include <cmath>

namespace vantrel {

void TestDummyEntity::Update(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    SetAnimation(health > 0 ? kClipIdle : kClipDead, dt, false);
}

}  // namespace vantrel
