#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/math/vec3.h"
#include "render/scene/geometry_sink.h"

namespace vantrel {

// The six ways a quad mostly faces: +x, -x, +y, -y, +z, -z.
inline constexpr int kFacings = 6;

// A quad's plane: the unit normal out of its front (the side its corners
// turn counter-clockwise seen from) and the offset, so that n.p - d is how
// far a point lies in front of it.
struct FacePlane {
    float nx = 0.0f, ny = 0.0f, nz = 0.0f, d = 0.0f;
};

// The planes of a list's quads, by the way each mostly faces.
struct FacingPlanes {
    std::array<std::vector<FacePlane>, kFacings> planes;
    void Clear();
};

// The facing (0 to 5) of the quad whose four corners start at `quad`, its
// plane into `plane`. A quad of no area faces +x and counts as facing
// every eye.
int QuadFacing(const ColouredVertex* quad, FacePlane& plane);

// The facings of which a quad may turn its front to an eye at `eye` (in
// the quads' frame): bit f for facing f. Culling leaves out each quad seen
// from behind, so the quads of a facing all seen from behind leave no
// pixel; an eye nearer a plane than a few centimetres counts as in front,
// so that rounding in the transform never loses a quad GL would draw.
uint8_t FacingMask(const FacingPlanes& planes, const Vec3& eye);

}  // namespace vantrel
