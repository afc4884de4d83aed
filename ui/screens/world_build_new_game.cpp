// NEW GAME: world candidates from fresh seeds until one is kept, then the
// character-creation pages.
#include <algorithm>
#include <new>
#include <set>
#include <stdexcept>

#include "core/math/hash.h"
#include "core/math/vec3.h"
#include "core/progress/generation_progress.h"
#include "platform/diagnostics/startup_diagnostics.h"
#include "rules/character/attributes.h"
#include "rules/character/character_validation.h"
#include "session/game_session.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/civilisation/world_sites.h"
#include "ui/screens/character_creation.h"
#include "ui/screens/front_end.h"
#include "ui/screens/world_build.h"

namespace vantrel {

namespace {

// One stack given straight to the player through GiveItem. A refused id or quantity ends the whole
// search for a world, not just the current candidate.
struct KitItem {
    const char* id;
    uint32_t quantity;
};

// What every new character carries.
constexpr KitItem kInventoryKit[] = {{"iron_sword", 1}, {"leather_armour", 1}, {"health_potion", 5}};

// One stack laid down through PlaceWorldItem. Pieces differ only in x; height and z come from the
// two constants below.
struct GroundKitItem {
    const char* id;
    uint32_t quantity;
    float xOffset;  // units from the start place along x
};

// What lies on the ground 8 units north of the start, in a row.
constexpr GroundKitItem kGroundKit[] = {{"iron_sword", 1, -3.0f}, {"leather_armour", 1, 0.0f}, {"health_potion", 3, 3.0f}};
// Added to the y of the first site, or used as y itself when the kit falls back to tile (0, 0).
constexpr float kGroundKitHeight = 0.195f;
constexpr float kGroundKitZ = -8.0f;

// A failure that no other seed can mend: the candidate loop ends at once.
class SeedIndependentFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A new character starts with everything full.
void SetStartingVitals(SavedGame& saved, const CharacterProfile& character) {
    // Health comes from the derived stats; the other two are worked out here. Intelligence 40
    // gives 40 * 10 = 400 mana, and agility 40 gives (40 + 10) * 5 = 250 fatigue.
    const int32_t health = ComputeDerivedStats(character).maxHealth;
    const int32_t mana = character.EffectiveAttribute(kAttributeIntelligence, 0) * 10;
    const int32_t fatigue = (character.EffectiveAttribute(kAttributeAgility, 0) + 10) * 5;
    saved.vitals.health = health;
    saved.vitals.maxHealth = health;
    saved.vitals.mana = mana;
    saved.vitals.maxMana = mana;
    saved.vitals.fatigue = fatigue;
    saved.vitals.maxFatigue = fatigue;
}

// Where one piece of the ground kit goes: beside the first site of the
// civilisation layout in a whole world, else beside the origin of tile (0, 0).
WorldPosition GroundKitPlace(GameSession& game, const WorldBuildServices& services, float xOffset) {
    const Vec3 offset{xOffset, kGroundKitHeight, kGroundKitZ};
    // Sites are consulted only with both switches on; a missing or empty layout falls through to
    // the origin as well.
    if (services.terrain && services.civilisation) {
        const std::shared_ptr<const WorldSites>& sites = game.GetWorldSites();
        if (sites && !sites->sites.empty()) {
            // A copy, because Offset moves the place it is called on and the site itself must stay
            // put for the next piece.
            WorldPosition place = sites->sites.front().position;
            // A plain runtime_error, so the rejection counts as seed-dependent and StartNewGame
            // tries another world.
            if (!place.Offset(offset)) throw std::runtime_error("Invalid world item position");
            return place;
        }
    }
    // The offset becomes the local position: the sword, for example, lies at x -3, y 0.195, z -8.
    return WorldPosition{0, 0, offset.x, offset.y, offset.z};
}

// Takes null, so callers can pass runningGame.get() whether or not a game is running.
void StopStreamingWorker(GameSession* game) {
    if (game != nullptr) game->streamer.StopWorker();
}

}  // namespace

bool PrepareWorldCandidate(FrontEndState& state, std::optional<uint64_t> seed,
                           std::optional<CharacterProfile> profile, std::string* rejection, bool* seedDependent) {
    const WorldBuildServices& services = state.services;
    // Declared outside the try so that the last handler can destroy a partly built session. After
    // the move into FinishWorldBuild it is empty.
    std::unique_ptr<GameSession> game;
    try {
        StopStreamingWorker(state.runningGame.get());
        SavedGame saved;
        // The optional is tested, not its value, so a given seed of 0 is used as it is.
        saved.seed = seed ? *seed : services.seedSource ? services.seedSource() : 1;
        if (services.log) services.log("New Game seed: " + std::to_string(saved.seed));
        // Both registries are dereferenced when the session is constructed, so this test has to
        // come first.
        if (services.objects == nullptr || services.items == nullptr) {
            throw SeedIndependentFailure("No registries to build a world with");
        }
        const CharacterProfile character = profile ? *profile : CharacterProfile();
        std::string error;
        if (!ValidateCharacterProfile(character, error, true)) throw SeedIndependentFailure(error);
        saved.character = character;
        saved.hasCharacter = true;
        // Character and vitals must be in the record before the session is constructed from it.
        SetStartingVitals(saved, character);

        BeginLoadingWorld(state);
        // Lives until the try block ends, so it spans the session's construction, the kit and
        // FinishWorldBuild.
        ProgressSinkScope scope(&state.progress);
        GenerationProgress& progress = state.progress;
        progress.stage = "Preparing character";
        progress.step = 1;
        progress.total = 1;
        // BeginLoadingWorld has just set the scale: 0.9 with a finishing hook gives 0.018,
        // otherwise 0.02. The max keeps the bar from moving back.
        progress.fraction = std::max(progress.fraction, progress.scale * 0.02);
        if (progress.callback) progress.callback(progress);

        game = std::make_unique<GameSession>(*services.objects, saved, services.log, *services.items, services.terrain,
                                             services.civilisation, true);
        // The registry decides whether the kit exists; every seed would be
        // refused alike.
        for (const KitItem& item : kInventoryKit) {
            if (!game->GiveItem(item.id, item.quantity, error)) throw SeedIndependentFailure(error);
        }
        for (const GroundKitItem& item : kGroundKit) {
            WorldPosition place = GroundKitPlace(*game, services, item.xOffset);
            // An id of 0 means the item was not placed. The place can depend on the world's first
            // site, so another seed may succeed.
            if (game->PlaceWorldItem(item.id, item.quantity, place, error) == 0) throw std::runtime_error(error);
        }
        // The kit must be in place by now, since with `prepareOnly` this captures and validates
        // the session's record. It owns the session from here and destroys it if it throws.
        FinishWorldBuild(state, std::move(game));
        return true;
    } catch (const GenerationCancelled&) {
        throw;
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception; without this earlier handler it would pass for a
        // rejected seed and the loop would go on.
        throw;
    } catch (const std::exception& e) {
        LogStartupDiagnostic(std::string("Seed rejected: ") + e.what());
        state.statusMessage.clear();
        game.reset();
        if (rejection != nullptr) *rejection = e.what();
        // Written only on failure. Any type other than SeedIndependentFailure, such as the
        // runtime_error of a failed save validation, leaves the loop free to try again.
        if (seedDependent != nullptr) *seedDependent = dynamic_cast<const SeedIndependentFailure*>(&e) == nullptr;
        return false;
    }
}

void StartNewGame(FrontEndState& state) {
    StopStreamingWorker(state.runningGame.get());
    state.runningGame.reset();
    state.preparedGame.reset();
    state.draftCharacter = CharacterProfile();
    // A cancel left from an earlier build would otherwise stop the loop before its first
    // candidate.
    state.cancelRequested = false;
    state.creationPage = 0;
    state.statusMessage.clear();
    if (state.lan.newLanGame) {
        // The host builds the world of a LAN game; only the character is made here.
        state.mode = AppMode::CharacterCreation;
        OpenScreen(state, ScreenId::CreateCharacter);
        state.draftCharacter.name.clear();
        return;
    }

    // Makes FinishWorldBuild keep the session as the prepared game instead of entering play.
    state.prepareOnly = true;
    std::set<uint64_t> tried;
    uint64_t attempts = 0;
    std::string rejection;
    try {
        bool prepared = false;
        bool retry = true;
        while (!prepared && retry && attempts < kMaxWorldCandidates) {
            // Catches a cancel made between candidates and leaves by the same handler as one
            // thrown during a build.
            if (state.cancelRequested) throw GenerationCancelled();
            uint64_t seed = state.services.seedSource ? state.services.seedSource() : 1;
            state.lastSeed = seed;
            // A seed already tried is stirred until it is new.
            while (tried.count(seed) != 0) {
                // Without a seed source each attempt starts from 1, so the second one is stirred
                // to HashMix64(1 + 1 + 1).
                seed = HashMix64(seed + attempts + 1);
                state.lastSeed = seed;
            }
            tried.insert(seed);
            ++attempts;
            LogStartupDiagnostic("Preparing new world candidate " + std::to_string(attempts) + " seed " +
                                 std::to_string(seed));
            prepared = PrepareWorldCandidate(state, seed, std::nullopt, &rejection, &retry);
        }
        if (!prepared) {
            LogStartupDiagnostic("New game abandoned after " + std::to_string(attempts) + " world candidates");
            ReturnToMainMenu(state);
            // Set after ReturnToMainMenu so that nothing done there to the status line can remove
            // it. The text is that of the last rejection.
            state.statusMessage = "Could not prepare a world: " + rejection;
            return;
        }
        state.prepareOnly = false;
        state.draftCharacter.name.clear();
        ShowCharacterPage(state, 0);
        state.statusMessage.clear();
    } catch (const GenerationCancelled&) {
        ReturnToMainMenu(state);
    } catch (const std::bad_alloc&) {
        ReturnToMainMenu(state);
        state.statusMessage = "Not enough memory. Close other applications and try again.";
    }
}

}  // namespace vantrel
