/*
 * Keeps the flipbook effects of a world. A fixed table describes each kind, and an EffectsBlock
 * holds the one-shot effects and overlays now playing. Spawn and PushOverlay check a kind against
 * the table and append an entry at age zero; Advance ages the entries and drops those whose summed
 * frame times have passed. VfxFrameAt derives the frame from kind and age alone, so entries store
 * no frame. New entries go to the back, which leaves the oldest at the front for eviction.
 */
#include "render/effects/visual_effects.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vantrel {

namespace {

struct KindRow {
    const char* id;
    const char* folder;
    float secondsPerFrame;
    bool loops;
    float pivotX;
    float pivotY;
    uint32_t width;
    uint32_t height;
};

// A row's place is its kind number, so rows cannot be reordered: the world drawing asks for kind 0
// to get its flames. With a row too few the table would still compile, and BuildTable would read a
// null folder.
constexpr KindRow kKinds[kVfxKindCount] = {
    {"environment_fire.torch_flame", "vfx/environment/fire/torch_flame/", 0.1f, true, 0.5f, 0.8f, 64, 64},
    {"magic_healing_restoration.self_heal_overlay", "vfx/magic/healing_restoration/self_heal_overlay/", 0.18f, false, 0.5f, 0.5f, 640, 360},
    {"magic_healing_restoration.touch_heal", "vfx/magic/healing_restoration/touch_heal/", 0.15f, false, 0.5f, 0.5f, 64, 64},
    {"magic_fire.fireball_core", "vfx/magic/fire/fireball_core/", 0.09f, true, 0.5f, 0.5f, 64, 64},
    {"magic_fire.fireball_trail", "vfx/magic/fire/fireball_trail/", 0.08f, false, 0.5f, 0.5f, 64, 64},
    {"magic_fire.release_flash", "vfx/magic/fire/release_flash/", 0.07f, false, 0.5f, 0.5f, 64, 64},
    {"magic_fire.impact_burst", "vfx/magic/fire/impact_burst/", 0.08f, false, 0.5f, 0.5f, 128, 128},
    {"magic_frost.frost_projectile", "vfx/magic/frost/frost_projectile/", 0.11f, true, 0.5f, 0.5f, 64, 64},
    {"magic_frost.crystalline_trail", "vfx/magic/frost/crystalline_trail/", 0.11f, false, 0.5f, 0.5f, 64, 64},
    {"magic_frost.frost_release", "vfx/magic/frost/frost_release/", 0.08f, false, 0.5f, 0.5f, 64, 64},
    {"magic_frost.frost_impact", "vfx/magic/frost/frost_impact/", 0.1f, false, 0.5f, 0.5f, 128, 128},
    {"magic_lightning.electrical_projectile", "vfx/magic/lightning/electrical_projectile/", 0.11f, true, 0.5f, 0.5f, 64, 64},
    {"magic_lightning.electrical_sparks", "vfx/magic/lightning/electrical_sparks/", 0.09f, false, 0.5f, 0.5f, 32, 32},
    {"magic_lightning.electrical_impact", "vfx/magic/lightning/electrical_impact/", 0.08f, false, 0.5f, 0.5f, 64, 64},
    {"magic_arcane_spectral.casting_pulse", "vfx/magic/arcane_spectral/casting_pulse/", 0.12f, false, 0.5f, 0.5f, 64, 64},
    {"magic_arcane_spectral.arcane_bolt_impact", "vfx/magic/arcane_spectral/arcane_bolt_impact/", 0.1f, false, 0.5f, 0.5f, 64, 64},
    {"combat_impacts.non_graphic_hit", "vfx/combat/impacts/non_graphic_hit/", 0.08f, false, 15.0f / 31.0f, 17.0f / 31.0f, 32, 32},
    {"combat_impacts.stone_chips", "vfx/combat/impacts/stone_chips/", 0.09f, false, 0.5f, 0.5f, 64, 64},
    {"combat_impacts.wood_splinters", "vfx/combat/impacts/wood_splinters/", 0.09f, false, 32.0f / 63.0f, 34.0f / 63.0f, 64, 64},
    {"combat_impacts.metal_sparks", "vfx/combat/impacts/metal_sparks/", 0.07f, false, 0.5f, 0.5f, 64, 64},
    {"combat_impacts.ground_dust", "vfx/combat/impacts/ground_dust/", 0.11f, false, 32.0f / 63.0f, 38.0f / 63.0f, 64, 64},
};

std::array<VfxDefinition, kVfxKindCount> BuildTable() {
    std::array<VfxDefinition, kVfxKindCount> table;  // every field is set below
    for (int k = 0; k < kVfxKindCount; ++k) {
        const KindRow& row = kKinds[k];
        VfxDefinition& d = table[static_cast<size_t>(k)];
        d.id = row.id;
        for (int f = 0; f < 8; ++f) {
            // The single digit completes the name, giving frame_000.png to frame_007.png.
            d.framePaths[static_cast<size_t>(f)] = std::string(row.folder) + "frame_00" + std::to_string(f) + ".png";
            d.frameDurations[static_cast<size_t>(f)] = row.secondsPerFrame;
        }
        d.loops = row.loops;
        d.pivotX = row.pivotX;
        d.pivotY = row.pivotY;
        d.frameWidth = row.width;
        d.frameHeight = row.height;
    }
    return table;
}

// Kinds past the table: 21 is "no effect" (false), anything else an error.
bool AcceptsKind(int kind) {
    if (kind == kNoVfx) return false;
    if (kind < 0 || kind > kNoVfx) throw std::out_of_range("Unknown visual effect kind " + std::to_string(kind));
    return true;
}

}  // namespace

float VfxDefinition::TotalDuration() const {
    float total = 0.0f;
    for (float d : frameDurations) total += d;
    return total;
}

const VfxDefinition& VfxDefinitionByKind(int kind) {
    // Built on the first call and kept, so returned references stay valid while the program runs.
    static const std::array<VfxDefinition, kVfxKindCount> table = BuildTable();
    if (kind < 0 || kind >= kVfxKindCount) throw std::out_of_range("Unknown visual effect kind " + std::to_string(kind));
    return table[static_cast<size_t>(kind)];
}

int VfxFrameAt(int kind, float age) {
    const VfxDefinition& d = VfxDefinitionByKind(kind);
    float a = std::max(age, 0.0f);
    // Torch flame at 1.95 s: eight frames of 0.1 s make a 0.8 s cycle, the wrap leaves 0.35, three
    // frames are subtracted and the remaining 0.05 falls in frame 3.
    if (d.loops) a = std::fmod(a, d.TotalDuration());
    for (int i = 0; i < 8; ++i) {
        if (a < d.frameDurations[static_cast<size_t>(i)]) return i;
        a -= d.frameDurations[static_cast<size_t>(i)];
    }
    // Reached by one-shots past their end, by a NaN age, and by a looping age that rounding leaves
    // just past the last frame.
    return 7;
}


void EffectsBlock::Spawn(int kind, WorldPosition position, float scale, int orientation, Vec3 vector) {
    // AcceptsKind must come first, since the lookup throws on kNoVfx. Looping kinds are refused
    // because Advance would remove them after one cycle.
    if (!AcceptsKind(kind) || VfxDefinitionByKind(kind).loops) return;
    // Tested before the eviction below, so a rejected position does not cost the oldest effect its
    // place.
    if (!position.Normalize()) return;
    if (effects.size() >= kMaxVfxInstances) effects.erase(effects.begin());
    effects.push_back({kind, position, vector, orientation, scale, 0.0f});
}

void EffectsBlock::PushOverlay(int kind, uint8_t flag) {
    if (!AcceptsKind(kind) || VfxDefinitionByKind(kind).loops) return;
    if (overlays.size() >= kMaxVfxOverlays) overlays.erase(overlays.begin());
    overlays.push_back({kind, flag, 0.0f});
}

void EffectsBlock::Advance(float dt) {
    // An infinite step would turn the clock into NaN, which later steps could not undo.
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    // 3600 s is 4500 cycles of the 0.8 s torch flame, so the wrap falls on a cycle boundary.
    clock = std::fmod(clock + dt, 3600.0f);
    for (VfxInstance& e : effects) e.age += dt;
    for (VfxOverlay& o : overlays) o.age += dt;
    // erase_if keeps the order of the survivors, which the eviction in Spawn relies on to find the
    // oldest.
    std::erase_if(effects, [](const VfxInstance& e) { return VfxDefinitionByKind(e.kind).TotalDuration() <= e.age; });
    std::erase_if(overlays, [](const VfxOverlay& o) { return VfxDefinitionByKind(o.kind).TotalDuration() <= o.age; });
}

// The clock runs on as well, so the remaining flames do not jump to another frame.
void EffectsBlock::Clear() {
    effects.clear();
    overlays.clear();
}

}  // namespace vantrel
