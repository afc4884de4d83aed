#pragma once

#include <cstdint>
#include <string_view>

#include "core/math/vec3.h"

namespace vantrel {

class Entity;
class World;
struct BitmapFont;

// Labels stand this far above a creature's position, in metres.
inline constexpr float kLabelHeight = 1.68f;
// Creatures farther than this from the camera entity, horizontally, in
// metres, go unlabelled.
inline constexpr float kLabelReach = 100.0f;

// Whether a creature in AI state `state` shows a second line with its state:
// flight, a hit, death, pursuit, an attack, a cast and the townspeople's day
// states (9 to 12) but 10.
bool ShowsCreatureStateLine(int32_t state);

// How far the label lines move up (never: the result is 0 or below, in
// pixels) so that the upper line stays below the picture's top: the anchor's
// window row `rasterY` (from the bottom of the 640 x 360 target) and the
// upper line's offset (18 with a state line, else 0).
float CreatureLabelLift(float rasterY, float lineOffset);

// One line of label text in (0.95, 0.85, 0.55) through `font`: its baseline
// kLabelHeight above `anchor` (camera-tile frame), moved by lineOffset +
// lift pixels up and centred on it by half its width. Nothing when the
// raised anchor is outside the view.
void DrawNameLabel(const BitmapFont& font, const Vec3& anchor, float lift, std::string_view text, float lineOffset);

// The Developer Lab's actor names: every bound, live (not retired)
// creature of the world in list order within kLabelReach of the camera
// entity horizontally, its name and, below it, its state when
// ShowsCreatureStateLine. Main thread, inside the scene's camera-tile
// modelview, with texturing and fog off and depth writes off (the depth test
// as the scene has it). Nothing when the font is not built. Returns the
// number of creatures labelled.
uint32_t DrawCreatureLabels(const World& world, const Entity& camera, const BitmapFont& font);

}  // namespace vantrel
