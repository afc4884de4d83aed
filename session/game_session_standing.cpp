#include <algorithm>

#include "actors/creatures/creature_entity.h"
#include "actors/people/human_entity.h"
#include "session/game_session.h"
#include "sites/settlement/population/organisation.h"

namespace vantrel {
namespace {

constexpr int32_t kTerritorialFactions = 10;

void AddClamped(int32_t& value, int32_t delta) {
    const int64_t sum = static_cast<int64_t>(value) + delta;
    value = static_cast<int32_t>(
        std::clamp<int64_t>(sum, FactionStanding::kMinReputation, FactionStanding::kMaxReputation));
}

}  // namespace

void GameSession::AdjustStanding(uint64_t person, uint32_t organisation, int32_t personDelta,
                                 int32_t organisationDelta) {
    if (person != 0) AddClamped(factionStanding.personReputation[person], personDelta);
    if (organisation != 0) AddClamped(factionStanding.organisationReputation[organisation], organisationDelta);
}

bool GameSession::IsFactionHostile(uint64_t faction) const {
    if (faction == 0) return false;
    if (refinement.jail.HasHostileCase(faction)) return true;
    if (refinement.migrated) return false;
    // Saved games from before crime cases kept one flag per territorial faction.
    for (int32_t i = 0; i < kTerritorialFactions; ++i) {
        if ((factionMembership >> i) & 1u && OrganisationPairHash(seed, i) == faction) return true;
    }
    return false;
}

bool GameSession::IsHostileActor(EntityID entity) const {
    const Entity* found = CurrentWorld().FindEntity(entity);
    if (found == nullptr || found->retired) return false;
    if (const auto* person = dynamic_cast<const HumanEntity*>(found)) {
        return person->health > 0 && IsFactionHostile(person->identity.settlementFactionId);
    }
    if (const auto* creature = dynamic_cast<const CreatureEntity*>(found)) {
        return creature->health > 0 && creature->IsHostile();
    }
    return false;
}

std::function<bool(EntityID)> GameSession::HostileActorTest() const {
    return [this](EntityID id) { return IsHostileActor(id); };
}

std::function<bool(EntityID)> GameSession::EtherealHostileTest(const World& level) const {
    return [this, &level](EntityID id) {
        return &level == &CurrentWorld() && signPower.etherealSeconds > 0.0f && IsHostileActor(id);
    };
}

}  // namespace vantrel
