// Saving and loading a game: the bytes of a typical save and of one grown
// toward the format's limits (a faction standing of megabytes), how long the
// writer and the reader take, and the whole atomic slot write with its sync
// and read-back. Counter "bytes": the save file's size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "save/reader/save_reader.h"
#include "save/slots/save_slots.h"
#include "save/writer/save_writer.h"
#include "tests/save/saved_game_samples.h"

namespace vantrel {
namespace {

using testing::GameItems;

// Arg 0: the typical save; 1: the near-limit one.
const SavedGame& Sample(int64_t which) {
    static const SavedGame typical = testing::TypicalSave();
    static const SavedGame nearLimit = testing::NearLimitSave();
    return which == 0 ? typical : nearLimit;
}

std::vector<uint8_t> Bytes(const SavedGame& game) {
    std::vector<uint8_t> bytes;
    std::string message;
    if (!SerializeSavedGame(game, bytes, message, GameItems())) throw std::runtime_error(message);
    return bytes;
}

void BM_SaveSerialize(benchmark::State& state) {
    const SavedGame& game = Sample(state.range(0));
    size_t size = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = Bytes(game);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SaveSerialize)->ArgName("near_limit")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveParse(benchmark::State& state) {
    const std::vector<uint8_t> bytes = Bytes(Sample(state.range(0)));
    for (auto _ : state) {
        SavedGame game;
        std::string message;
        if (!ParseSavedGame(bytes, game, message, GameItems())) state.SkipWithError(message.c_str());
        benchmark::DoNotOptimize(game.seed);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveParse)->ArgName("near_limit")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Serialise, back up, write and sync the temporary file, read it back, rename.
void BM_SaveSlotWrite(benchmark::State& state) {
    const SavedGame& game = Sample(state.range(0));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vantrel_bench_saves_" + std::to_string(getpid()));
    const std::filesystem::path slot = SaveSlotPath(folder, 1);
    for (auto _ : state) {
        std::string message;
        if (!WriteSaveAtomically(slot, game, message, GameItems())) state.SkipWithError(message.c_str());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(slot));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveSlotWrite)->ArgName("near_limit")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
