// World::IsBlockedAt, OverlapBox, RayCast, IsTouchedByMobile and
// StructureSupportHeight: exact tests over candidates from the entity grid.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/world/collider.h"
#include "core/world/collision_shapes.h"
#include "core/world/entity_footprint.h"
#include "core/world/player_body_hooks.h"
#include "core/world/world.h"

namespace vantrel {
namespace {

// Candidate lists borrowed from a per-thread pool, so that queries allocate
// nothing once warm yet stay safe when a shape's own test queries again.
class Scratch {
public:
    // Moving the list out of the pool keeps its capacity. A query nested inside another finds that
    // list gone and takes a different one, so neither overwrites the other's candidates.
    Scratch() {
        if (!pool().empty()) {
            list = std::move(pool().back());
            pool().pop_back();
        }
        list.clear();
    }
    ~Scratch() { pool().push_back(std::move(list)); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // Raw pointers, good only until the next purge. Old ones may linger in the pool but are
    // cleared before the list is used again.
    std::vector<Entity*> list;

private:
    // One pool per thread, so lists are never shared and need no lock.
    static std::vector<std::vector<Entity*>>& pool() {
        thread_local std::vector<std::vector<Entity*>> free;
        return free;
    }
};

// The result points into the entity and lasts no longer than it does. An unset hook gives null, so
// callers may invoke whatever they receive.
const std::function<bool(EntityID)>* ExemptionOf(const Entity& e) {
    if (e.type != EntityType::PlayerBody) return nullptr;
    const auto* body = dynamic_cast<const PlayerBodyHooks*>(&e);
    return body && body->collisionExemption ? &body->collisionExemption : nullptr;
}

// Stores the coordinates as given, without normalising, so a point may lie outside the tile it is
// measured from.
WorldPosition At(TileCoord tile, float x, float y, float z) {
    WorldPosition p;
    p.tileX = tile.x;
    p.tileZ = tile.z;
    p.localX = x;
    p.localY = y;
    p.localZ = z;
    return p;
}

// What walks about: a standing spot is judged by the place, not by who
// happens to stand near it.
bool IsMover(const Entity& e) {
    return e.type == EntityType::Creature || e.type == EntityType::Horse || e.type == EntityType::PlayerBody;
}

bool IsFiniteRect(const GroundRect& r) {
    return std::isfinite(r.minX) && std::isfinite(r.maxX) && std::isfinite(r.minZ) && std::isfinite(r.maxZ);
}

// A mover's cylinder tested against `target` as World::IsTouchedByMobile and
// doors see it: a rock by its hull, a structure by its parts, anything else
// by its collider box.
bool TargetBlocksCylinder(const Entity& target, TileCoord frame, const Cylinder& c) {
    // The structure's own answer is final; its collider box is not consulted.
    if (const StructureCollider* s = AsStructure(target)) {
        return s->BlocksCylinder(At(frame, c.x, c.bottom, c.z), c.radius, c.height);
    }
    ColliderBox box;
    return ColliderBoxOf(target, frame, box) && CylinderHitsBox(c, box);
}

}  // namespace

void World::Candidates(const GroundRect& area, std::vector<Entity*>& out) const {
    // Comes before the grid is read, so setters that ran since the last query are taken into
    // account.
    CatchUpIndex();
    // When the grid is off, cannot answer, or the area is not finite, every entity becomes a
    // candidate. That costs time but not correctness, because callers test each candidate
    // themselves.
    if (useEntityIndex_ && IsFiniteRect(area) && entityGrid_.Query(area, out)) return;
    AllEntities(out);
}

bool World::IsBlockedAt(EntityID id, const WorldPosition& p, bool onGround) const {
    const Entity* e = FindEntity(id);
    return e && BlockedAt(*e, p, onGround);
}

bool World::IsBlockedAtLocal(EntityID id, float localX, float localZ) const {
    const Entity* e = FindEntity(id);
    if (!e) return false;
    WorldPosition p = e->position;
    p.localX = localX;
    p.localZ = localZ;
    return BlockedAt(*e, p, true);
}

bool World::BlockedAt(const Entity& e, const WorldPosition& p, bool onGround) const {
    Aabb own;
    // An entity without a collider is never blocked.
    if (!ColliderBounds(e, e.position.Tile(), own)) return false;
    Cylinder c;
    c.x = p.localX;
    c.z = p.localZ;
    c.radius = e.scale.x / 2.0f;
    c.height = own.maxY - own.minY;
    // Off the ground, the collider keeps its offset from the position. With bounds from 1.0 to 2.8
    // and a position at 1.0, moving to height 1.5 puts the bottom at 1.5 and keeps the height of
    // 1.8. Without a groundHeight function, onGround takes this path too.
    c.bottom = onGround && groundHeight ? groundHeight(p) : own.minY + (p.localY - e.position.localY);
    return CylinderBlocked(e, p.Tile(), c, true);
}

bool World::IsClearToStand(EntityID id, const WorldPosition& p, float height, bool moversCount) const {
    const Entity* e = FindEntity(id);
    // The height must exceed the footing, or the cylinder below would have no positive height. A
    // bad argument answers false, meaning not clear, whereas IsBlockedAt answers false for not
    // blocked.
    if (e == nullptr || !std::isfinite(p.localX) || !std::isfinite(p.localY) || !std::isfinite(p.localZ) ||
        !std::isfinite(height) || !(height > kStandingFooting)) {
        return false;
    }
    Cylinder c;
    c.x = p.localX;
    c.z = p.localZ;
    c.radius = e->scale.x / 2.0f;
    // With p at 1.8 and a height of 1.8 the feet are at 0, and the cylinder runs from 0.05 to 1.8.
    // A deck top at 0.03 therefore does not count, while a ledge at 0.2 does.
    c.bottom = p.localY - height + kStandingFooting;
    c.height = height - kStandingFooting;
    return !CylinderBlocked(*e, p.Tile(), c, moversCount);
}

// The shared test behind BlockedAt and IsClearToStand. The cylinder's coordinates are local to
// `frame`, and every collider is brought into that frame before comparison.
bool World::CylinderBlocked(const Entity& e, TileCoord frame, const Cylinder& c, bool moversCount) const {
    if (!staticBoxes_.empty()) {
        const WorldPosition centre = At(frame, c.x, c.bottom + c.height / 2.0f, c.z);
        for (uint32_t index : BoxesOverlapping(centre, {c.radius, c.height / 2.0f, c.radius})) {
            Aabb box;
            // The grid only says that a box shares a cell with the cylinder; this is the exact
            // test.
            if (StaticBoxBounds(staticBoxes_[index], frame, box) && CylinderHitsAabb(c, box)) return true;
        }
    }

    const auto* exempts = ExemptionOf(e);
    const QueryFilter solidOthers = MakeQueryFilter(e.id, QueryMode::Solid);
    Scratch candidates;
    // The rectangle covers ground only, so candidates may be far above or below; the shape tests
    // settle the height.
    Candidates(WorldRect(frame, c.x - c.radius, c.x + c.radius, c.z - c.radius, c.z + c.radius), candidates.list);
    for (const Entity* q : candidates.list) {
        if (exempts && (*exempts)(q->id)) continue;
        // An exemption held by either side is enough, so two bodies pass each other even if just
        // one of them exempts the other.
        if (const auto* theirs = ExemptionOf(*q); theirs && (*theirs)(e.id)) continue;
        if (!moversCount && IsMover(*q)) continue;
        // An entity the Solid filter does not match still obstructs when it is collidable and has
        // bodyBlocks set. This second route has to exclude the entity itself and retired ones on
        // its own.
        const bool obstacle =
            MatchesQuery(*q, solidOthers) || (q != &e && !q->retired && q->collidable && q->bodyBlocks);
        if (!obstacle) continue;
        Aabb bounds;
        if (!ColliderBounds(*q, frame, bounds)) continue;
        // A rock is judged by its own overlap test alone; `continue` keeps its looser bounds from
        // blocking as well.
        if (const RockCollider* rock = AsRock(*q)) {
            const Vec3 centre{c.x, c.bottom + c.height / 2.0f, c.z};
            if (rock->Overlaps(centre, {c.radius, c.height / 2.0f, c.radius}, frame, true)) return true;
            continue;
        }
        const StructureCollider* structure = AsStructure(*q);
        const WorldPosition foot = At(frame, c.x, c.bottom, c.z);
        if (structure && structure->BlocksCylinder(foot, c.radius, c.height)) return true;
        // For a structure of this shape a hit on the collider box is not enough: its own test must
        // block too, so a body inside the box but clear of the parts is not stopped.
        if (q->colliderShape == ColliderShape::YawBox) {
            ColliderBox box;
            if (ColliderBoxOf(*q, frame, box) && CylinderHitsBox(c, box) &&
                (!structure || structure->BlocksCylinder(foot, c.radius, c.height))) {
                return true;
            }
        } else if (CylinderHitsAabb(c, bounds)) {
            return true;
        }
    }
    return false;
}

std::vector<EntityID> World::OverlapBox(QueryFilter filter, const Aabb& box, TileCoord reference) const {
    std::vector<EntityID> out;
    // An inverted or non-finite box touches nothing, static or not.
    if (!box.IsValid()) return out;
    if (FilterSeesStaticBoxes(filter) && !staticBoxes_.empty()) {
        // BoxesOverlapping wants a centre and half sizes: an extent from 2 to 6 becomes centre 4,
        // half 2.
        const WorldPosition centre =
            At(reference, (box.minX + box.maxX) / 2.0f, (box.minY + box.maxY) / 2.0f, (box.minZ + box.maxZ) / 2.0f);
        const Vec3 half{(box.maxX - box.minX) / 2.0f, (box.maxY - box.minY) / 2.0f, (box.maxZ - box.minZ) / 2.0f};
        for (uint32_t index : BoxesOverlapping(centre, half)) {
            Aabb b;
            if (StaticBoxBounds(staticBoxes_[index], reference, b) && b.IsValid() && AabbsOverlap(box, b)) {
                // Entity ids start at 1, so 0 cannot be mistaken for one.
                out.push_back(0);
            }
        }
    }
    Scratch candidates;
    Candidates(WorldRect(reference, box.minX, box.maxX, box.minZ, box.maxZ), candidates.list);
    for (const Entity* q : candidates.list) {
        if (!MatchesQuery(*q, filter)) continue;
        Aabb bounds;
        // The cheap bounds test comes first and spares the shape tests below for entities that
        // cannot touch the box.
        if (!ColliderBounds(*q, reference, bounds) || !AabbsOverlap(bounds, box)) continue;
        bool touches = false;
        if (const RockCollider* rock = AsRock(*q)) {
            const Vec3 centre{(box.minX + box.maxX) / 2.0f, (box.minY + box.maxY) / 2.0f, (box.minZ + box.maxZ) / 2.0f};
            const Vec3 half{(box.maxX - box.minX) / 2.0f, (box.maxY - box.minY) / 2.0f, (box.maxZ - box.minZ) / 2.0f};
            touches = rock->Overlaps(centre, half, reference, false);
        } else if (const StructureCollider* structure = AsStructure(*q)) {
            for (const auto& part : structure->PartBoxes()) {
                ColliderBox pb;
                if (PartBoxOf(*q, part, reference, pb) && BoxOverlapsAabb(pb, box)) {
                    touches = true;
                    // One touching part is enough, and stopping here lists the structure once
                    // however many parts touch.
                    break;
                }
            }
        } else {
            ColliderBox cb;
            touches = ColliderBoxOf(*q, reference, cb) && BoxOverlapsAabb(cb, box);
        }
        if (touches) out.push_back(q->id);
    }
    return out;
}

bool World::RayCast(const Ray& ray, float maxDistance, RayHit& hit, QueryFilter filter) const {
    // Cleared first, so a call that returns false leaves no earlier hit behind.
    hit = RayHit{};
    const float length = std::sqrt(ray.dirX * ray.dirX + ray.dirY * ray.dirY + ray.dirZ * ray.dirZ);
    if (!std::isfinite(length) || length == 0.0f) return false;
    // Zero is allowed; written as a negated comparison, the test also turns away NaN.
    if (!std::isfinite(maxDistance) || !(maxDistance >= 0.0f)) return false;
    if (!std::isfinite(ray.originX) || !std::isfinite(ray.originY) || !std::isfinite(ray.originZ)) return false;
    const Vec3 origin{ray.originX, ray.originY, ray.originZ};
    // With a unit direction, t is a distance in world units: (0, 3, 4) has length 5 and becomes
    // (0, 0.6, 0.8).
    const Vec3 dir{ray.dirX / length, ray.dirY / length, ray.dirZ / length};
    // The rock and structure tests take a whole Ray, so they get a copy with the same origin and
    // tile but the unit direction.
    Ray unit = ray;
    unit.dirX = dir.x;
    unit.dirY = dir.y;
    unit.dirZ = dir.z;

    // Shrinks with each accepted hit and is passed to the later tests as their limit, so farther
    // things drop out early.
    float best = maxDistance;
    bool any = false;
    bool bestSolid = false;
    // Records the hit without comparing, so callers must already know that it is at least as good
    // as `best`.
    auto take = [&](EntityID id, float t, const Vec3& normal, bool solid) {
        hit.id = id;
        hit.distance = t;
        hit.pointX = origin.x + t * dir.x;
        hit.pointY = origin.y + t * dir.y;
        hit.pointZ = origin.z + t * dir.z;
        hit.normalX = normal.x;
        hit.normalY = normal.y;
        hit.normalZ = normal.z;
        best = t;
        any = true;
        bestSolid = solid;
    };
    // At equal distance a solid entity replaces a non-solid one, but not the reverse: with both at
    // 3.0 the solid one wins whichever comes first. Without `any`, a first hit at exactly
    // maxDistance would lose to the starting limit.
    auto offer = [&](const Entity& q, float t, const Vec3& normal) {
        if (!any || t < best || (t == best && q.solid && !bestSolid)) take(q.id, t, normal, q.solid);
    };

    Scratch candidates;
    {
        // World coordinates need doubles: at tile 1000000 the offset is 128000000, where
        // neighbouring floats are 8 units apart.
        const double ox = static_cast<double>(ray.tile.x) * 128.0;
        const double oz = static_cast<double>(ray.tile.z) * 128.0;
        const double endX = static_cast<double>(origin.x) + static_cast<double>(dir.x) * maxDistance;
        const double endZ = static_cast<double>(origin.z) + static_cast<double>(dir.z) * maxDistance;
        CandidatesAlong(ox + origin.x, oz + origin.z, ox + endX, oz + endZ, candidates.list);
    }
    for (const Entity* q : candidates.list) {
        if (!MatchesQuery(*q, filter) || !q->rayHittable) continue;
        Aabb bounds;
        float t = 0.0f;
        Vec3 normal;
        // Skips entities whose bounds the ray misses or enters too late. The t and normal found
        // here are not reported; the shape tests below supply their own.
        if (!ColliderBounds(*q, ray.tile, bounds) || !SlabHit(origin, dir, bounds, best, t, normal)) continue;
        if (const RockCollider* rock = AsRock(*q)) {
            RayHit own;
            if (rock->RayHit(unit, best, own) && own.distance <= best) {
                // Counts as solid whatever the entity's own flag says, and a tie goes to this
                // later hit.
                take(q->id, own.distance, {own.normalX, own.normalY, own.normalZ}, true);
            }
            continue;
        }
        if (const StructureCollider* structure = AsStructure(*q)) {
            RayHit own;
            if (structure->SweepCircle(unit, best, own) && own.distance <= best) {
                take(q->id, own.distance, {own.normalX, own.normalY, own.normalZ}, true);
            }
            // The parts are tried even after the sweep has hit, now with the shorter limit, so the
            // nearer of the two is kept.
            for (const auto& part : structure->PartBoxes()) {
                ColliderBox pb;
                if (PartBoxOf(*q, part, ray.tile, pb) && RayHitsBox(origin, dir, pb, best, t, normal)) {
                    offer(*q, t, normal);
                }
            }
            continue;
        }
        ColliderBox box;
        if (ColliderBoxOf(*q, ray.tile, box) && RayHitsBox(origin, dir, box, best, t, normal)) offer(*q, t, normal);
    }

    if (FilterSeesStaticBoxes(filter) && !staticBoxes_.empty()) {
        // The query box encloses the whole segment. For direction (0.6, 0, 0.8) and distance 10,
        // its centre lies (3, 0, 4) from the origin and its half sizes are 3, 0 and 4.
        const float half = maxDistance / 2.0f;
        const WorldPosition centre =
            At(ray.tile, origin.x + dir.x * half, origin.y + dir.y * half, origin.z + dir.z * half);
        const Vec3 extent{std::fabs(dir.x) * half, std::fabs(dir.y) * half, std::fabs(dir.z) * half};
        for (uint32_t index : BoxesOverlapping(centre, extent)) {
            Aabb box;
            float t = 0.0f;
            Vec3 normal;
            // Tested after the entities, with `best` already cut to the nearest of them, so a box
            // behind that hit is not reported.
            if (StaticBoxBounds(staticBoxes_[index], ray.tile, box) && SlabHit(origin, dir, box, best, t, normal)) {
                take(0, t, normal, true);
            }
        }
    }
    return any;
}

bool World::IsTouchedByMobile(const Entity& target) const {
    GroundRect area;
    if (!EntityFootprint(target, area)) return false;
    const TileCoord frame = target.position.Tile();
    const QueryFilter movers = MakeQueryFilter(target.id, QueryMode::Mobile);
    // Depends only on the target, so it is looked up once before the loop.
    const RockCollider* rock = AsRock(target);
    Scratch candidates;
    Candidates(area, candidates.list);
    for (const Entity* m : candidates.list) {
        if (!MatchesQuery(*m, movers)) continue;
        Aabb bounds;
        if (!ColliderBounds(*m, frame, bounds)) continue;
        Cylinder c;
        // The cylinder is centred on the mover's bounds rather than its position: bounds from 2 to
        // 3 give 2.5. The radius still comes from the scale, as in BlockedAt.
        c.x = (bounds.minX + bounds.maxX) / 2.0f;
        c.z = (bounds.minZ + bounds.maxZ) / 2.0f;
        c.bottom = bounds.minY;
        c.height = bounds.maxY - bounds.minY;
        c.radius = m->scale.x / 2.0f;
        // Rocks are handled here because TargetBlocksCylinder has no branch for them and would
        // fall back to the collider box.
        const bool touches =
            rock ? rock->Overlaps({c.x, c.bottom + c.height / 2.0f, c.z}, {c.radius, c.height / 2.0f, c.radius}, frame, true)
                 : TargetBlocksCylinder(target, frame, c);
        if (touches) return true;
    }
    return false;
}

bool World::StructureSupportHeight(const WorldPosition& p, float radius, float& height) const {
    bool found = false;
    float best = 0.0f;
    // A negative radius would turn the search rectangle inside out. GroundHeightAt still receives
    // the value as passed.
    const float reach = std::fabs(radius);
    Scratch candidates;
    Candidates(WorldRect(p.Tile(), p.localX - reach, p.localX + reach, p.localZ - reach, p.localZ + reach),
               candidates.list);
    for (const Entity* q : candidates.list) {
        // No query filter applies here: a structure counts whether or not it is collidable, as
        // long as it is not retired.
        if (q->retired) continue;
        const StructureCollider* structure = AsStructure(*q);
        float h = 0.0f;
        if (!structure || !structure->GroundHeightAt(p, radius, h)) continue;
        // `found` decides the first time, so a surface at -2 is not lost to the initial 0.
        if (!found || h > best) best = h;
        found = true;
    }
    // On false the caller's `height` is left untouched.
    if (found) height = best;
    return found;
}

}  // namespace vantrel
