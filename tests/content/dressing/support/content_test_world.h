#pragma once

// One generated world for the content tests that need real terrain, towns,
// roads and dungeons: a version-5 continent with its civilisation layout,
// settlement world and dungeon world. Built once per test process (slow:
// many seconds in a sanitizer build), so each test that uses it checks many
// things at once.

#include <cstdint>
#include <memory>

#include "core/math/world_position.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel::testing {

inline constexpr uint64_t kContentWorldSeed = 0x5EED0F3A11CE5EEDull;

struct ContentTestWorld {
    std::unique_ptr<MacroWorld> macro;
    std::shared_ptr<const WorldSites> sites;
    const SettlementWorld* settlements = nullptr;
    std::shared_ptr<const DungeonWorld> dungeons;
};

inline const ContentTestWorld& SharedContentWorld() {
    static const ContentTestWorld world = [] {
        ContentTestWorld w;
        w.macro = std::make_unique<MacroWorld>(kContentWorldSeed, 5, false);
        w.sites = std::make_shared<const WorldSites>(*w.macro, CivilisationCounts{});
        w.settlements = BuildSettlementWorld(*w.macro, *w.sites).get();
        w.dungeons = BuildDungeonWorld(*w.macro, *w.sites, DungeonPlacementLimits{});
        return w;
    }();
    return world;
}

// The tile of the first city's centre.
inline TileCoord FirstCityTile(const ContentTestWorld& w) {
    for (const Settlement& s : w.settlements->settlements) {
        if (s.IsCity()) return s.centre.Tile();
    }
    return {};
}

}  // namespace vantrel::testing
