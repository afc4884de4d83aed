#pragma once

#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/palette.h"

namespace vantrel::assetgen {

// A point in body space, in pixels: `l` toward the body's left, `y` up from
// the ground, `f` toward where the body faces.
struct BodyPoint {
    float l = 0.0f;
    float y = 0.0f;
    float f = 0.0f;
};

inline BodyPoint operator+(BodyPoint a, BodyPoint b) { return {a.l + b.l, a.y + b.y, a.f + b.f}; }
inline BodyPoint operator-(BodyPoint a, BodyPoint b) { return {a.l - b.l, a.y - b.y, a.f - b.f}; }
inline BodyPoint operator*(BodyPoint a, float s) { return {a.l * s, a.y * s, a.f * s}; }

// One solid of a figure: a capsule (two centres with radii; equal centres give
// a sphere) or a flat triangle, shaded in the three tones of its ramp.
struct FigurePart {
    bool triangle = false;
    BodyPoint a;
    BodyPoint b;
    BodyPoint c;  // third corner of a triangle
    float ra = 1.0f;
    float rb = 1.0f;
    Ramp ramp;
};

struct Figure {
    std::vector<FigurePart> parts;
    void Capsule(BodyPoint a, BodyPoint b, float ra, float rb, const Ramp& r) { parts.push_back({false, a, b, {}, ra, rb, r}); }
    void Sphere(BodyPoint a, float r, const Ramp& ramp) { parts.push_back({false, a, a, {}, r, r, ramp}); }
    void Triangle(BodyPoint a, BodyPoint b, BodyPoint c, const Ramp& r) { parts.push_back({true, a, b, c, 0, 0, r}); }
};

// Rotates every part of the figure about the left axis through `pivot` by
// `angle` radians (positive tips the top forward).
void PitchFigure(Figure& figure, BodyPoint pivot, float angle);
// Rotates about the forward axis through `pivot` (positive rolls the top
// toward the body's left).
void RollFigure(Figure& figure, BodyPoint pivot, float angle);

// Draws the figure as seen from viewing direction `direction` (0 front, 2 the
// body's left side so it faces screen-left, 4 back, 6 facing screen-right),
// from slightly above, with one light from the upper left. The body's origin
// lands on column width / 2; the lowest opaque row is moved to `groundRow`.
// A dark outline rings the silhouette and separates overlapping limbs.
void RenderFigure(const Figure& figure, int direction, Canvas& canvas, int groundRow, Colour outline);

}  // namespace vantrel::assetgen
