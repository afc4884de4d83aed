#pragma once

#include <cstdint>

namespace vantrel {

class DungeonWorld;

// A 64-bit digest of every wilderness dungeon site of a world (placement,
// kind, size, budgets, entrance): equal worlds give equal digests.
uint64_t DungeonWorldDigest(const DungeonWorld& world);

}  // namespace vantrel
