/*
 * Decides by art set name rather than creature kind: "wolf" must match exactly, the others by
 * prefix.
 */
#include "actors/creatures/distant_creatures.h"

#include <string>

namespace vantrel {

bool KeepsWalkingWhenFar(const Entity& creature) {
    const std::string& set = creature.visual.spriteSet;
    return set == "wolf" || set.starts_with("critter/") || set.starts_with("civilian/");
}

}  // namespace vantrel
