#pragma once

#include "render/sky/sky_sprites.h"
#include "render/sky/sky_state.h"

namespace vantrel {

// Camera angles in degrees; the sky uses pitch and yaw.
struct CameraAngles {
    float pitch = 0.0f;
    float yaw = 0.0f;
    float roll = 0.0f;
};

// Clears the colour buffer to the sky colour and paints stars, sun, moon and
// clouds as quads on a unit sphere around the eye (70-degree vertical field of
// view, `aspect` width over height). Leaves every GL state as it found it.
void DrawSky(const SkySprites& sprites, const SkyState& sky, const CameraAngles& view, float aspect);

}  // namespace vantrel
