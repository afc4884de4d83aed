#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/diagnostics/startup_diagnostics.h"
#include "rules/character/character_profile.h"

namespace vantrel {

class GameSession;
class ItemRegistry;
class ObjectDefinitionRegistry;
struct FrontEndState;

// What every world build needs from start-up: the registries, the saves
// folder, the log sink, the seed source, the two world switches and the hook
// that finishes a new session's graphics. The Application fills it once;
// the registries must outlive the FrontEndState that holds it.
struct WorldBuildServices {
    const ObjectDefinitionRegistry* objects = nullptr;  // null: no world can be built
    const ItemRegistry* items = nullptr;                // null: no world can be built, slots read as empty
    std::filesystem::path savesDir;
    std::function<void(const std::string&)> log;  // the main log; may be empty
    std::function<uint64_t()> seedSource;         // a fresh random seed per call; empty gives seed 1
    bool terrain = true;
    bool civilisation = true;
    std::function<void(GameSession&)> finishWorld;  // may be empty
};

// A new game gives up after this many world candidates, so that a failure
// no seed can avoid does not keep the loading screen up for ever.
inline constexpr int32_t kMaxWorldCandidates = 16;

// NEW GAME: ends any game, then builds world candidates from fresh seeds
// behind the loading screen until one is kept as the prepared game, and
// opens the first character-creation page. A cancel (Esc, closed window)
// returns to the main menu; so does running out of memory, with "Not enough
// memory. Close other applications and try again.", and so does the 16th
// rejected candidate or a rejection no other seed can change (an invalid
// character, a starting kit the item registry refuses), with "Could not
// prepare a world: " + the last rejection. Failures outside the world build
// pass on to the caller.
void StartNewGame(FrontEndState& state);

// One candidate, with `prepareOnly` set: builds a session from `seed` (a
// fresh one when none), gives and lays out the starting kit, and keeps the
// session as the prepared game. False, with "Seed rejected: <message>" in
// the diagnostics log and the partly built game gone, when anything but a
// cancel or an allocator failure stops it; `rejection` then holds the
// message and `seedDependent` whether another seed could do better.
// GenerationCancelled and std::bad_alloc pass on.
bool PrepareWorldCandidate(FrontEndState& state, std::optional<uint64_t> seed,
                           std::optional<CharacterProfile> profile, std::string* rejection = nullptr,
                           bool* seedDependent = nullptr);

// The shared start of every world build: sound stopped, the progress reset
// to "Preparing your world" (scaled to 0.9 when a finishing hook follows),
// and the loading screen shown.
void BeginLoadingWorld(FrontEndState& state);

// The shared end of every world build; takes the new game. With
// `prepareOnly` the game's captured record must validate, its streaming
// worker stops and it waits as the prepared game; otherwise it becomes the
// running game and play begins. Throws (destroying the game) when the
// finishing hook or the validation fails.
void FinishWorldBuild(FrontEndState& state, std::unique_ptr<GameSession> game);

// Play begins in the running game: the screen value Inventory under the
// mode Playing, with an empty status line and no quest tracked. The one place every way into a
// new running game (a finished build, "Start" on the review page) ends.
void EnterPlay(FrontEndState& state);

// The diagnostics log's view of a game: its resident tiles with their
// meshes, foliage and rocks, the tile worker's queue, the live entities of
// its current level and the `textures` the caller counted (0 before the
// graphics hold any of this game).
DiagnosticCounters SessionDiagnosticCounters(GameSession& game, uint64_t textures = 0);

}  // namespace vantrel
