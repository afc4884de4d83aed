#pragma once

#include "devlab/lab_arms.h"
#include "render/scene/scene_developer_aids.h"

namespace vantrel {

struct LabState;

namespace Lab {

// What the Lab asks of the world scene this frame: the hitboxes while its
// switch is on; the actor names while "Developer Mode" and "Show Actor
// Names" are both on; and, while the window is open on Arms / Motion with
// "View: selected sprite", the current arms preview frame's texture in the
// first-person view's place (none when the catalogue has no frame). Clamps
// the arms indices as CurrentArmsPreviewFrame does.
SceneDeveloperAids SceneAids(LabState& lab, const FirstPersonArmsCatalogue& catalogue);

}  // namespace Lab
}  // namespace vantrel
