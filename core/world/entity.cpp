/*
 * Each setter stores its value first and then reports the change through NoteIndexedChange. The
 * first report queues the entity with its World; while awaitingIndex_ is set, later ones add no
 * second entry. An entity without an owner just keeps the new values.
 */
#include "core/world/entity.h"

#include "core/world/world.h"

namespace vantrel {

void Entity::SetPosition(const WorldPosition& p) {
    position_ = p;
    NoteIndexedChange();
}

void Entity::SetYaw(float degrees) {
    yaw_ = degrees;
    NoteIndexedChange();
}

void Entity::SetScale(const Vec3& size) {
    scale_ = size;
    NoteIndexedChange();
}

void Entity::SetColliderOffset(const Vec3& offset) {
    colliderOffset_ = offset;
    NoteIndexedChange();
}

void Entity::SetColliderShape(ColliderShape shape) {
    colliderShape_ = shape;
    NoteIndexedChange();
}

void Entity::SetCollidable(bool on) {
    collidable_ = on;
    NoteIndexedChange();
}

void Entity::NoteIndexedChange() {
    if (owner_ == nullptr || awaitingIndex_) return;
    awaitingIndex_ = true;
    owner_->QueueReindex(*this);
}

}  // namespace vantrel
