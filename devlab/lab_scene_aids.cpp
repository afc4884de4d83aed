/*
 * Turns the Lab's switches into one frame's requests to the world scene. The arms preview stays
 * requested even when the catalogue yields no frame; its texture then keeps its default.
 */
#include "devlab/lab_scene_aids.h"

#include "devlab/lab_state.h"

namespace vantrel::Lab {

SceneDeveloperAids SceneAids(LabState& lab, const FirstPersonArmsCatalogue& catalogue) {
    SceneDeveloperAids aids;
    aids.hitboxes = lab.showHitboxes;
    aids.creatureLabels = lab.developerMode && lab.showActorNames;
    aids.armsPreview = lab.open && lab.section == kLabSectionArms && lab.viewSelectedSprite;
    if (aids.armsPreview) {
        if (const FirstPersonArmsFrame* frame = CurrentArmsPreviewFrame(lab, catalogue)) {
            aids.armsPreviewTexture = frame->texture;
        }
    }
    return aids;
}

}  // namespace vantrel::Lab
