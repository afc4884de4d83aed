/*
 * Tests the player's weapon combat: strikes, power strikes, queued attacks and bow shots.
 * PressAttack starts a charge or a draw, CombatStep lets time pass, and ReleaseAttack turns it
 * into a strike or a shot depending on how long it was held; some tests call BeginStrike directly
 * to check costs and refusals. CombatStep advances combat only, so arrows fly only when a test
 * also calls world.Update. The expected numbers assume the skill levels set in each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "actors/creatures/creature_entity.h"
#include "actors/player/player_entity.h"
#include "actors/player/weapon_projectile.h"
#include "core/tuning/tuning_registry.h"
#include "rules/items/ranked_items.h"
#include "session/game_session.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

// A flat session with the player's body standing at the origin facing -z
// and every character art set on record.
std::unique_ptr<GameSession> Arena() {
    testing::LoadShippedCharacterArt();
    auto session = MakeFlatSession();
    session->playerId = CreatePlayerEntity(session->world);
    WorldPosition p;
    p.localY = kPlayerStandingHeight;
    session->world.FindEntity(session->playerId)->SetPosition(p);
    return session;
}

// Looks the body up afresh on each call, so no reference is kept while the world changes. The
// player must already have been created, as Arena does.
Entity& Body(GameSession& session) { return *session.world.FindEntity(session.playerId); }

// The player faces -z, so a point ahead has a negative localZ; its height is 0.
WorldPosition Ahead(float distance) {
    WorldPosition p;
    p.localZ = -distance;
    return p;
}

// The id must still name a creature in the world, since the result of the cast is dereferenced
// unchecked.
CreatureEntity& Creature(GameSession& session, EntityID id) {
    return *dynamic_cast<CreatureEntity*>(session.world.FindEntity(id));
}

// A failed ASSERT here returns from this helper only; the test that called it goes on.
void Give(GameSession& session, const char* item, uint32_t count, bool equip) {
    std::string error;
    ASSERT_TRUE(session.GiveItem(item, count, error)) << error;
    if (!equip) return;
    // The slot is found by item definition, so callers need not know where in the inventory the
    // item landed.
    for (const InventoryEntry& entry : session.inventory.List()) {
        if (session.itemStore.Find(entry.id)->definitionId == item) {
            ASSERT_TRUE(session.EquipFromSlot(entry.slot));
        }
    }
}

void CombatStep(GameSession& session, int steps, float dt = 0.05f) {
    for (int i = 0; i < steps; ++i) session.UpdateCombatActions(dt);
}

TEST(PlayerStrikes, FatigueCostByGoverningSkill) {
    struct Case {
        int32_t level;
        bool power;
        int32_t cost;
    };
    // The cost falls from 10 at skill 5 to 7 at skill 100, and a power strike doubles it: 20 and
    // 14.
    for (const Case c : {Case{5, false, 10}, Case{5, true, 20}, Case{100, false, 7}, Case{100, true, 14}}) {
        auto session = MakeFlatSession();
        ASSERT_TRUE(session->SetSkillLevel(kSkillHandToHand, c.level));
        session->weaponDrawn = true;
        // BeginStrike is called without PressAttack here, so the test draws and selects the weapon
        // itself; a sheathed weapon would be refused.
        session->SelectActiveWeapon();
        const int32_t before = session->vitals.fatigue;
        ASSERT_TRUE(session->BeginStrike(c.power, -1.0f));
        EXPECT_EQ(before - session->vitals.fatigue, c.cost) << c.level << " " << c.power;
    }
}

// Each cause is cleared before the next is set up, so every message has a single reason. Fatigue
// is compared with the value read at the start, which covers the refusals together.
TEST(PlayerStrikes, RefusalsSpendNothing) {
    auto session = MakeFlatSession();
    session->SelectActiveWeapon();
    const int32_t fatigue = session->vitals.fatigue;
    EXPECT_FALSE(session->BeginStrike(false, -1.0f));
    EXPECT_EQ(session->combatMessage, "Weapon Sheathed");
    session->weaponDrawn = true;
    session->blockHeld = true;
    EXPECT_FALSE(session->BeginStrike(false, -1.0f));
    EXPECT_EQ(session->combatMessage, "Cannot attack while blocking");
    session->blockHeld = false;
    session->combat.busyTime = 0.1f;
    EXPECT_FALSE(session->BeginStrike(false, -1.0f));
    EXPECT_EQ(session->combatMessage, "Action in progress");
    EXPECT_EQ(session->vitals.fatigue, fatigue);

    // A bow without arrows is refused before fatigue is spent.
    session->combat.busyTime = 0.0f;
    Give(*session, "bow", 1, true);
    session->SelectActiveWeapon();
    EXPECT_FALSE(session->BeginStrike(false, 1.0f));
    EXPECT_EQ(session->combatMessage, "No compatible arrows.");
    EXPECT_EQ(session->vitals.fatigue, fatigue);
}

TEST(PlayerStrikes, SwingingEndsConcealmentWithoutItsExpiryMessage) {
    auto session = MakeFlatSession();
    session->weaponDrawn = true;
    session->SelectActiveWeapon();
    session->breathAndUtility.invisibilitySeconds = 10.0f;
    ASSERT_TRUE(session->BeginStrike(false, -1.0f));
    EXPECT_EQ(session->breathAndUtility.invisibilitySeconds, 0.0f);
    // An empty message also shows that the strike was not refused, as refusals leave a text.
    EXPECT_EQ(session->combatMessage, "");
}

// The scripted fight: draw the sword, swing at a dummy 1.5 units ahead.
TEST(PlayerCombat, SwordStrikeOnACreatureAtArmsLength) {
    auto session = Arena();
    const EntityID dummy = SpawnTestDummy(session->world, Ahead(1.5f));
    Give(*session, "iron_sword", 1, true);
    // The skill is taken from the sword's own profile, so level 5 applies to whichever skill
    // governs it.
    ASSERT_TRUE(session->SetSkillLevel(session->EquippedItemDefinition(0)->weaponProfile->governingSkill, 5));
    session->profile.identitySign = 4;  // Eagle: no innate Strength
    ASSERT_EQ(session->profile.EffectiveAttribute(0, 0), 10);

    session->PressAttack();  // the first press only draws
    EXPECT_TRUE(session->weaponDrawn);
    EXPECT_EQ(session->combatMessage, "Weapon Unsheathed");
    EXPECT_EQ(session->combat.state, PlayerActionState::Ready);

    session->PressAttack();
    EXPECT_EQ(session->combat.state, PlayerActionState::Charging);
    EXPECT_EQ(session->combat.activeName, "Iron Sword");
    // Held for 0.1 s, far less than the 0.7 s used below for a power strike, so the release gives
    // an ordinary strike.
    CombatStep(*session, 2);
    session->ReleaseAttack();
    ASSERT_EQ(session->combat.state, PlayerActionState::Strike);
    // Cost 10 at skill 5; the swing takes at least 0.3 s with its impact at 0.18 s.
    EXPECT_EQ(session->vitals.fatigue, session->vitals.maxFatigue - 10);
    // The impact comes at 60 percent of the swing, 0.3 x 0.6 = 0.18 s, and a recovery of 0.16 s
    // follows the swing.
    EXPECT_NEAR(session->combat.timeToImpact, 0.18f, 1e-6f);
    EXPECT_NEAR(session->combat.actionTimeLeft, 0.3f, 1e-6f);
    EXPECT_NEAR(session->combat.busyTime, 0.3f + 0.16f, 1e-6f);
    // 15 base x (1 + 0 Strength + 0 skill) x (full fatigue + 0.5) = 22.5, rounded.
    EXPECT_EQ(session->combat.strikeDamage, 23);

    CombatStep(*session, 3);  // 0.15 s: not yet
    EXPECT_EQ(Creature(*session, dummy).health, 100);
    // The fourth step reaches 0.2 s and passes the impact: 100 - 23 = 77.
    CombatStep(*session, 1);
    EXPECT_EQ(Creature(*session, dummy).health, 77);
    EXPECT_EQ(session->combatMessage, "Test Dummy hit");
    // Two more steps bring the total to 0.3 s, the end of the swing. The four after them reach 0.5
    // s, past the 0.46 s of busy time.
    CombatStep(*session, 2);
    EXPECT_EQ(session->combat.state, PlayerActionState::Recovering);
    CombatStep(*session, 4);
    EXPECT_EQ(session->combat.state, PlayerActionState::Ready);

    // A power strike made while moving forward lunges 7.5 units per second
    // for 0.18 s.
    session->locomotion.movingForward = true;
    session->PressAttack();
    CombatStep(*session, 14);
    session->ReleaseAttack();
    ASSERT_EQ(session->combat.state, PlayerActionState::PowerStrike);
    EXPECT_FLOAT_EQ(session->combat.lungeTime, 0.18f);
    // The dummy stood 1.5 units ahead and is removed so that nothing is in the way of the lunge.
    session->world.RetireEntity(dummy);
    session->world.PurgeRetired();
    // Five steps make 0.25 s, longer than the lunge, so its last step must count only in part: the
    // distance is 7.5 x 0.18 = 1.35 units, where four whole steps would give 1.5.
    CombatStep(*session, 5);
    EXPECT_NEAR(-Body(*session).position.localZ, 7.5f * 0.18f, 1e-3f);
}

TEST(PlayerCombat, ChangingWhatIsWornEndsTheActionAndTheNextStrikeIsTheFirstHands) {
    auto session = Arena();
    Give(*session, "bow", 1, true);
    Give(*session, "arrow", 5, false);
    session->weaponDrawn = true;
    session->PressAttack();
    ASSERT_EQ(session->combat.state, PlayerActionState::Drawing);
    CombatStep(*session, 10);
    // The bow taken off mid-draw: the button let go afterwards looses nothing.
    ASSERT_TRUE(session->UnequipSlot(kEquipmentSlotMainHand));
    // Taking the bow off also clears the held button, which is why the release below finds nothing
    // to let go.
    EXPECT_FALSE(session->combat.attackHeld);
    EXPECT_EQ(session->combat.state, PlayerActionState::Ready);
    session->ReleaseAttack();
    EXPECT_EQ(session->combat.state, PlayerActionState::Ready);

    // Bare hands take turns; anything put on starts again from the first.
    session->PressAttack();
    session->ReleaseAttack();
    ASSERT_TRUE(session->combat.handToggle);
    // Two seconds, so that the bare-handed strike is over before the sword is put on.
    CombatStep(*session, 40);
    Give(*session, "iron_sword", 1, true);
    EXPECT_FALSE(session->combat.handToggle);
}

TEST(PlayerCombat, QueuedAttackBecomesAPowerStrike) {
    auto session = Arena();
    session->weaponDrawn = true;
    // Press and release with no time between them make an ordinary strike, thrown with the left
    // fist.
    session->PressAttack();
    session->ReleaseAttack();
    ASSERT_EQ(session->combat.state, PlayerActionState::Strike);
    EXPECT_EQ(session->combat.activeName, "Left Fist");
    // Pressed while the first strike is still under way, so it is queued and not refused. How long
    // it is held then decides whether the queued strike is a power strike.
    session->PressAttack();
    EXPECT_TRUE(session->combat.queuedAttack);
    CombatStep(*session, 14);  // held past the power charge time
    session->ReleaseAttack();
    EXPECT_TRUE(session->combat.queuedPower);
    // Stops at the step on which the queued strike begins, before the state can move on; 20 steps,
    // one second, is the limit.
    for (int i = 0; i < 20 && session->combat.state != PlayerActionState::PowerStrike; ++i) CombatStep(*session, 1);
    EXPECT_EQ(session->combat.state, PlayerActionState::PowerStrike);
    EXPECT_EQ(session->combat.activeName, "Right Fist");
}

TEST(PlayerBow, SpreadByStanceAndArchery) {
    auto session = Arena();
    EXPECT_FLOAT_EQ(session->BowSpreadDegrees(), 1.0f);
    session->locomotion.sneaking = true;
    EXPECT_FLOAT_EQ(session->BowSpreadDegrees(), 0.2f);
    // Called for the message it sets; the direction it returns is not needed here.
    session->ApplyBowSpread(Vec3{0.0f, 0.0f, -1.0f});
    EXPECT_EQ(session->combatMessage, "Aim spread: 0.20 degrees");
    session->locomotion.sneaking = false;
    WorldPosition up = Body(*session).position;
    // Three units up, the player is off the ground, which widens the spread from 1 degree to 10.
    up.localY += 3.0f;
    Body(*session).SetPosition(up);
    EXPECT_FLOAT_EQ(session->BowSpreadDegrees(), 10.0f);
    // The body is still in the air here, so full Archery brings the spread down to 0.2 degrees
    // even then.
    ASSERT_TRUE(session->SetSkillLevel(kSkillArchery, 100));
    EXPECT_FLOAT_EQ(session->BowSpreadDegrees(), 0.2f);
    const Vec3 d = session->ApplyBowSpread(Vec3{0.0f, 0.0f, -1.0f});
    // For a unit vector, -d.z is the cosine of the angle to straight ahead. 0.0175 turns degrees
    // into radians, 0.2 x 0.0175 = 0.0035, and 1e-6 allows for float rounding.
    EXPECT_GT(-d.z, std::cos(0.2f * 0.0175f) - 1e-6f);
}

// A fully drawn shot at two dummies in line: the first takes the arrow.
TEST(PlayerBow, ArrowHitsTheFirstCreatureInLine) {
    auto session = Arena();
    // With a spread of 0.2 degrees the arrow strays by at most 0.03 units over 8, so chance cannot
    // make it miss.
    ASSERT_TRUE(session->SetSkillLevel(kSkillArchery, 100));
    Give(*session, "bow", 1, true);
    Give(*session, "arrow", 3, false);
    const EntityID near = SpawnTestDummy(session->world, Ahead(5.0f));
    const EntityID far = SpawnTestDummy(session->world, Ahead(8.0f));
    session->weaponDrawn = true;
    Body(*session).pitch = 5.0f;  // into the dummies' bodies, clear of the ground
    session->PressAttack();
    ASSERT_EQ(session->combat.state, PlayerActionState::Drawing);
    // One second of drawing gives the full draw.
    CombatStep(*session, 20);
    session->ReleaseAttack();
    ASSERT_EQ(session->combat.state, PlayerActionState::Shot);
    // The arrow leaves the inventory on release, before it has hit anything.
    EXPECT_EQ(CountCarriedArrows(*session), 2u);
    // Read from the shot itself, so the test does not depend on the bow's damage numbers.
    const int32_t damage = session->combat.strikeDamage;
    for (int i = 0; i < 20; ++i) session->world.Update(0.05);
    EXPECT_EQ(Creature(*session, near).health, 100 - damage);
    EXPECT_EQ(Creature(*session, far).health, 100);
    // Looks through the whole list without skipping retired entities, so the spent arrow must be
    // gone from it and not merely retired.
    for (const auto& e : session->world.Entities()) EXPECT_EQ(dynamic_cast<WeaponProjectile*>(e.get()), nullptr);

    // Released after 0.1 s of drawing: nothing is shot.
    CombatStep(*session, 20);
    // The steps before this let the first shot finish, so that the new press starts a draw.
    session->PressAttack();
    CombatStep(*session, 2);
    session->ReleaseAttack();
    EXPECT_EQ(session->combat.state, PlayerActionState::Ready);
    EXPECT_EQ(session->combat.drawFraction, 0.0f);
    EXPECT_EQ(CountCarriedArrows(*session), 2u);
}

TEST(PlayerBow, AFlameBowPaysOnLaunchAndBurnsASurvivor) {
    auto session = Arena();
    // A rank-1 fire bow: On Strike Fireball 7 for 10 of its 100 charge.
    const std::string bow = RankedItemId("bow", 1, kRankElementFire);
    Give(*session, bow.c_str(), 1, true);
    Give(*session, "arrow", 3, false);
    // Read after equipping; the id is needed to follow the charge of this very bow.
    const uint64_t bowId = session->equipment.At(kEquipmentSlotMainHand);
    ASSERT_TRUE(session->SetSkillLevel(kSkillArchery, 100));
    const EntityID dummy = SpawnTestDummy(session->world, Ahead(5.0f));
    session->weaponDrawn = true;
    Body(*session).pitch = 5.0f;
    session->PressAttack();
    CombatStep(*session, 20);
    session->ReleaseAttack();
    ASSERT_EQ(session->combat.state, PlayerActionState::Shot);
    // No world step has run since the release, so the 10 charge is paid whether or not the arrow
    // hits.
    EXPECT_EQ(session->itemStore.Find(bowId)->charge, 90.0f);
    const int32_t damage = session->combat.strikeDamage;
    for (int i = 0; i < 20; ++i) session->world.Update(0.05);
    // The dummy takes the arrow's damage and the 7 of the bow's Fireball together.
    EXPECT_EQ(Creature(*session, dummy).health, 100 - damage - 7);
    // Still the full 4 s after the world updates: the world step alone does not run the burn down.
    EXPECT_FLOAT_EQ(Creature(*session, dummy).burnSeconds, 4.0f);
}

TEST(PlayerBow, ShotIntoTheGroundRaisesDust) {
    auto session = Arena();
    session->world.groundHeight = [](const WorldPosition&) { return 0.0f; };
    int impactKind = -1;
    // Starts at a value other than 0, so the 0 checked below must have been written by the
    // callback.
    EntityID struck = 99;
    bool called = false;
    auto arrow = std::make_unique<WeaponProjectile>(
        session->world, session->playerId, Body(*session).position, Vec3{0.0f, -1.0f, -0.2f}, 32.0f, 10, 4.0f,
        [&called](EntityID, int32_t) { called = true; }, nullptr);
    // The callback writes to locals by reference, which is sound because both updates run before
    // the test returns.
    arrow->effects.impact = [&](const WorldPosition& at, const RayHit& hit, int kind) {
        impactKind = kind;
        struck = hit.id;
        EXPECT_FLOAT_EQ(at.localY, 0.0f);
        // A normal pointing almost straight up, as flat ground has.
        EXPECT_GT(hit.normalY, 0.99f);
    };
    session->world.AddEntity(std::move(arrow));
    session->world.Update(0.05);
    session->world.Update(0.05);
    EXPECT_EQ(impactKind, kGroundDustEffect);
    // Id 0 stands for a hit on no entity. The hit callback given to the constructor must then stay
    // silent.
    EXPECT_EQ(struck, 0u);
    EXPECT_FALSE(called);
    EXPECT_EQ(session->world.LiveEntityCount(), 1u);  // only the player's body is left
}

}  // namespace
}  // namespace vantrel
