/*
 * Drives spell casting through the session and reads the outcome from mana, item charge, combat
 * state, the message shown and the target. BeginSpellCast checks and pays for the selected spell,
 * then either applies it at once or holds a bolt until late in the cast, so tests of bolts must
 * run Step. CastOrReleaseSpell applies a list of effects directly, and ResolveStrikeRay lands a
 * weapon blow that may carry a spell. CastingArena sets the player's aim, on which the tests that
 * look for a target depend.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/creatures/creature_entity.h"
#include "actors/player/player_entity.h"
#include "actors/player/weapon_projectile.h"
#include "rules/magic/spells.h"
#include "core/world/treasure_entity.h"
#include "session/game_session.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

constexpr uint32_t kFireball = 1;
constexpr uint32_t kWard = 11;

// A session whose player stands at the origin facing -z, looking down at
// what stands 2 units ahead.
std::unique_ptr<GameSession> CastingArena() {
    testing::LoadShippedCharacterArt();
    auto session = testing::MakeFlatSession();
    session->playerId = CreatePlayerEntity(session->world);
    Entity& body = *session->world.FindEntity(session->playerId);
    WorldPosition p;
    p.localY = kPlayerStandingHeight;
    body.SetPosition(p);
    // Positive pitch looks down. At 30 degrees the line of sight drops 2 x tan 30, about 1.15
    // units, by the time it is 2 units out, which brings it from eye height down to a wolf's body.
    body.pitch = 30.0f;
    return session;
}

// A wolf that stands in the world but is not in the session's tracking maps, which these tests do
// not need. A health of 0 makes it a corpse.
CreatureEntity& AddCastingWolf(GameSession& session, float z, uint64_t key, int32_t health) {
    WorldPosition p;
    p.localZ = z;
    auto wolf = std::make_unique<CreatureEntity>(p, p, key, 0.0f);
    CreatureEntity& ref = *wolf;
    session.world.AddEntity(std::move(wolf));
    ref.Bind(session.world, 0, {}, SpawnProfile{}, -1);
    ref.Configure(CreatureKind::Wolf, DefaultCreatureProfile(CreatureKind::Wolf), {});
    // Set after Configure, so the test's number stands whatever health the profile brings.
    ref.health = health;
    return ref;
}

// Retired projectiles are skipped because a spent one can remain in the list until it is purged.
size_t ProjectileCount(const World& world) {
    size_t count = 0;
    for (const auto& entity : world.Entities())
        count += dynamic_cast<const WeaponProjectile*>(entity.get()) != nullptr && !entity->retired ? 1 : 0;
    return count;
}

// One combat and one world step of `dt`, as the session step runs them.
void Step(GameSession& session, float dt) {
    // Combat goes first, so a bolt it releases is already in the world when the same step's Update
    // runs.
    session.UpdateCombatActions(dt);
    session.world.Update(dt);
}

TEST(SpellCasting, AFireballBoltCostsItsManaHitsAndLeavesItBurning) {
    auto session = CastingArena();
    ASSERT_TRUE(session->SetSkillLevel(kSkillDestruction, 100));
    CreatureEntity& wolf = AddCastingWolf(*session, -2.0f, 901, 100);
    ASSERT_TRUE(session->SelectSpell(kFireball));

    ASSERT_TRUE(session->BeginSpellCast());
    // Payment is taken when the cast begins, before the bolt flies. The price falls with skill: 14
    // here at 100, while 19 mana is too little at the arena's starting skill, as the refusals
    // below show.
    EXPECT_EQ(session->vitals.mana, 100 - 14);
    EXPECT_EQ(session->combat.state, PlayerActionState::Casting);
    EXPECT_EQ(session->combat.activeName, "Fireball");
    // The bolt waits for 82 percent of the 0.8 s cast.
    ASSERT_EQ(session->combat.pendingSpellEffects.size(), 1u);
    // The product is 37.5, rounded to 38.
    EXPECT_EQ(session->combat.pendingSpellEffects[0].magnitude, 38);  // 25 x 1.5
    // The release falls at 0.82 x 0.8 = 0.656 s. Thirteen steps reach 0.65 s, just short of it,
    // and the fourteenth passes it.
    for (int i = 0; i < 13; ++i) Step(*session, 0.05f);  // 0.65 s
    EXPECT_EQ(ProjectileCount(session->world), 0u);
    EXPECT_EQ(wolf.health, 100);
    Step(*session, 0.05f);
    // Gives the bolt up to four more steps to arrive and stops at the one that hurts the wolf, so
    // the burn time is read straight after the hit.
    for (int i = 0; i < 4 && wolf.health == 100; ++i) Step(*session, 0.05f);
    EXPECT_EQ(wolf.health, 100 - 38);
    EXPECT_EQ(ProjectileCount(session->world), 0u);
    EXPECT_FLOAT_EQ(wolf.burnSeconds, 4.0f);
    // At least 18 steps have now run, 0.9 s, which is past the end of the 0.8 s cast.
    for (int i = 0; i < 4; ++i) Step(*session, 0.05f);
    EXPECT_EQ(session->combat.state, PlayerActionState::Ready);
    EXPECT_EQ(session->combatMessage, "Wolf hit");

    // The burning deals 12 over its 4 s, in whole points.
    const int32_t before = wolf.health;
    // Twenty ticks of 0.25 s make 5 s, a second longer than the burn. Each tick is worth only 12 /
    // 4 x 0.25 = 0.75 points, so fractions have to be carried between ticks for the total to come
    // to 12.
    for (int i = 0; i < 20; ++i) session->UpdateMagicEffects(0.25f, true);
    EXPECT_EQ(before - wolf.health, 12);
    EXPECT_EQ(wolf.burnSeconds, 0.0f);
}

TEST(SpellCasting, AWardCastAtFullSkillHoldsFortyFiveForFortyFiveSeconds) {
    auto session = CastingArena();
    ASSERT_TRUE(session->SetSkillLevel(kSkillWarding, 100));
    ASSERT_TRUE(session->SelectSpell(kWard));
    ASSERT_TRUE(session->BeginSpellCast());
    // No step has run yet: unlike a bolt, a ward takes hold as soon as the cast begins.
    EXPECT_EQ(session->breathAndUtility.wardMagnitude, 45.0f);
    EXPECT_EQ(session->breathAndUtility.wardSeconds, 45.0f);
    EXPECT_EQ(session->WardMagnitude(), 45.0f);
    EXPECT_EQ(session->combatMessage, "Ward active");

    // The cast runs its 0.5 s; the message it showed stays.
    for (int i = 0; i < 11; ++i) session->UpdateCombatActions(0.05f);
    // Eleven steps of 0.05 s make 0.55 s, just past the end of the cast.
    EXPECT_EQ(session->combat.state, PlayerActionState::Ready);
    EXPECT_EQ(session->combatMessage, "Ward active");
}

TEST(SpellCasting, OnlyAFreshWardEarnsPractice) {
    auto session = CastingArena();
    ASSERT_TRUE(session->SetSkillLevel(kSkillWarding, 30));
    ASSERT_TRUE(session->SelectSpell(kWard));
    const float practice = session->profile.skills.at(kSkillWarding).practice;
    ASSERT_TRUE(session->BeginSpellCast());
    const float once = session->profile.skills.at(kSkillWarding).practice;
    EXPECT_GT(once, practice);
    // Lets the first cast finish, or the second would be refused as an action in progress. The
    // ward itself is still running.
    for (int i = 0; i < 11; ++i) session->UpdateCombatActions(0.05f);
    ASSERT_TRUE(session->BeginSpellCast());  // renewing a running ward
    EXPECT_EQ(session->profile.skills.at(kSkillWarding).practice, once);
}

TEST(SpellCasting, RefusedCastsSpendNothing) {
    struct Case {
        const char* name;
        uint32_t spell;
        int32_t mana;
        int32_t health;
        PlayerActionState state;
        const char* message;
    };
    // Each row breaks one condition and leaves the others in order, so the message can come from
    // that condition only.
    const Case cases[] = {
        {"nothing selected", 0, 100, 100, PlayerActionState::Ready, "No spell selected"},
        {"short of mana", kFireball, 19, 100, PlayerActionState::Ready, "Not enough Mana"},
        {"striking", kFireball, 100, 100, PlayerActionState::Strike, "Action in progress"},
        {"dead", kFireball, 100, 0, PlayerActionState::Ready, "DEAD"},
    };
    for (const Case& c : cases) {
        auto session = CastingArena();
        // Set directly and not through SelectSpell, so that 0, no spell at all, can be tried as
        // well.
        session->selectedSpell = c.spell;
        session->vitals.mana = c.mana;
        session->vitals.health = c.health;
        session->combat.state = c.state;
        EXPECT_FALSE(session->BeginSpellCast()) << c.name;
        EXPECT_EQ(session->combatMessage, c.message) << c.name;
        EXPECT_EQ(session->vitals.mana, c.mana) << c.name;
        EXPECT_TRUE(session->combat.pendingSpellEffects.empty()) << c.name;
    }

    // A blocking player may cast.
    auto session = CastingArena();
    session->selectedSpell = kWard;
    session->combat.state = PlayerActionState::Blocking;
    EXPECT_TRUE(session->BeginSpellCast());
}

TEST(SpellCasting, ATouchNeedsALivingTargetAndABoltNone) {
    auto session = CastingArena();
    // The corpse stands where the player looks, so the refusal is due to its health of 0 and not
    // to an empty view.
    CreatureEntity& corpse = AddCastingWolf(*session, -2.0f, 902, 0);
    const std::vector<SpellEffect> touch = {{kEffectKindFireball, 10, 0.0f, 0.0f, kSpellTargetTouch}};
    EXPECT_FALSE(session->CastOrReleaseSpell(touch, 0, 0));
    EXPECT_EQ(session->combatMessage, "No living target");

    // Aimed at the open sky the same fire flies as a bolt.
    session->world.RetireEntity(corpse.id);
    const std::vector<SpellEffect> bolt = {{kEffectKindFireball, 10, 0.0f, 0.0f, kSpellTargetTarget}};
    EXPECT_TRUE(session->CastOrReleaseSpell(bolt, 0, 0));
    // The bolt is in the world with no step run: CastOrReleaseSpell does not wait for a cast time
    // as BeginSpellCast does.
    EXPECT_EQ(ProjectileCount(session->world), 1u);
}

TEST(SpellCasting, TouchesLeaveFrostAndDrainMana) {
    auto session = CastingArena();
    CreatureEntity& wolf = AddCastingWolf(*session, -2.0f, 903, 100);
    wolf.mana = 30.0f;
    wolf.slowTime = 9.0f;
    EXPECT_TRUE(session->CastOrReleaseSpell({{kEffectKindFrost, 5, 0.0f, 0.0f, kSpellTargetTouch}}, wolf.id, 0));
    EXPECT_EQ(wolf.health, 95);
    // A frost of 5 lasts 6 s, and the wolf keeps the longer of the old and the new time: 9 against
    // 6 stays 9, while 1 against 6 below becomes 6.
    EXPECT_EQ(wolf.slowTime, 9.0f);  // the longer frost stays
    wolf.slowTime = 1.0f;
    EXPECT_TRUE(session->CastOrReleaseSpell({{kEffectKindFrost, 5, 0.0f, 0.0f, kSpellTargetTouch}}, wolf.id, 0));
    EXPECT_EQ(wolf.slowTime, 6.0f);
    EXPECT_TRUE(session->CastOrReleaseSpell({{kEffectKindLightning, 10, 0.0f, 0.0f, kSpellTargetTouch}}, wolf.id, 0));
    // Lightning drains twice its magnitude in mana, 30 - 20 = 10. The second touch would take 20
    // from 10 and stops at 0.
    EXPECT_EQ(wolf.mana, 10.0f);
    EXPECT_TRUE(session->CastOrReleaseSpell({{kEffectKindLightning, 10, 0.0f, 0.0f, kSpellTargetTouch}}, wolf.id, 0));
    EXPECT_EQ(wolf.mana, 0.0f);
}

TEST(SpellCasting, AFlameSwordPaysItsChargeWithEveryBlow) {
    auto session = CastingArena();
    std::string error;
    ASSERT_TRUE(session->GiveItem("sword_fire", 1, error)) << error;
    const uint64_t sword = session->inventory.List().front().id;
    ASSERT_TRUE(session->EquipFromSlot(0));
    // Set by hand because the test calls ResolveStrikeRay without starting a strike; the blow
    // takes its spell and its charge from this item.
    session->combat.activeWeaponItem = sword;
    CreatureEntity& wolf = AddCastingWolf(*session, -2.0f, 904, 100);

    session->ResolveStrikeRay(5, 3.0f);
    // The blow deals 5 and the sword's fire another 10, leaving 85.
    EXPECT_EQ(wolf.health, 100 - 5 - 10);
    EXPECT_FLOAT_EQ(wolf.burnSeconds, 4.0f);
    EXPECT_EQ(session->itemStore.Find(sword)->charge, 90.0f);

    // A blow that kills still spends the charge, and casts nothing.
    session->ResolveStrikeRay(wolf.health, 3.0f);
    // The blow was made equal to the 85 health left, so it kills by itself; the charge still falls
    // by 10, from 90 to 80.
    EXPECT_FALSE(wolf.IsAlive());
    EXPECT_EQ(session->itemStore.Find(sword)->charge, 80.0f);
}

TEST(SpellCasting, AnItemSpellSpendsChargeAndTrainsNothing) {
    auto session = CastingArena();
    std::string error;
    ASSERT_TRUE(session->GiveItem("ring_healing", 1, error)) << error;
    const uint64_t ring = session->inventory.List().front().id;
    ASSERT_TRUE(session->EquipFromSlot(0));
    ASSERT_TRUE(session->SelectSpell(8));
    // Low enough that the full 25 points of healing show, 50 + 25 = 75, without reaching the
    // maximum.
    session->vitals.health = 50;
    const int32_t mana = session->vitals.mana;
    const float practice = session->profile.skills.at(kSkillRestoration).practice;
    ASSERT_TRUE(session->BeginSpellCast());
    EXPECT_EQ(session->vitals.health, 75);
    EXPECT_EQ(session->vitals.mana, mana);
    // One use costs 15 of the ring's charge, and the ring pays in place of the player's mana.
    EXPECT_EQ(session->itemStore.Find(ring)->charge, 85.0f);
    EXPECT_EQ(session->profile.skills.at(kSkillRestoration).practice, practice);

    // Without a use's charge left the ring casts nothing.
    std::vector<ItemInstance> records = session->itemStore.Snapshot();
    for (ItemInstance& record : records) record.charge = 10.0f;
    // The edited snapshot replaces the whole store. Passing NextId back keeps ids that were
    // already handed out from being used again.
    ASSERT_TRUE(session->itemStore.Restore(records, session->itemStore.NextId(), session->itemRegistry, error));
    // One second, enough to finish the first cast, so that the refusal is about the charge: 10
    // left against the 15 needed.
    for (int i = 0; i < 20; ++i) session->UpdateCombatActions(0.05f);
    EXPECT_FALSE(session->BeginSpellCast());
    EXPECT_EQ(session->combatMessage, "Not enough Charge");
    EXPECT_EQ(session->itemStore.Find(ring)->charge, 10.0f);
}

TEST(SpellCasting, OpenAtTheAlterationLevel) {
    // A level-2 chest lock in front of the player.
    uint64_t key = 1;
    // Locks follow from the key and the other arguments, so the search tries keys from 1 upward
    // until one gives a locked chest of level 2.
    while (true) {
        const LockInfo l = GeneratedLock(key, kLockSaltContainer, 1, kLockedShareContainer, true);
        if (l.locked && l.level == 2) break;
        ++key;
    }
    auto session = CastingArena();
    // Must equal the 1 passed to GeneratedLock above, so that the session works out the same lock
    // for this key.
    session->seed = 1;
    SavedContainer record;
    record.id = key;
    record.kind = kContainerChest;
    session->containers[key] = record;
    WorldPosition spot;
    spot.localZ = -1.5f;
    // The entity shares its key with the container record, which links the chest in view to its
    // lock.
    session->world.AddEntity(std::make_unique<TreasureEntity>(key, spot));
    // The chest is nearer and low: at 40 degrees the view drops 1.5 x tan 40, about 1.26 units, on
    // the way to it, against 0.87 at the arena's 30.
    session->world.FindEntity(session->playerId)->pitch = 40.0f;
    ASSERT_TRUE(session->LockInReach().locked);

    // Alteration 100 opens any lock up to level 2 for certain.
    ASSERT_TRUE(session->SetSkillLevel(kSkillAlteration, 100));
    ASSERT_TRUE(session->SelectSpell(3));
    ASSERT_TRUE(session->BeginSpellCast());
    EXPECT_FALSE(session->LockInReach().locked);
    EXPECT_EQ(session->combatMessage, "Unlocked");

    // With nothing locked in reach the cast is refused before payment.
    for (int i = 0; i < 20; ++i) session->UpdateCombatActions(0.05f);
    // Read after the paid cast, so the comparison below covers the refused one alone.
    const int32_t mana = session->vitals.mana;
    EXPECT_FALSE(session->BeginSpellCast());
    EXPECT_EQ(session->combatMessage, "No locked target in reach");
    EXPECT_EQ(session->vitals.mana, mana);
}

}  // namespace
}  // namespace vantrel
