#pragma once

#include "sites/dungeon/dungeon_site.h"

namespace vantrel::testing_fixtures {

// A site with explicit budgets; the id and layout seed come from `n`.
inline DungeonSite MakeSite(DungeonKind kind, int32_t version, int32_t levels, int32_t backbone, int32_t modules,
                            uint64_t n = 1) {
    DungeonSite site;
    site.id = 0x1000 + n;
    site.layoutSeed = 0xC0FFEE00ull * (n + 7) + n;
    site.kind = kind;
    site.layoutVersion = version;
    site.levelCount = levels;
    site.backboneBudget = backbone;
    site.moduleBudget = modules;
    return site;
}

}  // namespace vantrel::testing_fixtures
