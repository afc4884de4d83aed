#pragma once

#include <cstdint>
#include <vector>

#include "platform/image/png_image.h"

namespace vantrel::assetgen {

struct Colour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// Scales the RGB channels by f (clamped to 0..255), alpha kept.
Colour Shade(Colour c, float f);
// Linear mix of two colours, t = 0 gives a.
Colour Mix(Colour a, Colour b, float t);
inline Colour WithAlpha(Colour c, uint8_t a) { return {c.r, c.g, c.b, a}; }

// The 4 x 4 ordered-dither threshold of texel (x, y), in (0, 1). Comparing a
// level against it gives the same regular pattern wherever the level is the
// same, so a soft edge or a blend of two tones reads as a deliberate screen
// instead of noise, and the pattern repeats every 4 texels (tiles stay seamless).
inline float DitherThreshold(int x, int y) {
    constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (static_cast<float>(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f;
}

// An RGBA8 picture with a depth buffer, top row first. Drawing clips at the
// edges; the wrapping variants repeat across them so that tiles stay seamless.
class Canvas {
public:
    Canvas(int width, int height, Colour fill = {0, 0, 0, 0});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Colour Get(int x, int y) const { return pixels_[Index(x, y)]; }
    Colour GetWrapped(int x, int y) const;
    void Set(int x, int y, Colour c);
    void SetWrapped(int x, int y, Colour c);
    // Alpha-over; clipped.
    void Blend(int x, int y, Colour c);
    // Writes only where `depth` is nearer (larger) than what is there.
    void SetDepth(int x, int y, float depth, Colour c);
    float Depth(int x, int y) const { return depth_[Index(x, y)]; }

    void FillRect(int x, int y, int w, int h, Colour c);
    void FillRectWrapped(int x, int y, int w, int h, Colour c);
    void FillCircle(float cx, float cy, float r, Colour c);
    void FillEllipse(float cx, float cy, float rx, float ry, Colour c);
    // Convex or concave polygon, even-odd rule; points as x0, y0, x1, y1, ...
    void FillPolygon(const std::vector<float>& xy, Colour c);
    // A round-ended stroke between two points with radii r0 and r1.
    void FillCapsule(float x0, float y0, float x1, float y1, float r0, float r1, Colour c);
    void Line(float x0, float y0, float x1, float y1, Colour c);

    // Paints every transparent pixel that touches an opaque one (4-way) with c.
    void Outline(Colour c);
    // Makes alpha binary: below 128 fully transparent, else opaque.
    void BinaryAlpha();
    // Moves the picture by dx, dy (pixels shifted out are lost).
    void Shift(int dx, int dy);
    // The lowest row (largest y) holding an opaque pixel, -1 when none.
    int LowestOpaqueRow() const;

    RgbaImage ToImage() const;
    std::vector<uint8_t> RawBytes() const;

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x); }
    int width_;
    int height_;
    std::vector<Colour> pixels_;
    std::vector<float> depth_;
};

}  // namespace vantrel::assetgen
