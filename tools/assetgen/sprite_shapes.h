#pragma once

#include <functional>
#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/palette.h"

namespace vantrel::assetgen {

// Flat shapes for props and plants, shaded as if lit from the upper left:
// the left part of a shape takes the highlight, the right part the shadow.
// Each call paints opaque pixels only.
void ShadedEllipse(Canvas& c, float cx, float cy, float rx, float ry, const Ramp& r);
void ShadedRect(Canvas& c, float x0, float y0, float x1, float y1, const Ramp& r);
void ShadedPolygon(Canvas& c, const std::vector<float>& xy, const Ramp& r);
// A solid of revolution seen from the front: `radius(t)` for t = 0 at the
// bottom (y = bottom) to 1 at the top (y = bottom - height). With `open` the
// top shows as a darker ellipse (a mouth or a lid).
void ShadedProfile(Canvas& c, float cx, float bottom, float height, const std::function<float(float)>& radius,
                   const Ramp& r, bool open);
// A thick line with a light upper and dark lower edge.
void ShadedStroke(Canvas& c, float x0, float y0, float x1, float y1, float width, const Ramp& r);

}  // namespace vantrel::assetgen
