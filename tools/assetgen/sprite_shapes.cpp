/*
 * Paints solid shapes in three tones, as if lit from the upper left. Ellipses, rectangles and
 * polygons are first filled white on a scratch canvas of the target's size, and the pixels set
 * there are then toned by their place in the shape's bounding box. Profiles and strokes need no
 * mask and draw straight onto the target.
 */
#include "tools/assetgen/sprite_shapes.h"

#include <algorithm>
#include <cmath>

namespace vantrel::assetgen {

namespace {

// Colours every pixel of `mask` (alpha set) by its place across the shape.
void ShadeMask(Canvas& c, const Canvas& mask, const Ramp& r) {
    // The box starts inverted, so a mask with no pixel set leaves maxX at -1 and nothing is drawn.
    int minX = mask.Width();
    int maxX = -1;
    int minY = mask.Height();
    int maxY = -1;
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
            if (mask.Get(x, y).a) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) return;
    const float w = std::max(1.0f, static_cast<float>(maxX - minX + 1));
    const float h = std::max(1.0f, static_cast<float>(maxY - minY + 1));
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            if (!mask.Get(x, y).a) continue;
            const float u = (x - minX + 0.5f) / w;
            const float v = (y - minY + 0.5f) / h;
            Colour col = r.mid;
            // Both borders slant: the highlight covers the left 30% at the top and runs out near v
            // = 0.86, while the shadow starts at u = 0.68 and moves right going down, until v >
            // 0.9 darkens the full width.
            if (u + v * 0.35f < 0.3f) col = r.light;
            else if (u - v * 0.2f > 0.68f || v > 0.9f) col = r.dark;
            c.Set(x, y, col);
        }
    }
}

}  // namespace

void ShadedEllipse(Canvas& c, float cx, float cy, float rx, float ry, const Ramp& r) {
    Canvas mask(c.Width(), c.Height());
    mask.FillEllipse(cx, cy, rx, ry, Colour{255, 255, 255, 255});
    ShadeMask(c, mask, r);
}

void ShadedRect(Canvas& c, float x0, float y0, float x1, float y1, const Ramp& r) {
    ShadedPolygon(c, {x0, y0, x1, y0, x1, y1, x0, y1}, r);
}

void ShadedPolygon(Canvas& c, const std::vector<float>& xy, const Ramp& r) {
    Canvas mask(c.Width(), c.Height());
    mask.FillPolygon(xy, Colour{255, 255, 255, 255});
    ShadeMask(c, mask, r);
}

void ShadedProfile(Canvas& c, float cx, float bottom, float height, const std::function<float(float)>& radius,
                   const Ramp& r, bool open) {
    const int rows = std::max(1, static_cast<int>(std::ceil(height)));
    for (int i = 0; i < rows; ++i) {
        // t runs from the bottom row up, sampled at row centres: 10 rows give 0.05 to 0.95.
        const float t = (i + 0.5f) / rows;
        const float rad = radius(t);
        // Skipping thin rows also keeps the division by rad below away from zero.
        if (rad <= 0.2f) continue;
        const int y = static_cast<int>(std::floor(bottom - i - 1));
        const int x0 = static_cast<int>(std::floor(cx - rad));
        const int x1 = static_cast<int>(std::ceil(cx + rad));
        for (int x = x0; x < x1; ++x) {
            const float u = (x + 0.5f - cx) / rad;  // -1 left .. 1 right
            Colour col = r.mid;
            if (u < -0.45f) col = r.light;
            else if (u > 0.5f) col = r.dark;
            c.Set(x, y, col);
        }
    }
    if (open) {
        const float top = radius(0.98f);
        const float ry = std::max(1.0f, top * 0.3f);
        c.FillEllipse(cx, bottom - height + ry * 0.5f, top, ry, r.light);
        // Drawn second and smaller, so a light rim stays around the dark opening.
        c.FillEllipse(cx, bottom - height + ry * 0.65f, top * 0.75f, ry * 0.65f, Shade(r.dark, 0.7f));
    }
}

void ShadedStroke(Canvas& c, float x0, float y0, float x1, float y1, float width, const Ramp& r) {
    c.FillCapsule(x0, y0, x1, y1, width / 2.0f, width / 2.0f, r.mid);
    const float nx = -(y1 - y0);
    const float ny = x1 - x0;
    const float len = std::max(0.001f, std::sqrt(nx * nx + ny * ny));
    // For a horizontal stroke of width 10 the offset is (0, 3), which puts the light band 3 pixels
    // above the centre line and the dark one 3 below.
    const float ox = nx / len * width * 0.3f;
    const float oy = ny / len * width * 0.3f;
    if (width >= 3.0f) {
        c.FillCapsule(x0 - std::fabs(ox), y0 - std::fabs(oy), x1 - std::fabs(ox), y1 - std::fabs(oy), width / 5.0f, width / 5.0f, r.light);
        c.FillCapsule(x0 + std::fabs(ox), y0 + std::fabs(oy), x1 + std::fabs(ox), y1 + std::fabs(oy), width / 5.0f, width / 5.0f, r.dark);
    }
}

}  // namespace vantrel::assetgen
