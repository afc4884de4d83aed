#pragma once

#include <cstdint>
#include <string_view>

#include "core/math/vec3.h"
#include "render/scene/camera_pose.h"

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

// Where a creature's label is drawn: kLabelHeight above its position
// (camera-tile frame), then pulled up to half a metre towards the eye along
// the line of sight. The label lands on the same pixel, but its depth lies
// before the creature's own sprite, whose plane passes through the raised
// point and would otherwise hide it where the head reaches above it; walls
// in front of the creature still hide its label.
Vec3 CreatureLabelPoint(const Vec3& position, const CameraPose& eye);

// One line of label text in (0.95, 0.85, 0.55) through `font`: its baseline
// at `point` (camera-tile frame), moved by lineOffset + lift pixels up and
// centred on it by half its width. Nothing when the point is outside the
// view.
void DrawNameLabel(const BitmapFont& font, const Vec3& point, float lift, std::string_view text, float lineOffset);

// The Developer Lab's actor names: every bound, live (not retired)
// creature of the world in list order within kLabelReach of the camera
// entity horizontally, its name and, below it, its state when
// ShowsCreatureStateLine, at CreatureLabelPoint seen from `eye`. Main thread, inside the scene's camera-tile
// modelview, with texturing and fog off and depth writes off (the depth test
// as the scene has it). Nothing when the font is not built. Returns the
// number of creatures labelled.
uint32_t DrawCreatureLabels(const World& world, const Entity& camera, const CameraPose& eye, const BitmapFont& font);

}  // namespace vantrel
