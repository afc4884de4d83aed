#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/vec3.h"
#include "core/math/world_position.h"
#include "core/world/entity_visual.h"

namespace vantrel {

class World;
class StructureCollider;
class RockCollider;

// Identity of an entity within its World, from 1 upward; 0 is never live.
using EntityID = uint32_t;

enum class EntityType : int32_t {
    Other = 0,        // projectiles, preview specimens
    PlayerBody = 1,
    Scenery = 2,      // definition statics, rocks, settlement structures, props
    Door = 3,
    Horse = 4,
    Creature = 5,     // creatures, townspeople, guards, summoned allies
    WorldItem = 6,
    Treasure = 7,
    TestCube = 8,
    Fixture = 9,      // building and dungeon portals, beds, usable fixtures
};

enum class ColliderShape : int32_t {
    Box = 0,     // axis-aligned, ignores yaw
    YawBox = 1,  // rotated by yaw
};

// Base of every object that lives in a World. Subsystems construct entities
// and hand them to World::AddEntity, which becomes the sole owner. Behaviour
// that differs by kind goes through the virtual operations, whose defaults do
// nothing.
class Entity {
public:
    explicit Entity(EntityType type) : type(type) {}
    virtual ~Entity() = default;

    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    virtual void Update(float dt) { (void)dt; }
    // The cheap update given to creatures far from every observing player body.
    virtual void UpdateDistant(float dt) { (void)dt; }
    virtual bool IsAlive() const { return false; }
    // True when the hit was taken.
    virtual bool TakeDamage(int32_t amount) { (void)amount; return false; }
    // 0 when there is nothing to loot.
    virtual uint64_t LootKey() const { return 0; }
    virtual bool IsInteractable() const { return false; }
    // True when something happened.
    virtual bool Interact(World& world, EntityID actor) { (void)world; (void)actor; return false; }
    // The collision shape interfaces the entity implements, or null: cheaper
    // than a cast on the paths that ask for every candidate.
    virtual const StructureCollider* StructureShape() const { return nullptr; }
    virtual const RockCollider* RockShape() const { return nullptr; }

    // Pose and collider, read as fields. They change only through the
    // setters below, so that the World holding the entity re-indexes it
    // before its next physical query; nothing else needs telling.
    // The collider centre is position + colliderOffset x scale.
    const WorldPosition& position = position_;
    const float& yaw = yaw_;          // degrees; 0 faces -z, 90 faces +x
    const Vec3& scale = scale_;       // box size in units, also the collider's size
    const Vec3& colliderOffset = colliderOffset_;  // in fractions of scale
    const ColliderShape& colliderShape = colliderShape_;
    const bool& collidable = collidable_;  // takes part in collision and overlap queries at all

    void SetPosition(const WorldPosition& p);
    void SetYaw(float degrees);
    void SetScale(const Vec3& size);
    void SetColliderOffset(const Vec3& offset);
    void SetColliderShape(ColliderShape shape);
    void SetCollidable(bool on);

    float pitch = 0.0f;  // degrees; positive looks down
    float roll = 0.0f;   // degrees
    std::string definitionId;

    // What an object definition supplies, copied unchanged on spawning.
    EntityVisual visual;
    bool solid = false;        // blocks movers, found by solid queries
    bool queryTag = false;     // selected by query filter mode 3
    bool mobile = false;       // may be moved by World::MoveEntity
    bool bodyBlocks = false;   // blocks movers even when not solid (living creatures)
    bool rayHittable = true;

    // Identity, owned by the World: assigned by AddEntity, links set by Attach.
    EntityID id = 0;
    EntityID parentId = 0;
    EntityType type;
    std::vector<EntityID> childIds;  // may name purged entities until the next purge
    const bool& retired = retired_;  // set by World::RetireEntity

protected:
    // For shapes with data of their own (structure parts, rock hulls): call
    // after changing what ShapeBounds reports other than through the pose.
    void NoteShapeChanged() { NoteIndexedChange(); }

private:
    friend class World;
    void NoteIndexedChange();

    WorldPosition position_;
    float yaw_ = 0.0f;
    Vec3 scale_{1.0f, 1.0f, 1.0f};
    Vec3 colliderOffset_;
    ColliderShape colliderShape_ = ColliderShape::Box;
    bool collidable_ = false;
    bool retired_ = false;
    World* owner_ = nullptr;      // the World that owns the entity, once added
    bool awaitingIndex_ = false;  // already queued for re-indexing
};

}  // namespace vantrel
