#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/entity.h"
#include "core/static_box.h"
#include "core/world_effects.h"
#include "core/world_position.h"

namespace vantrel {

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

    // Static geometry. Whoever changes `staticBoxes` calls RebuildBoxGrid.
    void RebuildBoxGrid();
    // Candidate box indices for a query box, ascending, without duplicates.
    std::vector<uint32_t> BoxesOverlapping(const WorldPosition& centre, const Vec3& half) const;

    // Every entity, live or retired, in the order added. Read-only view for
    // queries and drawing; ownership stays with the World.
    const std::vector<std::unique_ptr<Entity>>& Entities() const { return entities_; }

    uint64_t NextId() const { return nextId_; }
    // For restoring a level's id counter (and for tests of exhaustion).
    void SetNextId(uint64_t next) { nextId_ = next; }
    uint64_t UpdateCount() const { return updateCount_; }
    uint64_t NearCount() const { return nearCount_; }
    uint64_t DistantCount() const { return distantCount_; }
    bool IsUpdating() const { return updating_; }

    void Log(const std::string& line) const {
        if (logSink) logSink(line);
    }

    // Hooks and shared state, in the order they are torn down last-to-first.
    ObserverFilter observerFilter;         // empty: every player body observes
    CharacterHitHook characterHitHook;     // nothing calls it
    std::unique_ptr<WorldEffects> effects;  // supplied by the renderer; may be null
    GroundHeightFn groundHeight;           // empty: no ground below entities
    bool groundFollow = false;             // movers follow ground over small steps
    std::vector<StaticBox> staticBoxes;
    LogSink logSink;

private:
    bool Observes(EntityID id) const { return !observerFilter || observerFilter(id); }
    void Purge();
    void ReindexFrom(size_t first);

    std::unordered_map<GridCell, std::vector<uint32_t>, GridCellHasher> boxGrid_;
    std::vector<uint32_t> oversizeBoxes_;  // boxes too large to list cell by cell
    uint64_t gridBoxCount_ = 0;
    uint64_t nearCount_ = 0;
    uint64_t distantCount_ = 0;
    std::vector<std::unique_ptr<Entity>> entities_;
    std::unordered_map<EntityID, size_t> slotOf_;  // id -> index in entities_
    uint64_t nextId_ = 1;
    uint64_t updateCount_ = 0;
    bool updating_ = false;
};

}  // namespace vantrel
