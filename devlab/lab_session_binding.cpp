#include "devlab/lab_session_binding.h"

#include "devlab/lab_preview.h"
#include "devlab/lab_state.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel::Lab {
namespace {

void Reset(LabState& lab) {
    lab.previewEntity = 0;
    lab.hasReturnPoint = false;
    lab.open = false;
    lab.showHitboxes = false;
    lab.editMode = 0;
}

// True when there is a game to go on with.
bool Bind(LabState& lab, GameSession* game) {
    // The serial, not the address: a new game may be built where the last
    // one stood, and must still reset the Lab.
    const uint64_t serial = game != nullptr ? game->serial : 0;
    if (serial != lab.owningSerial) {
        lab.owningSerial = serial;
        lab.worldSeed = game != nullptr ? game->GetMacroWorld().Seed() : 0;
        Reset(lab);
        return game != nullptr;
    }
    if (game == nullptr) return false;
    const uint64_t seed = game->GetMacroWorld().Seed();
    if (seed != lab.worldSeed) {
        lab.worldSeed = seed;
        Reset(lab);
    }
    return true;
}

}  // namespace

void SyncWithSession(LabState& lab, GameSession* game) {
    if (!Bind(lab, game) || lab.previewEntity == 0) return;
    if (game->CurrentSpaceKey() == lab.previewSpace) return;
    RemoveAllPreviews(*game);
    lab.previewEntity = 0;
}

void UpdatePreview(LabState& lab, GameSession* game, float elapsed) {
    if (!Bind(lab, game) || lab.previewEntity == 0) return;
    if (game->CurrentSpaceKey() != lab.previewSpace) {
        RemoveAllPreviews(*game);
        lab.previewEntity = 0;
        return;
    }
    if (auto* specimen = dynamic_cast<Preview*>(game->CurrentWorld().FindEntity(lab.previewEntity)))
        specimen->Animate(elapsed);
}

}  // namespace vantrel::Lab
