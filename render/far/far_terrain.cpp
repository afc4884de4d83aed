/*
 * Prepares the far terrain's shared state once a frame, before drawing reads it. UpdateFarTerrain
 * first decides whether far terrain can run, then renews colours and caches after a change of game
 * or vividness, rebuilds the fade maps, and refreshes the held chunks. Lists of tiles no longer
 * held are released last, since that depends on the refreshed chunks. SwitchOff is the shared way
 * out when far terrain is not possible or its landscape fails.
 */
#include "render/far/far_terrain.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "core/tuning/tuning_descriptors.h"
#include "core/tuning/tuning_registry.h"
#include "core/world/entity_visual.h"
#include "core/world/world.h"
#include "render/far/far_fade.h"
#include "render/far/far_lists.h"
#include "render/resources/render_resources.h"
#include "sites/settlement/settlement_entity.h"
#include "streaming/distant/distant_landscape.h"
#include "streaming/streamer/tile_streamer.h"

namespace vantrel {
namespace {

constexpr double kFadeInSeconds = 0.35;
constexpr size_t kMaxDetailModels = 4096;

// A steady clock never runs backwards, so a change of the system time cannot disturb a fade.
double NowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// An exception_ptr can only be read by throwing it again. It must not be null, which holds when it
// is taken inside a catch block.
std::string FailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void SwitchOff() {
    SceneFarFade().farActive = false;
    SceneFarTerrain().heldChunks.clear();
    // The stamp describes the held chunks, so it is reset with them; otherwise the emptied list
    // could pass for current at the next refresh. Compiled lists and first-seen times are kept.
    SceneFarTerrain().heldStamp = 0;
}

// The first texture of the tree layer: the far trees' colour.
std::array<float, 3> TreeLayerColour(RenderResources& resources) {
    const std::vector<GLuint>& trees = resources.FoliageList(3);
    return trees.empty() ? PlainFarColours()[kFarTreeColour] : resources.AverageTextureColour(trees.front());
}

void RebuildColours(bool vivid, RenderResources& resources) {
    FarColourTable table = PlainFarColours();
    for (size_t i = 0; i < 6; ++i) {
        // The plain colours used here end at index 4, so ground index 5 repeats colour 4.
        table[i] = vivid ? resources.AverageTextureColour(resources.TextureByName("terrain_authored_" + std::to_string(i)))
                         : PlainFarColours()[std::min<size_t>(i, 4)];
    }
    table[kFarTreeColour] = TreeLayerColour(resources);
    SceneFarTerrain().colours = table;
}

}  // namespace

float FarRange(int32_t graphicsLevel) { return graphicsLevel == 1 ? 768.0f : 1536.0f; }

float NearFadeIn(float transitionWeight, double secondsSinceFirstSeen) {
    // With a weight of 0.8, the fade is 0.5 after 0.175 s and reaches 0.8 after 0.28 s; from then
    // on distance alone decides.
    return std::min(transitionWeight, static_cast<float>(secondsSinceFirstSeen / kFadeInSeconds));
}

void UpdateFarTerrain(const FarTerrainSource& source, const World* world, const TileStreamer* streamer,
                      const Entity* camera, bool wanted, int32_t graphicsLevel, RenderResources& resources) {
    FarTerrainState& state = SceneFarTerrain();
    FarFadeState& fades = SceneFarFade();
    // Another game brings another landscape, even at the same address.
    if (state.coloursBuilt && state.coloursSerial != source.sessionSerial) state.failedLandscape = nullptr;
    // The order matters: the streamer is checked for null before its macro world is asked for.
    if (!wanted || source.landscape == nullptr || streamer == nullptr || streamer->Macro() == nullptr ||
        camera == nullptr || source.landscape == state.failedLandscape) {
        SwitchOff();
        return;
    }
    fades.farActive = true;
    const bool vivid = GameplayTuning(tuning_keys::kFarVivid) > 0.5f;
    // Worked out before coloursSerial is overwritten below, because the second block still needs
    // to know that the game changed.
    const bool newGame = !state.coloursBuilt || state.coloursSerial != source.sessionSerial;
    if (newGame || state.coloursVivid != vivid) {
        ReleaseFarTerrainLists();
        RebuildColours(vivid, resources);
        state.coloursBuilt = true;
        state.coloursVivid = vivid;
        state.coloursSerial = source.sessionSerial;
    }
    if (newGame) {
        ReleaseFarTerrainLists();
        state.tileFirstSeen.clear();
        state.buildingFirstSeen.clear();
        state.detailModels.clear();
        fades.tileFade.clear();
        fades.buildingFade.clear();
    }
    const double now = NowSeconds();
    const WorldPosition& eye = camera->position;

    // A tile that has left loses its time, so it fades in afresh if it comes back.
    std::erase_if(state.tileFirstSeen,
                  [&](const auto& entry) { return streamer->FindResidentTile(entry.first) == nullptr; });
    fades.tileFade.clear();
    for (const auto& [coord, tile] : streamer->ResidentTiles()) {
        // A tile without a height mesh gets no fade and no first-seen time, so its fade starts
        // only once there is ground to show.
        if (!tile.heightMesh) continue;
        // try_emplace keeps a time already stored, so only the first sighting sets it: a tile seen
        // now has age 0 and thus a fade of at most 0.
        const double first = state.tileFirstSeen.try_emplace(coord, now).first->second;
        WorldPosition centre;
        centre.tileX = coord.x;
        centre.tileZ = coord.z;
        fades.tileFade[coord] = NearFadeIn(FarTransitionWeight(centre, eye), now - first);
    }

    fades.buildingFade.clear();
    if (world != nullptr) {
        for (const auto& owned : world->Entities()) {
            const Entity& e = *owned;
            if (e.retired || e.visual.kind != kVisualKindSettlementStructure) continue;
            const auto* building = dynamic_cast<const SettlementEntity*>(&e);
            if (building == nullptr) continue;
            const SettlementBuilding& b = building->Building();
            const double first = state.buildingFirstSeen.try_emplace(b.id, now).first->second;
            fades.buildingFade[b.id] = NearFadeIn(FarTransitionWeight(b.position, eye), now - first);
        }
    }
    // Must follow the loop above: a building without a fade this frame has gone, and its time goes
    // with it. With no world, all of them are dropped.
    std::erase_if(state.buildingFirstSeen, [&](const auto& entry) { return !fades.buildingFade.contains(entry.first); });

    state.range = FarRange(graphicsLevel);
    try {
        // Mostly the same square as last frame: its chunks are kept.
        source.landscape->RefreshChunksAround(eye.Tile(), state.range, state.heldChunks, state.heldStamp);
    } catch (...) {
        // The landscape's builder has ended: every later wait would throw
        // again. Report it once and draw the near world alone from now on.
        state.failedLandscape = source.landscape;
        if (source.log) source.log("Distant landscape failed, far terrain off: " + FailureText(std::current_exception()));
        SwitchOff();
        return;
    }
    // Clearing everything costs only rebuilding, as DrawFarBuildings makes a missing model again
    // when it needs one.
    if (state.detailModels.size() > kMaxDetailModels) state.detailModels.clear();
    ReleaseFarListsNotHeld();
}

}  // namespace vantrel
