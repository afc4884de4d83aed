// history_check FIRST_SEED COUNT [THREADS]: builds the version-5 world of
// each seed from FIRST_SEED on (terrain, civilisation layout, settlements,
// dungeons, townspeople) and its recorded history with the game's density,
// and prints one line per seed: the present year, the counts, the history's
// digest, or the error that stopped the build. Compare two runs' output to
// check that a seed always gives the same history, for any thread count.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/population/settlement_population.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/history/world_history.h"
#include "worldgen/terrain/macro_world.h"

namespace {

bool ParseU64(const char* text, uint64_t& value) {
    char* end = nullptr;
    value = std::strtoull(text, &end, 0);
    return end != text && *end == '\0';
}

int Usage() {
    std::fprintf(stderr, "usage: history_check FIRST_SEED COUNT [THREADS]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vantrel;
    uint64_t first = 0;
    uint64_t count = 0;
    uint64_t threads = 0;
    if (argc < 3 || argc > 4 || !ParseU64(argv[1], first) || !ParseU64(argv[2], count)) return Usage();
    if (argc == 4 && (!ParseU64(argv[3], threads) || threads > 64)) return Usage();
    const unsigned t = static_cast<unsigned>(threads);
    int invalid = 0;
    int failed = 0;
    for (uint64_t seed = first; seed < first + count; ++seed) {
        try {
            MacroWorld macro(seed, 5, false, t);
            const WorldSites layout(macro, CivilisationCounts{}, t);
            const std::shared_ptr<const SettlementWorld> settlements = BuildSettlementWorld(macro, layout);
            const std::shared_ptr<const DungeonWorld> dungeons =
                BuildDungeonWorld(macro, layout, DungeonPlacementLimits{});
            const SettlementPopulation population(*settlements, PopulationConfig{});
            const WorldHistory history(seed, layout, *settlements, *dungeons, population, HistoryDensity{}, t);
            std::printf("seed %" PRIu64 ": Year %d, %zu entities, %zu rulers, %zu events, digest %016" PRIx64 "\n",
                        seed, history.PresentYear(), history.Entities().size(), history.Persons().size(),
                        history.Events().size(), WorldHistoryDigest(history));
        } catch (const std::exception& error) {
            const std::string message = error.what();
            if (message.rfind("INVALID HISTORY: ", 0) == 0) {
                ++invalid;
            } else {
                ++failed;
            }
            std::printf("seed %" PRIu64 ": %s\n", seed, message.c_str());
        }
        std::fflush(stdout);
    }
    std::printf("%" PRIu64 " seeds: %d invalid histories, %d other failures\n", count, invalid, failed);
    return invalid + failed == 0 ? 0 : 1;
}
