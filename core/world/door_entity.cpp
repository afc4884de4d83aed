/*
 * Swings a door about a fixed hinge and records in the caller's map whether it was last sent open.
 * The constructor derives the hinge from the closed pose, and later poses come from that hinge and
 * an angle through ApplyHingePose. Interact only picks a direction, plays a cue and updates the
 * record; Update then moves the angle in small steps, asking the world after each whether a mobile
 * body is touched. BindState overwrites state and angle, so it belongs before the first
 * interaction.
 */
#include "core/world/door_entity.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/definitions/object_definitions.h"
#include "core/world/collider.h"
#include "core/world/world.h"

namespace vantrel {
namespace {

// A box-local (u, v) on x and z turned by `yaw` degrees into the world.
Vec3 Turned(float u, float v, float yaw) {
    const float rad = yaw * kDegreesToRadians;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    return {u * c + v * s, 0.0f, v * c - u * s};
}

// Below this a swing step would no longer move the angle of a float, and a
// swing could loop for ever; it only binds doors some 570 units wide.
constexpr float kMinSwingStep = 0.001f;

}  // namespace

DoorEntity::DoorEntity(World& world, const ObjectDefinitionRegistry& registry, const std::string& definitionId,
                       const ObjectPlacement& placement, TileCoord tile)
    : Entity(EntityType::Door), world_(&world), registry_(&registry) {
    // An unfrozen registry is not even searched, because the pointer found here is kept for the
    // door's lifetime.
    const ObjectDefinition* def = registry.IsFrozen() ? FindById(registry.Definitions(), definitionId) : nullptr;
    if (!def || def->kind != EntityType::Door) {
        throw std::invalid_argument("Door requires a frozen registry and door definition");
    }
    definition_ = def;
    this->definitionId = definitionId;
    pitch = placement.pitch;
    SetYaw(placement.yaw);
    roll = placement.roll;
    SetScale({placement.scaleX, placement.scaleY, placement.scaleZ});
    visual = def->visual;
    SetColliderShape(def->colliderShape);
    SetCollidable(def->collidable);
    solid = def->solid;
    queryTag = def->queryTag;
    mobile = def->mobile;
    bodyBlocks = def->bodyBlocks;
    rayHittable = def->rayHittable;
    SetColliderOffset(def->colliderOffset);
    baseYaw_ = placement.yaw;

    WorldPosition at;
    at.tileX = tile.x;
    at.tileZ = tile.z;
    at.localX = placement.localX;
    at.localY = placement.localY;
    at.localZ = placement.localZ;
    if (!at.Normalize()) throw std::invalid_argument("Invalid door position");
    SetPosition(at);
    WorldPosition hinge = at;
    // Reads the scale, which must be set by now. A door 1 wide and 0.2 deep at yaw 0 has its hinge
    // at (-0.5, -0.1) from the centre.
    if (!hinge.Offset(Turned(-scale.x / 2.0f, -scale.z / 2.0f, baseYaw_))) {
        throw std::invalid_argument("Invalid hinge position");
    }
    hinge_ = hinge;
}

std::string DoorEntity::Tag() const { return "Door ID=" + std::to_string(id); }

bool DoorEntity::ApplyHingePose(float angle) {
    SetYaw(baseYaw_ + angle);
    WorldPosition centre = hinge_;
    // Reverses the constructor's offset at the new yaw: the same door turned by 90 degrees has its
    // centre at about (0.1, -0.5) from the hinge. Starting from the hinge each time keeps repeated
    // steps from adding up position error.
    if (!centre.Offset(Turned(scale.x / 2.0f, scale.z / 2.0f, yaw))) return false;
    SetPosition(centre);
    return true;
}

void DoorEntity::BindState(uint64_t key, DoorStateMap* doorStates) {
    doorKey_ = key;
    doorStates_ = doorStates;
    bool open = false;
    if (doorStates) {
        // Uses find because indexing would insert a record for a door that was never opened.
        const auto it = doorStates->find(key);
        open = it != doorStates->end() && it->second.open;
    }
    state_ = open ? DoorState::Open : DoorState::Closed;
    swingAngle_ = open ? definition_->openAngle : 0.0f;
    obstructed_ = false;
    ApplyHingePose(swingAngle_);
}

bool DoorEntity::Interact(World& world, EntityID actor) {
    if (retired || !world.FindEntity(actor)) return false;
    // A toggle during a swing reverses it from the current angle, since swingAngle_ is left alone.
    const bool opening = state_ == DoorState::Closed || state_ == DoorState::Closing;
    state_ = opening ? DoorState::Opening : DoorState::Closing;

    std::string soundClass = world.soundClassOf ? world.soundClassOf(visual.material) : visual.material;
    // The order matters: a stone door with "wood" in its id becomes wood and can then become
    // heavy. A face of 2 by 3 is 6 and counts as heavy; 2 by 2.5 stays wood.
    if (soundClass == "stone" && definitionId.find("wood") != std::string::npos) soundClass = "wood";
    if (soundClass == "wood" && scale.y * scale.x > 5.0f) soundClass = "heavy";
    world.Cue("door." + soundClass + (opening ? ".open" : ".close"));

    // Recorded at the toggle, not at the end of the swing, so a door left halfway open is bound
    // fully open next time. A closing door has no record.
    if (doorStates_) {
        if (opening) {
            (*doorStates_)[doorKey_] = DoorRecord{true, true};
        } else {
            doorStates_->erase(doorKey_);
        }
    }
    world.Log(Tag() + (opening ? " opening" : " closing"));
    return true;
}

void DoorEntity::Update(float dt) {
    if (!std::isfinite(dt) || !(dt > 0.0f)) return;
    if (state_ != DoorState::Opening && state_ != DoorState::Closing) return;
    const float target = state_ == DoorState::Opening ? definition_->openAngle : 0.0f;
    // Never overshoots: at 80 of 90 degrees, a speed of 120 over 0.1 seconds allows 12, cut to the
    // remaining 10.
    float budget = std::min(std::fabs(target - swingAngle_), dt * definition_->angularSpeed);
    // The far edge moves at most about 0.01 units between two checks.
    const float stepLimit =
        std::max(kMinSwingStep, std::min(0.25f, (0.01f / std::hypot(scale.x, scale.z / 2.0f)) * 180.0f / 3.1415927f));
    bool obstructed = false;
    while (budget > 0.0f) {
        // A 2 degree budget at the 0.25 limit is checked 8 times, so the door cannot jump past a
        // body between two poses.
        const float step = std::min(budget, stepLimit);
        const float next = target > swingAngle_ ? swingAngle_ + step : swingAngle_ - step;
        ApplyHingePose(next);
        // The touch test needs the door already in its new pose, so a blocked step is undone by
        // posing it at the last clear angle. The state stays Opening or Closing, which lets the
        // next Update try again.
        if (world_->IsTouchedByMobile(*this)) {
            ApplyHingePose(swingAngle_);
            obstructed = true;
            break;
        }
        swingAngle_ = next;
        budget -= step;
    }
    // Logs only when the obstruction begins or ends, not on each blocked update.
    if (obstructed != obstructed_) {
        world_->Log(Tag() + (obstructed ? " obstructed; motion paused" : " obstruction cleared; motion resumed"));
        obstructed_ = obstructed;
    }
    // The tolerance absorbs rounding left by the summed steps; the angle is then set to the exact
    // target.
    if (!obstructed && std::fabs(swingAngle_ - target) < 0.001f) {
        world_->Cue("door.latch");
        swingAngle_ = target;
        ApplyHingePose(target);
        state_ = target != 0.0f ? DoorState::Open : DoorState::Closed;
        world_->Log(Tag() + (state_ == DoorState::Open ? " open" : " closed"));
    }
}

}  // namespace vantrel
