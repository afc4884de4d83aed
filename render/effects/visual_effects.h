#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/vec3.h"
#include "core/world/world_effects.h"
#include "core/math/world_position.h"

namespace vantrel {

inline constexpr int kVfxKindCount = 21;
inline constexpr int kNoVfx = 21;  // "no effect" everywhere a kind is passed
inline constexpr size_t kMaxVfxInstances = 96;
inline constexpr size_t kMaxVfxOverlays = 8;

// One flipbook effect kind: eight PNG frames shown in turn.
struct VfxDefinition {
    const char* id;
    std::array<std::string, 8> framePaths;  // below the executable's folder
    std::array<float, 8> frameDurations;    // seconds per frame
    bool loops;
    float pivotX;  // fraction of the frame width from the left edge
    float pivotY;  // fraction of the frame height from the top edge
    uint32_t frameWidth;
    uint32_t frameHeight;

    float TotalDuration() const;
};

// Kinds 0 to 20; any other value throws std::out_of_range.
const VfxDefinition& VfxDefinitionByKind(int kind);
// The frame (0..7) to show at `age` seconds: looping kinds wrap, one-shot
// kinds hold frame 7 once played through. A kind outside 0..20 throws.
int VfxFrameAt(int kind, float age);

struct VfxInstance {
    int32_t kind = 0;
    WorldPosition position;
    Vec3 vector;              // surface normal or velocity, as orientation says
    int32_t orientation = 0;  // 1 streak along vector, 2 flat on a surface, else camera-facing
    float scale = 1.0f;       // quad width and height, units
    float age = 0.0f;         // seconds since spawned
};

struct VfxOverlay {
    int32_t kind = 0;
    uint8_t flag = 0;
    float age = 0.0f;
};

// The effects of one World: campfire flames, short-lived effects (at most
// 96, oldest first), screen overlays (at most 8) and a clock kept in
// [0, 3600). Full lists drop their oldest entry instead of growing. The wall
// torches' flames are the World's own list (World::torchFlames), which the
// dungeon dressing fills.
class EffectsBlock final : public WorldEffects {
public:
    std::vector<WorldPosition> campfireFlames;
    std::vector<VfxInstance> effects;
    std::vector<VfxOverlay> overlays;
    float clock = 0.0f;

    // Kind 21, looping kinds and unnormalisable positions add nothing; a kind
    // above 21 throws std::out_of_range.
    void Spawn(int kind, WorldPosition position, float scale, int orientation, Vec3 vector);
    void PushOverlay(int kind, uint8_t flag);
    // Ages everything by dt (ignored unless finite and positive), wraps the
    // clock and removes what has played through.
    void Advance(float dt) override;
    // Empties effects and overlays; the campfire flames stay.
    void Clear();
};

}  // namespace vantrel
