// The World's upkeep of its entity grid, and the candidate lists the
// physical queries draw from it.
#include <algorithm>
#include <bit>
#include <cmath>

#include "core/collider.h"
#include "core/collision_shapes.h"
#include "core/entity_footprint.h"
#include "core/world.h"

namespace vantrel {

// localY is left out, so a purely vertical move does not count as a change.
World::ColliderSnapshot World::SnapshotOf(const Entity& e) {
    ColliderSnapshot s;
    s.tileX = e.position.tileX;
    s.tileZ = e.position.tileZ;
    const float values[10] = {e.position.localX, e.position.localZ, e.yaw, e.scale.x, e.scale.y, e.scale.z,
                              e.colliderOffset.x, e.colliderOffset.z, 0.0f, 0.0f};
    // Compared as bits, a NaN can match itself; as a float it would look changed on every sync.
    for (int i = 0; i < 10; ++i) s.bits[i] = std::bit_cast<uint32_t>(values[i]);
    s.shape = static_cast<int32_t>(e.colliderShape);
    s.visualKind = e.visual.kind;
    s.collidable = e.collidable;
    s.retired = e.retired;
    return s;
}

void World::SyncSlot(size_t slot) {
    Entity* e = entities_[slot].get();
    ColliderSnapshot now = SnapshotOf(*e);
    // An unchanged entity costs no grid work, which keeps SyncAll cheap.
    if (now == snapshots_[slot]) return;
    snapshots_[slot] = now;
    GroundRect footprint;
    // An entity without a footprint is taken out of the grid.
    if (EntityFootprint(*e, footprint)) {
        entityGrid_.Place(e, footprint);
    } else {
        entityGrid_.Remove(e->id);
    }
}

void World::SyncAll() {
    for (size_t i = 0; i < entities_.size(); ++i) SyncSlot(i);
}

void World::NoteEntityMoved(EntityID id) {
    const auto it = slotOf_.find(id);
    // Unknown ids are ignored.
    if (it != slotOf_.end()) SyncSlot(it->second);
}

// Appends to `out` without clearing or filtering it, so retired entities come along too.
void World::AllEntities(std::vector<Entity*>& out) const {
    out.reserve(out.size() + entities_.size());
    for (const auto& e : entities_) out.push_back(e.get());
}

void World::CandidatesAlong(double x0, double z0, double x1, double z1, std::vector<Entity*>& out) const {
    // The pad is computed from the largest coordinate magnitude of either end.
    const double pad = FootprintPad(std::max({std::fabs(x0), std::fabs(z0), std::fabs(x1), std::fabs(z1)}));
    // With the index off or the query declined, every entity becomes a candidate.
    if (useEntityIndex_ && entityGrid_.QuerySegment(x0, z0, x1, z1, pad, out)) return;
    AllEntities(out);
}

}  // namespace vantrel
