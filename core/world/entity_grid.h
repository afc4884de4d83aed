#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/world/entity.h"

namespace vantrel {

// A rectangle on the ground in world coordinates (tile x 128 + local), double
// precision, closed on all sides.
struct GroundRect {
    double minX = 0.0;
    double maxX = 0.0;
    double minZ = 0.0;
    double maxZ = 0.0;

    bool Meets(const GroundRect& o) const {
        return minX <= o.maxX && o.minX <= maxX && minZ <= o.maxZ && o.minZ <= maxZ;
    }
};

// A uniform grid of 4-unit ground cells listing the entities whose footprint
// touches each cell. It only narrows candidates: every query still runs its
// exact test, so the grid must never miss an entity whose exact test could
// succeed (footprints are padded, see World's footprint rule). Entities are
// held by pointer; the World removes them before it deletes them.
class EntityGrid {
public:
    static constexpr double kCellSize = 4.0;

    // Registers or moves an entity.
    void Place(Entity* e, const GroundRect& footprint);
    void Remove(EntityID id);
    void Clear();
    size_t Size() const { return registrations_.size(); }

    // Appends the registered entities whose footprint meets `area`, ascending
    // by id (which is the World's vector order) and each once. Returns false,
    // appending nothing, when the area spans too many cells to be worth it;
    // the caller then scans every entity.
    bool Query(const GroundRect& area, std::vector<Entity*>& out) const;
    // The same along a segment of the ground plane from (x0, z0) to (x1, z1),
    // widened by `pad` on each side.
    bool QuerySegment(double x0, double z0, double x1, double z1, double pad, std::vector<Entity*>& out) const;

private:
    struct CellKey {
        int64_t x = 0;
        int64_t z = 0;
        friend bool operator==(const CellKey&, const CellKey&) = default;
    };
    struct CellKeyHasher {
        size_t operator()(const CellKey& k) const noexcept;
    };
    struct CellRange {
        CellKey first;
        CellKey last;
        double Count() const;
    };
    struct Registration {
        Entity* entity = nullptr;
        GroundRect footprint;
        CellRange cells;
        bool oversize = false;  // listed in oversize_ instead of in cells
    };

    static CellRange RangeOf(const GroundRect& r);
    void Unlink(EntityID id, const Registration& reg);
    void Link(EntityID id, Registration& reg);
    void Collect(const CellKey& cell, const GroundRect& area, std::vector<Entity*>& out) const;
    static void SortUnique(std::vector<Entity*>& out, size_t from);

    std::unordered_map<EntityID, Registration> registrations_;
    std::unordered_map<CellKey, std::vector<const Registration*>, CellKeyHasher> cells_;
    std::vector<const Registration*> oversize_;
};

}  // namespace vantrel
