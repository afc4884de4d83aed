// Crime, fines and jail: the answers to a guard's arrest demand, the jail
// routine behind them, serving the sentence at the prison bed and the
// escape. The player moves into the cell and back out through the session's
// teleport, and nothing is committed until the player stands there.
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "actors/creatures/creature_combat.h"
#include "actors/people/human_entity.h"
#include "core/world/door_entity.h"
#include "rules/locks/locks.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/settlement/settlement_world.h"
#include "town/survival/jail_cell.h"
#include "town/survival/jail_sentence.h"

namespace vantrel {
namespace {

constexpr float kReleaseDistance = 2.5f;     // the doorstep, in front of the castle door
constexpr uint64_t kSecondsPerYear = 31'104'000;
constexpr double kBedReach = 3.5;
constexpr double kConfrontReach = 2.5;       // horizontal
constexpr float kConfrontHeightGap = 1.5f;  // from the player's feet
constexpr float kConfrontStrikeReach = 2.5f;

// The guard or townsperson stops winding up its attack and goes back to its
// day.
void StandDown(HumanEntity& person) {
    person.attackClock = 0.0f;
    person.attackDuration = 0.0f;
    person.strikePending = false;
    person.ResetScheduleState();
}

}  // namespace

bool GameSession::AnswerArrestDemand(int32_t choice) {
    JailCases& jail = refinement.jail;
    if (jail.pendingArrestCase == 0 || jail.cases.count(jail.pendingArrestCase) == 0 ||
        ConversationPartner() == nullptr) {
        return false;
    }
    switch (choice) {
        case 0:
            jail.cases[jail.pendingArrestCase].state = JailCaseState::Resisted;
            jail.pendingArrestCase = 0;
            EndDialogue();
            return true;
        case 1: return JailAction(false, false);
        case 2: return JailAction(true, false);
        default: return false;
    }
}

bool GameSession::JailAction(bool goToJail, bool serve) {
    if (vitals.health <= 0) return false;
    JailCases& jail = refinement.jail;

    uint64_t faction = jail.pendingArrestCase;
    if (serve) {
        faction = 0;
        const SpaceKey here = CurrentSpaceKey();
        for (const auto& [id, entry] : jail.cases) {
            if (here.kind == kSpaceKindBuilding && entry.state == JailCaseState::Jailed && entry.castle == here.id) {
                faction = id;
                break;
            }
        }
    }
    const auto found = jail.cases.find(faction);
    if (faction == 0 || found == jail.cases.end()) return false;
    const JailCase entry = found->second;

    const SettlementWorld* settlements = Settlements();
    uint64_t castleId = entry.castle;
    if (castleId == 0) {
        if (const HumanIdentity* partner = ConversationPartner()) castleId = partner->stationBuildingId;
    }
    if (castleId == 0 && settlements != nullptr) {
        for (const Settlement& settlement : settlements->settlements) {
            if (settlement.factionId == faction && settlement.lordKeepId != 0) {
                castleId = settlement.lordKeepId;
                break;
            }
        }
    }
    const SettlementBuilding* castle = settlements != nullptr ? settlements->FindBuilding(castleId) : nullptr;
    if (castle == nullptr || castle->kind != kBuildingCastle)
        return ShowErrorNotice("No valid assigned castle. Nothing charged.");
    const WorldPosition releasePoint = castle->DoorstepPoint(kReleaseDistance);

    const uint64_t fine = static_cast<uint64_t>(entry.offences) * JailCase::kFinePerOffence;
    if (!goToJail && !serve && economy.gold < fine)
        return ShowErrorNotice("Not enough gold. Jail or resistance remain available.");
    GameClock released;
    if (serve && (!released.Restore(clock.day, clock.second) ||
                  !released.AdvanceSeconds(static_cast<uint64_t>(entry.offences) * kSecondsPerYear))) {
        return ShowErrorNotice("Calendar limit reached. Sentence not served.");
    }

    // Cleared so the teleport's end of the conversation does not count as
    // resisting; put back on every failure below, so the demand stays open.
    // A teleport that failed may have ended the conversation on its way back:
    // the guard takes it up again while still there to answer; otherwise
    // the case stays demanded and the next guard to reach the player
    // confronts them anew, so no demand waits without anyone to answer it.
    const uint64_t pendingBefore = jail.pendingArrestCase;
    const uint64_t partnerBefore = conversationPartner;
    jail.pendingArrestCase = 0;
    const auto refuse = [&](const std::string& message) {
        conversationPartner = partnerBefore;
        if (ConversationPartner() != nullptr) {
            jail.pendingArrestCase = pendingBefore;
        } else {
            conversationPartner = 0;
            tradeOffer = 0;
        }
        return ShowErrorNotice(message);
    };
    if (!teleportHook) return refuse("Teleport unavailable.");

    if (goToJail) {
        WorldPosition arrival;
        bool settled = false;
        try {
            const std::shared_ptr<InteriorSpace> cell = InteriorSpace::CreateBuilding(*castle);
            if (CellArrivalPoint(cell->interior, arrival)) {
                WorldPosition probe = arrival;
                settled = cell->SettleOnFloor(probe);
            }
        } catch (const std::exception&) {
            settled = false;
        }
        if (!settled) return refuse("Cell arrival is obstructed. Nothing committed.");
        std::string message;
        if (!teleportHook(*this, SpaceKey{kSpaceKindBuilding, castleId}, arrival, Vec3{}, true, message))
            return refuse(message);

        JailCase& jailed = jail.cases[faction];
        jailed.state = JailCaseState::Jailed;
        jailed.castle = castleId;
        // The cell door is closed and locked again, whatever the player did
        // to it before.
        const uint64_t cellDoor = JailCellKey(castleId);
        doorStates.erase(cellDoor);
        worldState.erase(JailCellLock(castleId, seed).lockId);
        for (const auto& entity : CurrentWorld().Entities()) {
            auto* door = dynamic_cast<DoorEntity*>(entity.get());
            if (door != nullptr && !door->retired && door->DoorKey() == cellDoor) door->BindState(cellDoor, &doorStates);
        }
        PlacePrisonBed();
        statusMessage = "In custody. Use the prison bed to serve time, or escape through the locked cell door.";
    } else {
        std::string message;
        if (!teleportHook(*this, SpaceKey{}, releasePoint, Vec3{}, false, message)) return refuse(message);
        if (serve) {
            const GameClock before = clock;
            clock.day = released.day;
            clock.second = released.second;
            clock.fraction = 0.0;
            ApplyElapsedTime(before, true);
            PassEffectTime(static_cast<double>(entry.offences) * static_cast<double>(kSecondsPerYear) / 60.0);
            ApplySentenceSkillLoss(profile.skills, jail.peakSkillLevels, entry.serial, entry.offences);
            RecomputeDerivedStats();
            economy.sleep = 100.0f;
            vitals.health = vitals.maxHealth;
            vitals.mana = vitals.maxMana;
            vitals.fatigue = vitals.maxFatigue;
            statusMessage = "Sentence served. You have been released.";
        } else {
            economy.gold -= fine;
            statusMessage = "Fine paid. Case resolved.";
        }
        jail.cases.erase(faction);
    }
    statusTimer = 0.0f;

    // The faction's people stop fighting the player.
    for (const auto& entity : CurrentWorld().Entities()) {
        auto* person = dynamic_cast<HumanEntity*>(entity.get());
        if (person != nullptr && !person->retired && person->identity.settlementFactionId == faction)
            StandDown(*person);
    }
    ClearGuardResponse();
    CancelPlayerActions();
    SyncResidents(false);
    return true;
}

bool GameSession::IsAtPrisonBed() const {
    const SpaceKey here = CurrentSpaceKey();
    if (here.kind != kSpaceKindBuilding) return false;
    for (const auto& [faction, entry] : refinement.jail.cases) {
        if (entry.state == JailCaseState::Jailed && entry.castle == here.id && bedInUse == PrisonBedId(here.id))
            return true;
    }
    return false;
}

uint32_t GameSession::JailedCaseSentence() const {
    for (const auto& [faction, entry] : refinement.jail.cases)
        if (entry.state == JailCaseState::Jailed) return static_cast<uint32_t>(entry.offences);
    return 0;
}

bool GameSession::ServeTimeAtPrisonBed() {
    if (!IsAtPrisonBed() || vitals.health <= 0) return false;
    const Entity* body = CurrentWorld().FindEntity(ActivePlayerEntityId());
    const auto bed = beds.find(PrisonBedId(CurrentSpaceKey().id));
    if (body == nullptr || bed == beds.end()) return false;
    if (!(WorldPosition::PlanarDistance(body->position, bed->second.position) <= kBedReach)) return false;
    return JailAction(false, true);
}

void GameSession::UpdateJailEscape() {
    if (!RosterCharacterIds().empty() || vitals.health <= 0 || !population) return;
    JailCases& jail = refinement.jail;
    const SpaceKey here = CurrentSpaceKey();
    const Entity* body = CurrentWorld().FindEntity(ActivePlayerEntityId());
    for (auto& [faction, entry] : jail.cases) {
        if (entry.state != JailCaseState::Jailed) continue;
        const bool held = here.kind == kSpaceKindBuilding && here.id == entry.castle && body != nullptr &&
                          IsWithinCell(currentInterior->interior, body->position);
        if (!held) entry.state = JailCaseState::Escaped;
    }

    if (conversationPartner != 0 || body == nullptr) return;
    // Only a guard whose town demands the player's surrender confronts: with
    // no such demand there is nobody to look for among the town's entities.
    if (std::none_of(jail.cases.begin(), jail.cases.end(),
                     [](const auto& entry) { return entry.second.state == JailCaseState::Demanded; }))
        return;
    World& level = CurrentWorld();
    const float feet = body->position.localY - body->scale.y;
    for (const auto& entity : level.Entities()) {
        if (entity->type != EntityType::Creature) continue;
        auto* guard = dynamic_cast<HumanEntity*>(entity.get());
        if (guard == nullptr || guard->retired || !guard->IsGuard() || guard->health <= 0) continue;
        const uint64_t faction = guard->identity.settlementFactionId;
        const auto demanded = jail.cases.find(faction);
        if (demanded == jail.cases.end() || demanded->second.state != JailCaseState::Demanded) continue;
        if (!(WorldPosition::PlanarDistance(guard->position, body->position) <= kConfrontReach)) continue;
        if (!(std::fabs(guard->position.localY - feet) < kConfrontHeightGap)) continue;
        if (!IsTargetInStrikeReach(level, *guard, *body, kConfrontStrikeReach)) continue;
        jail.pendingArrestCase = faction;
        conversationPartner = guard->PersistentKey();
        tradeOffer = 0;
        CancelPlayerActions();
        StandDown(*guard);
        return;
    }
}

void GameSession::PlacePrisonBed() {
    if (!currentInterior || currentInterior->kind != kSpaceKindBuilding) return;
    const SettlementWorld* settlements = Settlements();
    const uint64_t castleId = currentInterior->interior.id;
    const SettlementBuilding* castle = settlements != nullptr ? settlements->FindBuilding(castleId) : nullptr;
    if (castle == nullptr || castle->kind != kBuildingCastle) return;
    const uint64_t bedId = PrisonBedId(castleId);
    // The interior is built anew on every visit: a bed registered on an
    // earlier one has no entity in this one.
    for (const auto& entity : currentInterior->world.Entities()) {
        const auto* bed = dynamic_cast<const BedEntity*>(entity.get());
        if (bed != nullptr && !bed->retired && bed->spot.bedId == bedId && beds.count(bedId) != 0) return;
    }
    BedSpot spot{bedId, castleId, {}, false};
    if (!PrisonBedPosition(currentInterior->interior, spot.position)) return;
    beds[bedId] = spot;
    SpawnBedEntity(currentInterior->world, spot);
}

}  // namespace vantrel
