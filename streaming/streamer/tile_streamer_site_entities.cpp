/*
 * Keeps settlement buildings, street lamps and dungeon entrances in step with the resident tiles.
 * Each kind follows the same scheme: gather the indices that the resident tiles call for, spawn
 * those without an entry in the entity map, then retire the entries no longer called for. The maps
 * hold just the root entity; doors, dressing and fences are attached to it and leave with it.
 * SyncSiteEntities can run after every change of residency, since entries already present are left
 * alone.
 */
#include <memory>
#include <set>

#include "content/dressing/rocks/cave_rock.h"
#include "content/dressing/scatter/dressing_entities.h"
#include "content/dressing/town/town_dressing.h"
#include "core/world/world.h"
#include "sites/building/building_exterior.h"
#include "sites/building/building_windows.h"
#include "sites/dungeon/dungeon_entrance.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/portal_entity.h"
#include "sites/settlement/settlement_entity.h"
#include "streaming/streamer/tile_content.h"
#include "streaming/streamer/tile_streamer.h"

namespace vantrel {

namespace {

// Retires and forgets every entry whose key is not wanted.
template <class Key>
void RetireUnwanted(World& world, std::unordered_map<uint64_t, EntityID>& map, const std::set<Key>& wanted) {
    // Erasing yields the next iterator, so the loop advances by hand only when an entry stays.
    // With keys 1, 4 and 7 and wanted 1 and 7, entity 4 is retired and the others are untouched.
    for (auto it = map.begin(); it != map.end();) {
        if (wanted.count(static_cast<Key>(it->first)) == 0) {
            world.RetireEntity(it->second);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

EntityID SpawnStructure(World& world, const SettlementBuilding& building) {
    auto structure = std::make_unique<SettlementEntity>(building);
    // The world takes ownership in the next step, so a plain pointer is kept to read the id
    // afterwards.
    Entity* placed = structure.get();
    world.AddEntity(std::move(structure));
    return placed->id;
}

// The front door, windows and yard dressing of a building with an interior,
// attached to its structure.
void SpawnBuildingParts(World& world, const SettlementBuilding& building, EntityID root) {
    // A building without an interior stays a bare structure, with no door, openings or yard
    // dressing from here.
    if (!building.HasInterior()) return;

    auto door = std::make_unique<PortalEntity>();
    door->targetId = building.id;
    door->spaceKind = PortalSpaceKind::Building;
    door->openingIndex = -1;
    WorldPosition at = building.DoorstepPoint(0.05f);
    // Half of the door's 2.292 height, so that a box centred on this point has its lower edge at
    // the doorstep. Change both numbers together.
    at.localY += 1.146f;
    if (at.Normalize()) door->SetPosition(at);
    door->SetYaw(building.rotation);
    door->SetScale({1.384f, 2.292f, 0.06f});
    door->SetColliderShape(ColliderShape::YawBox);
    door->SetCollidable(true);
    Entity* placed = door.get();
    world.AddEntity(std::move(door));
    // Attached only after the door has been added, when both ids belong to entities in the world.
    world.Attach(placed->id, root);
    SpawnBuildingOpenings(world, building, false, root);
    DressTownExterior(world, building, root);
}

// A stable's paddock fence: solid timber rails and posts around the
// paddock, unturned, attached to the structure so that they leave with it.
void SpawnPaddockFence(World& world, const SettlementBuilding& building, EntityID root) {
    for (const ShellBox& box : PaddockFenceParts(building)) {
        auto part = std::make_unique<Entity>(EntityType::Scenery);
        // Starts again from the paddock's centre for every part, because the box offsets are
        // relative to it and must not add up.
        WorldPosition at = building.paddockCentre;
        if (at.Offset({box.centreX, box.centreY, box.centreZ}) && at.Normalize()) part->SetPosition(at);
        part->SetScale({box.sizeX, box.sizeY, box.sizeZ});
        part->visual.kind = kVisualKindBox;
        part->visual.material = "dungeon_timber";
        part->SetCollidable(true);
        part->solid = true;
        Entity* placed = part.get();
        world.AddEntity(std::move(part));
        world.Attach(placed->id, root);
    }
}

}  // namespace

void TileStreamer::SyncSiteEntities() {
    // Recorded before the early returns, so that UpdateFocus can settle even without settlements;
    // when they appear, their pointer differs from the recorded one and another sync follows.
    syncedSiteWorlds_ = SiteWorlds();
    if (!macro_) return;
    const SettlementWorld* settlements = SettlementWorldOf(*macro_);
    if (!settlements) return;  // dungeon sites too wait for the settlements
    SyncBuildings(*settlements);

    // The shared pointer keeps the dungeon world alive while its sites are read and spawned.
    if (const std::shared_ptr<const DungeonWorld> dungeons = DungeonWorldOf(*macro_)) {
        std::set<uint32_t> wanted;
        for (const auto& [coord, tile] : resident_) {
            // A site touching several resident tiles is reported by each of them; the set reduces
            // it to one entry, and it lives until the last of those tiles goes.
            for (uint32_t site : dungeons->SitesInTile(coord)) wanted.insert(site);
        }
        for (uint32_t index : wanted) {
            if (dungeonEntities_.count(index) != 0) continue;
            // The checked access throws std::out_of_range if a tile names a site that does not
            // exist.
            const DungeonSite& site = dungeons->Sites().at(index);
            dungeonEntities_[index] = SpawnDungeonSiteEntities(*world_, site, DungeonEntranceLookWithRocks(site.kind));
        }
        RetireUnwanted(*world_, dungeonEntities_, wanted);
    }
}

void TileStreamer::SyncBuildings(const SettlementWorld& settlements) {
    std::set<uint64_t> wanted;
    for (const auto& [coord, tile] : resident_) {
        for (uint64_t index : settlements.BuildingsInTile(coord)) wanted.insert(index);
    }
    // The set is walked in ascending index order, so the spawn order does not depend on the hash
    // order of resident_.
    for (uint64_t index : wanted) {
        if (buildingEntities_.count(index) != 0) continue;
        // Recorded before its parts, so that a failing part leaves nothing
        // unrecorded behind.
        const SettlementBuilding& building = settlements.buildings.at(index);
        const EntityID root = SpawnStructure(*world_, building);
        buildingEntities_[index] = root;
        SpawnBuildingParts(*world_, building, root);
        SpawnPaddockFence(*world_, building, root);
    }
    // Retiring a building takes its door, openings, yard dressing and fence
    // along.
    RetireUnwanted(*world_, buildingEntities_, wanted);

    std::set<uint64_t> lamps;
    for (size_t i = 0; i < settlements.streetLamps.size(); ++i) {
        // A lamp stands at one point and so belongs to a single tile; every lamp is tested against
        // resident_ instead of being looked up by tile. Its position in streetLamps is its key, so
        // that order must stay fixed while lamps are alive.
        if (IsResident(settlements.streetLamps[i].Tile())) lamps.insert(i);
    }
    for (uint64_t i : lamps) {
        // The spawn is evaluated before the map entry is created, so a spawn that throws leaves no
        // entry and the lamp is tried again at the next sync.
        if (lampEntities_.count(i) == 0) lampEntities_[i] = SpawnLampPost(*world_, settlements.streetLamps[i]);
    }
    RetireUnwanted(*world_, lampEntities_, lamps);
}

}  // namespace vantrel
