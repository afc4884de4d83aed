#include "render/scene/quad_facing.h"

#include <cmath>

namespace vantrel {
namespace {

// How far behind a quad's plane an eye must be for the quad to count as
// turned away: far more than the transform's rounding at any distance the
// scene draws, far less than anything a camera stands that near to.
constexpr float kBehindMargin = 0.05f;

}  // namespace

void FacingPlanes::Clear() {
    for (auto& p : planes) p.clear();
}

int QuadFacing(const ColouredVertex* q, FacePlane& plane) {
    // The diagonals' cross product: twice the area along the normal, for a
    // quad bent out of its plane too.
    const float ax = q[2].x - q[0].x, ay = q[2].y - q[0].y, az = q[2].z - q[0].z;
    const float bx = q[3].x - q[1].x, by = q[3].y - q[1].y, bz = q[3].z - q[1].z;
    const float nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(length > 0.0f) || !std::isfinite(length)) {
        plane = {0.0f, 0.0f, 0.0f, 0.0f};
        return 0;
    }
    plane.nx = nx / length, plane.ny = ny / length, plane.nz = nz / length;
    const float cx = (q[0].x + q[1].x + q[2].x + q[3].x) / 4.0f;
    const float cy = (q[0].y + q[1].y + q[2].y + q[3].y) / 4.0f;
    const float cz = (q[0].z + q[1].z + q[2].z + q[3].z) / 4.0f;
    plane.d = plane.nx * cx + plane.ny * cy + plane.nz * cz;
    const float ux = std::fabs(plane.nx), uy = std::fabs(plane.ny), uz = std::fabs(plane.nz);
    if (ux >= uy && ux >= uz) return plane.nx >= 0.0f ? 0 : 1;
    if (uy >= uz) return plane.ny >= 0.0f ? 2 : 3;
    return plane.nz >= 0.0f ? 4 : 5;
}

uint8_t FacingMask(const FacingPlanes& planes, const Vec3& eye) {
    uint8_t mask = 0;
    for (int f = 0; f < kFacings; ++f) {
        for (const FacePlane& p : planes.planes[static_cast<size_t>(f)]) {
            if (p.nx * eye.x + p.ny * eye.y + p.nz * eye.z - p.d > -kBehindMargin) {
                mask = static_cast<uint8_t>(mask | (1u << f));
                break;
            }
        }
    }
    return mask;
}

}  // namespace vantrel
