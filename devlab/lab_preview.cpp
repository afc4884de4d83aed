#include "devlab/lab_preview.h"

#include <algorithm>
#include <vector>

#include "core/tuning/tuning_registry.h"
#include "devlab/lab_state.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"

namespace vantrel::Lab {
namespace {

constexpr float kMaxAnimationStep = 0.1f;  // seconds per frame
constexpr int32_t kDeadState = 3;
constexpr float kBatHover = 1.9f;

void RemovePreviewsFrom(World& level) {
    std::vector<EntityID> specimens;
    for (const auto& entity : level.Entities())
        if (entity && !entity->retired && dynamic_cast<const Preview*>(entity.get()) != nullptr)
            specimens.push_back(entity->id);
    for (const EntityID id : specimens) level.RetireEntity(id);
    level.PurgeRetired();
}

}  // namespace

void Preview::Animate(float elapsed) {
    if (!animate) return;
    visual.animationClip = shownState;
    const float rate = TuningRegistry::Instance().Get(typeName, "animation_" + std::to_string(shownState));
    visual.animationTime += rate * std::min(elapsed, kMaxAnimationStep);
    if (typeName == "bat") visual.spriteOffsetY = shownState == kDeadState ? 0.0f : kBatHover;
}

void ClearPreview(LabState& lab, GameSession& game) {
    World& level = game.CurrentWorld();
    if (lab.owningSerial == game.serial && game.CurrentSpaceKey() == lab.previewSpace && lab.previewEntity != 0) {
        if (dynamic_cast<Preview*>(level.FindEntity(lab.previewEntity)) != nullptr)
            level.RetireEntity(lab.previewEntity);
    }
    level.PurgeRetired();
    lab.previewEntity = 0;
}

void RemoveAllPreviews(GameSession& game) {
    RemovePreviewsFrom(game.world);
    if (game.currentInterior) RemovePreviewsFrom(game.currentInterior->world);
}

}  // namespace vantrel::Lab
