#pragma once

#include <string>
#include <string_view>

#include "core/math/world_position.h"
#include "core/world/entity.h"

namespace vantrel {

class World;

// The one entry through which the game plays a sound cue, named by a dotted
// lower-case key ("ui.open", "creature.deer.move", "impact.wood"). It takes
// the key and returns: no effect sound plays in this game, music is the only
// sound. Callers still build their keys, which are the game's vocabulary.
inline void CueSink(std::string_view) {}
// The positional form, for cues at a place in a world (a struck entity).
inline void CueSink(std::string_view, const World*, const WorldPosition&, EntityID) {}

// The sound class of a surface material (an entity visual's texture name):
// "wood", "metal", "tile", "mud", "dirt", "grass", "sand", else "stone". The
// first rule whose word occurs in the name wins, case as written.
std::string SurfaceSoundClass(std::string_view material);

}  // namespace vantrel
