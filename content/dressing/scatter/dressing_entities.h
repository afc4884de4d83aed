#pragma once

#include "content/dressing/scatter/decoration_scatter.h"
#include "core/world/entity.h"

namespace vantrel {

class World;

// Definition ids of the dressing entities; the renderer and later passes
// recognise them by these names.
inline constexpr const char* kDressingSpriteId = "world_dressing";       // a scattered prop sprite
inline constexpr const char* kDressingTableId = "world_dressing_table";  // furniture boxes, table tops and legs
inline constexpr const char* kDungeonWallTorchId = "dungeon_wall_torch";
inline constexpr const char* kPortDockId = "port_dock";

// Visual kind of a decoration sprite (drawn as a camera-facing quad).
inline constexpr int32_t kVisualKindDecorationSprite = 6;
inline constexpr int32_t kVisualKindBox = 1;
inline constexpr int32_t kVisualKindCharacterSprite = 7;

// Turns a scatter result into a "world_dressing" sprite (no collision) and
// adds it to the world, attached to `parent` unless that is 0. Returns its id.
EntityID AddDecorationSprite(World& world, const DecorationPlacement& placement, EntityID parent);

// A "world_dressing_table" box: `size` is its scale, collidable and solid.
// Returns the new entity (owned by the world).
Entity& AddDressingBox(World& world, const WorldPosition& position, const Vec3& size, const char* texture);

// Room for a prop of radius r and height h standing at p: no solid thing in
// its box, no sprite prop within the two catalogue radii at a height the prop
// spans, and (with checkMobiles) no mobile entity within r + 0.65.
bool IsDressingSpotFree(const World& world, const WorldPosition& p, float r, float h, bool checkMobiles);

}  // namespace vantrel
