#pragma once

#include <cstdint>
#include <vector>

#include "core/math/world_position.h"
#include "sites/dungeon/dungeon_layout.h"

namespace vantrel {

// A creature that a place can produce: the session turns these records into
// live creatures. The same place always gives the same records.
struct CreatureSpawnRecord {
    uint64_t key = 0;     // persistent creature key
    int32_t slot = 0;     // candidate number (wildlife) or the room's module id (dungeons)
    WorldPosition position;  // y is the ground height
    float yaw = 0.0f;     // degrees, 0 to 360

    friend bool operator==(const CreatureSpawnRecord&, const CreatureSpawnRecord&) = default;
};

// Key of the creature in place `slot` (0..3) of a dungeon room.
uint64_t GhostCreatureId(uint64_t siteId, uint32_t moduleId, uint32_t slot);
// The slot 0..3 whose key equals `key`, or 4 when none does.
int32_t GhostSlotFromId(uint64_t key, uint64_t siteId, uint32_t moduleId);

// The creatures of a layout: one at the centre of every room (chambers,
// broken caverns and the terminal chamber) three or more links from the
// entrance, and in caves up to three more around it where there is floor.
std::vector<CreatureSpawnRecord> DungeonCreatureSpawns(const DungeonLayout& layout);

}  // namespace vantrel
