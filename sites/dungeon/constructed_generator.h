#pragma once

#include <cstdint>
#include <vector>

#include "sites/dungeon/dungeon_layout.h"
#include "sites/dungeon/dungeon_site.h"
#include "sites/dungeon/prefab_generator.h"

namespace vantrel {

// Advances the state like a generator draw and returns it mod n (unsigned).
uint32_t NextRandomBelow(uint64_t& state, uint32_t n);

// A rectangular room of one constructed level, in cells.
struct ConstructedRoom {
    int32_t x = 0;  // centre cell
    int32_t z = 0;
    int32_t halfWidth = 0;
    int32_t halfDepth = 0;
    int32_t shape = 0;  // 0 full, 1 without its corners, 2 without the (+x, +z) quadrant
    std::vector<std::pair<int32_t, int32_t>> cells;
};

// The cell grid of one level while it is carved: which room owns each cell,
// or a corridor. Cells stay within |x| <= span + 5 and -span - 7 <= z <= 3.
class ConstructedLevelGrid {
public:
    static constexpr int32_t kEmpty = -2;
    static constexpr int32_t kCorridor = -1;

    // `span` is the grid span G (16..36); `kind` the dungeon kind (mines
    // turn corridors more cheaply); `seed` the layout seed.
    ConstructedLevelGrid(int32_t span, int32_t kind, uint64_t seed);

    // Adds the room unless one of its cells or their eight neighbours is
    // already taken; rooms therefore never touch.
    bool PlaceConstructedRoom(int32_t x, int32_t z, int32_t halfWidth, int32_t halfDepth, int32_t shape);
    // Carves the cheapest corridor between the centre cells of rooms a and
    // b; false (grid unchanged) when no path exists.
    bool ConnectConstructedRooms(int32_t a, int32_t b);

    // kEmpty, kCorridor or the owning room index; kEmpty outside the bounds.
    int32_t At(int32_t x, int32_t z) const;
    bool InBounds(int32_t x, int32_t z) const;
    int32_t MinX() const { return minX_; }
    int32_t MaxX() const { return maxX_; }
    int32_t MinZ() const { return minZ_; }
    int32_t MaxZ() const { return maxZ_; }
    const std::vector<ConstructedRoom>& Rooms() const { return rooms_; }

private:
    size_t IndexOf(int32_t x, int32_t z) const;
    void Set(int32_t x, int32_t z, int32_t owner);

    int32_t span_;
    int32_t kind_;
    uint64_t seed_;
    int32_t minX_, maxX_, minZ_, maxZ_;
    int32_t width_, depth_;
    std::vector<int32_t> owner_;
    std::vector<ConstructedRoom> rooms_;
};

// The layout of a mine, crypt or abandoned fort of version 2 or 3: rooms and
// corridors carved from a cell grid. Called by GenerateDungeonLayout after it
// has checked the site and limits. Throws std::runtime_error "Constructed
// dungeon room placement exhausted", "Constructed dungeon cannot connect
// rooms" or the validation message.
DungeonLayout GenerateConstructedDungeon(const DungeonSite& site, const DungeonGenerationLimits& limits);

}  // namespace vantrel
