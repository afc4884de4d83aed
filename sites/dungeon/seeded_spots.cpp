/*
 * Derives fixed spots for guest beds and treasure by hashing ids, so the same building or layout
 * gives the same keys and positions again without stored state. A bed spot comes straight from the
 * building's interior. Treasure spots are found module by module: a hash decides whether a slot is
 * filled and where its search starts, then candidate points are tested against the layout, its
 * geometry, the creature spawns and the treasure already placed.
 */
#include "sites/dungeon/seeded_spots.h"

#include <algorithm>
#include <cmath>

#include "core/math/hash.h"
#include "core/world/query_filter.h"
#include "core/world/world.h"
#include "sites/building/building_interior_layout.h"
#include "sites/dungeon/dungeon_creature_spots.h"
#include "sites/dungeon/dungeon_geometry.h"

namespace vantrel {
namespace {

constexpr uint64_t kTagTreasure = TagValue("TREASURE");
constexpr uint64_t kTagBedGuest = TagValue("BEDGUEST");

// Goes by the numeric order of the kinds, so renumbering the enum changes which rooms hold
// treasure.
bool IsTreasureRoom(DungeonModuleKind kind) {
    const auto k = static_cast<int32_t>(kind);
    return k >= 5 && k <= 10;
}

double Planar(const WorldPosition& a, float x, float z) {
    return std::hypot(a.WorldX() - static_cast<double>(x), a.WorldZ() - static_cast<double>(z));
}

}  // namespace

// Setting the lowest bit keeps the key from ever being 0.
uint64_t GuestBedKey(uint64_t buildingId) {
    return HashMix64(buildingId ^ kTagBedGuest) | 1;
}

GuestBedSpot BuildingGuestBedSpot(const SettlementBuilding& building) {
    BuildingInterior interior;
    interior.Build(building);
    const InteriorRect* room = interior.rooms.empty() ? nullptr : &interior.rooms.front();
    // The last room at floor height 0 wins; the first room of the list serves only when none is at
    // that height.
    for (const InteriorRect& r : interior.rooms)
        if (r.floorHeight == 0.0f) room = &r;
    GuestBedSpot spot;
    spot.bedKey = GuestBedKey(building.id);
    spot.buildingId = building.id;
    if (room) spot.position = DungeonPoint(room->minX + 1.0f, 0.0f, room->minZ + 1.4f);
    spot.rentable = building.kind == kBuildingInn;
    return spot;
}

std::vector<TreasureSpot> TreasureSpots(const DungeonLayout& layout, float chance) {
    // A throwaway world holding just the dungeon's boxes, used for the overlap test below.
    World scratch;
    for (const DungeonGeometryPart& part : layout.BuildGeometry())
        scratch.AddStaticBox({part.centre, {part.sizeX, part.sizeY, part.sizeZ}, part.texture});
    const std::vector<CreatureSpawnRecord> creatures = DungeonCreatureSpawns(layout);

    std::vector<TreasureSpot> spots;
    for (const DungeonModule& m : layout.modules) {
        if (!IsTreasureRoom(m.kind)) continue;
        const uint64_t slots = m.kind == DungeonModuleKind::LargeChamber ? 2 : 1;
        for (uint64_t s = 0; s < slots; ++s) {
            // The key depends on slot, module and site alone, so an earlier slot's outcome cannot
            // shift it.
            const uint64_t h = HashMix64(HashMix64(s + kTagTreasure) ^
                                         HashMix64(static_cast<uint64_t>(static_cast<int64_t>(m.id))) ^ layout.siteId);
            const uint64_t key = h | 1;
            const uint64_t v = HashMix64(key);
            if (m.kind != DungeonModuleKind::TerminalChamber) {
                const double roll = static_cast<double>(v % 10000) / 10000.0;
                // Slots roll independently: a chance of 0.5 gives the second slot 0.15. The
                // terminal chamber skips the roll.
                const double threshold = s == 0 ? chance : 0.3 * static_cast<double>(chance);
                if (!(roll < threshold)) continue;
            }
            for (uint64_t k = 0; k < 16; ++k) {
                // Walks a 4 x 4 grid with points 2 apart, wrapping from a hashed start. Cell 6
                // gives offsets of 1 and -1 before rotation. If all 16 fail, the slot stays empty,
                // even in the terminal chamber.
                const uint64_t c = (v + k) % 16;
                float ox = 2.0f * (static_cast<float>(c % 4) - 1.5f);
                float oy = 0.0f;
                float oz = 2.0f * (static_cast<float>(c / 4) - 1.5f);
                RotateQuarterTurns(ox, oy, oz, m.rotation);
                const float x = m.x + ox;
                const float z = m.z + oz;
                const WorldPosition p = DungeonPoint(x, m.y, z);
                // Module ids are one above their index.
                if (!layout.ContainsPoint(p) || layout.ModuleIndexAt(p) + 1 != m.id) continue;
                bool cornersOk = true;
                for (float cx : {-0.85f, 0.85f})
                    for (float cz : {-0.7f, 0.7f}) {
                        const WorldPosition corner = DungeonPoint(x + cx, m.y, z + cz);
                        cornersOk = cornersOk && layout.ContainsPoint(corner) && layout.LevelAt(corner) == m.level;
                    }
                if (!cornersOk) continue;
                bool clear = true;
                // Keeps the openings passable; creatures and other treasure count only at about
                // the same height.
                for (const DungeonSocket& sock : m.sockets) clear = clear && Planar(p, sock.x, sock.z) >= 3.0;
                for (const CreatureSpawnRecord& cr : creatures)
                    if (std::fabs(cr.position.localY - m.y) < 1.0f)
                        clear = clear && WorldPosition::PlanarDistance(cr.position, p) >= 2.6;
                for (const TreasureSpot& t : spots)
                    if (std::fabs(t.position.localY - m.y) < 1.0f)
                        clear = clear && WorldPosition::PlanarDistance(t.position, p) >= 2.5;
                if (!clear) continue;
                // Raised by 0.02 so that the floor itself does not count as an overlap.
                const Aabb box{x - 0.85f, m.y + 0.02f, z - 0.7f, x + 0.85f, m.y + 1.5f, z + 0.7f};
                if (!scratch.OverlapBox(MakeQueryFilter(0, QueryMode::Solid), box, TileCoord{0, 0}).empty()) continue;

                TreasureSpot spot;
                spot.key = key;
                spot.moduleId = m.id;
                spot.position = p;
                // Depth raises the upper bound up to depth 20: 7 to 32 gold at depth 0, 7 to 52
                // from 20 on.
                spot.gold = static_cast<int32_t>((v >> 8) % static_cast<uint64_t>(std::min(m.depth, 20) + 26)) + 7;
                spot.vaseCount = static_cast<int32_t>((v >> 16) & 1) + 1;
                spot.goblet = (v >> 24) % 3 == 0 ? 1 : 0;
                spots.push_back(spot);
                break;
            }
        }
    }
    return spots;
}

}  // namespace vantrel
