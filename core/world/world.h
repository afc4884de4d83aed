#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/math/ray.h"
#include "core/math/tile_coord.h"
#include "core/math/world_position.h"
#include "core/world/entity.h"
#include "core/world/entity_grid.h"
#include "core/world/query_filter.h"
#include "core/world/static_box.h"
#include "core/world/world_effects.h"

namespace vantrel {

class ObjectDefinitionRegistry;
struct Cylinder;
struct ObjectPlacement;

// How far into what is under it a standing body's feet may reach
// (World::IsClearToStand).
inline constexpr float kStandingFooting = 0.05f;

// One level: the outdoor land of a session or the inside of one building or
// dungeon. Owns its entities (ids from 1, never reused), its static boxes and
// their grid, and its effects. Main thread only; no locks. Holders of entity
// ids look entities up with FindEntity each time and must accept null.
class World {
public:
    using ObserverFilter = std::function<bool(EntityID)>;
    using CharacterHitHook = std::function<void(EntityID, int32_t damage, uint64_t attackerKey)>;
    using GroundHeightFn = std::function<float(const WorldPosition&)>;
    using LogSink = std::function<void(const std::string&)>;
    // Takes a dotted sound key ("door.latch"); the audio subsystem installs it.
    using CueSink = std::function<void(const std::string&)>;
    // The sound class word of a material ("wood", "stone", ...).
    using SoundClassFn = std::function<std::string(const std::string& material)>;

    World() = default;
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Takes sole ownership and assigns the next id. Throws std::overflow_error
    // "World EntityID space exhausted" (the entity is destroyed) once ids run
    // out. Entities added during an update are first updated next step.
    void AddEntity(std::unique_ptr<Entity> entity);
    // The live (not retired) entity with this id, or null. Constant time.
    Entity* FindEntity(EntityID id) const;
    size_t LiveEntityCount() const;
    // Marks the entity and its whole subtree retired; false when not live.
    bool RetireEntity(EntityID id);
    // Deletes retired entities now. Throws std::logic_error during an update.
    void PurgeRetired();
    // Records child under parent (0 detaches); refuses missing ids and cycles.
    bool Attach(EntityID child, EntityID parent);

    std::vector<EntityID> PlayerBodyIds() const;
    // Nearest observing player body by 3-D distance, or null.
    Entity* NearestPlayerBody(const WorldPosition& p) const;

    // Advances effects, then every entity present at the start (creatures far
    // from every observer get the distant update), then purges. Throws
    // std::logic_error when re-entered.
    void Update(double dt);

    // Static geometry, indexed on a grid that every change keeps in step.
    const std::vector<StaticBox>& StaticBoxes() const { return staticBoxes_; }
    void AddStaticBox(const StaticBox& box);
    void SetStaticBoxes(std::vector<StaticBox> boxes);
    // Candidate box indices for a query box, ascending, without duplicates.
    std::vector<uint32_t> BoxesOverlapping(const WorldPosition& centre, const Vec3& half) const;

    // Physical queries. None throws; ids naming no live entity and
    // non-finite input give false, nothing, or an empty list. Everything is
    // measured in the frame of one reference tile.

    // Would the entity, placed at p, overlap a static box or an obstacle
    // entity? With onGround and a ground-height function its cylinder stands
    // on the ground at p; otherwise it keeps its height offset from its own
    // position. False when the id is not live or the entity has no collider.
    bool IsBlockedAt(EntityID id, const WorldPosition& p, bool onGround) const;
    // IsBlockedAt on the entity's own tile and height, on the ground.
    bool IsBlockedAtLocal(EntityID id, float localX, float localZ) const;
    // The one test of a spot where a body is put to stand (an arrival, a
    // save, a load): could the entity stand with its top (a player's eye) at
    // p and its feet `height` below? Nothing solid may overlap its cylinder
    // except within kStandingFooting above the feet, so feet resting on a
    // floor, a deck or a step, or a rounding error into one, as movement
    // leaves them, count as standing. Movers (creatures, townspeople,
    // horses, other players' bodies) count only with `moversCount`: a load
    // rebuilds them elsewhere, while an arrival must not land in one.
    bool IsClearToStand(EntityID id, const WorldPosition& p, float height, bool moversCount) const;
    // Walks a mobile entity by (forward, right) relative to its yaw over
    // speed x 4.2 x factor units, in sub-steps of at most 0.08 units, each
    // axis tried separately so that it slides along what it meets. Player
    // bodies log each tile change.
    void MoveEntity(EntityID id, float forward, float right, float speed, float factor, bool onGround);
    // One 0 per static box touched (modes that see boxes), then the ids of
    // the matching entities touching the box, in vector order. Closed tests.
    std::vector<EntityID> OverlapBox(QueryFilter filter, const Aabb& box, TileCoord reference) const;
    // The first thing along the ray within maxDistance.
    bool RayCast(const Ray& ray, float maxDistance, RayHit& hit, QueryFilter filter) const;
    // Does the cylinder of another mobile entity overlap `target`?
    bool IsTouchedByMobile(const Entity& target) const;
    // The highest walkable surface any settlement structure reports under
    // the disc at p.
    bool StructureSupportHeight(const WorldPosition& p, float radius, float& height) const;

    // Interaction. FindInteractionTarget casts the viewer's view ray up to
    // `reach`, occluded by solid and interactable things, and succeeds only
    // on a live interactable entity.
    bool FindInteractionTarget(EntityID viewer, RayHit& hit, double reach) const;
    // Logs the target (or its absence) and returns its interaction result.
    bool InteractFrom(EntityID actor, double reach);

    // Builds an entity from a frozen object definition placed relative to
    // `tile` and adds it to `world`. Returns its id, or 0 (logged when the
    // registry is not frozen or the id unknown). Door construction errors
    // propagate as std::invalid_argument.
    static EntityID SpawnDefinedObject(World& world, const ObjectDefinitionRegistry& registry,
                                       const std::string& id, const ObjectPlacement& placement, TileCoord tile);

    // The queries find entities through a ground grid. Entities change
    // their pose and collider only through their setters, which queue them
    // here; every query first re-indexes what was queued, so its answers
    // always equal a scan over every entity, whoever moved what and when.
    // Off: every query scans all entities. Same answers; for verification
    // and benchmarks.
    void UseEntityIndex(bool on) { useEntityIndex_ = on; }

    // Every entity, live or retired, in the order added. Read-only view for
    // queries and drawing; ownership stays with the World.
    const std::vector<std::unique_ptr<Entity>>& Entities() const { return entities_; }

    uint64_t NextId() const { return nextId_; }
    // For restoring a level's id counter (and for tests of exhaustion). Ids
    // never repeat, so the counter only moves forward: throws
    // std::invalid_argument "World next id cannot go back" below NextId().
    void SetNextId(uint64_t next);
    uint64_t UpdateCount() const { return updateCount_; }
    uint64_t NearCount() const { return nearCount_; }
    uint64_t DistantCount() const { return distantCount_; }
    bool IsUpdating() const { return updating_; }

    void Log(const std::string& line) const {
        if (logSink) logSink(line);
    }

    // Hooks and shared state, in the order they are torn down last-to-first.
    ObserverFilter observerFilter;         // empty: every player body observes
    // Which far creatures keep their walk cycle going (the others show their
    // idle pose); the creature art decides, so the actors subsystem supplies
    // it. Empty: none does.
    std::function<bool(const Entity&)> keepsWalkingWhenFar;
    CharacterHitHook characterHitHook;     // nothing calls it
    std::unique_ptr<WorldEffects> effects;  // supplied by the renderer; may be null
    GroundHeightFn groundHeight;           // empty: no ground below entities
    bool groundFollow = false;             // movers follow ground over small steps
    LogSink logSink;
    CueSink cueSink;             // empty: cues are dropped
    SoundClassFn soundClassOf;   // empty: a material's name is its class
    // The flames of the level's wall torches, in the order placed: the one
    // list the dungeon dressing fills, the interior lighting lights from and
    // the effects drawing shows as flames.
    std::vector<WorldPosition> torchFlames;

    void Cue(const std::string& key) const {
        if (cueSink) cueSink(key);
    }

private:
    friend class Entity;

    bool Observes(EntityID id) const { return !observerFilter || observerFilter(id); }
    void Purge();
    void ReindexFrom(size_t first);

    // What the entity grid last saw of an entity; a difference means it moved.
    // Floats are compared by bit pattern, so a NaN is seen once.
    struct ColliderSnapshot {
        int64_t tileX = 0;
        int64_t tileZ = 0;
        uint32_t localX = 0, localZ = 0, yaw = 0;
        uint32_t scaleX = 0, scaleY = 0, scaleZ = 0;
        uint32_t offsetX = 0, offsetZ = 0;
        int32_t shape = 0;
        bool collidable = false;
        bool retired = true;  // a fresh snapshot matches no live entity

        bool Matches(const Entity& e) const;
        void Take(const Entity& e);
    };
    // The index is a cache of entity state that the const queries bring up
    // to date, hence the mutable members below.
    void QueueReindex(Entity& e) const { reindexQueue_.push_back(&e); }
    void CatchUpIndex() const;
    void SyncSlot(size_t slot) const;
    void IndexBox(uint32_t index);
    // Candidate entities for a query, in vector order; every entity when the
    // index is off or the area too large.
    void Candidates(const GroundRect& area, std::vector<Entity*>& out) const;
    void CandidatesAlong(double x0, double z0, double x1, double z1, std::vector<Entity*>& out) const;
    void AllEntities(std::vector<Entity*>& out) const;
    bool BlockedAt(const Entity& e, const WorldPosition& p, bool onGround) const;
    bool CylinderBlocked(const Entity& e, TileCoord frame, const Cylinder& c, bool moversCount) const;
    void Slide(Entity& e, float dx, float dz, bool onGround);
    // A sub-step of MoveEntity, which re-indexes its mover once it has moved.
    void Step(Entity& e, const WorldPosition& to);

    std::unordered_map<GridCell, std::vector<uint32_t>, GridCellHasher> boxGrid_;
    std::vector<uint32_t> oversizeBoxes_;  // boxes too large to list cell by cell
    uint64_t nearCount_ = 0;
    uint64_t distantCount_ = 0;
    std::vector<std::unique_ptr<Entity>> entities_;
    // The player bodies among entities_, in the same order: the townsfolk
    // look for them every step, and a scan of every entity for each of them
    // cost more than the rest of their step.
    std::vector<Entity*> playerBodies_;
    std::unordered_map<EntityID, size_t> slotOf_;  // id -> index in entities_
    mutable std::vector<ColliderSnapshot> snapshots_;  // parallel to entities_
    mutable EntityGrid entityGrid_;
    // Live entities whose setters ran since they were last indexed; emptied
    // before every purge, so the pointers never dangle.
    mutable std::vector<Entity*> reindexQueue_;
    std::vector<StaticBox> staticBoxes_;
    bool useEntityIndex_ = true;
    uint64_t nextId_ = 1;
    uint64_t updateCount_ = 0;
    bool updating_ = false;
};

}  // namespace vantrel
