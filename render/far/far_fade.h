#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/math/tile_coord.h"
#include "core/math/world_position.h"

namespace vantrel {

// The screen-door cross-fade between near geometry (resident tiles,
// building shells) and the far landscape. Main thread only: the far
// terrain's per-frame update fills it, the scene's passes read it.
struct FarFadeState {
    bool farActive = false;  // far terrain runs this frame
    std::unordered_map<TileCoord, float, TileCoordHasher> tileFade;  // near tile opacity 0..1
    std::unordered_map<uint64_t, float> buildingFade;               // near building opacity 0..1
    // The bound scene target's stencil holds the dither thresholds this
    // frame: the screen door runs through the stencil test.
    bool stencilDoor = false;
    std::vector<uint8_t> stencilThresholds;  // the last target's, row 0 first
    int stencilWidth = 0;
    int stencilHeight = 0;
    uint64_t stencilTarget = 0;  // the target whose stencil holds them; 0 none known
};

// The process-wide fade state of the scene.
FarFadeState& SceneFarFade();

// The opacity of a near tile or building this frame; 0 when absent (an
// absent near tile is invisible while far terrain is active).
float TileFadeAlpha(TileCoord tile);
float BuildingFadeAlpha(uint64_t buildingId);

// How far near geometry may fade in by distance: clamp((320 - the larger
// horizontal axis distance in metres) / tuning "far_transition", 0, 1).
float FarTransitionWeight(const WorldPosition& a, const WorldPosition& b);

// One 32 x 32 polygon-stipple pattern, 32 rows of 4 bytes, row 0 first, the
// most significant bit of a row's first byte its column 0.
using StipplePattern = std::array<uint8_t, 128>;

// Level 0..64 of the ordered dither (level L sets the bits whose threshold
// is below L); `direct` false gives the complement.
StipplePattern StipplePatternAt(int level, bool direct);
// The level drawn for an opacity: round(64 x opacity) within 0..64.
int StippleLevelFor(float opacity);

// What SetStippleOpacity lets through for an opacity: every fragment (it
// draws solid), none (level 0 direct, 64 inverted, far terrain active), or
// a screen door. Needs no GL context.
enum class StippleCover { All, None, Door };
StippleCover StippleCoverFor(float opacity, bool direct);

// Screen-door transparency for what is drawn next: off (solid) while far
// terrain is inactive, else the pattern of the opacity, complemented when
// not direct, so a near version drawn direct and its far version inverted
// cover every pixel exactly once. A full pattern switches the stipple off
// instead (the same pixels). Needs the GL context.
void SetStippleOpacity(float opacity, bool direct);
// Solid drawing again after SetStippleOpacity.
void EndStippleOpacity();

// Writes the dither threshold of every pixel (the pattern's matrix, tiled
// from the origin) into the stencil buffer of the bound framebuffer, a
// width x height target drawn from window position 0, 0, so that
// SetStippleOpacity passes the same pixels through the stencil test
// instead of the polygon stipple: software rasterisers run the stipple on a
// far slower path. Once per frame, before the first SetStippleOpacity;
// without stencil bits the stipple stays in use. Leaves the matrices, the
// raster position's state and the pixel storage as it found them.
// `target` names the bound target's stencil (PalettePresenter's
// SceneTargetSerial): nothing else writes the stencil, so a target that
// already holds the thresholds at this size is not written again (0: unknown,
// written every time).
void LoadStencilScreenDoor(int width, int height, uint64_t target = 0);

}  // namespace vantrel
