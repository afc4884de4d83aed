/*
 * Turns a Figure, a list of capsules and triangles in body space, into a shaded, outlined sprite.
 * PitchFigure and RollFigure change the parts in place, so they take effect only if run before
 * RenderFigure, and swapping the two changes the pose. RenderFigure projects the parts through a
 * View, shades them with Lit and writes colour and depth to a scratch canvas. The depths left
 * there show it where limbs overlap, before the result is copied onto the ground row.
 */
#include "tools/assetgen/figure_raster.h"

#include <algorithm>
#include <cmath>

namespace vantrel::assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;
// The camera looks down a little, as a standing player does at a body.
constexpr float kElevation = 0.21f;

struct ScreenPoint {
    float x;
    float y;  // down
    float depth;  // toward the viewer
};

struct View {
    float cosPhi;
    float sinPhi;
    float originX;
    float originY;
    // Turns the body by phi, then tilts it by kElevation. At phi 0 the body's left lands on screen
    // right; at 90 degrees sx is -f. Nearer points (larger d) land lower, as the ground does when
    // seen from above.
    ScreenPoint Project(BodyPoint p) const {
        const float sx = p.l * cosPhi - p.f * sinPhi;
        const float d = p.l * sinPhi + p.f * cosPhi;
        const float up = p.y * std::cos(kElevation) - d * std::sin(kElevation);
        const float depth = d * std::cos(kElevation) + p.y * std::sin(kElevation);
        return {originX + sx, originY - up, depth};
    }
};

// Light from the upper left, a little toward the viewer (screen space, y down).
constexpr float kLx = -0.55f;
constexpr float kLy = -0.6f;
constexpr float kLz = 0.58f;

// The light vector is about one unit long, so for a unit normal d is the cosine of the angle to
// the light. A normal straight at the viewer gives 0.58 and so the mid tone.
Colour Lit(const Ramp& r, float nx, float ny, float nz) {
    const float d = nx * kLx + ny * kLy + nz * kLz;
    if (d > 0.62f) return r.light;
    if (d < 0.12f) return r.dark;
    return r.mid;
}

void RasterCapsule(const FigurePart& p, const View& v, Canvas& c) {
    const ScreenPoint a = v.Project(p.a);
    const ScreenPoint b = v.Project(p.b);
    const float rmax = std::max(p.ra, p.rb);
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - rmax - 1));
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + rmax + 1));
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - rmax - 1));
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + rmax + 1));
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f - a.x;
            const float py = y + 0.5f - a.y;
            // t is the nearest place on the axis, clamped so that the ends are round. A sphere, or
            // a capsule seen end-on, has no length on screen; the guard then avoids dividing by
            // zero and uses end a.
            const float t = len2 > 1e-6f ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
            const float ex = px - t * dx;
            const float ey = py - t * dy;
            const float r = p.ra + (p.rb - p.ra) * t;
            const float d2 = ex * ex + ey * ey;
            if (r <= 0.0f || d2 > r * r) continue;
            // Together with ex and ey this has length r, so dividing by r gives a unit normal: r
            // 5, ex 3 and ey 0 give nz 4 and the normal (0.6, 0, 0.8).
            const float nz = std::sqrt(std::max(0.0f, r * r - d2));
            const float depth = a.depth + (b.depth - a.depth) * t + nz;
            c.SetDepth(x, y, depth, Lit(p.ramp, ex / r, ey / r, nz / r));
        }
    }
}

void RasterTriangle(const FigurePart& p, const View& v, Canvas& c) {
    const ScreenPoint a = v.Project(p.a);
    const ScreenPoint b = v.Project(p.b);
    const ScreenPoint q = v.Project(p.c);
    const float area = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
    // This is twice the signed area on screen and equals the z of the normal below, so leaving
    // here keeps the divisions by area and by nl away from zero.
    if (std::fabs(area) < 1e-4f) return;
    // Flat shading from the face normal; both faces are lit alike.
    const float ux = b.x - a.x, uy = b.y - a.y, uz = b.depth - a.depth;
    const float vx = q.x - a.x, vy = q.y - a.y, vz = q.depth - a.depth;
    float nx = uy * vz - uz * vy;
    float ny = uz * vx - ux * vz;
    float nz = ux * vy - uy * vx;
    const float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= nl;
    ny /= nl;
    nz /= nl;
    if (nz < 0) {
        nx = -nx;
        ny = -ny;
        nz = -nz;
    }
    const Colour col = Lit(p.ramp, nx, ny, nz);
    const int x0 = static_cast<int>(std::floor(std::min({a.x, b.x, q.x})));
    const int x1 = static_cast<int>(std::ceil(std::max({a.x, b.x, q.x})));
    const int y0 = static_cast<int>(std::floor(std::min({a.y, b.y, q.y})));
    const int y1 = static_cast<int>(std::ceil(std::max({a.y, b.y, q.y})));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f;
            const float py = y + 0.5f;
            // Dividing by the signed area makes the weights positive inside for either winding.
            // Corners (0,0), (4,0), (0,4) have area 16, and pixel (1,1) gets 0.25, 0.375 and
            // 0.375.
            const float w0 = ((b.x - px) * (q.y - py) - (b.y - py) * (q.x - px)) / area;
            const float w1 = ((q.x - px) * (a.y - py) - (q.y - py) * (a.x - px)) / area;
            const float w2 = 1.0f - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            c.SetDepth(x, y, w0 * a.depth + w1 * b.depth + w2 * q.depth, col);
        }
    }
}

BodyPoint Pitch(BodyPoint p, BodyPoint pivot, float angle) {
    const BodyPoint d = p - pivot;
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    return pivot + BodyPoint{d.l, d.y * cs - d.f * sn, d.y * sn + d.f * cs};
}

BodyPoint Roll(BodyPoint p, BodyPoint pivot, float angle) {
    const BodyPoint d = p - pivot;
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    return pivot + BodyPoint{d.l * cs - d.y * sn, d.l * sn + d.y * cs, d.f};
}

}  // namespace

void PitchFigure(Figure& figure, BodyPoint pivot, float angle) {
    for (FigurePart& p : figure.parts) {
        // Turning keeps distances, so the radii need no change. Capsules have c turned too, though
        // it is not drawn.
        p.a = Pitch(p.a, pivot, angle);
        p.b = Pitch(p.b, pivot, angle);
        p.c = Pitch(p.c, pivot, angle);
    }
}

void RollFigure(Figure& figure, BodyPoint pivot, float angle) {
    for (FigurePart& p : figure.parts) {
        p.a = Roll(p.a, pivot, angle);
        p.b = Roll(p.b, pivot, angle);
        p.c = Roll(p.c, pivot, angle);
    }
}

void RenderFigure(const Figure& figure, int direction, Canvas& canvas, int groundRow, Colour outline) {
    const float phi = direction * kPi / 4.0f;
    // Drawn on a tall scratch canvas first (nothing clips there), then moved
    // so that the lowest opaque row lands on the ground row.
    Canvas scratch(canvas.Width(), canvas.Height() * 3);
    const View tall{std::cos(phi), std::sin(phi), canvas.Width() / 2.0f, static_cast<float>(canvas.Height()) * 2.0f};
    for (const FigurePart& p : figure.parts) {
        if (p.triangle) RasterTriangle(p, tall, scratch);
        else RasterCapsule(p, tall, scratch);
    }
    // Limb separation: a pixel well behind its right or lower neighbour gets
    // the outline colour, so that an arm in front of the body still reads.
    Canvas separated = scratch;
    // The tests read scratch while writes go to separated, so a darkened pixel cannot affect its
    // neighbours. The last row and column are left out because the tests look one pixel right and
    // down.
    for (int y = 0; y + 1 < scratch.Height(); ++y) {
        for (int x = 0; x + 1 < scratch.Width(); ++x) {
            if (scratch.Get(x, y).a == 0) continue;
            const float d = scratch.Depth(x, y);
            const bool behindRight = scratch.Get(x + 1, y).a != 0 && scratch.Depth(x + 1, y) - d > 2.5f;
            const bool behindDown = scratch.Get(x, y + 1).a != 0 && scratch.Depth(x, y + 1) - d > 2.5f;
            const bool behindLeft = x > 0 && scratch.Get(x - 1, y).a != 0 && scratch.Depth(x - 1, y) - d > 2.5f;
            const bool behindUp = y > 0 && scratch.Get(x, y - 1).a != 0 && scratch.Depth(x, y - 1) - d > 2.5f;
            // The edge takes a Shade of the pixel's own colour; the outline argument is used only
            // for the ring below.
            if (behindRight || behindDown || behindLeft || behindUp) separated.Set(x, y, Shade(scratch.Get(x, y), 0.55f));
        }
    }
    // The ring goes on before the lowest row is measured, so it counts as part of the figure.
    separated.Outline(outline);
    const int lowest = separated.LowestOpaqueRow();
    // An empty figure has no lowest row and is not moved. With lowest 130 and groundRow 60 the
    // shift is -70, so canvas row 60 reads row 130.
    const int shift = lowest < 0 ? 0 : groundRow - lowest;
    for (int y = 0; y < canvas.Height(); ++y) {
        const int sy = y - shift;
        if (sy < 0 || sy >= separated.Height()) continue;
        for (int x = 0; x < canvas.Width(); ++x) {
            const Colour c = separated.Get(x, sy);
            // Clear pixels are skipped, so whatever the canvas held before stays around the
            // figure.
            if (c.a != 0) canvas.Set(x, y, c);
        }
    }
}

}  // namespace vantrel::assetgen
