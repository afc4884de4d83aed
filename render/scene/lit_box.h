#pragma once

#include "core/math/vec3.h"
#include "render/lighting/scene_lighting.h"

namespace vantrel {

class GeometrySink;

// A box x0..x1, z0..z1, bottom..top in an entity's frame.
struct LitBoxShape {
    float x0 = -0.5f, z0 = -0.5f, x1 = 0.5f, z1 = 0.5f, top = 0.5f;
};

enum class BoxTexturing { PerFace, WorldAligned, Stretched };

// One quad batch of the faces +z, -z, -x, +x, top and, unless the bottom is
// exactly 0, bottom, each counter-clockwise seen from outside. Each face is
// coloured by the base colour x (0.78, 0.77, 0.72) lit with its normal turned
// by `normals`; when the lighting holds point lights or the carried light,
// each vertex is lit at its world position (origin + the vertex turned by
// yaw degrees). Texture coordinates repeat every 2 metres per face, follow
// world metres / 3 (WorldAligned), or stretch once over each face.
void EmitLitBox(const LitBoxShape& box, float bottom, const Rgb& base, const SceneLighting& lighting,
                const Mat3& normals, const Vec3& origin, BoxTexturing texturing, float yawDegrees,
                GeometrySink& sink);

// The state lit night glass is drawn in, over the boxes it lies on (blended,
// its clear texels left out, equal depth passing), and back to the scene's.
void BeginNightGlass();
void EndNightGlass();

}  // namespace vantrel
