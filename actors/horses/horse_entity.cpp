/*
 * Gives a horse its body, collider and sprite, and hides or shows it as a ride starts or ends. The
 * constructor sets up what a standing horse needs; SetRidden later flips just collision,
 * visibility and the ridden flag, so size, art and coat survive a ride.
 */
#include "actors/horses/horse_entity.h"

#include "actors/art/character_art_registry.h"

namespace vantrel {
namespace {

constexpr int32_t kVisibleSprite = 7;
constexpr float kCoatTints[3][3] = {{1.0f, 1.0f, 1.0f}, {0.6f, 0.62f, 0.68f}, {1.15f, 1.2f, 1.3f}};

}  // namespace

HorseEntity::HorseEntity(uint64_t id, uint64_t stable, uint32_t stallIndex, const WorldPosition& at, float heading)
    : Entity(EntityType::Horse), horseId(id), stableId(stable), stall(stallIndex) {
    WorldPosition start = at;
    // A position that cannot be normalised is not applied; the base entity's own position then
    // stays.
    if (start.Normalize()) SetPosition(start);
    SetYaw(heading);
    SetScale(Vec3{kWidth, kHeight, kLength});
    SetColliderOffset(Vec3{0.0f, 0.5f, 0.0f});
    SetColliderShape(ColliderShape::YawBox);
    SetCollidable(true);
    mobile = true;
    bodyBlocks = true;
    visual.kind = kVisibleSprite;
    visual.spriteSet = "civilian/horse";
    visual.animationClip = 0;  // horse_idle
    visual.spriteFacing = heading;
    visual.spriteOffsetY = 0.0f;
    const CharacterArtRegistry& art = CharacterArtRegistry::Instance();
    if (art.Has("horse")) {
        const CharacterAppearance& a = art.Appearance("horse");
        const float reference = static_cast<float>(a.referenceHeight);
        // Height and width share one scale, so the crop keeps its proportions: a crop half as tall
        // as the reference is drawn 1.05 units high.
        visual.spriteHeight = static_cast<float>(a.cropHeight) * kHeight / reference;
        visual.spriteWidth = static_cast<float>(a.cropWidth) * kHeight / reference;
    } else {
        visual.spriteHeight = kHeight;
        visual.spriteWidth = kLength;
    }
    if (stall < 3) {
        for (int c = 0; c < 3; ++c) visual.tint[c] = kCoatTints[stall][c];
    }
}

void HorseEntity::SetRidden(bool on) {
    ridden = on;
    SetCollidable(!on);
    visual.kind = on ? 0 : kVisibleSprite;
}

const char* HorseCoatName(uint32_t stall) {
    static constexpr const char* kNames[3] = {"Chestnut", "Dark bay", "Dun"};
    return stall < 3 ? kNames[stall] : "";
}

}  // namespace vantrel
