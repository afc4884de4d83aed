/*
 * Cross-fades near geometry with the far landscape by letting through a share of the pixels
 * instead of blending. An opacity becomes a level from 0 to 64, and the dither matrix decides
 * which pixels pass at that level. LoadStencilScreenDoor may put the matrix into the stencil
 * buffer early in the frame; SetStippleOpacity then uses the stencil test, or polygon stipple
 * patterns if that was not possible. Both read the one state returned by SceneFarFade.
 */
#include "render/far/far_fade.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/tuning/tuning_descriptors.h"
#include "core/tuning/tuning_registry.h"

namespace vantrel {
namespace {

// Holds each value from 0 to 63 once, so level L passes exactly L of every 64 pixels.
constexpr uint8_t kDitherMatrix[8][8] = {
    {0, 48, 12, 60, 3, 51, 15, 63},  {32, 16, 44, 28, 35, 19, 47, 31}, {8, 56, 4, 52, 11, 59, 7, 55},
    {40, 24, 36, 20, 43, 27, 39, 23}, {2, 50, 14, 62, 1, 49, 13, 61},  {34, 18, 46, 30, 33, 17, 45, 29},
    {10, 58, 6, 54, 9, 57, 5, 53},   {42, 26, 38, 22, 41, 25, 37, 21},
};

// World metres along one axis between two positions, exact for any tiles.
double AxisDistance(int64_t tileA, float localA, int64_t tileB, float localB) {
    // Local 10 in tile 5 and local 100 in tile 3 are 2 x 128 + 10 - 100 = 166 m apart.
    const double tiles = static_cast<double>(tileA) - static_cast<double>(tileB);
    return std::fabs(tiles * 128.0 + static_cast<double>(localA) - static_cast<double>(localB));
}

}  // namespace

FarFadeState& SceneFarFade() {
    static FarFadeState state;
    return state;
}

float TileFadeAlpha(TileCoord tile) {
    // Looked up with find so that asking about an absent tile does not add an entry.
    const auto& fades = SceneFarFade().tileFade;
    const auto it = fades.find(tile);
    return it == fades.end() ? 0.0f : it->second;
}

float BuildingFadeAlpha(uint64_t buildingId) {
    const auto& fades = SceneFarFade().buildingFade;
    const auto it = fades.find(buildingId);
    return it == fades.end() ? 0.0f : it->second;
}

float FarTransitionWeight(const WorldPosition& a, const WorldPosition& b) {
    // Taking the larger axis makes the fade follow squares rather than circles. With a transition
    // of 64 m, a distance of 288 m gives (320 - 288) / 64 = 0.5.
    const double d = std::max(AxisDistance(a.tileX, a.localX, b.tileX, b.localX),
                              AxisDistance(a.tileZ, a.localZ, b.tileZ, b.localZ));
    const double weight = (320.0 - d) / static_cast<double>(GameplayTuning(tuning_keys::kFarTransition));
    return static_cast<float>(std::clamp(weight, 0.0, 1.0));
}

int StippleLevelFor(float opacity) {
    if (!(opacity > 0.0f)) return 0;  // also NaN
    // Rounds halves up: 0.5 gives 32, and anything below 1/128 gives 0.
    return static_cast<int>(std::clamp(std::floor(64.0f * opacity + 0.5f), 0.0f, 64.0f));
}

StipplePattern StipplePatternAt(int level, bool direct) {
    StipplePattern pattern{};
    for (int row = 0; row < 32; ++row) {
        for (int column = 0; column < 32; ++column) {
            const bool set = kDitherMatrix[row % 8][column % 8] < level;
            // Comparing with !direct flips each bit for the complement. Row 1, column 10 is byte
            // 5, bit 0x20.
            if (set != !direct) pattern[static_cast<size_t>(row * 4 + column / 8)] |= static_cast<uint8_t>(0x80u >> (column % 8));
        }
    }
    return pattern;
}

// Switches off both methods, so callers need not know which one was in use.
void EndStippleOpacity() {
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_STENCIL_TEST);
}

void LoadStencilScreenDoor(int width, int height, uint64_t target) {
    FarFadeState& fade = SceneFarFade();
    // The thresholds are already in this target, so only the flag is renewed.
    if (target != 0 && target == fade.stencilTarget && width == fade.stencilWidth && height == fade.stencilHeight) {
        fade.stencilDoor = true;
        return;
    }
    // Forgotten until the write below is done, so the early return does not leave an old target
    // recorded.
    fade.stencilTarget = 0;
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    fade.stencilDoor = bits >= 6 && width > 0 && height > 0;  // thresholds run to 63
    if (!fade.stencilDoor) return;
    std::vector<uint8_t>& thresholds = fade.stencilThresholds;
    // Equal width and equal pixel count imply equal height. A new target of the same size reuses
    // the array.
    if (fade.stencilWidth != width || thresholds.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        thresholds.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                thresholds[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    kDitherMatrix[y % 8][x % 8];
            }
        }
        fade.stencilWidth = width;
        fade.stencilHeight = height;
    }
    glPushAttrib(GL_CURRENT_BIT | GL_PIXEL_MODE_BIT | GL_STENCIL_BUFFER_BIT | GL_TRANSFORM_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Rows are packed at exactly width bytes. At width 1366 the default alignment of 4 would step
    // 1368 bytes per row and skew the matrix.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelZoom(1.0f, 1.0f);
    // Index shift, offset and mapping would alter the thresholds on their way into the stencil.
    glPixelTransferi(GL_INDEX_SHIFT, 0);
    glPixelTransferi(GL_INDEX_OFFSET, 0);
    glPixelTransferi(GL_MAP_STENCIL, GL_FALSE);
    glStencilMask(0xFF);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos2f(-1.0f, -1.0f);  // window 0, 0 of a viewport at the origin
    glDrawPixels(width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, thresholds.data());
    // The modelview is popped while it is still the current matrix stack; the attribute pop below
    // restores the caller's matrix mode.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    fade.stencilTarget = target;
}

StippleCover StippleCoverFor(float opacity, bool direct) {
    if (!SceneFarFade().farActive) return StippleCover::All;
    const int level = StippleLevelFor(opacity);
    // At opacity 1 the level is 64: the near version, drawn direct, is All and the inverted far
    // version is None.
    if (level == (direct ? 64 : 0)) return StippleCover::All;
    if (level == (direct ? 0 : 64)) return StippleCover::None;
    return StippleCover::Door;
}

void SetStippleOpacity(float opacity, bool direct) {
    // A full pattern lets every fragment through: drawing without the
    // stipple gives the same pixels, and software rasterisers run a slower
    // path for any stipple at all.
    if (StippleCoverFor(opacity, direct) == StippleCover::All) {
        EndStippleOpacity();
        return;
    }
    const int level = StippleLevelFor(opacity);
    if (SceneFarFade().stencilDoor) {
        // The pattern passes the pixels whose threshold is below the level;
        // its complement the others.
        glEnable(GL_STENCIL_TEST);
        // GL compares the reference with the stored value in that order. At level 32, direct
        // passes thresholds 0 to 31 and inverted 32 to 63, so the two share no pixel.
        glStencilFunc(direct ? GL_GREATER : GL_LEQUAL, level, 0xFF);
        // Drawing must leave the thresholds intact, as later draws and frames test against them.
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        return;
    }
    // All 130 patterns are built once, on the first call that needs the stipple; index 0 holds the
    // complements and 1 the direct ones.
    static const std::array<std::array<StipplePattern, 65>, 2> patterns = [] {
        std::array<std::array<StipplePattern, 65>, 2> out{};
        for (int l = 0; l <= 64; ++l) {
            out[0][static_cast<size_t>(l)] = StipplePatternAt(l, false);
            out[1][static_cast<size_t>(l)] = StipplePatternAt(l, true);
        }
        return out;
    }();
    const StipplePattern& pattern = patterns[direct ? 1 : 0][static_cast<size_t>(level)];
    glEnable(GL_POLYGON_STIPPLE);
    // glPolygonStipple reads its pattern through the unpack settings; the alignment stays at 1
    // afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPolygonStipple(pattern.data());
}

}  // namespace vantrel
