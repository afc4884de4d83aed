/*
 * Builds the inside of one building or dungeon and answers where a body may stand in it.
 * CreateBuilding and CreateDungeon fill the plan first, because the later steps read it: the wall
 * boxes, the ground callback, the player's body at the arrival point, then doors and portals. The
 * position tests read the same plan afterwards, and a null `layout` marks a building.
 * SettleOnFloor and FindArrivalSpot also ask the world about obstacles for the body in `playerId`,
 * so they need AddPlayerBody to have run.
 */
#include "session/interior/interior_space.h"

#include <cmath>
#include <memory>

#include "actors/creatures/distant_creatures.h"
#include "content/catalogue/surface_materials.h"
#include "content/dressing/dungeon/dungeon_dressing.h"
#include "core/definitions/object_definitions.h"
#include "core/world/object_placement.h"
#include "session/game_session.h"
#include "sites/building/building_exterior.h"
#include "sites/building/building_windows.h"
#include "sites/dungeon/cave_decoration.h"
#include "sites/dungeon/dungeon_site.h"
#include "sites/dungeon/prefab_generator.h"
#include "sites/interior/dungeon_doors.h"

namespace vantrel {
namespace {

constexpr float kEyeHeight = 1.65f;

WorldPosition Local(float x, float y, float z) {
    WorldPosition p;
    p.localX = x;
    p.localY = y;
    p.localZ = z;
    p.Normalize();
    return p;
}

// The limits every dungeon interior (and every check of saved creatures)
// generates its layout with.
DungeonGenerationLimits InteriorLimits() {
    // kContractLayoutLimits in contract_offers.cpp holds the same eight values and must change
    // with these; otherwise contracts would list the creatures of a layout the player does not
    // walk.
    DungeonGenerationLimits limits;
    limits.gridRadius = 12;
    limits.backboneAttempts = 64;
    limits.branchTries = 256;
    limits.branchLimit = 32;
    limits.branchLength = 4;
    limits.loopLimit = 4;
    limits.branchChance = 0.85f;
    limits.loopChance = 0.6f;
    return limits;
}

// Reaches just the doors already in the world, so it has to follow SpawnDoors.
void TextureDoors(World& world, const std::string& texture) {
    for (const auto& entity : world.Entities()) {
        if (!entity->retired && entity->type == EntityType::Door) entity->visual.material = texture;
    }
}

// Joins the ground floor and the basement by two portals. The one at y -3 leads up to eye height
// 1.65; the one at y 1 leads down to -4 + 1.65 = -2.35.
void AddBasementPortals(World& world, const InteriorRect& main) {
    const float x = main.minX + 1.2f;
    const float z = main.maxZ - 2.0f;
    struct Spec {
        float y;
        int32_t level;
        float destinationY;
    };
    // The way up stands in the basement, the way down on the ground floor.
    for (const Spec& spec : {Spec{-3.0f, 0, kEyeHeight}, Spec{1.0f, -1, -4.0f + kEyeHeight}}) {
        auto portal = std::make_unique<BuildingLevelPortal>();
        portal->targetLevel = spec.level;
        // 1.2 further along x than the portals, so the player arrives beside the door of the other
        // level and not inside its collider.
        portal->destination = Local(main.minX + 2.4f, spec.destinationY, z);
        portal->SetPosition(Local(x, spec.y, z));
        portal->SetYaw(0.0f);
        portal->SetScale({0.65f, 1.6f, 0.18f});
        portal->SetColliderShape(ColliderShape::Box);
        portal->SetCollidable(true);
        portal->visual.kind = 1;
        portal->visual.material = "settlement_door";
        world.AddEntity(std::move(portal));
    }
}

void AddLiftPortals(World& world, const DungeonLayout& layout) {
    for (const DungeonLiftPortalSpot& spot : PlanDungeonLiftPortals(layout)) {
        auto portal = std::make_unique<DungeonLevelPortal>();
        portal->siteId = layout.siteId;
        portal->target = spot.target;
        portal->descending = spot.descending;
        portal->SetPosition(spot.centre);
        portal->SetYaw(spot.yaw);
        portal->SetScale({2.2f, 2.8f, 0.06f});
        portal->SetColliderShape(ColliderShape::YawBox);
        portal->SetCollidable(true);
        portal->visual.kind = 1;
        portal->visual.material = spot.descending ? "dungeon_down" : "dungeon_up";
        world.AddEntity(std::move(portal));
    }
}

}  // namespace

InteriorSpace::~InteriorSpace() = default;

void InteriorSpace::AddPlayerBody() {
    playerId = CreatePlayerEntity(world);
    Entity* body = world.FindEntity(playerId);
    body->SetPosition(Local(interior.arrival.x, interior.arrival.y, interior.arrival.z));
    body->pitch = 0.0f;
    body->SetYaw(0.0f);
    body->roll = 0.0f;
}

std::shared_ptr<InteriorSpace> InteriorSpace::CreateBuilding(const SettlementBuilding& building) {
    // std::make_shared cannot reach the private constructor, hence the plain new.
    std::shared_ptr<InteriorSpace> space(new InteriorSpace());
    space->kind = kSpaceKindBuilding;
    space->interior.Build(building);
    // The ground callback holds this bare pointer into the space. Capturing a shared pointer
    // instead would make the space own itself, and it would not be freed.
    const BuildingInterior* plan = &space->interior;
    space->world.groundHeight = [plan](const WorldPosition& p) { return plan->FloorHeightAt(p); };
    space->world.keepsWalkingWhenFar = KeepsWalkingWhenFar;
    space->world.groundFollow = true;
    space->AddPlayerBody();

    std::vector<StaticBox> boxes;
    boxes.reserve(plan->boxes.size());
    for (const InteriorBox& box : plan->boxes)
        boxes.push_back({Local(box.centre.x, box.centre.y, box.centre.z), box.size, box.texture});
    space->world.SetStaticBoxes(std::move(boxes));

    // Portals are needed where no stairwell joins the levels. The empty test must come before
    // front().
    if (!plan->hasStairwell && !plan->floors.empty()) AddBasementPortals(space->world, plan->floors.front());
    space->SpawnDoors();
    const std::string doorTexture = BuildingSurfaceTextureOf(building, "door");
    TextureDoors(space->world, doorTexture);

    // Made after TextureDoors has run, so it is given the door texture by hand. For a depth of 10
    // it stands at z 4.74, which is 0.26 short of half the depth.
    PortalEntity& exit = SpawnPortalEntity(space->world, building.id, PortalSpaceKind::Exterior,
                                           Local(InteriorDoorX(building), 1.146f, building.depth / 2.0f - 0.26f), 0.0f,
                                           1.384f, 2.292f, true);
    exit.visual.material = doorTexture;

    SpawnBuildingOpenings(space->world, building, true, 0);
    return space;
}

std::shared_ptr<InteriorSpace> InteriorSpace::CreateDungeon(const DungeonSite& site) {
    std::shared_ptr<InteriorSpace> space(new InteriorSpace());
    space->kind = kSpaceKindDungeon;
    space->layout = std::make_unique<DungeonLayout>(GenerateDungeonLayout(site, InteriorLimits()));
    const DungeonLayout* layout = space->layout.get();
    space->interior.Init();
    space->interior.id = site.id;
    space->interior.seed = site.layoutSeed;
    // The exit door below makes the same choice by version, so that it stands 1.24 beyond the
    // arrival point both times: 6.74 against 5.5, and 13.74 against 12.5. Change the two together.
    space->interior.arrival = {0.0f, kEyeHeight, layout->version < 3 ? 5.5f : 12.5f};

    std::vector<StaticBox> boxes;
    for (const DungeonGeometryPart& part : layout->BuildGeometry())
        boxes.push_back({part.centre, {part.sizeX, part.sizeY, part.sizeZ}, part.texture});
    space->world.SetStaticBoxes(std::move(boxes));
    // Caves are drawn from their boxes alone.
    if (site.kind == DungeonKind::Cave) space->layout->preparedMeshParts.clear();

    // The height depends on the level alone: 0 at level 0, and one spacing lower for each level
    // down.
    space->world.groundHeight = [layout](const WorldPosition& p) {
        return -kDungeonLevelSpacing * static_cast<float>(layout->LevelAt(p));
    };
    space->world.groundFollow = false;
    space->world.keepsWalkingWhenFar = KeepsWalkingWhenFar;
    SpawnCaveDecorations(*layout, space->world);
    DressDungeon(space->world, *layout);
    PlaceDungeonWallTorches(space->world, *layout);
    space->AddPlayerBody();

    const int32_t style = static_cast<int32_t>(site.kind);
    PortalEntity& exit =
        SpawnPortalEntity(space->world, site.id, PortalSpaceKind::Exterior,
                          Local(0.0f, 1.146f, layout->version < 3 ? 6.74f : 13.74f), 0.0f, 1.384f, 2.292f, true);
    exit.visual.material = DungeonSurfaceTexture(style, "door");
    // The entrance wall is open behind the exit door, which is a way out
    // only when used: the opening is closed to walking, climbing and shots.
    DungeonGeometryPart doorway;
    if (layout->EntranceDoorway(doorway))
        SpawnOpeningClosure(space->world, doorway.centre, {doorway.sizeX, doorway.sizeY, doorway.sizeZ});

    // Caves get no doors. For the other kinds the door spots must be in `interior` before
    // SpawnDoors reads them, and TextureDoors must follow once the doors exist.
    if (site.kind != DungeonKind::Cave) {
        DungeonDoorPlan plan = PlanDungeonDoors(*layout, style);
        space->interior.doors = std::move(plan.doors);
        for (const StaticBox& frame : plan.frames) space->world.AddStaticBox(frame);
        space->SpawnDoors();
        TextureDoors(space->world, DungeonSurfaceTexture(style, "door"));
    }
    AddLiftPortals(space->world, *layout);
    return space;
}

float InteriorSpace::FloorAt(const WorldPosition& p) const {
    return world.groundHeight ? world.groundHeight(p) : 0.0f;
}

bool InteriorSpace::ContainsPosition(const WorldPosition& p) const {
    if (layout) return layout->ContainsPoint(p);
    if (p.tileX != 0 || p.tileZ != 0) return false;
    return interior.ContainsSquare(p.localX, p.localZ, 0.3f);
}

// The feet are at top.localY - height. In a dungeon the limits are the floor and ceiling at that
// very point. In a building they span the whole house, from one storey below 0 up to storeys x
// kStoreyHeight, so a floor between two storeys is not looked at.
bool InteriorSpace::HoldsBody(const WorldPosition& top, float height) const {
    // Lets a body standing exactly on the floor or touching the ceiling pass despite float
    // rounding.
    constexpr float kTolerance = 0.01f;
    if (!std::isfinite(top.localX) || !std::isfinite(top.localY) || !std::isfinite(top.localZ)) return false;
    const float feet = top.localY - height;
    if (layout) {
        if (!layout->ContainsPoint(top)) return false;
        const float floor = FloorAt(top);
        return feet >= floor - kTolerance && top.localY <= floor + layout->CeilingHeightAt(top) + kTolerance;
    }
    // The middle alone: ContainsPosition's square reaches past the plan at
    // the inner corner where two wings meet.
    if (top.tileX != 0 || top.tileZ != 0 || !interior.ContainsSquare(top.localX, top.localZ, 0.0f)) return false;
    return feet >= -kStoreyHeight - kTolerance &&
           top.localY <= kStoreyHeight * static_cast<float>(interior.storeys) + kTolerance;
}

// Over a floor at 0 the eye belongs at 1.65: 1.6 is raised to it, while 1.5 stays and then fails
// the 1.6 minimum. The raise comes first because the tests must judge the position the player will
// have, so `p` can be changed even when the answer is false.
bool InteriorSpace::SettleOnFloor(WorldPosition& p) const {
    const float floor = FloorAt(p);
    const float eye = floor + kEyeHeight;
    if (eye - 0.1f <= p.localY && p.localY < eye) p.localY = eye;
    if (!std::isfinite(p.localX) || !std::isfinite(p.localY) || !std::isfinite(p.localZ)) return false;
    // Written as a negated range so that a NaN floor is refused too.
    if (!(p.localY >= floor + 1.6f && p.localY < floor + 30.0f)) return false;
    if (!ContainsPosition(p)) return false;
    return !world.IsBlockedAt(playerId, p, false);
}

// Searches row by row from the arrival point toward lower z, and in a row from the middle outward,
// so a spot in an earlier row wins over one that is closer but further back. `out` is left alone
// when nothing is found.
bool InteriorSpace::FindArrivalSpot(WorldPosition& out, float eyeHeight) const {
    if (layout || world.FindEntity(playerId) == nullptr) return false;
    // A depth of 10 gives 20 rows, reaching 9.5 back. A width of 8 gives 32 columns, reaching 8
    // toward +x and 7.5 toward -x, so the search spans the house even from an arrival point well
    // off the middle.
    const int32_t rows = static_cast<int32_t>(interior.depth * 2.0f);
    const int32_t columns = static_cast<int32_t>(interior.width * 4.0f);
    for (int32_t r = 0; r < rows; ++r) {
        const float z = interior.arrival.z - 0.5f * static_cast<float>(r);
        for (int32_t k = 0; k < columns; ++k) {
            // k = 0, 1, 2, 3, 4 gives side steps of 0, +0.5, -0.5, +1.0, -1.0.
            const float side = k % 2 == 1 ? 1.0f : -1.0f;
            const float x = interior.arrival.x + side * 0.5f * static_cast<float>((k + 1) / 2);
            if (interior.IsInStairwell(x, z, 0.5f) || !interior.ContainsSquare(x, z, 0.4f)) continue;
            const WorldPosition candidate = Local(x, eyeHeight + 0.002f, z);
            if (!world.IsClearToStand(playerId, candidate, eyeHeight, true)) continue;
            out = candidate;
            return true;
        }
    }
    return false;
}

// SpawnDoors has bound the doors to the space's own map; this moves those not retired over to the
// given one, under the keys they already have.
void InteriorSpace::BindDoorStates(DoorStateMap* states) {
    for (const auto& entity : world.Entities()) {
        if (entity->retired) continue;
        if (auto* door = dynamic_cast<DoorEntity*>(entity.get())) door->BindState(door->DoorKey(), states);
    }
}

void InteriorSpace::SpawnDoors() {
    const ObjectDefinitionRegistry& registry = ObjectDefinitionRegistry::BuiltIn();
    for (const InteriorDoorSpot& spot : interior.doors) {
        ObjectPlacement placement;
        placement.localX = spot.centre.x;
        placement.localY = spot.centre.y;
        placement.localZ = spot.centre.z;
        placement.yaw = spot.yaw;
        placement.scaleX = spot.size.x;
        placement.scaleY = spot.size.y;
        placement.scaleZ = spot.size.z;
        auto door = std::make_unique<DoorEntity>(world, registry, "wooden_door", placement, TileCoord{0, 0});
        // Taken before the move leaves `door` null; the state is bound through it once the world
        // owns the door.
        DoorEntity& ref = *door;
        world.AddEntity(std::move(door));
        ref.BindState(spot.key, &doorStates);
    }
}

}  // namespace vantrel
