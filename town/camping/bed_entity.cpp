/*
 * Builds the entity of a bed and hands it to the world.
 */
#include "town/camping/bed_entity.h"

#include "core/world/world.h"

namespace vantrel {
namespace {

constexpr float kBedRaise = 0.18f;

}  // namespace

BedEntity& SpawnBedEntity(World& world, const BedSpot& spot) {
    auto made = std::make_unique<BedEntity>(spot);
    // Taken before `made` is moved from, which leaves it empty; the reference lasts only as long
    // as the world keeps the entity.
    BedEntity& bed = *made;
    WorldPosition at = spot.position;
    at.localY += kBedRaise;
    if (at.Normalize()) bed.SetPosition(at);
    bed.SetScale({1.1f, 0.36f, 2.0f});
    bed.visual.kind = 1;
    bed.visual.material = "wood";
    bed.visual.tint[0] = 0.7f;
    bed.visual.tint[1] = 0.8f;
    bed.visual.tint[2] = 1.0f;
    bed.SetCollidable(true);
    world.AddEntity(std::move(made));
    return bed;
}

}  // namespace vantrel
