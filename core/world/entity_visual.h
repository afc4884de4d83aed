#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

// Visual kinds that the world model itself distinguishes; the renderer owns
// the meaning of every other kind.
inline constexpr int32_t kVisualKindSettlementStructure = 8;  // answers collision through its own surfaces
inline constexpr int32_t kVisualKindRock = 9;                 // collides through its own hull

// The appearance record of an entity, also the appearance part of an object
// definition; spawning copies it unchanged. The sprite* fields marked
// renderer-owned are opaque to everything but the renderer.
struct EntityVisual {
    int32_t kind = 0;
    std::string material = "untextured";
    float tint[3] = {1.0f, 1.0f, 1.0f};
    float spriteWidth = 1.0f;   // units
    float spriteHeight = 1.0f;  // units
    int32_t spriteFrame = 0;    // renderer-owned
    float spriteOffsetY = 0.0f;
    bool spriteFlag = false;    // renderer-owned
    float spriteFacing = 0.0f;  // degrees
    std::string spriteSet;      // "civilian/horse", "critter/...", "wolf"
    float animationTime = 0.0f;  // seconds of walk cycle, or into the current clip
    int32_t animationClip = 0;   // an animated character's clip: 0 idle .. 7 block
    int32_t walking = 1;         // 1 while the walk cycle plays, 0 for the idle pose
    int32_t spriteState = -1;    // renderer-owned, -1 for none

    friend bool operator==(const EntityVisual&, const EntityVisual&) = default;
};

}  // namespace vantrel
