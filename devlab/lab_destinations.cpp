/*
 * Lists the places the Lab can teleport to and carries out the jump there and back. A category
 * number selects dungeons, settlements or buildings from the macro world, and the matches are
 * turned into arrival points sorted by name. GoToDestination picks one entry, by index or by
 * distance, removes the preview specimen, teleports and then stores where the player came from.
 * ReturnToPreviousLocation uses that stored point once. The list is rebuilt on each jump, so the
 * index kept in the Lab state has to be fitted to it again.
 */
#include "devlab/lab_destinations.h"

#include <algorithm>
#include <limits>

#include "devlab/lab_preview.h"
#include "devlab/lab_state.h"
#include "devlab/lab_teleport.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_site.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel::Lab {
namespace {

constexpr float kArrivalDistance = 2.0f;
// Categories from 0 up to this one index kCategoryStyle directly, so the constant and that array
// have to change together.
constexpr int32_t kLastDungeonCategory = 3;
constexpr int32_t kCityCategory = 8;
constexpr int32_t kVillageCategory = 9;
constexpr int32_t kCastleCategory = 10;

// Dungeon style of categories 0 to 3: cave, crypt, mine, fort.
constexpr DungeonKind kCategoryStyle[] = {DungeonKind::Cave, DungeonKind::Crypt, DungeonKind::Mine,
                                          DungeonKind::AbandonedFort};

// The case numbers follow the order of DestinationCategoryName. Both guild categories share one
// building kind and are told apart by their branch. Dungeon, city and village categories are
// handled by DestinationList before it gets here.
bool BuildingMatches(const SettlementBuilding& building, int32_t category) {
    switch (category) {
        case 4: return building.kind == kBuildingTemple;
        case 5: return building.kind == kBuildingInn;
        case 6: return building.kind == kBuildingGuildHall && building.guildBranch == kGuildFighters;
        case 7: return building.kind == kBuildingGuildHall && building.guildBranch == kGuildMages;
        case kCastleCategory: return building.kind == kBuildingCastle;
        default: return false;
    }
}

// Where "nearest" measures from: the player outdoors, else the building or
// dungeon the player is inside.
WorldPosition ReferencePoint(GameSession& game) {
    if (game.currentInterior && game.macroWorld) {
        const SpaceKey key = game.CurrentSpaceKey();
        if (key.kind == kSpaceKindBuilding) {
            if (const SettlementWorld* settlements = SettlementWorldOf(*game.macroWorld))
                if (const SettlementBuilding* building = settlements->FindBuilding(key.id)) return building->position;
        } else if (const auto dungeons = DungeonWorldOf(*game.macroWorld)) {
            if (const DungeonSite* site = dungeons->FindSite(key.id)) return site->position;
        }
    }
    // Also reached from inside when the lookup finds no world, building or site, so there is a
    // point to measure from in those cases too.
    return game.OutdoorPlayerPosition();
}

}  // namespace

const std::vector<std::string>& DestinationCategoryName() {
    // The position in this list is the category number the constants and BuildingMatches test, so
    // inserting a name in the middle shifts the meaning of those after it.
    static const std::vector<std::string> names = {"Cave",   "Crypt",          "Mine",        "Abandoned Fort",
                                                   "Temple", "Tavern / Inn",   "Fighters Guild", "Mages Guild",
                                                   "City",   "Village",        "Castle"};
    return names;
}

std::vector<LabDestination> DestinationList(GameSession& game, int32_t category) {
    std::vector<LabDestination> list;
    // The range test has to come before the name lookup below, which indexes without a check of
    // its own.
    if (category < 0 || category >= kDestinationCategoryCount || !game.macroWorld) return list;
    const std::string& categoryName = DestinationCategoryName()[static_cast<size_t>(category)];
    if (category <= kLastDungeonCategory) {
        const auto dungeons = DungeonWorldOf(*game.macroWorld);
        if (!dungeons) return list;
        for (const DungeonSite& site : dungeons->Sites()) {
            if (site.kind != kCategoryStyle[category]) continue;
            // The arrival yaw is the site's heading turned by half a circle and is not wrapped: a
            // heading of 90 gives 270, and 200 gives 380.
            list.push_back({categoryName + " #" + std::to_string(site.id), kSpaceKindDungeon, site.id,
                            site.EntranceFrontPoint(kArrivalDistance), site.HeadingDegrees() + 180.0f});
        }
    } else {
        const SettlementWorld* settlements = SettlementWorldOf(*game.macroWorld);
        if (settlements == nullptr) return list;
        if (category == kCityCategory || category == kVillageCategory) {
            const int32_t kind = category == kCityCategory ? kSiteCity : kSiteVillage;
            // Space kind 0 marks a place without an interior; GoToDestination tests for it when
            // asked to go inside.
            for (const Settlement& settlement : settlements->settlements)
                if (settlement.siteKind == kind) list.push_back({settlement.name, 0, 0, settlement.centre, 0.0f});
        } else {
            for (const SettlementBuilding& building : settlements->buildings) {
                // Buildings without an interior or with a raised foundation are left out, so what
                // this branch lists has an interior to go into.
                if (!building.HasInterior() || building.raisedFoundation != 0 || !BuildingMatches(building, category))
                    continue;
                const size_t town = static_cast<size_t>(building.settlementIndex);
                // A negative index becomes a huge unsigned value and fails the size test, which
                // gives an empty town name instead of a read out of range.
                const std::string townName =
                    town < settlements->settlements.size() ? settlements->settlements[town].name : std::string();
                list.push_back({building.DisplayName() + " / " + townName, kSpaceKindBuilding, building.id,
                                building.DoorstepPoint(kArrivalDistance), building.HeadingDegrees() + 180.0f});
            }
        }
    }
    // Equal names keep the order the world lists them in, so an example index means the same place
    // after a rebuild. The order is by byte, not by number: "Cave #10" comes before "Cave #2".
    std::stable_sort(list.begin(), list.end(),
                     [](const LabDestination& a, const LabDestination& b) { return a.name < b.name; });
    return list;
}

bool GoToDestination(LabState& lab, GameSession& game, bool inside, bool nearest) {
    const std::vector<LabDestination> list = DestinationList(game, lab.destinationCategory);
    if (list.empty()) {
        lab.message = "No matching destination exists in this world.";
        return false;
    }
    if (nearest) {
        const WorldPosition reference = ReferencePoint(game);
        double best = std::numeric_limits<double>::infinity();
        // The winner is written to the Lab's example index, so the section goes on from that
        // entry. The strict comparison keeps the earlier entry on a tie.
        for (size_t i = 0; i < list.size(); ++i) {
            const double distance = WorldPosition::PlanarDistance(list[i].position, reference);
            if (distance < best) {
                best = distance;
                lab.destinationExample = static_cast<int32_t>(i);
            }
        }
    }
    // The index may stem from a longer list: 7 with three entries becomes 2. The empty list was
    // turned away above, so the upper bound is at least 0.
    lab.destinationExample = std::clamp(lab.destinationExample, 0, static_cast<int32_t>(list.size()) - 1);
    const LabDestination& destination = list[static_cast<size_t>(lab.destinationExample)];
    if (inside && destination.spaceKind == 0) {
        lab.message = "This category has no interior. Use Go to Entrance.";
        return false;
    }

    // Taken before anything moves, because the space key and body change with the teleport.
    // Without a body the outdoor position and a zero facing stand in.
    LabReturnPoint before{game.CurrentSpaceKey(), game.OutdoorPlayerPosition(), {}};
    if (const Entity* body = game.CurrentWorld().FindEntity(game.ActivePlayerEntityId())) {
        before.position = body->position;
        before.facing = {body->pitch, body->yaw, body->roll};
    }
    // This has to happen in the old space: ClearPreview works on the current world and skips the
    // specimen once the space key differs.
    ClearPreview(lab, game);
    const SpaceKey key = inside ? SpaceKey{static_cast<uint8_t>(destination.spaceKind), destination.spaceId}
                                : SpaceKey{};
    if (!Teleport(game, key, destination.position, {0.0f, destination.facing, 0.0f}, false, lab.message))
        return false;
    // A refused teleport leaves the earlier return point in place. A success overwrites it, so
    // after going from A to B to C the way back leads to B.
    lab.returnPoint = before;
    lab.hasReturnPoint = true;
    lab.message = "At " + destination.name + ". Temporary teleport; no save written.";
    return true;
}

bool ReturnToPreviousLocation(LabState& lab, GameSession& game) {
    if (!lab.hasReturnPoint) {
        lab.message = "No previous Lab location.";
        return false;
    }
    ClearPreview(lab, game);
    if (!Teleport(game, lab.returnPoint.space, lab.returnPoint.position, lab.returnPoint.facing, true, lab.message))
        return false;
    // The point is spent on success alone, so a refused return can be tried again.
    lab.hasReturnPoint = false;
    lab.message = "Returned to previous location and facing.";
    return true;
}

}  // namespace vantrel::Lab
