// Encoding and decoding the largest faction standing a save can hold: every
// collection at its limit (about 300000 numbers, 5 MB of text).
#include <benchmark/benchmark.h>

#include "rules/factions/faction_standing.h"

namespace vantrel {
namespace {

// Fills each looped collection up to its kMax constant with deterministic keys, so both benchmarks
// below work on the same record on every run.
FactionStanding FullRecord() {
    FactionStanding r;
    r.header = ~0ull;
    r.joinedOrganisations = {1, 2, 3};
    r.organisationReputation = {{1, -100}, {2, 0}, {3, 100}};
    for (uint64_t i = 0; i < FactionStanding::kMaxPersonReputations; ++i) {
        // Keys count down from the largest 64-bit value in steps of 7919; values cycle through
        // -100 to 100, so i = 0 gives -100, i = 200 gives 100 and i = 201 gives -100 again.
        r.personReputation[~0ull - i * 7919] = static_cast<int32_t>(i % 201) - 100;
    }
    for (uint64_t i = 0; i < FactionStanding::kMaxActorStates; ++i) {
        // Multiplying by an odd constant modulo 2^64 maps distinct i to distinct keys, scattered
        // rather than ascending.
        r.actorLimitedAttacks[i * 0x9E3779B97F4A7C15ull + 1] = static_cast<uint32_t>(i % 13);
    }
    for (uint64_t i = 1; i <= FactionStanding::kMaxHarvestedFlowers; ++i) {
        // The product is taken before the OR, which makes every key odd and therefore nonzero.
        r.harvestedFlowers.insert(i * 0xD1B54A32D192ED03ull | 1);
    }
    return r;
}

void BM_EncodeFullStanding(benchmark::State& state) {
    const FactionStanding record = FullRecord();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = record.Encode();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    // The record is const, so the last text's length stands for every iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeFullStanding)->Unit(benchmark::kMillisecond);

void BM_DecodeFullStanding(benchmark::State& state) {
    // Encoded once outside the loop, so only decoding is timed.
    const std::string text = FullRecord().Encode();
    for (auto _ : state) {
        // A fresh target each pass keeps earlier results out; constructing and destroying it is
        // timed too.
        FactionStanding decoded;
        if (!FactionStanding::Decode(decoded, text)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(decoded.harvestedFlowers.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeFullStanding)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
