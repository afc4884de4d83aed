/*
 * Decides where a building's windows go and builds them as portal panes with frames.
 * WindowPlacements derives the list afresh from the wings and the interior plan, and
 * SpawnBuildingOpenings turns each entry into a pane on either side of the wall. Both sides rely
 * on getting the same list in the same order, because a pane carries its window's index. The two
 * point helpers map a window into interior or world coordinates.
 */
#include "sites/building/building_windows.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/world/world.h"
#include "sites/building/building_exterior.h"
#include "sites/building/building_interior_layout.h"
#include "sites/building/building_shell.h"
#include "sites/dungeon/seeded_spots.h"
#include "sites/settlement/portal_entity.h"

namespace vantrel {
namespace {

constexpr float kDegrees = 3.1415927f / 180.0f;

struct FrameBar {
    float x, y, z;
    float sx, sy, sz;
};

// Jambs, sill and head, in window-local coordinates.
constexpr FrameBar kFrameBars[4] = {
    {-0.63f, 0.0f, 0.0f, 0.1f, 1.36f, 0.12f},
    {0.63f, 0.0f, 0.0f, 0.1f, 1.36f, 0.12f},
    {0.0f, -0.63f, 0.0f, 1.16f, 0.1f, 0.12f},
    {0.0f, 0.63f, 0.0f, 1.16f, 0.1f, 0.12f},
};

const char* FrameMaterial(const SettlementBuilding& b) {
    return b.kind == kBuildingTemple || b.kind == kBuildingCastle ? "pack/windows_limestone_frame_material"
                                                                  : "pack/windows_oak_frame_material";
}

// Matches SettlementBuilding::Storeys for buildings with an interior; WindowPlacements returns
// before calling it for the others.
int32_t WindowStoreys(const SettlementBuilding& b) {
    if (b.kind == kBuildingCastle) return 3;
    return b.sizeClass != 0 ? 2 : 1;
}

bool StrictlyInsideWing(const BuildingWing& w, float x, float z) {
    return std::fabs(x - w.x) < w.width / 2.0f && std::fabs(z - w.z) < w.depth / 2.0f;
}

// Copies the position into the entity only when it normalises.
bool SetPositionIfValid(Entity& e, WorldPosition p) {
    // Normalize works on the by-value copy, so a failure leaves the entity where it was.
    if (!p.Normalize()) return false;
    e.SetPosition(p);
    return true;
}

}  // namespace

std::vector<WindowPlacement> WindowPlacements(const SettlementBuilding& building) {
    std::vector<WindowPlacement> out;
    // Must come before Build, which throws for these buildings.
    if (building.id == 0 || !building.HasInterior()) return out;
    const std::vector<BuildingWing> wings = building.ShapeWings();
    BuildingInterior interior;
    interior.Build(building);
    const bool hasGuestBed = building.kind == kBuildingHouse || building.kind == kBuildingInn;
    const GuestBedSpot bed = hasGuestBed ? BuildingGuestBedSpot(building) : GuestBedSpot{};
    const int32_t storeys = WindowStoreys(building);

    for (int32_t s = 0; s < storeys; ++s) {
        const float floorY = 4.0f * static_cast<float>(s);
        for (const BuildingWing& wing : wings) {
            for (int32_t j = 0; j < 4; ++j) {
                // Each j is a quarter turn from the -z face; c is then the wall's length and b the
                // wing's extent across it.
                const float a = 90.0f * static_cast<float>(j) * kDegrees;
                const float sa = std::sin(a);
                const float ca = std::cos(a);
                const float c = (j % 2 == 0) ? wing.width : wing.depth;
                const float b = (j % 2 == 0) ? wing.depth : wing.width;
                // About one window per 3.4 units, and a single centred one on short walls. A
                // 12-unit wall gives n = 3, g = 1 and span 10.2, so t is -3.4, 0 and 3.4.
                const int e = static_cast<int>((c - 1.2f) / 3.4f);
                const int n = e < 2 ? 1 : e;
                const float g = e < 2 ? 0.0f : static_cast<float>(e - 1) / 2.0f;
                const float span = c - 1.8f;
                for (int k = 0; k < n; ++k) {
                    const float t = (static_cast<float>(k) - g) * span / static_cast<float>(n);
                    WindowPlacement w;
                    w.x = wing.x + t * ca - (b / 2.0f) * sa;
                    w.z = wing.z - t * sa - (b / 2.0f) * ca;
                    w.y = floorY + 1.8f;
                    w.nx = -sa;
                    w.nz = -ca;
                    w.side = 90.0f * static_cast<float>(j);

                    if (wing.wallHeight < 2.65f) continue;
                    // Only the main wing's front has the street door. The frame reaches 0.68 from
                    // its centre and the door opening 0.692, so 1.65 leaves a gap of about 0.28.
                    if (s == 0 && j == 0 && wing.main && std::fabs(w.x - building.doorOffset) < 1.65f) continue;
                    // A window must not open into another wing.
                    bool intoWing = false;
                    // Probes 0.4 in front of the wall, at the centre and near both edges; one hit
                    // drops the window, so a partly covered one goes too.
                    for (float o : {-0.7f, 0.0f, 0.7f}) {
                        const float px = w.x + o * ca + 0.4f * w.nx;
                        const float pz = w.z - o * sa + 0.4f * w.nz;
                        for (const BuildingWing& other : wings) intoWing = intoWing || StrictlyInsideWing(other, px, pz);
                    }
                    if (intoWing) continue;
                    // The room behind it, in interior coordinates.
                    const float ix = -(w.x - 1.2f * w.nx);
                    const float iz = -(w.z - 1.2f * w.nz);
                    // The spot 1.2 behind the wall must have floor around it for someone standing
                    // there.
                    if (!interior.ContainsSquare(ix, iz, 0.42f)) continue;
                    bool blocked = false;
                    for (const InteriorBox& box : interior.boxes) {
                        const float lo = box.centre.y - box.size.y / 2.0f;
                        const float hi = box.centre.y + box.size.y / 2.0f;
                        // Only boxes reaching into the band from 0.05 to 1.7 above this storey's
                        // floor block the spot; flat ones on the floor and ones overhead do not.
                        if (!(lo < floorY + 1.7f && hi > floorY + 0.05f)) continue;
                        if (std::fabs(ix - box.centre.x) <= box.size.x / 2.0f + 0.4f &&
                            std::fabs(iz - box.centre.z) <= box.size.z / 2.0f + 0.4f)
                            blocked = true;
                    }
                    // The door, bed and stairwell tests use x and z alone, so they rule out the
                    // spot on every storey.
                    for (const InteriorDoorSpot& door : interior.doors)
                        blocked = blocked || std::hypot(door.centre.x - ix, door.centre.z - iz) <= 1.5f;
                    if (hasGuestBed)
                        blocked = blocked || std::hypot(bed.position.localX - ix, bed.position.localZ - iz) <= 1.7f;
                    if (blocked || interior.IsInStairwell(ix, iz, 0.5f)) continue;
                    // The position in this list becomes the pane's openingIndex, so changing the
                    // loop order or a filter renumbers windows.
                    out.push_back(w);
                }
            }
        }
    }
    return out;
}

// The half turn negates both axes: a window at x = -5 with nx = -1 and k = 1 gives x = 4, one unit
// in from the wall at 5.
WorldPosition BuildingOpeningAnchor(const WindowPlacement& window, float k) {
    WorldPosition p;
    p.localX = k * window.nx - window.x;
    p.localY = window.y;
    p.localZ = k * window.nz - window.z;
    p.Normalize();
    return p;
}

// Applies the same rotation as DoorstepPoint: at 90 degrees a local point (0, -5) lands 5 units
// toward world -x.
WorldPosition BuildingLocalToWorld(const SettlementBuilding& building, const WindowPlacement& window, float k) {
    const float lx = window.x + k * window.nx;
    const float lz = window.z + k * window.nz;
    const float r = building.rotation * kDegrees;
    WorldPosition p = building.position;
    p.Offset({lx * std::cos(r) + lz * std::sin(r), window.y, -lx * std::sin(r) + lz * std::cos(r)});
    return p;
}

void SpawnBuildingOpenings(World& world, const SettlementBuilding& building, bool interior, EntityID parent) {
    const std::vector<WindowPlacement> windows = WindowPlacements(building);
    const std::string paneTexture = BuildingSurfaceTextureOf(building, "window");
    const std::string frame = FrameMaterial(building);
    for (size_t i = 0; i < windows.size(); ++i) {
        const WindowPlacement& w = windows[i];
        auto pane = std::make_unique<PortalEntity>();
        WorldPosition at;
        if (interior) {
            at.localX = 0.29f * w.nx - w.x;
            at.localY = w.y;
            at.localZ = 0.29f * w.nz - w.z;
            pane->SetYaw(w.side + 180.0f);
        } else {
            at = BuildingLocalToWorld(building, w, 0.08f);
            pane->SetYaw(w.side + building.rotation);
        }
        SetPositionIfValid(*pane, at);
        pane->targetId = building.id;
        pane->spaceKind = interior ? PortalSpaceKind::Exterior : PortalSpaceKind::Building;
        pane->openingIndex = static_cast<int32_t>(i);
        pane->SetScale({1.18f, 1.18f, 0.06f});
        pane->SetColliderShape(ColliderShape::YawBox);
        pane->SetCollidable(true);
        pane->solid = false;
        pane->visual.kind = 1;
        pane->visual.material = paneTexture;
        pane->definitionId = "world_window";
        // The pointer is taken before the move hands ownership to the world; the frames below
        // still need the pane's id, yaw and position.
        PortalEntity* placed = pane.get();
        world.AddEntity(std::move(pane));
        if (parent != 0) world.Attach(placed->id, parent);

        const float yaw = placed->yaw * kDegrees;
        // Static boxes are given no yaw, so an odd number of quarter turns swaps x and z sizes:
        // side 90 gives yaw 270, and a jamb's 0.1 by 0.12 becomes 0.12 by 0.1.
        const bool swap = static_cast<long>(std::lround(placed->yaw / 90.0f)) % 2 != 0;
        if (!interior && w.y > 4.0f) continue;  // upper storeys show no frames outside
        for (const FrameBar& bar : kFrameBars) {
            WorldPosition centre = placed->position;
            centre.Offset({bar.x * std::cos(yaw) + bar.z * std::sin(yaw), bar.y,
                           -bar.x * std::sin(yaw) + bar.z * std::cos(yaw)});
            if (interior) {
                const Vec3 size = swap ? Vec3{bar.sz, bar.sy, bar.sx} : Vec3{bar.sx, bar.sy, bar.sz};
                world.AddStaticBox({centre, size, frame});
            } else {
                // Outside, the building's rotation is added to the yaw, so bars are entities that
                // can turn, each attached to its pane.
                auto e = std::make_unique<Entity>(EntityType::Scenery);
                SetPositionIfValid(*e, centre);
                e->definitionId = "world_window_frame";
                e->SetScale({bar.sx, bar.sy, bar.sz});
                e->SetYaw(placed->yaw);
                e->visual.kind = 1;
                e->visual.material = frame;
                Entity* raw = e.get();
                world.AddEntity(std::move(e));
                world.Attach(raw->id, placed->id);
            }
        }
    }
}

}  // namespace vantrel
