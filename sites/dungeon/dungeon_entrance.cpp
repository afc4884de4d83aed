/*
 * Builds a site's outdoor entrance from boxes placed in a local frame whose front is -z and whose
 * origin is the site position. SpawnDungeonSiteEntities adds the landmark first, because every
 * later piece is attached to its id. Caves then take an optional rock and a fixed door and return
 * early; other kinds get a common facade, extras by kind, and a door sized by the site's width and
 * depth.
 */
#include "sites/dungeon/dungeon_entrance.h"

#include <cmath>

#include "content/catalogue/surface_materials.h"
#include "core/world/world.h"
#include "sites/settlement/portal_entity.h"

namespace vantrel {
namespace {

struct Frame {
    const DungeonSite& site;
    float s;
    float c;

    // The site position moved by a local (lateral, height, back) offset.
    WorldPosition At(float l, float y, float b) const {
        // Turns the offset by the site's yaw before moving: at yaw 90, s is 1 and c is 0, so 2
        // back becomes +2 in x and 2 lateral becomes -2 in z.
        WorldPosition p = site.position;
        p.Offset({l * c + b * s, y, b * c - l * s});
        return p;
    }
};

// Takes the raw pointer before the move empties e, and reads the id only after AddEntity has run.
EntityID AddAttached(World& world, std::unique_ptr<Entity> e, EntityID landmark) {
    Entity* raw = e.get();
    world.AddEntity(std::move(e));
    world.Attach(raw->id, landmark);
    return raw->id;
}

void AddPiece(World& world, const Frame& f, EntityID landmark, Vec3 offset, Vec3 size, const std::string& texture) {
    auto e = std::make_unique<Entity>(EntityType::Scenery);
    e->SetPosition(f.At(offset.x, offset.y, offset.z));
    e->SetYaw(f.site.yaw);
    e->SetScale(size);
    e->SetColliderShape(ColliderShape::YawBox);
    e->SetCollidable(true);
    e->solid = true;
    e->visual.kind = 1;
    e->visual.material = texture;
    // Facade pieces carry the renderer's extra flag.
    e->visual.spriteFlag = true;
    AddAttached(world, std::move(e), landmark);
}

void AddDoor(World& world, const Frame& f, EntityID landmark, Vec3 offset, Vec3 size, const std::string& texture) {
    auto door = std::make_unique<PortalEntity>();
    door->SetPosition(f.At(offset.x, offset.y, offset.z));
    door->SetYaw(f.site.yaw);
    door->SetScale(size);
    door->SetColliderShape(ColliderShape::YawBox);
    door->SetCollidable(true);
    door->solid = false;
    door->visual.kind = 1;
    door->visual.material = texture;
    door->targetId = f.site.id;
    door->spaceKind = PortalSpaceKind::Dungeon;
    door->openingIndex = -1;
    AddAttached(world, std::move(door), landmark);
}

}  // namespace

DungeonEntranceLook DungeonEntranceLookFor(DungeonKind kind) {
    DungeonEntranceLook look;
    look.exterior = DungeonSurfaceTexture(static_cast<int32_t>(kind), "exterior");
    look.door = DungeonSurfaceTexture(static_cast<int32_t>(kind), "door");
    return look;
}

EntityID SpawnDungeonSiteEntities(World& world, const DungeonSite& site, const DungeonEntranceLook& look) {
    auto landmark = std::make_unique<Entity>(EntityType::Treasure);
    landmark->SetPosition(site.position);
    landmark->definitionId = "dungeon_landmark";
    Entity* mark = landmark.get();
    world.AddEntity(std::move(landmark));
    const EntityID id = mark->id;

    const float a = site.yaw * (3.1415927f / 180.0f);
    const Frame f{site, std::sin(a), std::cos(a)};

    if (site.kind == DungeonKind::Cave) {
        if (look.caveRock) {
            if (std::unique_ptr<Entity> rock = look.caveRock(site)) AddAttached(world, std::move(rock), id);
        }
        AddDoor(world, f, id, {0, 1.146f, -3.05f}, {1.36f, 2.28f, 0.06f}, "settlement_door");
        return id;
    }

    const float W = site.entranceWidth;
    const float D = site.entranceDepth;
    const float w = W / 2.0f;
    const float d = D / 2.0f;
    const std::string& T = look.exterior;
    // Two side blocks leave a 1.384 wide gap for the door. With W = 6, w is 3, so each block is
    // 2.308 wide, centred at 1.846, and runs from 0.692 to 3.
    for (float sign : {-1.0f, 1.0f})
        AddPiece(world, f, id, {sign * (w + 0.692f) / 2.0f, 2.1f, 0}, {w - 0.692f, 4.2f, D}, T);
    // Fills the gap above the door, from 2.292 up to the 4.2 top of the side blocks.
    AddPiece(world, f, id, {0, 3.246f, 0}, {1.384f, 1.908f, D}, T);
    AddPiece(world, f, id, {0, 1.146f, d - 0.2f}, {1.384f, 2.292f, 0.4f}, T);
    switch (site.kind) {
        case DungeonKind::Mine:
            for (float l : {-1.65f, 1.65f})
                AddPiece(world, f, id, {l, 1.8f, -d - 0.18f}, {0.5f, 3.6f, 0.6f}, "dungeon_timber");
            AddPiece(world, f, id, {0, 3.6f, -d - 0.18f}, {3.8f, 0.5f, 0.6f}, "dungeon_timber");
            break;
        case DungeonKind::Crypt:
            // The lower slab rests on the facade top, from 4.2 to 4.9, and overhangs it by 0.25 on
            // each side.
            AddPiece(world, f, id, {0, 4.55f, 0}, {W + 0.5f, 0.7f, D + 0.5f}, T);
            AddPiece(world, f, id, {0, 5.1f, 0}, {0.7f * W, 0.5f, 0.7f * D}, T);
            break;
        default:
            // Corner towers are 1.2 square with outer faces flush with the facade; heights are
            // twice the centre y, so all stand on the ground.
            for (float sign : {-1.0f, 1.0f}) {
                AddPiece(world, f, id, {sign * (w - 0.6f), 2.8f, 0.6f - d}, {1.2f, 5.6f, 1.2f}, T);
                AddPiece(world, f, id, {sign * (w - 0.6f), 2.5f, d - 0.6f}, {1.2f, 5.0f, 1.2f}, T);
            }
            break;
    }
    // Sits just ahead of the facade's front face at -d: the 0.06 thick door spans 0.07 to 0.13 in
    // front of it.
    AddDoor(world, f, id, {0, 1.146f, -(d + 0.1f)}, {1.384f, 2.292f, 0.06f}, look.door);
    return id;
}

}  // namespace vantrel
