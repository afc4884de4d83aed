#pragma once

#include <string>
#include <string_view>

#include "core/math/vec3.h"

namespace vantrel {

// The texture key of an animated sprite entity's current frame, by its sprite
// set: "critter/<set>" (critter registry), "wolf" (the wolf table),
// "civilian/<set>" (the character art registry), anything else the plain
// animal fallback "deer_idle_<25 + dir>" / "deer_anim_<n>".
std::string CreatureSpriteKey(std::string_view spriteSet, int clip, float time, int direction);

// Wolf table rows 0..5 (idle, walk, run, attack, gothit, dead); a row above 5
// throws std::invalid_argument "Unknown wolf animation".
int WolfAnimationFrame(int index, float time);
std::string WolfFrameName(int index, int frame, int direction);

// The critter registry is never filled: any set throws std::out_of_range.
int CritterFrameIndex(std::string_view set, int clip, float time);
std::string CritterSpritePath(std::string_view set, int clip, int frame, int direction);

// Which of the eight views (0 front .. 4 back) a viewer at `viewerOffset`
// (viewer minus body) sees of a body with `yaw` degrees, with 30.5 degrees of
// hysteresis around `previous`, which is updated.
int SpriteFacingIndex(float yaw, const Vec3& viewerOffset, int& previous);

}  // namespace vantrel
