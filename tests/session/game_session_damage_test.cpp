#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "actors/creatures/corpse_loot.h"
#include "actors/creatures/creature_entity.h"
#include "actors/people/human_entity.h"
#include "actors/player/player_entity.h"
#include "core/tuning/tuning_registry.h"
#include "rules/items/item_registry.h"
#include "rules/items/ranked_items.h"
#include "session/game_session.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

std::unique_ptr<GameSession> DamageArena() {
    testing::LoadShippedCharacterArt();
    auto session = MakeFlatSession();
    session->playerId = CreatePlayerEntity(session->world);
    WorldPosition p;
    p.localY = kPlayerStandingHeight;
    session->world.FindEntity(session->playerId)->SetPosition(p);
    return session;
}

void Equip(GameSession& session, const char* item) {
    std::string error;
    ASSERT_TRUE(session.GiveItem(item, 1, error)) << error;
    for (const InventoryEntry& entry : session.inventory.List()) {
        if (session.itemStore.Find(entry.id)->definitionId == item) {
            ASSERT_TRUE(session.EquipFromSlot(entry.slot));
        }
    }
}

EntityID SpawnWolf(GameSession& session, float z, uint64_t key) {
    WorldPosition p;
    p.localZ = z;
    auto wolf = std::make_unique<CreatureEntity>(p, p, key, 0.0f);
    CreatureEntity& ref = *wolf;
    session.world.AddEntity(std::move(wolf));
    ref.Bind(session.world, 0, {}, SpawnProfile{}, -1);
    ref.Configure(CreatureKind::Wolf, DefaultCreatureProfile(CreatureKind::Wolf), {});
    // An encounter, so that its health is remembered between visits.
    ref.encounter = true;
    session.level.encounterNumbers[key] = 1;
    return ref.id;
}

// A 20-point hit through each defence; Strength 10 and skills at 5.
TEST(PlayerDamage, BlockThenArmourTakeTheirShares) {
    struct Case {
        const char* name;
        const char* mainHand;
        const char* offHand;
        const char* body;
        bool blocking;
        float ward;
        float attackerZ;  // the body faces -z
        int32_t lost;
        int32_t fatigueSpent;
    };
    const Case cases[] = {
        // Unarmoured rating 4 takes floor(20 x 4 / 44) = 1.
        {"unarmoured", nullptr, nullptr, nullptr, false, 0.0f, -2.0f, 19, 0},
        // Steel armour 12 takes floor(20 x 12 / 52) = 4.
        {"steel armour", nullptr, nullptr, "steel_armour", false, 0.0f, -2.0f, 16, 0},
        // The sword's guard 4 x 1.5 blocks 6 for 3 fatigue; armour then takes 1 of 14.
        {"sword block", "iron_sword", nullptr, nullptr, true, 0.0f, -2.0f, 13, 3},
        // Nothing is blocked from behind.
        {"from behind", "iron_sword", nullptr, nullptr, true, 0.0f, 2.0f, 19, 0},
        // A shield's guard 8 blocks 12; armour takes nothing of the last 8.
        {"shield block", nullptr, "wooden_shield", nullptr, true, 0.0f, -2.0f, 8, 6},
        // Bare hands block with 0.4 x Endurance 10 = 4, like the sword.
        {"bare hands", nullptr, nullptr, nullptr, true, 0.0f, -2.0f, 13, 3},
        // A ward of 40 goes first and takes floor(20 x 40 / 80) = 10; the
        // sword blocks 6 of the rest and armour nothing of the last 4.
        {"ward, block", "iron_sword", nullptr, nullptr, true, 40.0f, -2.0f, 4, 3},
    };
    for (const Case& c : cases) {
        auto session = DamageArena();
        session->profile.identitySign = 4;  // Eagle: no innate Strength or Endurance
        for (const SkillId skill : {kSkillBlock, kSkillUnarmoured, kSkillLightArmour, kSkillHeavyArmour})
            ASSERT_TRUE(session->SetSkillLevel(skill, 5));
        if (c.mainHand) Equip(*session, c.mainHand);
        if (c.offHand) Equip(*session, c.offHand);
        if (c.body) Equip(*session, c.body);
        const EntityID wolf = SpawnWolf(*session, c.attackerZ, 77);
        session->weaponDrawn = true;
        session->SetBlockHeld(c.blocking);
        session->breathAndUtility.wardMagnitude = c.ward;
        session->breathAndUtility.wardSeconds = c.ward > 0.0f ? 30.0f : 0.0f;
        const int32_t health = session->vitals.health;
        const int32_t fatigue = session->vitals.fatigue;
        session->DamagePlayer(20, 77, wolf);
        EXPECT_EQ(health - session->vitals.health, c.lost) << c.name;
        EXPECT_EQ(fatigue - session->vitals.fatigue, c.fatigueSpent) << c.name;
        EXPECT_EQ(session->combat.blockRecoilTime > 0.0f, c.fatigueSpent > 0) << c.name;
        EXPECT_EQ(session->lastAttackerKey, 77u) << c.name;
        EXPECT_FLOAT_EQ(session->DamageFlashAlpha(), GameplayTuning(tuning_keys::kDamageAlpha)) << c.name;
    }
}

TEST(PlayerDamage, DeathStopsEverythingAndTheMessageStays) {
    auto session = DamageArena();
    session->DamagePlayer(0, 0, 0);
    session->DamagePlayer(-5, 0, 0);
    EXPECT_EQ(session->vitals.health, session->vitals.maxHealth);
    EXPECT_EQ(session->combat.damageFlashTime, 0.0f);

    session->weaponDrawn = true;
    session->SetBlockHeld(true);
    session->vitals.health = 5;
    BreathUtilityRecord& timed = session->breathAndUtility;
    timed.wardMagnitude = 5.0f;
    timed.wardSeconds = 10.0f;
    timed.featherMagnitude = 20.0f;
    timed.featherSeconds = 10.0f;
    session->DamagePlayer(500, 0, 0);
    EXPECT_EQ(session->vitals.health, 0);
    // Death ends the ward and the feather's burden.
    EXPECT_EQ(timed.wardSeconds, 0.0f);
    EXPECT_EQ(timed.featherMagnitude, 0.0f);
    EXPECT_EQ(session->combat.state, PlayerActionState::Ready);
    EXPECT_FALSE(session->blockHeld);
    EXPECT_EQ(session->combatMessage, "DEAD - press Esc to load a save or return to menu");
    EXPECT_EQ(session->DamageFlashAlpha(), 0.0f);
    session->UpdateCombatActions(5.0f);
    EXPECT_EQ(session->combatMessage, "DEAD - press Esc to load a save or return to menu");
    session->DamagePlayer(10, 0, 0);  // the dead take no more hits
    EXPECT_EQ(session->vitals.health, 0);
}

TEST(CreatureDamage, HitKillAndCorpse) {
    auto session = DamageArena();
    const EntityID wolf = SpawnWolf(*session, -2.0f, 4242);
    auto& creature = *dynamic_cast<CreatureEntity*>(session->world.FindEntity(wolf));
    creature.health = 12;
    EXPECT_FALSE(session->DamageCreature(wolf, 0));
    EXPECT_TRUE(session->DamageCreature(wolf, 1));
    EXPECT_EQ(session->combatMessage, "Wolf hit");
    EXPECT_FLOAT_EQ(session->combatMessageTime, 1.0f);
    ASSERT_TRUE(session->creatureStates.contains(4242));
    EXPECT_EQ(session->creatureStates.at(4242).health, creature.health);

    EXPECT_TRUE(session->DamageCreature(wolf, 500));
    EXPECT_EQ(session->combatMessage, "Wolf killed");
    const uint64_t corpse = CorpseContainerKey(4242);
    ASSERT_TRUE(session->containers.contains(corpse));
    EXPECT_FALSE(session->containers.at(corpse).contents.empty());
    EXPECT_EQ(session->creatureStates.at(4242).health, 0);
    EXPECT_FALSE(session->DamageCreature(wolf, 5));  // already dead
}

// A kill whose corpse cannot be filled is still remembered as a kill: the
// corpse is not made, nothing else changes, and the hit reports failure.
TEST(CreatureDamage, AFailedCorpseStillRecordsTheKill) {
    auto session = DamageArena();
    std::string error;
    ASSERT_TRUE(session->itemStore.Restore({}, std::numeric_limits<uint64_t>::max(), session->itemRegistry, error))
        << error;
    const EntityID wolf = SpawnWolf(*session, -2.0f, 4243);
    auto& creature = *dynamic_cast<CreatureEntity*>(session->world.FindEntity(wolf));
    creature.health = 3;
    EXPECT_FALSE(session->DamageCreature(wolf, 50));
    EXPECT_EQ(session->statusMessage, "Invalid item or exhausted item allocator/store");
    EXPECT_TRUE(session->containers.empty());
    ASSERT_TRUE(session->creatureStates.contains(4243));
    EXPECT_EQ(session->creatureStates.at(4243).health, 0);
    EXPECT_EQ(session->combatMessage, "");
}

// A townsperson killed when no corpse can be filled is as dead as any other:
// the crime is opened and the contract that needed them is withdrawn. (A
// townsperson carries nothing today; this one is given a ranked belonging,
// so that its corpse has something to fail on.)
TEST(CreatureDamage, AKilledContactWithdrawsTheContractWhateverBecomesOfTheCorpse) {
    auto session = DamageArena();
    HumanIdentity contact;
    contact.id = 901;
    while (RollRankedLoot(contact.id, 1).empty()) ++contact.id;
    contact.settlementFactionId = 77;
    contact.fullName = "Edwin Vale";
    auto body = std::make_unique<HumanEntity>(contact, WorldPosition{0, 0, 0.0f, 0.0f, -2.0f}, 0, 30, session->world,
                                              session->playerId, CreatureStandingTest{}, WorldPosition{}, 8.0f,
                                              session->populationConfig);
    HumanEntity& added = *body;
    session->world.AddEntity(std::move(body));
    added.tier = 1;
    const EntityID person = added.id;
    session->level.trackedHumans[contact.id] = person;
    Quest contract;
    contract.kind = kContractGuildBasement;
    contract.state = QuestState::Active;
    contract.giverId = 900;
    contract.contactId = contact.id;
    ASSERT_NE(session->quests.Add(contract), 0u);
    std::string error;
    ASSERT_TRUE(session->itemStore.Restore({}, std::numeric_limits<uint64_t>::max(), session->itemRegistry, error))
        << error;

    EXPECT_FALSE(session->DamageCreature(person, 500));
    EXPECT_TRUE(session->containers.empty());
    EXPECT_EQ(session->creatureStates.at(contact.id).health, 0);
    EXPECT_EQ(session->refinement.jail.cases.count(77), 1u);
    const Quest& withdrawn = session->quests.quests.front();
    EXPECT_EQ(withdrawn.state, QuestState::Failed);
    EXPECT_TRUE(withdrawn.withdrawn);
}

TEST(CreatureDamage, StrikeRayReachesOnlyWithinRange) {
    auto session = DamageArena();
    const EntityID wolf = SpawnWolf(*session, -2.0f, 4244);
    const int32_t health = dynamic_cast<CreatureEntity*>(session->world.FindEntity(wolf))->health;
    session->world.FindEntity(session->playerId)->pitch = 30.0f;  // looking down at the wolf
    int impacts = 0;
    session->effectHooks.impact = [&impacts](const WorldPosition&, const RayHit&, int kind) {
        EXPECT_EQ(kind, 21);
        ++impacts;
    };
    session->ResolveStrikeRay(10, 1.0f);
    EXPECT_EQ(impacts, 0);
    session->ResolveStrikeRay(10, 3.0f);
    EXPECT_EQ(impacts, 1);
    EXPECT_LT(dynamic_cast<CreatureEntity*>(session->world.FindEntity(wolf))->health, health);
}

}  // namespace
}  // namespace vantrel
