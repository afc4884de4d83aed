#include "actors/people/human_entity.h"

#include "core/world/world.h"

namespace vantrel {

HumanEntity::HumanEntity(const HumanIdentity& person, const World* in, EntityID target, uint8_t place)
    : Entity(EntityType::Creature), identity(person), world(in), targetId(target), placeIndex(place) {
    outFlag = (placeIndex ^ 1u) != 0;
    ResetScheduleState();
}

bool HumanEntity::IsInteractable() const {
    if (retired) return false;
    if (health <= 0) return true;
    if (interactionOverride && interactionOverride()) return true;
    if (PlayerThreatNearby() || IsHostile()) return false;
    return aiState <= kHumanWander || aiState == kHumanDead || (aiState >= kHumanCast && aiState <= kHumanLeavingHome);
}

bool HumanEntity::PlayerThreatNearby() const {
    if (IsGuard() || !threatTest || !threatTest() || world == nullptr) return false;
    const Entity* body = world->FindEntity(targetId);
    return body != nullptr && WorldPosition::PlanarDistance(body->position, position) <= kThreatRange;
}

void HumanEntity::ResetScheduleState() {
    if (health <= 0) {
        aiState = kHumanDead;
    } else if (identity.role == kRoleGuildMember) {
        aiState = kHumanIdle;
    } else if (identity.postKind == kPostStaff) {
        aiState = kHumanAtWork;
    } else if (placeIndex != 0) {
        aiState = outFlag ? kHumanLeavingHome : kHumanIndoors;
    } else {
        aiState = outFlag ? kHumanIdle : kHumanReturningHome;
    }
}

}  // namespace vantrel
