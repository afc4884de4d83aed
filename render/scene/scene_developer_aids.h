#pragma once

#include <string>

namespace vantrel {

class RenderResources;

// The Developer Lab's aids inside the world scene, as plain data: the frame
// routine fills them from the Lab, which the renderer does not know. All
// off by default, as in ordinary play.
struct SceneDeveloperAids {
    bool hitboxes = false;        // outline the collider boxes of entities with a tuning type
    bool creatureLabels = false;  // name the creatures within 100 m of the camera entity
    // The Lab's arms preview takes the first-person view's place: the
    // previewed frame's texture over the whole target, or, with no frame
    // (empty name), no first-person layer at all.
    bool armsPreview = false;
    std::string armsPreviewTexture;
};

// The arms preview frame: the named texture stretched over the 640 x 360
// target, blended by its alpha, with depth test and fog off. Nothing for an
// empty name or one `resources` does not hold. Leaves the projection and
// modelview as it found them.
void DrawArmsPreviewFrame(const RenderResources& resources, const std::string& texture);

}  // namespace vantrel
