/*
 * Names dungeon kinds and turns a site's yaw into a point before its entrance and a compass
 * heading.
 */
#include "sites/dungeon/dungeon_site.h"

#include <cmath>

namespace vantrel {

const char* DungeonKindName(int32_t kind) {
    switch (kind) {
        case 0: return "Cave";
        case 1: return "Mine";
        case 2: return "Crypt";
        default: return "Abandoned Fort";
    }
}

// Yaw 0 faces -z and 90 faces -x: depth 10 and offset 2 give 7 units that way.
WorldPosition DungeonSite::EntranceFrontPoint(float offset) const {
    const float b = entranceDepth * 0.5f + offset;
    const float a = yaw * (3.1415927f / 180.0f);
    WorldPosition p = position;
    p.Offset(Vec3{-std::sin(a) * b, 0.0f, -std::cos(a) * b});
    return p;
}

float DungeonSite::HeadingDegrees() const { return std::fmod(360.0f - yaw, 360.0f); }

}  // namespace vantrel
