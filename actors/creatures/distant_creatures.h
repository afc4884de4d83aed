#pragma once

#include "core/world/entity.h"

namespace vantrel {

// The World's keepsWalkingWhenFar rule: wolves and the critter and civilian
// art sets have walk cycles that read well from afar, so they keep walking;
// every other far creature shows its idle pose.
bool KeepsWalkingWhenFar(const Entity& creature);

}  // namespace vantrel
