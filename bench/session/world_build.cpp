// Seed to playable world: a new game's session built whole, as the loading
// screen waits for it (terrain, civilisation layout, settlements, dungeons,
// townspeople, recorded history, the player's first 25 tiles and the distant
// landscape at the default graphics level), timed stage by stage from the
// progress reports. Arg: CPUs the process may use (0: all it has); the
// generators use one thread per usable CPU. The label carries the digest of
// every stage, which must not change with the CPU count.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/definitions/object_definitions.h"
#include "core/progress/generation_progress.h"
#include "session/game_session.h"
#include "sites/dungeon/dungeon_digest.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_digest.h"
#include "tests/rules/item_test_support.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/world_build_digest.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/civilisation/world_sites_digest.h"
#include "worldgen/history/world_history.h"
#include "worldgen/terrain/macro_world.h"
#include "worldgen/terrain/macro_world_digest.h"

namespace vantrel {
namespace {

constexpr uint64_t kSeed = 0x5EED0F3A11CE5EEDull;

// The stage texts that open each timed bucket, in build order; a report
// belongs to the last bucket whose opening text has been seen.
struct Bucket {
    const char* opens;
    const char* counter;
};
constexpr Bucket kBuckets[] = {
    {"Generating terrain", "terrain_s"},
    {"Surveying civilisation sites", "layout_s"},
    {"Fabricating settlements", "settlements_s"},
    {"Placing wilderness dungeons", "dungeons_s"},
    {"Generating population", "population_s"},
    {"Generating recorded history", "history_s"},
    {"Finalizing player and resident tiles", "tiles_s"},
    {"Preparing distant landscape", "distant_s"},
};
constexpr size_t kBucketCount = sizeof kBuckets / sizeof kBuckets[0];

// Narrows the process to its first `cpus` CPUs (0: leaves it); restores the
// mask it found when it goes.
class CpuLimit {
public:
    explicit CpuLimit(unsigned cpus) {
        sched_getaffinity(0, sizeof saved_, &saved_);
        if (cpus == 0) return;
        cpu_set_t narrow;
        CPU_ZERO(&narrow);
        unsigned taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < cpus; ++cpu) {
            if (!CPU_ISSET(cpu, &saved_)) continue;
            CPU_SET(cpu, &narrow);
            ++taken;
        }
        sched_setaffinity(0, sizeof narrow, &narrow);
    }
    ~CpuLimit() { sched_setaffinity(0, sizeof saved_, &saved_); }
    CpuLimit(const CpuLimit&) = delete;
    CpuLimit& operator=(const CpuLimit&) = delete;

private:
    cpu_set_t saved_;
};

void BM_NewGameWorldVersion5(benchmark::State& state) {
    testing::LoadShippedCharacterArt();
    const CpuLimit limit(static_cast<unsigned>(state.range(0)));
    std::string label;
    for (auto _ : state) {
        state.PauseTiming();
        ClearWorldSitesCache();  // a fresh seed: nothing to reuse
        state.ResumeTiming();
        using Clock = std::chrono::steady_clock;
        double seconds[kBucketCount] = {};
        size_t bucket = 0;
        Clock::time_point mark = Clock::now();
        const Clock::time_point start = mark;
        GenerationProgress progress;
        progress.callback = [&](const GenerationProgress& p) {
            for (size_t b = bucket + 1; b < kBucketCount; ++b) {
                if (p.stage != kBuckets[b].opens) continue;
                const Clock::time_point now = Clock::now();
                seconds[bucket] += std::chrono::duration<double>(now - mark).count();
                mark = now;
                bucket = b;
                break;
            }
        };
        std::unique_ptr<GameSession> session;
        {
            ProgressSinkScope scope(&progress);
            SavedGame saved;
            saved.seed = kSeed;
            session = std::make_unique<GameSession>(ObjectDefinitionRegistry::BuiltIn(), saved, nullptr,
                                                    testing::GameItems(), true, true, true);
        }
        const Clock::time_point end = Clock::now();
        seconds[bucket] += std::chrono::duration<double>(end - mark).count();
        for (size_t b = 0; b < kBucketCount; ++b) state.counters[kBuckets[b].counter] = seconds[b];
        state.counters["total_s"] = std::chrono::duration<double>(end - start).count();

        state.PauseTiming();
        const GameSession& s = *session;
        char text[160];
        std::snprintf(text, sizeof text,
                      "%016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64,
                      HeightMapDigest(s.macroWorld->Heights()), WorldSitesDigest(*s.sites),
                      SettlementWorldDigest(*SettlementWorldOf(*s.macroWorld)),
                      DungeonWorldDigest(*DungeonWorldOf(*s.macroWorld)), WorldHistoryDigest(*s.history),
                      testing::ResidentTilesDigest(s.streamer, s.world));
        label = text;
        session.reset();  // teardown is not part of the wait
        state.ResumeTiming();
    }
    state.SetLabel(label);
}
BENCHMARK(BM_NewGameWorldVersion5)
    ->ArgName("cpus")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
}  // namespace vantrel
