/*
 * Drives the making of a new game through its outcomes: a prepared world, a retry on another seed,
 * giving up, a cancel and exhausted memory, then compares the diagnostic counters of a terrain
 * session with sums taken by hand. The new game tests build a FlatFrontEnd and install a
 * finishWorld or progress hook that counts, spoils or aborts a candidate. Hooks must be in place
 * before the build starts, since it runs to its end inside that one call. The outcome is then read
 * from the mode, screen, status message and preparedGame of the state.
 */
#include "ui/screens/world_build.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/definitions/object_definitions.h"
#include "core/math/hash.h"
#include "core/progress/generation_progress.h"
#include "rules/items/item_registry.h"
#include "platform/diagnostics/startup_diagnostics.h"
#include "session/game_session.h"
#include "streaming/streamer/tile_streamer.h"
#include "tests/rules/item_test_support.h"
#include "tests/support/character_art_fixture.h"
#include "ui/screens/front_end.h"

namespace vantrel {
namespace {

constexpr uint64_t kBuildSeed = 424242;

// A front end whose worlds are flat (no terrain, no civilisation), so a
// candidate builds in milliseconds; the seed source gives `seeds` in turn and
// then repeats the last.
struct FlatFrontEnd {
    FrontEndState state;
    std::vector<uint64_t> seeds{kBuildSeed};
    // Counts every call of the seed source, also those past the end of the list, so a test can
    // read from it how many draws took place.
    size_t drawn = 0;
    std::vector<std::string> log;
    // Nothing here raises it; it counts only when a test installs a finishWorld hook that does.
    int finished = 0;

    // The lambdas keep this object's address, so it must stay where it was built: a copy would
    // still log into and draw from the first one. The registry is kept by address too and has to
    // outlive the front end.
    explicit FlatFrontEnd(const ItemRegistry& items = testing::GameItems()) {
        WorldBuildServices& services = state.services;
        services.objects = &ObjectDefinitionRegistry::BuiltIn();
        services.items = &items;
        services.terrain = false;
        services.civilisation = false;
        services.log = [this](const std::string& line) { log.push_back(line); };
        // With seeds {11, 12} the draws give 11, 12, 12 and so on. The list must hold at least one
        // seed, as size() - 1 would wrap around on an empty one.
        services.seedSource = [this] { return seeds[std::min(drawn++, seeds.size() - 1)]; };
        state.startNewGame = [](FrontEndState& s) { StartNewGame(s); };
    }
};

TEST(NewGame, AFixedSeedPreparesAWorldAndOpensTheNamePage) {
    FlatFrontEnd front;
    FrontEndState& state = front.state;
    front.state.services.finishWorld = [&front](GameSession&) { ++front.finished; };
    HandleMenuCommand(state, MenuCommand::Confirm);  // NEW GAME
    ASSERT_TRUE(state.preparedGame);
    // The new world waits in preparedGame while the name page is open; no game is running yet.
    EXPECT_FALSE(state.runningGame);
    EXPECT_EQ(state.preparedGame->seed, kBuildSeed);
    EXPECT_EQ(state.lastSeed, kBuildSeed);
    EXPECT_EQ(front.finished, 1);
    EXPECT_FALSE(state.prepareOnly);
    EXPECT_EQ(state.mode, AppMode::CharacterCreation);
    EXPECT_EQ(state.screen, ScreenId::CreateCharacter);
    EXPECT_EQ(state.creationPage, 0);
    EXPECT_EQ(state.draftCharacter.name, "");
    EXPECT_EQ(state.progress.stage, "World ready");
    EXPECT_DOUBLE_EQ(state.progress.fraction, 1.0);
    EXPECT_EQ(front.log.front(), "New Game seed: " + std::to_string(kBuildSeed));
    // The kit is carried, the vitals are full.
    const GameSession& game = *state.preparedGame;
    EXPECT_EQ(game.inventory.List().size(), 3u);
    EXPECT_EQ(game.vitals.health, game.vitals.maxHealth);
    EXPECT_EQ(game.vitals.mana, game.vitals.maxMana);
    // An effective attribute of 50 would give (50 + 10) * 5 = 300. The value is read from the
    // game's own profile, so the check does not depend on the default attributes.
    EXPECT_EQ(game.vitals.maxFatigue, (game.profile.EffectiveAttribute(2, 0) + 10) * 5);
    // The ground kit lies in a row 8 units north of the origin of tile (0, 0).
    std::vector<std::pair<std::string, float>> ground;
    for (const auto& entry : game.worldItems) {
        const WorldItemRecord& record = entry.second;
        const ItemInstance* item = game.itemStore.Find(record.id);
        ASSERT_NE(item, nullptr);
        ground.emplace_back(item->definitionId + " x" + std::to_string(item->quantity), record.position.localX);
        EXPECT_EQ(record.position.tileX, 0);
        EXPECT_FLOAT_EQ(record.position.localZ, -8.0f);
    }
    // The pairs stand in the order in which worldItems is walked, so the comparison fixes that
    // order as well as the 3 unit spacing.
    EXPECT_EQ(ground, (std::vector<std::pair<std::string, float>>{
                          {"iron_sword x1", -3.0f}, {"leather_armour x1", 0.0f}, {"health_potion x3", 3.0f}}));
}

TEST(NewGame, ARepeatedSeedIsStirredAndTheFailedCandidateIsGone) {
    FlatFrontEnd front;
    FrontEndState& state = front.state;
    // The first candidate fails after its world was built; the source then
    // gives the same seed again.
    state.services.finishWorld = [&front](GameSession&) {
        // The old value is tested, so only the first call throws and the second candidate goes
        // through.
        if (front.finished++ == 0) throw std::runtime_error("River crosses the start");
    };
    StartNewGame(state);
    ASSERT_TRUE(state.preparedGame);
    // The repeated seed 424242 is not used as it is: the second candidate gets the hash of 424242
    // + 2 = 424244.
    EXPECT_EQ(state.preparedGame->seed, HashMix64(kBuildSeed + 2));
    EXPECT_EQ(state.lastSeed, HashMix64(kBuildSeed + 2));
    EXPECT_EQ(state.creationPage, 0);
    // The reason for the first failure must not linger once a later candidate succeeds.
    EXPECT_EQ(state.statusMessage, "");
}

TEST(NewGame, ACandidateWhoseRecordFailsValidationGivesWayToTheNextSeed) {
    FlatFrontEnd front;
    FrontEndState& state = front.state;
    front.seeds = {11, 12};
    state.services.finishWorld = [&front](GameSession& game) {
        // The hook returns normally here, so the candidate has to be turned down by a check made
        // after finishWorld, not by an exception.
        if (front.finished++ == 0) game.macroWorldVersion = 9;  // no world is made with that
    };
    StartNewGame(state);
    ASSERT_TRUE(state.preparedGame);
    EXPECT_EQ(state.preparedGame->seed, 12u);
    EXPECT_EQ(front.finished, 2);
    EXPECT_EQ(state.mode, AppMode::CharacterCreation);
}

TEST(NewGame, CandidatesStopAtSixteenAndTheTitleSaysWhy) {
    FlatFrontEnd front;
    FrontEndState& state = front.state;
    front.seeds = {1, 2, 3};
    state.services.finishWorld = [&front](GameSession&) {
        ++front.finished;
        throw std::runtime_error("Snapshot invalid");
    };
    StartNewGame(state);
    // Three seeds serve all the candidates: from the fourth draw on the source repeats 3, and
    // those repeats must neither end the search early nor escape the limit.
    EXPECT_EQ(front.finished, kMaxWorldCandidates);
    EXPECT_EQ(state.mode, AppMode::MainMenu);
    EXPECT_EQ(state.screen, ScreenId::Title);
    EXPECT_EQ(state.statusMessage, "Could not prepare a world: Snapshot invalid");
    EXPECT_FALSE(state.preparedGame);
    EXPECT_FALSE(state.prepareOnly);
}

TEST(NewGame, AKitNoSeedCanMendEndsAfterOneCandidate) {
    // A frozen registry without definitions cannot supply the starting kit, whatever the seed.
    ItemRegistry empty;
    empty.Freeze();
    FlatFrontEnd front(empty);
    FrontEndState& state = front.state;
    state.services.finishWorld = [&front](GameSession&) { ++front.finished; };
    StartNewGame(state);
    // One draw shows that the failure was taken as independent of the seed; otherwise the search
    // would go on to further candidates.
    EXPECT_EQ(front.drawn, 1u);
    EXPECT_EQ(front.finished, 0);
    EXPECT_EQ(state.mode, AppMode::MainMenu);
    // rfind with position 0 matches only at the start, so this tests the prefix; the size check
    // after it demands that a reason follows.
    EXPECT_EQ(state.statusMessage.rfind("Could not prepare a world: ", 0), 0u) << state.statusMessage;
    EXPECT_GT(state.statusMessage.size(), std::string("Could not prepare a world: ").size());
}

TEST(NewGame, AnInvalidCharacterIsRejectedBeforeAnyBuild) {
    FlatFrontEnd front;
    FrontEndState& state = front.state;
    state.prepareOnly = true;
    CharacterProfile character;
    character.name.clear();
    std::string rejection;
    // Starts as true so that the check below proves the call itself cleared it.
    bool seedDependent = true;
    EXPECT_FALSE(PrepareWorldCandidate(state, 7, character, &rejection, &seedDependent));
    EXPECT_FALSE(seedDependent);
    EXPECT_NE(rejection, "");
    EXPECT_EQ(state.mode, AppMode::MainMenu);  // the loading screen never opened
    EXPECT_FALSE(state.preparedGame);
}

TEST(NewGame, CancelAndExhaustedMemoryReturnToTheTitle) {
    {
        FlatFrontEnd front;
        FrontEndState& state = front.state;
        // The callback runs in the middle of the build, the only moment at which the loading
        // screen can be observed. Throwing from it unwinds the build as a cancel.
        state.progress.callback = [&state](const GenerationProgress& progress) {
            EXPECT_EQ(state.mode, AppMode::Loading);
            EXPECT_EQ(state.screen, ScreenId::LoadingWorld);
            if (progress.stage == "Preparing character") throw GenerationCancelled();
        };
        StartNewGame(state);
        EXPECT_EQ(state.mode, AppMode::MainMenu);
        EXPECT_EQ(state.screen, ScreenId::Title);
        // A cancel is the player's choice and leaves no message, unlike the failures.
        EXPECT_EQ(state.statusMessage, "");
        EXPECT_FALSE(state.preparedGame);
        EXPECT_EQ(front.drawn, 1u);  // no second candidate after a cancel
    }
    {
        FlatFrontEnd front;
        FrontEndState& state = front.state;
        // Stands in for memory running out during a build; it gets its own message instead of the
        // "Could not prepare a world" prefix.
        state.services.finishWorld = [](GameSession&) { throw std::bad_alloc(); };
        StartNewGame(state);
        EXPECT_EQ(state.mode, AppMode::MainMenu);
        EXPECT_EQ(state.statusMessage, "Not enough memory. Close other applications and try again.");
        EXPECT_FALSE(state.preparedGame);
    }
}

TEST(NewGame, ALanGameGoesStraightToTheNamePage) {
    FlatFrontEnd front;
    FrontEndState& state = front.state;
    state.lan.newLanGame = true;
    StartNewGame(state);
    // No seed is drawn and no world prepared, so the name page must work with preparedGame empty.
    EXPECT_EQ(front.drawn, 0u);
    EXPECT_FALSE(state.preparedGame);
    EXPECT_EQ(state.mode, AppMode::CharacterCreation);
    EXPECT_EQ(state.screen, ScreenId::CreateCharacter);
    EXPECT_EQ(state.draftCharacter.name, "");
}

// The diagnostics log's counters of a new game on real terrain: each
// resident tile with its mesh, foliage and rocks, the live entities of the level and the textures the caller counted.
TEST(WorldBuildDiagnostics, TheCountersOfANewGameOnTerrain) {
    testing::LoadShippedCharacterArtOnce();
    SavedGame saved;
    saved.seed = kBuildSeed;
    GameSession game(ObjectDefinitionRegistry::BuiltIn(), saved, {}, testing::GameItems(), true, true, true);
    size_t foliage = 0;
    size_t rocks = 0;
    for (const auto& [coord, tile] : game.streamer.ResidentTiles()) {
        ASSERT_NE(tile.heightMesh, nullptr);
        // Foliage is counted by instance, not by layer: two layers of 5 and 7 add 12.
        for (const auto& layer : tile.flora) foliage += layer.instances.size();
        rocks += tile.rocks.size();
    }
    const DiagnosticCounters counters = SessionDiagnosticCounters(game, 97);
    // Without this the equalities below would also hold for a session with no resident tiles.
    EXPECT_GT(counters.tiles, 0u);
    EXPECT_EQ(counters.tiles, game.streamer.ResidentTiles().size());
    // Equal because the loop above found a height mesh on each resident tile.
    EXPECT_EQ(counters.meshes, counters.tiles);
    EXPECT_GT(foliage, 0u);
    EXPECT_EQ(counters.foliage, foliage);
    EXPECT_EQ(counters.rocks, rocks);
    EXPECT_EQ(counters.entities, game.world.LiveEntityCount());
    // The texture count is passed through from the caller, and is 0 when the argument is left out.
    EXPECT_EQ(counters.textures, 97u);
    EXPECT_EQ(SessionDiagnosticCounters(game).textures, 0u);
}

}  // namespace
}  // namespace vantrel
