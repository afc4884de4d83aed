#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "core/math/world_position.h"
#include "core/world/entity.h"

namespace vantrel {

// One bed the player may use: an inn's guest bed, a castle's prison bed, a
// house's bed or a campsite's bedroll. The session's bed registry maps bed
// ids to these.
struct BedSpot {
    uint64_t bedId = 0;
    uint64_t buildingId = 0;  // the building that owns the bed; 0 for a campsite bed
    WorldPosition position;   // on the floor or the ground
    bool guestBed = false;    // an inn's rental bed

    friend bool operator==(const BedSpot&, const BedSpot&) = default;
};

// The session's bed registry: bed id -> spot.
using BedRegistry = std::map<uint64_t, BedSpot>;

// The entity of a bed. Using it is the session's decision (which bed, who
// may sleep there); the entity only says it can be used.
class BedEntity : public Entity {
public:
    explicit BedEntity(const BedSpot& spot) : Entity(EntityType::Fixture), spot(spot) {}
    bool IsInteractable() const override { return true; }

    BedSpot spot;  // a copy of the spot it was made for
};

// Adds a bed for `spot` to `world`: a wooden box of 1.1 x 0.36 x 2.0 standing
// 0.18 above the spot (left at the origin when the spot does not
// normalise), collidable. Returns the entity, which the world owns.
BedEntity& SpawnBedEntity(World& world, const BedSpot& spot);

}  // namespace vantrel
