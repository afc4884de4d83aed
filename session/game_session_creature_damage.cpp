// Damage the player deals: the strike along the view, hits on creatures and
// townspeople, and the corpse container of a kill.
#include <algorithm>
#include <cmath>

#include "actors/creatures/corpse_loot.h"
#include "actors/creatures/creature_entity.h"
#include "actors/people/human_entity.h"
#include "core/world/interaction.h"
#include "rules/items/item_definition.h"
#include "rules/items/item_registry.h"
#include "rules/items/ranked_items.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

constexpr size_t kRecordLimit = 4096;  // creature states and containers each

bool IsBandit(CreatureKind kind) {
    return kind == CreatureKind::BanditWarrior || kind == CreatureKind::BanditArcher ||
           kind == CreatureKind::BanditLeader;
}

}  // namespace

// Also returns true when there is nothing to make: for a creature that bypasses damage reduction,
// and for one whose corpse container exists, so a repeated call does not roll its loot again.
bool GameSession::CreateCorpseContainer(const CreatureEntity& creature) {
    if (creature.BypassesDamageReduction()) return true;
    const uint64_t key = CorpseContainerKey(creature.key);
    if (containers.contains(key)) return true;
    if (containers.size() >= kRecordLimit) return ShowErrorNotice("CONTAINER LIMIT REACHED");

    SavedContainer record;
    record.id = key;
    record.kind = kContainerCorpse;
    record.owner = creature.key;
    const auto [spaceKind, spaceId] = CurrentSpace();
    record.spaceKind = spaceKind;
    record.spaceId = spaceId;
    record.position = creature.position;

    // Everything is made on copies, so that a failure leaves no trace.
    ItemStore store = itemStore;
    // Works on the copied store, so items made before a later step fails are dropped with the
    // copy.
    Inventory contents(store);
    QuestLog questsAfter = quests;
    std::string error;
    for (const auto& [itemId, count] : CorpseLoot(creature.kind, creature.key, creature.arrowsLeft)) {
        std::string id = itemId;
        const ItemDefinition* definition = itemRegistry.Find(id);
        // For a creature above tier 0 with a weapon of its own, a weapon in the loot list is
        // swapped for that one, so the corpse yields what the creature carried. Other loot keeps
        // its id.
        if (creature.tier > 0 && definition != nullptr && definition->weaponProfile && !creature.weaponItemId.empty())
            id = creature.weaponItemId;
        if (!contents.AddNew(itemRegistry, id, static_cast<uint32_t>(count), error)) return ShowErrorNotice(error);
    }
    // A negative tier is raised to 0 first, as the unsigned cast would turn -1 into 4294967295.
    const std::string ranked = RollRankedLoot(creature.key, static_cast<uint32_t>(std::max(creature.tier, 0)));
    if (!ranked.empty() && !contents.AddNew(itemRegistry, ranked, 1, error)) return ShowErrorNotice(error);
    if (spaceKind == kSpaceDungeon && IsBandit(creature.kind)) {
        // There is no break after a match: two active contracts naming this creature each get a
        // proof of their own.
        for (Quest& quest : questsAfter.quests) {
            if (quest.state != QuestState::Active || quest.kind != kContractGuildFort || quest.targetId != spaceId)
                continue;
            const auto& targets = quest.designatedCreatures;
            if (std::find(targets.begin(), targets.end(), creature.key) == targets.end()) continue;
            const uint64_t proof = store.Create(itemRegistry, "quest_proof", 1, error);
            if (proof == 0) return ShowErrorNotice(error);
            std::string pickError;
            if (!contents.PickUp(proof, itemRegistry, pickError)) return ShowErrorNotice(pickError);
            // Ties this particular proof item to the creature it was issued for. It is written to
            // the copied quest log, like the rest.
            quest.issuedProofs[proof] = creature.key;
        }
    }
    record.contents = contents.List();
    // No error return follows, so the container, its items and the quest proofs take effect
    // together.
    containers.emplace(key, std::move(record));
    itemStore = std::move(store);
    quests = std::move(questsAfter);
    return true;
}

// Returns true when the hit landed and was fully recorded. A living target that is not a creature
// just takes the damage, with no state record, corpse or message.
bool GameSession::DamageCreature(EntityID entityId, int32_t damage) {
    World& level = CurrentWorld();
    Entity* target = level.FindEntity(entityId);
    if (target == nullptr || !target->IsAlive() || damage <= 0) return false;
    auto* creature = dynamic_cast<CreatureEntity*>(target);
    if (creature == nullptr) return target->TakeDamage(damage);

    // Both limits are tested before the damage, because afterwards the hit could no longer be
    // refused. A creature that already has its record passes even when the table is full.
    if (creatureStates.size() >= kRecordLimit && !creatureStates.contains(creature->key))
        return ShowActionNotice("Creature state limit reached");
    if (containers.size() >= kRecordLimit && !containers.contains(CorpseContainerKey(creature->key))) return false;

    // Set before TakeDamage so that the creature already knows its attacker while it handles the
    // hit.
    creature->attackerId = ActivePlayerEntityId();
    if (!creature->TakeDamage(damage)) return false;
    const bool killed = creature->health <= 0;
    // A kill whose corpse cannot be filled still happened: the creature's
    // state is recorded so that it stays dead, a townsperson's death has all
    // its consequences, and only the hit reports failure.
    const bool corpseReady = !killed || CreateCorpseContainer(*creature);
    // Reached for hits that do not kill as well: striking a townsperson is noted against their
    // faction and raises the alarm, while quests are withdrawn on death alone.
    if (const auto* person = dynamic_cast<const HumanEntity*>(target)) {
        NoteStrikeOnHuman(person->identity.settlementFactionId);
        RaiseInteriorAlarm(person->identity.id);
        if (killed) quests.WithdrawForLostContact(person->identity.id);
    }
    RecordActorState(*creature);
    if (!corpseReady) return false;
    combatMessage = creature->DisplayName() + (killed ? " killed" : " hit");
    combatMessageTime = 1.0f;
    return true;
}

// Casts one ray from the player's eye and damages what it meets. The impact effect plays for
// whatever was hit, even a wall, but skill practice and the weapon's enchantment need damage that
// was applied.
void GameSession::ResolveStrikeRay(int32_t damage, float range) {
    if (vitals.health < 1) return;
    const Entity* body = PlayerBody();
    if (body == nullptr) return;
    World& level = CurrentWorld();
    const Ray ray =
        MakeViewRay({body->position.localX, body->position.localY, body->position.localZ, body->pitch, body->yaw},
                    body->position.Tile());
    RayHit hit;
    if (!level.RayCast(ray, range, hit, MakeQueryFilter(body->id, QueryMode::SolidOrLiving))) return;
    // A copy taken before the damage, so the effect starts where the strike did whatever the hit
    // sets off.
    const WorldPosition origin = body->position;
    const bool applied = DamageCreature(hit.id, damage);
    if (effectHooks.impact) effectHooks.impact(origin, hit, 21);
    if (!applied) return;
    PracticeSkill(combat.activeProfile.governingSkill, 1.0f, true);
    TriggerOnStrikeEnchantment(combat.activeWeaponItem, hit.id);
}

}  // namespace vantrel
