// The session step in the busiest city: a game loaded on the square of the
// city with the most street lamps (the square world_snapshot draws at night),
// the whole world built as the game builds it and the tile worker running,
// stepped by GameSession::Update at 60 steps a second with the player
// standing, as the game loop steps it.
//
// BM_CityStep: ordinary steps at an hour of the day (arg: hhmm).
// BM_CityStepAtEveningSlotChange: the step whose clock crosses an evening
// slot (at: hhmm, 1800 to 2000; at 20:00 the last residents, the day guards
// and the day's workers turn home and the night guards come out) and the
// steps after it that search the walks home the crossing could not fit in.
// The time is the main thread's CPU time of the slowest of those kSlotSteps
// steps (wall time on a shared machine mostly measures the neighbours). Before each crossing the
// residents are put back out (untimed) and stepped for a game minute, so
// every one of them is out and about when the slot changes. With fresh: 1 the
// walk searcher starts each time knowing nothing of the streets, as at the
// first slot change after the player arrives; with 0 it keeps what the
// earlier crossings of the same slot taught it.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <memory>

#include "actors/people/human_entity.h"
#include "core/definitions/object_definitions.h"
#include "session/game_session.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "streaming/streamer/tile_streamer.h"
#include "tests/rules/item_test_support.h"
#include "tests/streaming/support/streaming_fixture.h"
#include "tests/support/character_art_fixture.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr uint64_t kSeed = 0x5EED0F3A11CE5EEDull;
constexpr float kStep = 1.0f / 60.0f;
constexpr uint32_t kStepsPerGameMinute = 60;  // a real second is a game minute

uint32_t SecondOf(int64_t hhmm) { return static_cast<uint32_t>(hhmm / 100 * 3600 + hhmm % 100 * 60); }

// The city whose square holds the most street lamps within 40 units.
WorldPosition BusiestSquare(const SettlementWorld& settlements) {
    WorldPosition best;
    size_t bestCount = 0;
    for (const Settlement& s : settlements.settlements) {
        if (!s.IsCity()) continue;
        size_t count = 0;
        for (const WorldPosition& lamp : settlements.streetLamps)
            if (WorldPosition::PlanarDistance(lamp, s.centre) < 40.0) ++count;
        if (count >= bestCount) {
            bestCount = count;
            best = s.centre;
        }
    }
    return best;
}

// One game for every benchmark of the run: building it takes seconds.
GameSession& CityGame() {
    static const std::unique_ptr<GameSession> game = [] {
        testing::LoadShippedCharacterArt();
        SavedGame fresh;
        fresh.seed = kSeed;
        WorldPosition square;
        {
            const GameSession newGame(ObjectDefinitionRegistry::BuiltIn(), fresh, {}, testing::GameItems(), true,
                                      true, true);
            square = BusiestSquare(*SettlementWorldOf(*newGame.macroWorld));
        }
        square.Offset({0.0f, 0.0f, 26.0f});
        square.Normalize();
        SavedGame saved = fresh;
        saved.playerPosition = square;
        auto session = std::make_unique<GameSession>(ObjectDefinitionRegistry::BuiltIn(), saved,
                                                     GameSession::LogHook{}, testing::GameItems(), true, true, false);
        session->streamer.StartWorker(testing::FlatMaterials());
        return session;
    }();
    return *game;
}

// Puts everyone whom the hour wants out back out and lets them walk for a
// game minute; the clock then reads one second before `second`, so the next
// step crosses it.
void StartBefore(GameSession& s, uint32_t second) {
    s.clock.Restore(s.clock.day, second - 1 - kStepsPerGameMinute);
    s.DespawnResidents();
    s.SyncResidents(false);
    for (uint32_t i = 0; i < kStepsPerGameMinute; ++i) s.Update(kStep, 0.0f, 0.0f);
}

// The measured step, apart so that a profiler can count it alone
// (valgrind --tool=callgrind --toggle-collect='*TimedStep*').
[[gnu::noinline]] void TimedStep(GameSession& s) {
    s.Update(kStep, 0.0f, 0.0f);
    benchmark::ClobberMemory();  // no tail call: the profiler must see the return
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

size_t Walking(const GameSession& s) {
    size_t walking = 0;
    for (const auto& [id, entity] : s.level.trackedHumans) {
        const auto* person = dynamic_cast<const HumanEntity*>(s.world.FindEntity(entity));
        if (person != nullptr && !person->path.empty()) ++walking;
    }
    return walking;
}

void BM_CityStep(benchmark::State& state) {
    GameSession& s = CityGame();
    StartBefore(s, SecondOf(state.range(0)));
    for (auto _ : state) TimedStep(s);
    state.counters["people"] = static_cast<double>(s.level.trackedHumans.size());
    state.counters["entities"] = static_cast<double>(s.world.LiveEntityCount());
}
BENCHMARK(BM_CityStep)->ArgName("at")->Arg(1200)->Arg(2200)->Unit(benchmark::kMicrosecond);

// The crossing step and the ones after it, a sixth of a second in all: the
// residents' searches spread over a few steps.
constexpr int kSlotSteps = 10;

void BM_CityStepAtEveningSlotChange(benchmark::State& state) {
    GameSession& s = CityGame();
    const uint32_t slot = SecondOf(state.range(0));
    const bool fresh = state.range(1) != 0;
    size_t before = 0;
    size_t walkingAfterFirst = 0;
    size_t walking = 0;
    double crossing = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (fresh) s.walkSearcher.reset();
        StartBefore(s, slot);
        before = s.level.trackedHumans.size();
        state.ResumeTiming();
        double slowest = 0.0;
        for (int i = 0; i < kSlotSteps; ++i) {
            const double start = ThreadSeconds();
            TimedStep(s);
            const double seconds = ThreadSeconds() - start;
            slowest = std::max(slowest, seconds);
            if (i == 0) {
                crossing += seconds;
                state.PauseTiming();
                walkingAfterFirst = Walking(s);
                state.ResumeTiming();
            }
        }
        state.SetIterationTime(slowest);
        state.PauseTiming();
        walking = Walking(s);
        state.ResumeTiming();
    }
    state.counters["people"] = static_cast<double>(before);
    state.counters["crossing_ms"] = 1000.0 * crossing / static_cast<double>(state.iterations());
    state.counters["paths_first"] = static_cast<double>(walkingAfterFirst);
    state.counters["home_paths"] = static_cast<double>(walking);
}
BENCHMARK(BM_CityStepAtEveningSlotChange)
    ->ArgNames({"at", "fresh"})
    ->ArgsProduct({{1800, 1830, 1900, 1930, 2000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

}  // namespace
}  // namespace vantrel
