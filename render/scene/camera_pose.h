#pragma once

#include <functional>

#include "core/math/vec3.h"

namespace vantrel {

// The frame's camera, copied from the camera entity each frame: position in
// metres relative to the centre of the camera entity's tile, angles in
// degrees. Every 3-D pass draws in this tile-relative frame. With no camera
// entity: position 0, angles 0, scale 1.
struct CameraPose {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float pitch = 0.0f, yaw = 0.0f, roll = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f, scaleZ = 1.0f;
};

// How many picture widths and heights the scene's viewport and frustum span
// when it draws into the presenter's target. The software rasteriser has no
// guard band: a draw with one vertex outside the viewport goes through its
// slow clipping pipeline whole. Spanning three pictures, with the target's
// own edges dropping what lies outside the picture, keeps most draws of
// the scene on the fast path; the picture stays as it was, but for a pixel
// at a few texel edges where a triangle is no longer cut at the border.
inline constexpr int kSceneClipGuard = 3;

// What every visibility test of a frame reads: the pose, the far distance
// and the span of the viewport (1, or kSceneClipGuard).
struct ViewVolume {
    CameraPose pose;
    float farDistance = 0.0f;
    int clipGuard = 1;
};

// Distance of a point (camera tile frame) in front of the eye, along the
// view's axis; negative behind it.
float ViewDepth(const CameraPose& pose, const Vec3& p);

// True when the GL has nothing to clip at the point: in front of the near
// plane, short of the far distance, and inside the guarded viewport, with a
// little to spare for rounding.
bool IsClearOfClipping(const ViewVolume& volume, const Vec3& p);

// True when the sphere (centre in the camera tile's frame, radius in metres)
// may be seen: a 35-degree vertical half-angle at the 640:360 aspect,
// between the eye and the far distance. Conservative at the edges.
bool IsInViewCone(const ViewVolume& volume, const Vec3& centre, float radius);

// The sphere test handed to the passes that cull by it.
using ViewConePredicate = std::function<bool(const Vec3& centre, float radius)>;

ViewConePredicate MakeViewConePredicate(const ViewVolume& volume);

// True when the box (corners `lo` and `hi` in the camera tile's frame) may
// be seen: false only when all its corners lie beyond one side of the view
// (behind the eye, past the far distance, or past an edge), half a metre
// given for rounding. Tighter than the sphere around a broad, flat box such
// as a tile's ground at the edge of the view.
bool IsBoxInView(const ViewVolume& volume, const Vec3& lo, const Vec3& hi);

// The box test handed to the passes that cull by it.
using ViewBoxPredicate = std::function<bool(const Vec3& lo, const Vec3& hi)>;

ViewBoxPredicate MakeViewBoxPredicate(const ViewVolume& volume);

// The horizontal right vector (rx, rz) of an upright sprite at `p` (camera
// tile frame) turned to face the eye; a sprite at the eye itself faces
// along the camera's heading.
void SpriteRight(const CameraPose& pose, const Vec3& p, float& rx, float& rz);

}  // namespace vantrel
