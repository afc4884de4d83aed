/*
 * Turns a resident tile's data into entities of the World and, separately, builds lamp posts.
 * PopulateTileContent runs Populate, which adds the rocks, a flat ground plate where no height
 * mesh exists, and the tile's feature. Each new id goes into the tile's entityIds, and that list
 * is also what undoes the work if a step throws. SpawnLampPost stands apart: it records nothing in
 * a tile and returns the post's id to its caller.
 */
#include "streaming/streamer/tile_content.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "content/rocks/rock_entity.h"
#include "core/world/object_placement.h"
#include "core/world/world.h"
#include "core/world/world_effects.h"

namespace vantrel {

namespace {

struct ContentSpawner {
    World& world;
    ResidentTile& tile;
    const ObjectDefinitionRegistry& registry;
    const TileEntityHook& hook;

    void Spawn(const std::string& name, Vec3 at, Vec3 scale) {
        ObjectPlacement placement;
        placement.localX = at.x;
        placement.localY = at.y;
        placement.localZ = at.z;
        placement.scaleX = scale.x;
        placement.scaleY = scale.y;
        placement.scaleZ = scale.z;
        const EntityID id = World::SpawnDefinedObject(world, registry, name, placement, tile.tile);
        // An id of 0 means nothing was spawned; throwing makes PopulateTileContent take back the
        // whole tile, not leave half a house.
        if (id == 0) throw std::runtime_error("Tile content definition could not be instantiated");
        // Recorded before the hook runs, so an entity whose hook throws is still retired with the
        // others.
        tile.entityIds.push_back(id);
        if (hook) {
            if (Entity* e = world.FindEntity(id)) hook(*e, tile.tileData);
        }
    }
};

// Offsets run from the feature point to a part's centre, and scales are sizes in units. The front
// walls at x = -3.4 and 3.4, each 2.8 wide, end at -2 and 2, leaving the 4 units that the lintel
// spans. Walls 3 high centred at 1.5 reach up to 3, where the roof slab, 0.3 thick around 3.15,
// begins.
struct HousePart {
    const char* name;
    Vec3 offset;
    Vec3 scale;
};

// A 10 x 10 stone room with a 4-unit doorway under a lintel in its -z wall,
// a roof slab, a floor object and a door in the doorway.
constexpr std::array<HousePart, 9> kHouse = {{
    {"stone_wall", {-5.0f, 1.5f, 0.0f}, {0.4f, 3.0f, 10.4f}},
    {"stone_wall", {5.0f, 1.5f, 0.0f}, {0.4f, 3.0f, 10.4f}},
    {"stone_wall", {0.0f, 1.5f, 5.0f}, {9.6f, 3.0f, 0.4f}},
    {"stone_wall", {-3.4f, 1.5f, -5.0f}, {2.8f, 3.0f, 0.4f}},
    {"stone_wall", {3.4f, 1.5f, -5.0f}, {2.8f, 3.0f, 0.4f}},
    {"stone_wall", {0.0f, 2.9f, -5.0f}, {4.0f, 0.2f, 0.4f}},
    {"stone_wall", {0.0f, 3.15f, 0.0f}, {10.4f, 0.3f, 10.4f}},
    {"stone_floor", {0.0f, 0.01f, 0.0f}, {0.4f, 1.0f, 0.3f}},
    {"wooden_door", {0.0f, 1.4f, -5.0f}, {1.0f, 1.0f, 1.0f}},
}};

const char* GroundPlateName(TerrainKind kind) {
    // Switching on the raw byte sends any value without a plate to the throw. Populate asks for a
    // name only when the tile has no height mesh.
    switch (static_cast<uint8_t>(kind)) {
        case 0: return "green_ground";
        case 1: return "desert_ground";
        case 2: return "snow_ground";
        case 3: return "dark_ground";
        default: throw std::invalid_argument("Invalid terrain type");
    }
}

void Populate(ContentSpawner& spawner) {
    World& world = spawner.world;
    ResidentTile& tile = spawner.tile;
    for (const RockPlacement& placement : tile.rocks) {
        auto rock = std::make_unique<RockEntity>(placement, false);
        // The world takes ownership in the next step and leaves the unique_ptr empty, so this
        // pointer is the way to reach the id.
        Entity* added = rock.get();
        world.AddEntity(std::move(rock));
        tile.entityIds.push_back(added->id);
    }
    if (!tile.heightMesh) {
        spawner.Spawn(GroundPlateName(tile.tileData.terrain), {0.0f, 0.0f, 0.0f}, {128.0f, 1.0f, 128.0f});
    }
    const Vec3 offset = tile.tileData.featurePosition;
    float ground = 0.0f;
    // The height callback is optional; without it the ground counts as 0 and the feature stands at
    // its own y.
    if (world.groundHeight) {
        WorldPosition at;
        at.tileX = tile.tile.x;
        at.tileZ = tile.tile.z;
        at.localX = offset.x;
        at.localZ = offset.z;
        ground = world.groundHeight(at);
    }
    const Vec3 p{offset.x, offset.y + ground, offset.z};
    switch (tile.tileData.feature) {
        case TileFeature::House:
            if (tile.settledWorld) break;  // the settlements stand in for it
            for (const HousePart& part : kHouse) {
                spawner.Spawn(part.name, {p.x + part.offset.x, p.y + part.offset.y, p.z + part.offset.z}, part.scale);
            }
            break;
        case TileFeature::StoneMarker:
            spawner.Spawn("stone_pillar", {p.x, p.y + 1.75f, p.z}, {1.0f, 1.0f, 1.0f});
            break;
        default:
            break;
    }
}

// Offsets the spot and keeps the entity's default position when that fails.
void PlaceAbove(Entity& e, const WorldPosition& spot, float height) {
    WorldPosition at = spot;
    // Works on a copy and sets the position only when both steps succeed, so a half-moved position
    // never reaches the entity.
    if (at.Offset({0.0f, height, 0.0f}) && at.Normalize()) e.SetPosition(at);
}

}  // namespace

void PopulateTileContent(World& world, ResidentTile& tile, const ObjectDefinitionRegistry& registry,
                         const TileEntityHook& hook) {
    ContentSpawner spawner{world, tile, registry, hook};
    try {
        Populate(spawner);
    } catch (...) {
        // Retires everything in the list, including ids that were there before the call, so the
        // list should be empty on entry. Clearing it keeps retired ids from being retired again
        // with the tile.
        for (EntityID id : tile.entityIds) world.RetireEntity(id);
        tile.entityIds.clear();
        throw;
    }
}

EntityID SpawnLampPost(World& world, const WorldPosition& spot) {
    auto post = std::make_unique<Entity>(EntityType::Scenery);
    post->definitionId = "night_lamp_post";
    // Half of the post's 2.5 height, so its foot rests on the spot. The cap is centred on the
    // post's top at 2.5, and the flame sits just above that at 2.6.
    PlaceAbove(*post, spot, 1.25f);
    post->SetScale({0.22f, 2.5f, 0.22f});
    post->visual.kind = 1;
    post->visual.material = "dungeon_timber";
    post->SetCollidable(true);
    post->solid = true;
    Entity* placed = post.get();
    world.AddEntity(std::move(post));
    const EntityID postId = placed->id;

    auto cap = std::make_unique<Entity>(EntityType::Scenery);
    PlaceAbove(*cap, spot, 2.5f);
    cap->SetScale({0.48f, 0.25f, 0.48f});
    cap->visual.kind = 1;
    cap->visual.material = "settlement_wall15";
    cap->SetCollidable(true);
    cap->solid = true;
    placed = cap.get();
    world.AddEntity(std::move(cap));
    // Attaching works by id, so it follows the adding of both entities. The caller gets only the
    // post's id; cap and flame are tied to it here.
    world.Attach(placed->id, postId);

    // The flame is what the night lights look for.
    auto flame = std::make_unique<Entity>(EntityType::Scenery);
    flame->definitionId = "night_lamp_flame";
    PlaceAbove(*flame, spot, 2.6f);
    // Unlike post and cap, the flame is not made collidable or solid here.
    flame->visual.kind = 6;
    flame->visual.material = VfxFrameTextureName(0, 0);
    flame->visual.spriteWidth = 0.55f;
    flame->visual.spriteHeight = 0.8f;
    placed = flame.get();
    world.AddEntity(std::move(flame));
    world.Attach(placed->id, postId);
    return postId;
}

}  // namespace vantrel
