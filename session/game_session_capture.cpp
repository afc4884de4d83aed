// The running game as a saved-game record: members as they are, and what
// still moves in the world where it stands now rather than where it was last
// recorded.
#include <algorithm>

#include "actors/creatures/creature_entity.h"
#include "core/math/angles.h"
#include "session/actor_memory.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "town/survival/effect_end_timers.h"
#include "town/survival/jail_sentence.h"

namespace vantrel {
namespace {

constexpr float kRiderEyeHeight = 1.65f;
constexpr float kMaxSavedAllySeconds = 600.0f;
constexpr int32_t kMaxSavedAllyStrength = 10000;

}  // namespace

SavedGame& GameSession::CaptureSavedGame(SavedGame& out) {
    out = SavedGame();
    out.macroWorldVersion = macroWorldVersion;
    out.dungeonLayoutVersion = dungeonLayoutVersion;
    out.seed = seed;

    const auto [spaceKind, spaceId] = CurrentSpace();
    out.spaceKind = spaceKind;
    out.spaceId = spaceId;

    const World& current = CurrentWorld();
    const Entity* body = PlayerBody();
    if (body != nullptr) {
        out.playerPosition = body->position;
        out.playerYaw = NormalizeDegrees(body->yaw);
        out.playerPitch = body->pitch;
    }

    out.worldState = worldState;
    out.items = itemStore.Snapshot();
    out.inventory = inventory.List();
    out.nextItemId = itemStore.NextId();
    out.worldItems.reserve(worldItems.size());
    for (const auto& [id, record] : worldItems) out.worldItems.push_back(record);

    // Placements name outdoor creatures; inside, the ids of the interior's
    // maps mean nothing in the outdoor World, and the placements were
    // recorded when the player went in.
    const bool outdoors = spaceKind == kSpaceOutdoors;
    out.creaturePlacements.reserve(creaturePlacements.size());
    for (const auto& [key, placement] : creaturePlacements) {
        CreaturePlacement saved = placement;
        const Entity* live = outdoors ? world.FindEntity(LiveEntityForKey(key)) : nullptr;
        if (live != nullptr && live->type == EntityType::Creature) {
            saved.position = live->position;
            saved.yaw = NormalizeDegrees(live->yaw);
        }
        out.creaturePlacements.push_back(saved);
    }

    out.creatureStates.reserve(creatureStates.size());
    for (const auto& [key, state] : creatureStates) {
        CreatureStateRecord saved = state;
        const EntityID id = LiveEntityForKey(key);
        const auto* live = id != 0 ? dynamic_cast<const CreatureEntity*>(current.FindEntity(id)) : nullptr;
        if (live != nullptr) {
            saved.position = live->position;
            saved.yaw = live->yaw;
            saved.health = live->health;
            saved.level = live->tier;
            saved.strengthPercentage = live->strengthPercentage;
        }
        out.creatureStates.push_back(saved);
    }

    out.containers.reserve(containers.size());
    for (const auto& [id, container] : containers) out.containers.push_back(container);

    RefinementState& r = out.refinement;
    r.signs = signPower;
    r.values = refinement;
    // Skills grow in play without touching their peaks, which every reader
    // raises to the level first and a load raises too: saved raised, the
    // record is the one its load gives back.
    RaisePeakSkillLevels(profile.skills, r.values.jail.peakSkillLevels, JailCases::kMaxPeakSkills);
    auto active = [this](int32_t kind) { return IsEffectActive(kind); };
    if (active(kSummonEffectKind)) {
        r.values.allySeconds = std::clamp(ally.seconds, 0.0f, kMaxSavedAllySeconds);
        r.values.allyStrength = std::clamp(ally.level, 0, kMaxSavedAllyStrength);
    } else {
        r.values.allySeconds = 0.0f;
        r.values.allyStrength = 0;
    }
    for (size_t i = 0; i < kTimedEffectKinds.size(); ++i) {
        EffectEndTimer& timer = r.values.effectTimers.timers[i];
        if (active(kTimedEffectKinds[i])) {
            timer.everActive = true;
            timer.wasActive = true;
            timer.secondsSinceActive = 0.0;
        } else if (timer.wasActive) {
            timer.wasActive = false;
            timer.secondsSinceActive = 0.0;
        }
    }
    r.civilianAppearances = civilianAppearances;
    r.stance.walking = locomotion.walking;
    r.stance.sneaking = locomotion.sneaking;
    r.stance.eyeHeight = horse.mounted ? kRiderEyeHeight : body != nullptr ? body->scale.y : r.stance.eyeHeight;

    r.standing = factionStanding;
    r.actorVitals = actorVitals;
    for (const auto& entity : current.Entities()) {
        const auto* creature = dynamic_cast<const CreatureEntity*>(entity.get());
        if (creature == nullptr || creature->retired || creature->key == 0) continue;
        const ActorSnapshot snapshot = SnapshotOf(*creature);
        // The same rule as the actor memory, so a count saved here reads
        // back as the memory would have kept it.
        RememberLimitedAttacks(r.standing, snapshot.key, snapshot.limitedAttacks);
        // A creature whose condition returned to the default keeps the
        // record it had.
        if (!snapshot.condition.IsDefault()) r.actorVitals[snapshot.key] = snapshot.condition;
    }

    r.discovery.seed = seed;
    r.discovery.discovered = discoveredDestinations;
    r.camps.campsites = campsites;
    r.camps.nextCampsiteId = nextCampsiteId;
    r.camps.campBeds = campBeds;
    r.horse = horse;
    if (horse.mounted && body != nullptr) {
        // The horse is saved standing under its rider.
        r.horse.position = body->position;
        r.horse.position.localY = world.groundHeight ? world.groundHeight(body->position) : 0.0f;
    }
    // A swimmer's vertical speed is its swim's, which a save does not keep:
    // a load starts the swim from rest, so that is what is saved.
    r.verticalSpeed = locomotion.swimMode != kSwimNone ? 0.0f : locomotion.verticalSpeed;
    r.levitationTimer = levitationTimer;
    r.slowfallTimer = slowfallTimer;
    r.breathAndUtility = breathAndUtility;
    r.dispatchedGuards = dispatchedGuards;
    r.fleeingCivilians = fleeingCivilians;
    r.alarmTimer = alarmTimer;
    r.alarmBuilding = alarmBuilding;
    r.alarmSettlement = alarmSettlement;

    out.equipment = equipment.List();
    out.vitals = vitals;
    out.character = profile;
    out.hasCharacter = true;
    const SpellSelectionRecord spells = SpellSelection();
    out.spellbook = spells.learnt;
    out.selectedSpell = spells.selected;
    out.weaponDrawn = weaponDrawn;
    out.clockDay = clock.day;
    out.clockSecond = clock.second;
    out.economy = economy;
    out.quests = quests;
    out.factionMembership = factionMembership;
    return out;
}

bool GameSession::CaptureForSave(SavedGame& out, std::string& message) {
    // A dead player's game never moves again once loaded: the dead save nothing.
    if (vitals.health <= 0) {
        message = "Cannot save while dead";
        return false;
    }
    CaptureSavedGame(out);
    const SavedSpotVerdict verdict = JudgeSavedPlayerSpot(out);
    if (verdict.kind == SavedSpotVerdict::Refused) {
        message = "Cannot save here: " + verdict.message;
        return false;
    }
    message.clear();
    return true;
}

}  // namespace vantrel
