/*
 * Works out what a ray hit looks and sounds like, then plays it. Resolving picks the effect kind,
 * from the struck entity's material if the caller named none, then lifts the position off the
 * surface and chooses scale and sound key, without changing the world. Spawning resolves first,
 * sends the cue, and only then checks the kind and places the effect.
 */
#include "render/effects/impact_effect.h"

#include <cmath>
#include <stdexcept>

#include "actors/creatures/creature_entity.h"
#include "core/world/sound_cue.h"
#include "core/world/world.h"
#include "render/effects/visual_effects.h"

namespace vantrel {

namespace {

constexpr int kFlesh = 16;
constexpr int kStoneChips = 17;
constexpr int kWoodSplinters = 18;
constexpr int kMetalSparks = 19;

// A case-sensitive substring test, so "oak_planks" counts as "oak".
bool Mentions(const std::string& text, std::initializer_list<const char*> words) {
    for (const char* word : words) {
        if (text.find(word) != std::string::npos) return true;
    }
    return false;
}

// The order of the tests decides mixed cases: a mobile entity is flesh whatever its material, and
// an iron door gives wood splinters because the door test precedes the metal one.
int MaterialKind(const Entity* struck) {
    if (struck == nullptr) return kStoneChips;
    if (struck->mobile) return kFlesh;
    const std::string& material = struck->visual.material;
    if (Mentions(material, {"wood", "timber", "oak"})) return kWoodSplinters;
    if (struck->type == EntityType::Door) return kWoodSplinters;
    if (Mentions(material, {"metal", "iron"})) return kMetalSparks;
    return kStoneChips;
}

// Cases that return set their own scale; those that break share the 0.85 at the end.
void ScaleAndKey(int kind, float& scale, std::string& key) {
    switch (kind) {
        case 6: scale = 1.6f, key = "magic.fire.impact"; return;
        case 10: scale = 1.6f, key = "magic.frost.impact"; return;
        case 13: scale = 1.1f, key = "magic.lightning.impact"; return;
        case kFlesh: scale = 0.65f, key = "impact.flesh"; return;
        case 15: key = "magic.open.impact"; break;
        case kWoodSplinters: key = "impact.wood"; break;
        case kMetalSparks: key = "impact.metal"; break;
        case 20: key = "impact.dirt"; break;
        default: key = "impact.stone"; break;
    }
    scale = 0.85f;
}

// The static box the point sits on: the first overlapping box whose centre is
// within half its size plus 0.05 of the point on every axis.
const StaticBox* BoxAt(const World& world, const WorldPosition& at) {
    const std::vector<StaticBox>& boxes = world.StaticBoxes();
    for (uint32_t index : world.BoxesOverlapping(at, {0.06f, 0.06f, 0.06f})) {
        if (index >= boxes.size()) continue;
        const StaticBox& box = boxes[index];
        Vec3 centre;
        // Local coordinates compare only within one tile, so the centre is first expressed in the
        // point's tile. A box 2 units wide then accepts points up to 1.05 from its centre on that
        // axis.
        if (!box.centre.InTileFrame(at.Tile(), centre)) continue;
        if (std::fabs(centre.x - at.localX) <= box.size.x * 0.5f + 0.05f &&
            std::fabs(centre.y - at.localY) <= box.size.y * 0.5f + 0.05f &&
            std::fabs(centre.z - at.localZ) <= box.size.z * 0.5f + 0.05f) {
            return &box;
        }
    }
    return nullptr;
}

}  // namespace

ImpactEffect ResolveImpactEffect(const World& world, const WorldPosition& origin, const RayHit& hit, int kind) {
    ImpactEffect out;
    // An id of 0 means that no entity was struck, which leaves static geometry.
    const Entity* struck = hit.id != 0 ? world.FindEntity(hit.id) : nullptr;
    out.kind = kind == kNoVfx ? MaterialKind(struck) : kind;

    out.position = origin;
    out.position.localX = hit.pointX;
    out.position.localY = hit.pointY;
    out.position.localZ = hit.pointZ;
    // The lift of 0.035 along a unit normal stays inside BoxAt's 0.05 slack, so the lifted point
    // still finds the box it came from.
    out.placeable = out.position.Offset({hit.normalX * 0.035f, hit.normalY * 0.035f, hit.normalZ * 0.035f});

    ScaleAndKey(out.kind, out.scale, out.cueKey);
    if (out.kind == kFlesh) {
        // `struck` may be null when the caller asked for flesh by number; the cast then gives null
        // too.
        const auto* creature = dynamic_cast<const CreatureEntity*>(struck);
        if (creature != nullptr && creature->blockedHit && creature->aiState == CreatureAiState::Hit &&
            creature->health > 0) {
            out.cueKey = "block.metal";
        }
    } else if (out.kind >= kStoneChips && out.kind <= kMetalSparks) {
        // The actual material name replaces the general key from ScaleAndKey, so "oak" sounds as
        // "impact.oak" though it shows wood splinters. With neither an entity nor a box, the
        // general key stays.
        if (struck != nullptr) {
            out.cueKey = "impact." + struck->visual.material;
        } else if (out.placeable) {
            if (const StaticBox* box = BoxAt(world, out.position)) out.cueKey = "impact." + box->material;
        }
    }
    return out;
}

void SpawnImpactEffect(World& world, const WorldPosition& origin, const RayHit& hit, int kind) {
    const ImpactEffect impact = ResolveImpactEffect(world, origin, hit, kind);
    CueSink(impact.cueKey, &world, impact.position, hit.id);
    // kNoVfx itself cannot arrive here, since resolving has already replaced it with a material
    // kind.
    if (impact.kind > kNoVfx) throw std::out_of_range("visual effect kind " + std::to_string(impact.kind));
    if (!impact.placeable) return;
    // A world without an effects block gives null here, so the hit is heard but not drawn.
    if (auto* effects = dynamic_cast<EffectsBlock*>(world.effects.get())) {
        effects->Spawn(impact.kind, impact.position, impact.scale, 2,
                       {hit.normalX, hit.normalY, hit.normalZ});
    }
}

}  // namespace vantrel
