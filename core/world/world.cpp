/*
 * Stores entities in a vector with an id-to-slot map and a parallel vector of index snapshots, and
 * steps them in slot order. Retiring only marks an entity; Purge later deletes and compacts,
 * either at the end of Update or through PurgeRetired. While Update runs, a thread-local context
 * gives NearestPlayerBody a fixed list of bodies to choose from. Static boxes live apart from
 * entities: IndexBox files them by grid cell and BoxesOverlapping reads the cells back.
 */
#include "core/world/world.h"

#include <algorithm>
#include <stdexcept>

#include "core/world/creature_hooks.h"

namespace vantrel {
namespace {

// The update context of this thread: which World is inside Update and its
// snapshot of player bodies taken at the start of that update.
struct UpdateContext {
    const World* world = nullptr;
    const std::vector<Entity*>* playerBodies = nullptr;
};
thread_local UpdateContext tlsUpdate;

// Restores the previous context and the updating flag however Update ends.
class UpdateScope {
public:
    // The old context is saved before being overwritten, so when one World is updated from inside
    // another's Update, the outer one gets its snapshot back.
    UpdateScope(bool& updating, const World* world, const std::vector<Entity*>* bodies)
        : updating_(updating), saved_(tlsUpdate) {
        updating_ = true;
        tlsUpdate = {world, bodies};
    }
    ~UpdateScope() {
        tlsUpdate = saved_;
        updating_ = false;
    }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    bool& updating_;
    UpdateContext saved_;
};

// a - b without signed overflow: exact while the difference fits in 64 bits.
double TileDelta(int64_t a, int64_t b) {
    int64_t d = 0;
    if (!__builtin_sub_overflow(a, b, &d)) return static_cast<double>(d);
    // Reached only when the integer subtraction overflows, as with INT64_MAX - (-1). Each side is
    // rounded to double first, giving 2^63 here.
    return static_cast<double>(a) - static_cast<double>(b);
}

// Kept squared, so Update compares 64 units without a square root.
constexpr double kNearCreatureRadiusSq = 64.0 * 64.0;
// A query covering more cells than this returns every box. Indexing a box tolerates 64 times as
// many, 262144 cells, before it goes to the oversize list.
constexpr size_t kMaxGridCellsPerQuery = 4096;

}  // namespace

World::~World() {
    // Entity destructors run next with the sink already empty, so a Log call from one of them goes
    // nowhere.
    logSink = nullptr;
    // Resetting here destroys the entities while the maps, the grid and the other hooks still
    // exist.
    for (auto& entity : entities_) entity.reset();
}

void World::AddEntity(std::unique_ptr<Entity> entity) {
    // Ids are 32 bits wide and 0xFFFFFFFF is the last one given out. The check precedes every
    // change, so a throw leaves the World as it was.
    if (nextId_ > 0xFFFFFFFFull) throw std::overflow_error("World EntityID space exhausted");
    entity->id = static_cast<EntityID>(nextId_);
    entity->owner_ = this;
    entity->awaitingIndex_ = false;
    ++nextId_;
    slotOf_[entity->id] = entities_.size();
    if (entity->type == EntityType::PlayerBody) playerBodies_.push_back(entity.get());
    entities_.push_back(std::move(entity));
    snapshots_.emplace_back();
    SyncSlot(entities_.size() - 1);
}

Entity* World::FindEntity(EntityID id) const {
    const auto it = slotOf_.find(id);
    if (it == slotOf_.end()) return nullptr;
    // A retired entity keeps its slot until the purge, so being in the map is not enough to be
    // live.
    Entity* e = entities_[it->second].get();
    return e->retired ? nullptr : e;
}

size_t World::LiveEntityCount() const {
    return static_cast<size_t>(
        std::count_if(entities_.begin(), entities_.end(), [](const auto& e) { return !e->retired; }));
}

bool World::RetireEntity(EntityID id) {
    Entity* root = FindEntity(id);
    if (!root) return false;
    if (root->childIds.empty()) {
        root->retired_ = true;
        root->NoteIndexedChange();
        return true;
    }
    // An explicit stack replaces recursion, so a deep tree cannot exhaust the call stack.
    std::vector<EntityID> stack{id};
    while (!stack.empty()) {
        const EntityID next = stack.back();
        stack.pop_back();
        const auto it = slotOf_.find(next);
        if (it == slotOf_.end()) continue;  // a stale child id
        Entity* e = entities_[it->second].get();
        if (e->retired) continue;
        e->retired_ = true;
        e->NoteIndexedChange();
        stack.insert(stack.end(), e->childIds.begin(), e->childIds.end());
    }
    return true;
}

void World::PurgeRetired() {
    if (updating_) throw std::logic_error("Cannot retire entities during update");
    Purge();
}

// Does not test updating_, because Update calls it while the flag is still set.
void World::Purge() {
    CatchUpIndex();
    size_t firstMoved = entities_.size();
    for (size_t i = 0; i < entities_.size(); ++i) {
        if (entities_[i]->retired) {
            firstMoved = i;
            break;
        }
    }
    // Child ids name live entities until one retires (Attach takes only live
    // ones), so with none retired there is nothing to forget.
    if (firstMoved == entities_.size()) return;
    // Must run before the compaction: FindEntity dereferences the slot it looks up, and the loop
    // below empties and shifts slots.
    for (auto& e : entities_) {
        std::erase_if(e->childIds, [this](EntityID child) { return FindEntity(child) == nullptr; });
    }
    // Reads each body's retired flag, so it too must come before the bodies are deleted.
    std::erase_if(playerBodies_, [](const Entity* body) { return body->retired; });
    // Survivors slide down in order. With slots A, X, B, Y and X, Y retired, firstMoved is 1, B
    // moves from 2 to 1 and the size becomes 2. Snapshots move alongside to stay parallel.
    size_t out = firstMoved;
    for (size_t i = firstMoved; i < entities_.size(); ++i) {
        if (entities_[i]->retired) {
            slotOf_.erase(entities_[i]->id);
            entityGrid_.Remove(entities_[i]->id);
            entities_[i].reset();
        } else {
            snapshots_[out] = snapshots_[i];
            entities_[out++] = std::move(entities_[i]);
        }
    }
    entities_.resize(out);
    snapshots_.resize(out);
    ReindexFrom(firstMoved);
}

void World::ReindexFrom(size_t first) {
    for (size_t i = first; i < entities_.size(); ++i) slotOf_[entities_[i]->id] = i;
}

bool World::Attach(EntityID child, EntityID parent) {
    Entity* c = FindEntity(child);
    if (!c) return false;
    Entity* p = nullptr;
    if (parent != 0) {
        p = FindEntity(parent);
        if (!p) return false;
    }
    if (child == parent) return false;
    // Refuse cycles: the child may not be an ancestor of its new parent.
    for (Entity* walk = p; walk != nullptr; walk = walk->parentId ? FindEntity(walk->parentId) : nullptr) {
        if (walk->id == child) return false;
    }
    // Returning early keeps the parent from listing the same child twice.
    if (c->parentId == parent) return true;
    // Added to the new parent first: if push_back throws, the old link is still whole.
    if (p) p->childIds.push_back(child);
    if (c->parentId != 0) {
        // Looks in the map rather than through FindEntity, so a retired old parent that is not yet
        // purged also forgets the child.
        const auto it = slotOf_.find(c->parentId);
        if (it != slotOf_.end()) std::erase(entities_[it->second]->childIds, child);
    }
    c->parentId = parent;
    return true;
}

std::vector<EntityID> World::PlayerBodyIds() const {
    std::vector<EntityID> ids;
    for (const Entity* body : playerBodies_) {
        if (!body->retired && Observes(body->id)) ids.push_back(body->id);
    }
    return ids;
}

Entity* World::NearestPlayerBody(const WorldPosition& p) const {
    Entity* best = nullptr;
    double bestD = 0.0;
    auto consider = [&](Entity* candidate) {
        if (candidate->retired || !Observes(candidate->id)) return;
        const WorldPosition& q = candidate->position;
        // Exact for tile differences up to 2^53 / 128, and never undefined.
        const double dx = TileDelta(q.tileX, p.tileX) * 128.0 + q.localX - p.localX;
        // Tile and local parts are joined before squaring: local 10 in tile 1 against local 120 in
        // tile 0 gives 128 + 10 - 120 = 18.
        const double dz = TileDelta(q.tileZ, p.tileZ) * 128.0 + q.localZ - p.localZ;
        const double dy = static_cast<double>(q.localY) - p.localY;
        const double d = dx * dx + dy * dy + dz * dz;
        // Strictly less, so of two bodies at equal distance the one added first wins.
        if (!best || d < bestD) {
            best = candidate;
            bestD = d;
        }
    };
    // Bodies added during the step are not in the snapshot and are ignored until the next one;
    // those retired during it are still listed but skipped by `consider`.
    if (tlsUpdate.world == this && tlsUpdate.playerBodies) {
        for (Entity* body : *tlsUpdate.playerBodies) consider(body);
    } else {
        for (Entity* body : playerBodies_) consider(body);
    }
    return best;
}

void World::Update(double dt) {
    if (updating_) throw std::logic_error("World::Update cannot be called recursively");
    std::vector<Entity*> bodies;
    for (Entity* body : playerBodies_) {
        if (!body->retired) bodies.push_back(body);
    }
    UpdateScope scope(updating_, this, &bodies);
    const float step = static_cast<float>(dt);
    if (effects) effects->Advance(step);
    nearCount_ = 0;
    distantCount_ = 0;

    // The count is fixed up front, and the loop uses indices because an entity's update may add
    // others and reallocate the vector. `e` stays valid, since only the owning pointers move.
    const size_t count = entities_.size();
    for (size_t i = 0; i < count; ++i) {
        Entity* e = entities_[i].get();
        if (e->retired) continue;
        const bool isCreature = e->type == EntityType::Creature;
        Entity* observer = isCreature ? NearestPlayerBody(e->position) : nullptr;
        bool full = true;
        if (!observer) {
            // No body observes this creature. With a filter installed it gets the distant update;
            // without one it is updated in full, as in a World that has no player bodies.
            if (isCreature && observerFilter) full = false;
        } else {
            Vec3 offset;
            // Height is ignored here, although the observer was chosen by 3-D distance. Offsets 60
            // and 20 give 4000, within 4096; 64 and 1 give 4097, too far. A failed DeltaTo counts
            // as far.
            const bool near = observer->position.DeltaTo(e->position, offset) &&
                              static_cast<double>(offset.x) * offset.x + static_cast<double>(offset.z) * offset.z <=
                                  kNearCreatureRadiusSq;
            if (near) {
                ++nearCount_;
            } else {
                full = false;
                if (!keepsWalkingWhenFar || !keepsWalkingWhenFar(*e)) e->visual.walking = 0;
            }
        }
        if (!full) {
            ++distantCount_;
            e->UpdateDistant(step);
            continue;
        }
        auto* creature = isCreature ? dynamic_cast<CreatureStateHooks*>(e) : nullptr;
        // Position and state are copied before the update so that EmitStateSound can compare them
        // with the new ones.
        const WorldPosition before = e->position;
        const int32_t stateBefore = creature ? creature->BehaviourState() : 0;
        e->Update(step);
        if (creature) creature->EmitStateSound(*this, before, stateBefore, step);
    }
    Purge();
    ++updateCount_;
}

void World::SetNextId(uint64_t next) {
    // The current value is accepted. A value above 0xFFFFFFFF is too, and makes the next AddEntity
    // throw.
    if (next < nextId_) throw std::invalid_argument("World next id cannot go back");
    nextId_ = next;
}

void World::AddStaticBox(const StaticBox& box) {
    staticBoxes_.push_back(box);
    IndexBox(static_cast<uint32_t>(staticBoxes_.size() - 1));
}

void World::SetStaticBoxes(std::vector<StaticBox> boxes) {
    staticBoxes_ = std::move(boxes);
    // The grid stores indices into staticBoxes_, so replacing the list invalidates every entry and
    // all boxes are filed again.
    boxGrid_.clear();
    oversizeBoxes_.clear();
    for (uint32_t i = 0; i < staticBoxes_.size(); ++i) IndexBox(i);
}

void World::IndexBox(uint32_t index) {
    const StaticBox& box = staticBoxes_[index];
    const GridCellRange r = CellRangeOf(box.centre, {box.size.x / 2.0f, box.size.y / 2.0f, box.size.z / 2.0f});
    if (r.CellCount() > static_cast<double>(kMaxGridCellsPerQuery) * 64.0) {
        // A box this large (a ground slab, say) would flood the map with
        // cells; it is offered as a candidate to every grid query instead.
        oversizeBoxes_.push_back(index);
        return;
    }
    // A box spanning 3 x 1 x 2 cells is listed six times. The 64-bit counters can step past the
    // largest 32-bit cell, so the loops end.
    for (int64_t x = r.first.x; x <= r.last.x; ++x)
        for (int64_t y = r.first.y; y <= r.last.y; ++y)
            for (int64_t z = r.first.z; z <= r.last.z; ++z)
                boxGrid_[GridCell{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z)}].push_back(
                    index);
}

std::vector<uint32_t> World::BoxesOverlapping(const WorldPosition& centre, const Vec3& half) const {
    std::vector<uint32_t> result;
    const size_t count = staticBoxes_.size();
    if (count == 0) return result;
    const GridCellRange r = CellRangeOf(centre, half);
    if (r.CellCount() > static_cast<double>(kMaxGridCellsPerQuery)) {
        // Every box is a valid answer, since callers run an exact test on each candidate.
        result.resize(count);
        for (uint32_t i = 0; i < count; ++i) result[i] = i;
        return result;
    }
    for (int64_t x = r.first.x; x <= r.last.x; ++x)
        for (int64_t y = r.first.y; y <= r.last.y; ++y)
            for (int64_t z = r.first.z; z <= r.last.z; ++z) {
                const auto it =
                    boxGrid_.find(GridCell{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z)});
                if (it != boxGrid_.end()) result.insert(result.end(), it->second.begin(), it->second.end());
            }
    result.insert(result.end(), oversizeBoxes_.begin(), oversizeBoxes_.end());
    // A box met in several cells appears several times: 5, 2, 9, 2 becomes 2, 5, 9.
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

}  // namespace vantrel
