// seed_campaign COUNT [FIRST_SEED]: the world builds of COUNT new games,
// each through PrepareWorldCandidate, the step the new-game flow runs per
// candidate (terrain, civilisation, settlements, dungeons, townspeople,
// history, the first tiles and the starting kit). Seeds come from the
// system's random source as in the game, or FIRST_SEED, FIRST_SEED + 1, ...
// A refused seed is reported with its reason and the next candidate is
// stirred from it as the new-game flow does, up to its candidate limit.
// The character sets are read from the run folder's characters/ (the
// build's unless VANTREL_RUN_DIR is set). One line per game: the seed, the candidates tried, the wall time and the
// process's resident memory after the game is dropped; then a verdict.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "actors/art/character_art_registry.h"
#include "core/definitions/object_definitions.h"
#include "core/math/hash.h"
#include "core/math/tile_data.h"
#include "platform/diagnostics/startup_diagnostics.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "ui/screens/front_end.h"
#include "ui/screens/world_build.h"

namespace {

using namespace vantrel;

bool ParseU64(const char* text, uint64_t& value) {
    char* end = nullptr;
    value = std::strtoull(text, &end, 0);
    return end != text && *end == '\0';
}

double ResidentMiB() {
    const MemoryCounters memory = ReadMemoryCounters();
    return memory.valid ? static_cast<double>(memory.workingSet) / (1024.0 * 1024.0) : -1.0;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t count = 0;
    uint64_t first = 0;
    if (argc < 2 || argc > 3 || !ParseU64(argv[1], count) || count == 0 || (argc == 3 && !ParseU64(argv[2], first))) {
        std::fprintf(stderr, "usage: seed_campaign COUNT [FIRST_SEED]\n");
        return 2;
    }
    const bool fixed = argc == 3;

    // Townspeople are dressed from the generated character sets, as in the
    // game: a world whose roles have no complete set is refused.
    const char* runDir = std::getenv("VANTREL_RUN_DIR");
    const std::filesystem::path folder = runDir != nullptr ? runDir : VANTREL_DEFAULT_RUN_DIR;
    CharacterArtRegistry::Instance().Load(folder / "characters");
    std::printf("character sets: %zu from %s\n", CharacterArtRegistry::Instance().Sets().size(),
                (folder / "characters").c_str());

    ItemRegistry items = ItemRegistry::LoadCompiledDefaults();
    items.AddRankedVariants();
    items.Freeze();

    FrontEndState state;
    WorldBuildServices& services = state.services;
    services.objects = &ObjectDefinitionRegistry::BuiltIn();
    services.items = &items;
    services.terrain = true;
    services.civilisation = true;

    uint64_t prepared = 0;
    uint64_t refusals = 0;
    uint64_t abandoned = 0;
    double slowest = 0.0;
    double totalSeconds = 0.0;
    for (uint64_t game = 0; game < count; ++game) {
        uint64_t seed = fixed ? first + game : NewWorldSeed();
        std::set<uint64_t> tried;
        int32_t attempts = 0;
        bool ok = false;
        bool retry = true;
        const auto start = std::chrono::steady_clock::now();
        while (!ok && retry && attempts < kMaxWorldCandidates) {
            while (tried.count(seed) != 0) seed = HashMix64(seed + static_cast<uint64_t>(attempts) + 1);
            tried.insert(seed);
            ++attempts;
            std::string rejection;
            try {
                ok = PrepareWorldCandidate(state, seed, std::nullopt, &rejection, &retry);
            } catch (const std::exception& e) {
                // The flow lets cancellation and exhaustion through; either
                // here ends the campaign as it would end the new game.
                std::printf("game %3" PRIu64 "  seed %020" PRIu64 "  ABORTED: %s\n", game + 1, seed, e.what());
                return 1;
            }
            if (!ok) {
                ++refusals;
                std::printf("game %3" PRIu64 "  seed %020" PRIu64 "  refused (%s)%s\n", game + 1, seed,
                            rejection.c_str(), retry ? ", next candidate" : ", not seed-dependent");
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (state.preparedGame) state.preparedGame->streamer.StopWorker();
        state.preparedGame.reset();
        state.runningGame.reset();
        totalSeconds += seconds;
        if (seconds > slowest) slowest = seconds;
        if (ok) {
            ++prepared;
        } else {
            ++abandoned;
        }
        std::printf("game %3" PRIu64 "  seed %020" PRIu64 "  %s after %d candidate%s  %.2f s  resident %.0f MiB\n",
                    game + 1, seed, ok ? "ready" : "ABANDONED", attempts, attempts == 1 ? "" : "s", seconds,
                    ResidentMiB());
        std::fflush(stdout);
    }
    std::printf("%" PRIu64 " games: %" PRIu64 " worlds ready, %" PRIu64 " refused candidates, %" PRIu64
                " abandoned; mean %.2f s, slowest %.2f s\n",
                count, prepared, refusals, abandoned, totalSeconds / static_cast<double>(count), slowest);
    return abandoned == 0 ? 0 : 1;
}
