/*
 * Draws simple shapes in software on a grid of RGBA pixels and hands the result out as an image or
 * raw bytes. Shapes are plotted through Set, which drops points outside the canvas, so callers
 * need not clip; the wrapped variants fold coordinates round the edges for tiling textures. Filled
 * curves and polygons test pixel centres, at +0.5. A second grid of depths serves SetDepth alone,
 * so plain drawing neither reads nor updates it. Outline, BinaryAlpha and Shift work on the whole
 * finished picture.
 */
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel::assetgen {

namespace {

// Rounds before clamping, so overshoot from brightening or extrapolation saturates: 300 becomes
// 255 and -4 becomes 0.
uint8_t Clamp8(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// The second modulo fixes C++'s negative remainders: -1 with n = 16 gives 15. `n` must be above
// zero.
int Wrap(int v, int n) { return ((v % n) + n) % n; }

}  // namespace

// Scales colour only and keeps alpha; factors above 1 brighten until a channel saturates.
Colour Shade(Colour c, float f) { return {Clamp8(c.r * f), Clamp8(c.g * f), Clamp8(c.b * f), c.a}; }

// Interpolates alpha along with the colour. `t` outside 0..1 extrapolates and is then clamped per
// channel.
Colour Mix(Colour a, Colour b, float t) {
    return {Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t), Clamp8(a.b + (b.b - a.b) * t),
            Clamp8(a.a + (b.a - a.a) * t)};
}

// Depth starts at minus infinity so the first finite SetDepth on any pixel succeeds. `depth_` is
// sized from `pixels_`, so `pixels_` must stay declared before it in the class.
Canvas::Canvas(int width, int height, Colour fill)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), fill),
      depth_(pixels_.size(), -std::numeric_limits<float>::infinity()) {}

Colour Canvas::GetWrapped(int x, int y) const { return pixels_[Index(Wrap(x, width_), Wrap(y, height_))]; }

// Replaces the pixel, alpha included, without blending; drawing with a transparent colour
// therefore erases.
void Canvas::Set(int x, int y, Colour c) {
    if (Inside(x, y)) pixels_[Index(x, y)] = c;
}

void Canvas::SetWrapped(int x, int y, Colour c) { pixels_[Index(Wrap(x, width_), Wrap(y, height_))] = c; }

// Source-over compositing with colours not premultiplied by alpha. The weighted sum is divided by
// the resulting alpha, so half-transparent red over an empty pixel stays full red at half alpha
// instead of darkening.
void Canvas::Blend(int x, int y, Colour c) {
    if (!Inside(x, y)) return;
    Colour& d = pixels_[Index(x, y)];
    const float a = c.a / 255.0f;
    const float da = d.a / 255.0f;
    const float oa = a + da * (1.0f - a);
    // Both pixels fully transparent: leaving early avoids dividing zero by zero.
    if (oa <= 0.0f) return;
    auto ch = [&](uint8_t s, uint8_t t) { return Clamp8((s * a + t * da * (1.0f - a)) / oa); };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), Clamp8(oa * 255.0f)};
}

// The larger depth wins, and on a tie the pixel drawn first stays, so draw order matters only
// between equal depths.
void Canvas::SetDepth(int x, int y, float depth, Colour c) {
    if (!Inside(x, y)) return;
    const size_t i = Index(x, y);
    if (depth <= depth_[i]) return;
    depth_[i] = depth;
    pixels_[i] = c;
}

void Canvas::FillRect(int x, int y, int w, int h, Colour c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Canvas::FillRectWrapped(int x, int y, int w, int h, Colour c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) SetWrapped(i, j, c);
}

void Canvas::FillCircle(float cx, float cy, float r, Colour c) { FillEllipse(cx, cy, r, r, c); }

// Scans the bounding box and fills pixels whose centre lies inside. A circle of radius 0.5 centred
// on (3.5, 3.5) covers just pixel (3, 3). Radii that are not positive draw nothing, which also
// protects the divisions.
void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Colour c) {
    if (rx <= 0.0f || ry <= 0.0f) return;
    const int x0 = static_cast<int>(std::floor(cx - rx));
    const int x1 = static_cast<int>(std::ceil(cx + rx));
    const int y0 = static_cast<int>(std::floor(cy - ry));
    const int y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float dx = (x + 0.5f - cx) / rx;
            const float dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) Set(x, y, c);
        }
    }
}

// Scan-line fill of x, y pairs, with the last point joined back to the first. Crossings are sorted
// and filled in pairs, so where outlines overlap the even-odd rule leaves holes.
void Canvas::FillPolygon(const std::vector<float>& xy, Colour c) {
    const size_t n = xy.size() / 2;
    if (n < 3) return;
    float minY = xy[1];
    float maxY = xy[1];
    for (size_t i = 0; i < n; ++i) {
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    std::vector<float> crossings;
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
        const float sy = y + 0.5f;
        crossings.clear();
        for (size_t i = 0; i < n; ++i) {
            const float ax = xy[2 * i];
            const float ay = xy[2 * i + 1];
            const float bx = xy[2 * ((i + 1) % n)];
            const float by = xy[2 * ((i + 1) % n) + 1];
            // The half-open test counts a vertex shared by two edges once, which keeps the
            // crossings paired, and skips horizontal edges, so by - ay is never zero here.
            if ((ay <= sy) != (by <= sy)) crossings.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Starts at the first pixel centre on or after the left crossing: between 2.0 and 5.0
            // it fills pixels 2, 3 and 4.
            for (int x = static_cast<int>(std::ceil(crossings[k] - 0.5f)); x + 0.5f <= crossings[k + 1]; ++x) Set(x, y, c);
        }
    }
}

// A thick stroke with round ends whose radius runs linearly from r0 to r1. Each pixel centre is
// projected onto the segment and compared with the radius at that point.
void Canvas::FillCapsule(float x0, float y0, float x1, float y1, float r0, float r1, Colour c) {
    const float rmax = std::max(r0, r1);
    const int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - rmax));
    const int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + rmax));
    const int by0 = static_cast<int>(std::floor(std::min(y0, y1) - rmax));
    const int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + rmax));
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float len2 = dx * dx + dy * dy;
    for (int y = by0; y <= by1; ++y) {
        for (int x = bx0; x <= bx1; ++x) {
            const float px = x + 0.5f - x0;
            const float py = y + 0.5f - y0;
            // Clamping `t` to the end points forms the round caps. When both ends coincide it
            // stays 0, leaving a circle of radius r0.
            const float t = len2 > 0.0f ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
            const float ex = px - t * dx;
            const float ey = py - t * dy;
            const float r = r0 + (r1 - r0) * t;
            if (ex * ex + ey * ey <= r * r) Set(x, y, c);
        }
    }
}

void Canvas::Line(float x0, float y0, float x1, float y1, Colour c) {
    const float len = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
    // One step per pixel of the longer axis leaves no gaps, and the minimum of 1 keeps a
    // zero-length line from dividing by zero. From (0, 0) to (4, 2) it takes four steps.
    const int steps = std::max(1, static_cast<int>(std::ceil(len)));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        // Floor rather than a plain cast, which would pull -0.5 to 0 and draw an off-canvas point
        // on the edge.
        Set(static_cast<int>(std::floor(x0 + (x1 - x0) * t)), static_cast<int>(std::floor(y0 + (y1 - y0) * t)), c);
    }
}

// Paints pixels that are less than half opaque but have a solid neighbour at a side, not a corner.
// Results go to a copy so that fresh outline pixels do not count as neighbours and spread further.
void Canvas::Outline(Colour c) {
    std::vector<Colour> out = pixels_;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (Get(x, y).a >= 128) continue;
            const bool touches = (x > 0 && Get(x - 1, y).a >= 128) || (x + 1 < width_ && Get(x + 1, y).a >= 128) ||
                                 (y > 0 && Get(x, y - 1).a >= 128) || (y + 1 < height_ && Get(x, y + 1).a >= 128);
            if (touches) out[Index(x, y)] = c;
        }
    }
    pixels_ = std::move(out);
}

void Canvas::BinaryAlpha() {
    for (Colour& p : pixels_) {
        // Cuts at the same threshold as Outline: 127 becomes transparent black and 128 fully
        // opaque.
        if (p.a < 128) p = {0, 0, 0, 0};
        else p.a = 255;
    }
}

// Vacated pixels become transparent and those pushed over an edge are lost. Only colours move, so
// finish SetDepth drawing first.
void Canvas::Shift(int dx, int dy) {
    std::vector<Colour> out(pixels_.size(), Colour{0, 0, 0, 0});
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (Inside(x + dx, y + dy)) out[Index(x + dx, y + dy)] = pixels_[Index(x, y)];
    pixels_ = std::move(out);
}

// Searches from the largest y upwards and returns -1 for an empty canvas. Any non-zero alpha
// counts here, even faint pixels below the half-opaque threshold.
int Canvas::LowestOpaqueRow() const {
    for (int y = height_ - 1; y >= 0; --y)
        for (int x = 0; x < width_; ++x)
            if (Get(x, y).a != 0) return y;
    return -1;
}

RgbaImage Canvas::ToImage() const {
    RgbaImage image;
    image.width = static_cast<uint32_t>(width_);
    image.height = static_cast<uint32_t>(height_);
    image.pixels = RawBytes();
    return image;
}

// Writes the channels one at a time, fixing the order as R, G, B, A regardless of how Colour is
// laid out in memory.
std::vector<uint8_t> Canvas::RawBytes() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels_.size() * 4);
    for (const Colour& p : pixels_) {
        bytes.push_back(p.r);
        bytes.push_back(p.g);
        bytes.push_back(p.b);
        bytes.push_back(p.a);
    }
    return bytes;
}

}  // namespace vantrel::assetgen
