/*
 * Resolves a space key to a standing point and heading outside that interior. Dungeon keys go to
 * the dungeon world and other kinds are looked up as buildings, where the opening picks the street
 * door or a window. Outputs are written only after the lookups have succeeded.
 */
#include "sites/interior/space_doorway.h"

#include "sites/building/building_windows.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel {

bool SpaceDoorwayPoint(const MacroWorld& macro, SpaceKey key, WorldPosition& out, float& heading, int32_t opening) {
    if (key.kind == kSpaceKindDungeon) {
        // Holding the shared pointer in this scope keeps the dungeon world alive while `site`
        // points into it.
        const auto dungeons = DungeonWorldOf(macro);
        const DungeonSite* site = dungeons ? dungeons->FindSite(key.id) : nullptr;
        if (site == nullptr) return false;
        out = site->EntranceFrontPoint(1.25f);
        heading = site->HeadingDegrees();
        return true;
    }
    const SettlementWorld* settlements = SettlementWorldOf(macro);
    const SettlementBuilding* building = settlements ? settlements->FindBuilding(key.id) : nullptr;
    if (building == nullptr || !building->HasInterior()) return false;
    if (opening < 0) {
        out = building->DoorstepPoint(1.25f);
        heading = building->HeadingDegrees();
        return true;
    }
    const std::vector<WindowPlacement> windows = WindowPlacements(*building);
    // `opening` is not negative here, so the cast cannot wrap.
    if (static_cast<size_t>(opening) >= windows.size()) return false;
    const WindowPlacement& window = windows[static_cast<size_t>(opening)];
    out = BuildingLocalToWorld(*building, window, 1.25f);
    heading = window.side + building->rotation;
    return true;
}

}  // namespace vantrel
