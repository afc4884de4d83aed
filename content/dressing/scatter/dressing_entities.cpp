/*
 * Builds the two sorts of entity that dress a place, flat sprites and solid boxes, and tests
 * whether a spot can take another one. Both builders hand ownership to the world. Sprites carry no
 * collision, so the spot test finds boxes through the solid query and sprites by walking the
 * entity list for the definition id and asset id the sprite builder stored.
 */
#include "content/dressing/scatter/dressing_entities.h"

#include <cmath>
#include <memory>
#include <string_view>

#include "content/catalogue/decoration_lookup.h"
#include "core/world/world.h"

namespace vantrel {

EntityID AddDecorationSprite(World& world, const DecorationPlacement& placement, EntityID parent) {
    auto sprite = std::make_unique<Entity>(EntityType::Scenery);
    const DecorationAsset& asset = *placement.asset;
    WorldPosition p = placement.position;
    if (p.Normalize()) sprite->SetPosition(p);
    sprite->definitionId = kDressingSpriteId;
    sprite->visual.kind = kVisualKindDecorationSprite;
    sprite->visual.material = asset.id;
    sprite->visual.spriteWidth = asset.width * placement.scale;
    sprite->visual.spriteHeight = asset.height * placement.scale;
    // Height 2, pivot_y 0.75 and scale 1 give an offset of -0.5; a pivot_y of 1 gives none.
    sprite->visual.spriteOffsetY = -(1.0f - asset.pivot_y) * asset.height * placement.scale;
    sprite->SetCollidable(false);
    // Taken before the move, which leaves `sprite` empty.
    Entity* added = sprite.get();
    world.AddEntity(std::move(sprite));
    if (parent != 0) world.Attach(added->id, parent);
    return added->id;
}

Entity& AddDressingBox(World& world, const WorldPosition& position, const Vec3& size, const char* texture) {
    auto box = std::make_unique<Entity>(EntityType::Scenery);
    WorldPosition p = position;
    if (p.Normalize()) box->SetPosition(p);
    box->definitionId = kDressingTableId;
    box->SetScale(size);
    box->visual.kind = kVisualKindBox;
    box->visual.material = texture;
    box->SetCollidable(true);
    box->solid = true;
    Entity& added = *box;
    world.AddEntity(std::move(box));
    return added;
}

bool IsDressingSpotFree(const World& world, const WorldPosition& p, float r, float h, bool checkMobiles) {
    // The box starts 0.04 above p so that the surface the prop stands on does not count as an
    // obstacle.
    const Aabb box{p.localX - r, p.localY + 0.04f, p.localZ - r, p.localX + r, p.localY + h, p.localZ + r};
    if (!world.OverlapBox(MakeQueryFilter(0, QueryMode::Solid), box, p.Tile()).empty()) return false;
    for (const auto& owned : world.Entities()) {
        const Entity& e = *owned;
        if (e.retired) continue;
        if (e.definitionId == kDressingSpriteId) {
            if (std::fabs(e.position.localY - p.localY) >= h) continue;
            // The material holds the asset id; a sprite whose id has no catalogue row blocks
            // nothing.
            const DecorationAsset* row = FindDecorationAsset(e.visual.material);
            if (row && WorldPosition::PlanarDistance(e.position, p) < r + row->placement_radius) return false;
        } else if (checkMobiles && e.mobile) {
            if (WorldPosition::PlanarDistance(e.position, p) < r + 0.65f &&
                std::fabs(e.position.localY - p.localY) < h + 2.0f) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace vantrel
