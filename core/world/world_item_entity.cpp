/*
 * Builds the sprite entity for an item lying in the world and colours it. The constructor checks
 * the id and position, sets a small box collider that can be hit by rays but is not solid, and
 * takes material and tint from the item's picture. ApplyMaterialTint may then replace that tint
 * from one of two rank tables, so it has to run after construction and leaves the material as it
 * was.
 */
#include "core/world/world_item_entity.h"

#include <array>
#include <stdexcept>

namespace vantrel {
namespace {

constexpr int32_t kWorldItemVisualKind = 6;
constexpr float kWorldItemSize = 0.35f;

using Rgb = std::array<float, 3>;

struct PictureLook {
    const char* material;
    Rgb tint;
};

PictureLook LookOf(WorldItemPicture picture) {
    switch (picture) {
        case WorldItemPicture::Weapon: return {"item_sword", {0.85f, 0.88f, 0.95f}};
        case WorldItemPicture::Armour: return {"item_armour", {0.75f, 0.43f, 0.2f}};
        case WorldItemPicture::Consumable: return {"item_potion", {1.0f, 0.18f, 0.15f}};
        // Takes Other as well as a number outside the enum, so each input gets a look.
        default: return {"item_misc", {0.7f, 0.7f, 0.65f}};
    }
}

// By rank - 1.
constexpr std::array<Rgb, 5> kLightRankTints = {{
    {0.5f, 0.3f, 0.15f},
    {0.6f, 0.4f, 0.22f},
    {0.45f, 0.25f, 0.12f},
    {0.35f, 0.22f, 0.12f},
    {0.25f, 0.17f, 0.1f},
}};
constexpr std::array<Rgb, 5> kOtherRankTints = {{
    {0.65f, 0.65f, 0.65f},
    {0.65f, 0.75f, 0.85f},
    {0.8f, 0.48f, 0.23f},
    {0.9f, 0.92f, 1.0f},
    {1.0f, 0.75f, 0.2f},
}};

void SetTint(EntityVisual& visual, const Rgb& rgb) {
    for (size_t i = 0; i < 3; ++i) visual.tint[i] = rgb[i];
}

}  // namespace

WorldItemEntity::WorldItemEntity(uint64_t itemInstanceId, const WorldPosition& position, WorldItemPicture picture)
    : Entity(EntityType::WorldItem), itemInstanceId_(itemInstanceId) {
    // Normalize works on the object it is called on, so the check runs on a copy and the caller's
    // position stays as it was.
    WorldPosition p = position;
    if (itemInstanceId == 0 || !p.IsValidPlacement() || !p.Normalize()) {
        throw std::invalid_argument("Invalid world item");
    }
    SetPosition(p);
    SetScale({kWorldItemSize, kWorldItemSize, kWorldItemSize});
    visual.kind = kWorldItemVisualKind;
    visual.spriteWidth = kWorldItemSize;
    visual.spriteHeight = kWorldItemSize;
    SetCollidable(true);
    solid = false;
    rayHittable = true;
    SetColliderShape(ColliderShape::Box);
    const PictureLook look = LookOf(picture);
    visual.material = look.material;
    SetTint(visual, look.tint);
}

// Rank 3 outside the light family reads index 2 of kOtherRankTints, {0.8, 0.48, 0.23}. The range
// test comes first because the tables hold just five entries.
void WorldItemEntity::ApplyMaterialTint(int32_t rank, bool lightFamily) {
    if (rank < 1 || rank > 5) return;
    const auto& table = lightFamily ? kLightRankTints : kOtherRankTints;
    SetTint(visual, table[static_cast<size_t>(rank - 1)]);
}

}  // namespace vantrel
