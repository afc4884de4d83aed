/*
 * Plans the doors, door frames and lift portals of a dungeon layout without touching a live world.
 * The door plan walks the passages, decides by layout version which get a door, and emits a keyed
 * door leaf together with its frame boxes. The lift plan works separately, turning a module-local
 * offset into dungeon space for each linked vertical connector. Both read the layout only, so the
 * same layout gives the same plan.
 */
#include "sites/interior/dungeon_doors.h"

#include <algorithm>
#include <string>

#include "core/math/hash.h"
#include "sites/dungeon/dungeon_geometry.h"

namespace vantrel {
namespace {

constexpr uint64_t kTagDungeonDoor = TagValue("DUNGDOOR");
constexpr uint64_t kTagPlanDoor = TagValue("PLANDOOR");
constexpr float kDoorHalfWidth = 0.692f;
constexpr float kDoorHeight = 2.292f;
constexpr float kFrameThickness = 0.2f;

uint64_t PassageDoorKey(const DungeonLayout& layout, const DungeonModule& own, const DungeonSocket& socket) {
    // Version 1 keys depend on the ids of the two modules, later ones on the socket's place and
    // level, so renumbering modules changes only the former. The final `| 1` keeps a key from
    // being zero.
    if (layout.version == 1) {
        const uint64_t targetId = static_cast<uint64_t>(socket.target) + 1;
        return HashMix64(HashMix64(static_cast<uint64_t>(own.id) + kTagDungeonDoor) ^ HashMix64(targetId) ^
                         layout.siteId) |
               1u;
    }
    // The coordinate is truncated to a whole number and shifted by 2048: -10.5 becomes -10, then
    // 2038. Going through uint32_t keeps a negative sum from spilling sign bits into the other
    // half of the packed value.
    const uint64_t x = static_cast<uint32_t>(static_cast<int32_t>(socket.x) + 2048);
    const uint64_t z = static_cast<uint32_t>(static_cast<int32_t>(socket.z) + 2048);
    return HashMix64(HashMix64((x << 32) | z) ^ HashMix64(static_cast<uint64_t>(static_cast<int64_t>(own.level))) ^
                     layout.siteId ^ kTagPlanDoor) |
           1u;
}

bool PassageGetsDoor(const DungeonLayout& layout, const DungeonModule& own, const DungeonSocket& socket) {
    if (layout.version == 1) {
        const uint64_t h =
            HashMix64(static_cast<uint64_t>(own.id) ^ layout.seed ^ static_cast<uint64_t>(socket.target));
        return h % 3 == 0;
    }
    // Indexes the modules by `target`, so the caller must have checked its range first.
    return own.room != layout.modules[static_cast<size_t>(socket.target)].room;
}

void AddFrameBox(std::vector<StaticBox>& frames, float x, float y, float z, float sx, float sy, float sz,
                 const std::string& texture) {
    // Drops pieces with no real thickness, such as the jambs of a narrow passage; the negated test
    // also drops NaN sizes.
    if (!(sx > 0.001f && sy > 0.001f && sz > 0.001f)) return;
    frames.push_back({DungeonPoint(x, y, z), {sx, sy, sz}, texture});
}

void AddDoorFrame(std::vector<StaticBox>& frames, const DungeonSocket& socket, int32_t direction,
                  const std::string& texture) {
    const float w = socket.width;
    const float h = socket.height;
    const bool alongX = direction % 2 == 0;
    // Each jamb runs from the door's edge to 0.2 short of the socket's edge. For a width of 4 it
    // is 2 - 0.2 - 0.692 = 1.108 long, centred 1.246 from the middle, covering 0.692 to 1.8.
    const float jamb = w / 2.0f - kFrameThickness - kDoorHalfWidth;
    const float jambCentre = kDoorHalfWidth + jamb / 2.0f;
    for (float side : {-1.0f, 1.0f}) {
        const float along = side * jambCentre;
        if (alongX) {
            AddFrameBox(frames, socket.x + along, socket.y + h / 2.0f, socket.z, jamb, h, kFrameThickness, texture);
        } else {
            AddFrameBox(frames, socket.x, socket.y + h / 2.0f, socket.z + along, kFrameThickness, h, jamb, texture);
        }
    }
    // The lintel fills the space from the door's top to the socket's top: with h = 4 it is 1.708
    // high and centred 3.146 above the socket's base.
    const float lintelY = socket.y + (h + kDoorHeight) / 2.0f;
    const float lintelLength = 2.0f * kDoorHalfWidth;
    if (alongX) {
        AddFrameBox(frames, socket.x, lintelY, socket.z, lintelLength, h - kDoorHeight, kFrameThickness, texture);
    } else {
        AddFrameBox(frames, socket.x, lintelY, socket.z, kFrameThickness, h - kDoorHeight, lintelLength, texture);
    }
}

}  // namespace

DungeonDoorPlan PlanDungeonDoors(const DungeonLayout& layout, int32_t siteKind) {
    DungeonDoorPlan plan;
    const std::string texture = "dungeon_wall" + std::to_string(siteKind);
    const int32_t count = static_cast<int32_t>(layout.modules.size());
    for (const DungeonModule& own : layout.modules) {
        for (const DungeonSocket& socket : own.sockets) {
            if (socket.connector != DungeonConnector::Passage) continue;
            // Handles a passage from the module with the lower id, so the matching socket on the
            // other side adds no second door; unlinked and out-of-range targets drop out here too.
            if (socket.target < own.id || socket.target >= count) continue;
            if (!PassageGetsDoor(layout, own, socket)) continue;
            int32_t r = socket.direction;
            // Swaps directions 0 and 2, which turns the door by 180 degrees. The parity stays the
            // same, so the frame still lies along the same axis.
            if (layout.version != 1 && r % 2 == 0) r = (r + 2) % 4;
            InteriorDoorSpot spot;
            spot.key = PassageDoorKey(layout, own, socket);
            spot.centre = {socket.x, socket.y + 1.14f, socket.z};
            spot.size = {1.36f, 2.28f, 0.16f};
            spot.yaw = 90.0f * static_cast<float>(r);
            plan.doors.push_back(spot);
            AddDoorFrame(plan.frames, socket, r, texture);
        }
    }
    return plan;
}

std::vector<DungeonLiftPortalSpot> PlanDungeonLiftPortals(const DungeonLayout& layout) {
    std::vector<DungeonLiftPortalSpot> spots;
    for (const DungeonModule& module : layout.modules) {
        for (const DungeonSocket& socket : module.sockets) {
            if (socket.connector != DungeonConnector::Vertical || socket.target < 0) continue;
            const bool descending = module.kind == DungeonModuleKind::DescendingLift;
            float reach = 6.0f;
            if (layout.version != 1) {
                reach = 1.0f;
                // Later versions take the farthest floor edge on the lift's side among the
                // rectangles that cross the module's x = 0 line, but at least 1. An ascending lift
                // with maxZ = 5 gets its portal at local z = 4.74.
                for (const FloorRect& r : layout.ModuleFloorRects(module)) {
                    if (r.minX <= 0.0f && 0.0f <= r.maxX) reach = std::max(reach, descending ? -r.minZ : r.maxZ);
                }
            }
            float ox = 0.0f;
            float oy = 1.4f;
            float oz = (reach - 0.26f) * (descending ? -1.0f : 1.0f);
            // Turns the offset in place, so it must come before the module position is added.
            RotateQuarterTurns(ox, oy, oz, module.rotation);
            DungeonLiftPortalSpot spot;
            spot.centre = DungeonPoint(module.x + ox, module.y + oy, module.z + oz);
            spot.yaw = -90.0f * static_cast<float>(module.rotation);
            spot.target = socket.target + 1;
            spot.descending = descending;
            spots.push_back(spot);
        }
    }
    return spots;
}

}  // namespace vantrel
