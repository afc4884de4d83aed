// The World's upkeep of its entity grid, and the candidate lists the
// physical queries draw from it.
#include <algorithm>
#include <bit>
#include <cmath>

#include "core/world/collider.h"
#include "core/world/collision_shapes.h"
#include "core/world/entity_footprint.h"
#include "core/world/world.h"

namespace vantrel {

namespace {

// Comparing bit patterns rather than floats lets a NaN match itself, so it does not look like a
// change on every sync; 0.0 and -0.0 count as different, which at worst costs one more placement.
uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

}  // namespace

// Height, pitch and roll are left out, so a purely vertical move keeps the entity's place in the
// grid. The fields tested here and those copied in Take have to stay the same set.
bool World::ColliderSnapshot::Matches(const Entity& e) const {
    return tileX == e.position.tileX && tileZ == e.position.tileZ && localX == Bits(e.position.localX) &&
           localZ == Bits(e.position.localZ) && yaw == Bits(e.yaw) && scaleX == Bits(e.scale.x) &&
           scaleY == Bits(e.scale.y) && scaleZ == Bits(e.scale.z) && offsetX == Bits(e.colliderOffset.x) &&
           offsetZ == Bits(e.colliderOffset.z) && shape == static_cast<int32_t>(e.colliderShape) &&
           collidable == e.collidable && retired == e.retired;
}

void World::ColliderSnapshot::Take(const Entity& e) {
    tileX = e.position.tileX;
    tileZ = e.position.tileZ;
    localX = Bits(e.position.localX);
    localZ = Bits(e.position.localZ);
    yaw = Bits(e.yaw);
    scaleX = Bits(e.scale.x);
    scaleY = Bits(e.scale.y);
    scaleZ = Bits(e.scale.z);
    offsetX = Bits(e.colliderOffset.x);
    offsetZ = Bits(e.colliderOffset.z);
    shape = static_cast<int32_t>(e.colliderShape);
    collidable = e.collidable;
    retired = e.retired;
}

// An entity whose snapshot still matches costs no grid work. Otherwise it is placed anew, or taken
// out of the grid when EntityFootprint reports no footprint.
void World::SyncSlot(size_t slot) const {
    Entity* e = entities_[slot].get();
    if (snapshots_[slot].Matches(*e)) return;
    snapshots_[slot].Take(*e);
    GroundRect footprint;
    if (EntityFootprint(*e, footprint)) {
        entityGrid_.Place(e, footprint);
    } else {
        entityGrid_.Remove(e->id);
    }
}

void World::CatchUpIndex() const {
    // Entities are only deleted by Purge, which empties the queue first, so
    // every pointer here names a live entity of this World.
    for (Entity* e : reindexQueue_) {
        e->awaitingIndex_ = false;
        SyncSlot(slotOf_.at(e->id));
    }
    reindexQueue_.clear();
}

// Appends in slot order and leaves what out already holds.
void World::AllEntities(std::vector<Entity*>& out) const {
    out.reserve(out.size() + entities_.size());
    for (const auto& e : entities_) out.push_back(e.get());
}

// The grid is brought up to date before it is asked. The pad comes from the largest absolute
// coordinate, 30 for a segment from (-30, 4) to (12, 9). With the index off, or when the grid
// declines the query, every entity becomes a candidate.
void World::CandidatesAlong(double x0, double z0, double x1, double z1, std::vector<Entity*>& out) const {
    CatchUpIndex();
    const double pad = FootprintPad(std::max({std::fabs(x0), std::fabs(z0), std::fabs(x1), std::fabs(z1)}));
    if (useEntityIndex_ && entityGrid_.QuerySegment(x0, z0, x1, z1, pad, out)) return;
    AllEntities(out);
}

}  // namespace vantrel
