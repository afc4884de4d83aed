/*
 * Follows a creature from construction through binding to a world, taking on a kind, being hurt,
 * blocking, moving and dying. Construction alone gives a body that is neither collidable nor
 * alive; Bind adds health, a random stream and an idle state, and Configure then applies the
 * kind's profile and looks. Most tests get a ready creature from CreatureTestWorld, set its state
 * fields by hand and call one method at a time. The character art is shared by the whole process,
 * so a test that loads it with a set left out must load the full art again before it ends.
 */
#include "actors/creatures/creature_entity.h"

#include <gtest/gtest.h>

#include "actors/creatures/corpse_loot.h"
#include "actors/creatures/creature_combat.h"
#include "actors/creatures/test_dummy_entity.h"
#include "core/math/hash.h"
#include "core/world/static_box.h"
#include "tests/actors/creatures/creature_test_world.h"

namespace vantrel {
namespace {

using testing::At;
using testing::CreatureTestWorld;

TEST(CreatureEntity, ConstructionFallsBackToHomeThenZero) {
    WorldPosition bad = At(1.0f, 0.0f, 1.0f);
    bad.localX = std::numeric_limits<float>::quiet_NaN();
    // One NaN coordinate rejects the whole position, so home is used. Its x of 130 becomes tile 1,
    // local 2, as a tile is 128 wide, and the yaw of -30 wraps to 330.
    const CreatureEntity fromHome(bad, At(130.0f, 0.0f, 5.0f), 1, -30.0f);
    EXPECT_EQ(fromHome.position.tileX, 1);
    EXPECT_FLOAT_EQ(fromHome.position.localX, 2.0f);
    EXPECT_FLOAT_EQ(fromHome.yaw, 330.0f);
    EXPECT_FLOAT_EQ(fromHome.visual.spriteFacing, 330.0f);
    EXPECT_FALSE(fromHome.collidable);
    EXPECT_EQ(fromHome.visual.kind, 7);
    EXPECT_EQ(fromHome.visual.spriteSet, "deer");

    const CreatureEntity nowhere(bad, bad, 1, 720.0f);
    EXPECT_EQ(nowhere.position, WorldPosition());
    EXPECT_EQ(nowhere.yaw, 0.0f);
    EXPECT_FALSE(nowhere.IsAlive());  // unbound
}

TEST(CreatureEntity, BindGivesHealthAndSeedsTheStream) {
    CreatureTestWorld t;
    SpawnProfile spawn;
    spawn.health = 40;
    CreatureEntity a(At(0, 0, 0), At(0, 0, 0), 99, 0.0f);
    CreatureEntity b(At(3, 0, 0), At(3, 0, 0), 99, 0.0f);
    // The last argument is the health to start with: -1 takes the spawn profile's 40, 12 is used
    // as given, and 0 further down binds the creature as a corpse.
    a.Bind(t.world, 0, {}, spawn, -1);
    b.Bind(t.world, 0, {}, spawn, 12);
    EXPECT_EQ(a.health, 40);
    EXPECT_EQ(a.maxHealth, 40);
    EXPECT_EQ(b.health, 12);
    EXPECT_EQ(a.aiState, CreatureAiState::Idle);
    EXPECT_TRUE(a.collidable);
    // Same key: same first idle time (1 to 4 s) and the same stream.
    EXPECT_EQ(a.idleTimer, b.idleTimer);
    EXPECT_GE(a.idleTimer, 1.0f);
    EXPECT_LE(a.idleTimer, 4.0f);
    // Both streams advance together here, so a differing number of draws during Bind would show up
    // as well.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.NextRandom(), b.NextRandom());

    CreatureEntity dead(At(0, 0, 0), At(0, 0, 0), 1, 0.0f);
    dead.Bind(t.world, 0, {}, spawn, 0);
    EXPECT_EQ(dead.aiState, CreatureAiState::Dead);
    EXPECT_FALSE(dead.IsAlive());
    EXPECT_TRUE(dead.IsInteractable());
    // The loot key comes from the creature's own key, the 1 passed to its constructor, so the same
    // corpse leads to the same container.
    EXPECT_EQ(dead.LootKey(), CorpseContainerKey(1));
}

TEST(CreatureEntity, KindsShapeTheirBodies) {
    CreatureTestWorld t;
    CreatureEntity& rabbit = t.AddCreature(CreatureKind::Rabbit, 0, 0);
    EXPECT_EQ(rabbit.scale, (Vec3{0.55f, 0.5f, 0.55f}));
    EXPECT_FLOAT_EQ(rabbit.visual.spriteHeight, 0.9f);
    EXPECT_EQ(rabbit.visual.spriteSet, "civilian/rabbit");
    EXPECT_FALSE(rabbit.bodyBlocks);

    CreatureEntity& rat = t.AddCreature(CreatureKind::Rat, 5, 0);
    EXPECT_EQ(rat.scale, (Vec3{0.55f, 0.6f, 0.55f}));
    EXPECT_TRUE(rat.bodyBlocks);

    CreatureEntity& bat = t.AddCreature(CreatureKind::Bat, 10, 0);
    EXPECT_EQ(bat.scale, (Vec3{0.55f, 0.6f, 0.55f}));
    EXPECT_FLOAT_EQ(bat.visual.spriteOffsetY, 1.9f);
    // The offset is in units of the body's height: the 1.9 lift divided by the 0.6 scale is about
    // 3.17, plus the 0.5 that a body on the ground has.
    EXPECT_FLOAT_EQ(bat.colliderOffset.y, 1.9f / 0.6f + 0.5f);
    EXPECT_TRUE(bat.TakeDamage(1000));
    EXPECT_EQ(bat.visual.spriteOffsetY, 0.0f);  // the dead bat drops to the ground
    EXPECT_FLOAT_EQ(bat.colliderOffset.y, 0.5f);
    EXPECT_FALSE(bat.bodyBlocks);

    CreatureEntity& deer = t.AddCreature(CreatureKind::Deer, 15, 0, 0.0f, 3);
    // The key picks between the two deer, and the test accepts either.
    EXPECT_TRUE(deer.visual.spriteSet == "civilian/deer_male" || deer.visual.spriteSet == "civilian/deer_female");
    EXPECT_FALSE(deer.IsHostile());
    EXPECT_TRUE(rat.IsHostile());
    EXPECT_EQ(rat.DisplayName(), "Rat");

    // The tier-3 grizzly bear of an encounter has 130 health.
    const CreatureProfile bear = CreatureProfileAtLevel(CreatureKind::GrizzlyBear, 3);
    EXPECT_EQ(bear.health, 130);
    CreatureEntity& grizzly = t.AddCreatureWith(CreatureKind::GrizzlyBear, bear, 20, 0, 0.0f, 4);
    EXPECT_EQ(grizzly.health, 130);
    EXPECT_EQ(grizzly.maxHealth, 130);
}

TEST(CreatureEntity, SpiderWithoutArtIsAPurpleBoxThatStillFights) {
    // The argument names the set to leave out. It has to be missing before Configure runs, since
    // that is where the looks are chosen.
    testing::LoadShippedCharacterArt("spider");
    World world;
    CreatureEntity spider(At(0, 0, 0), At(0, 0, 0), 5, 0.0f);
    spider.Bind(world, 0, {}, SpawnProfile(), -1);
    spider.Configure(CreatureKind::Spider, DefaultCreatureProfile(CreatureKind::Spider), {});
    EXPECT_EQ(spider.visual.kind, 3);
    EXPECT_EQ(spider.scale, (Vec3{0.7f, 0.35f, 0.7f}));
    EXPECT_FLOAT_EQ(spider.visual.tint[0], 0.3f);
    EXPECT_FLOAT_EQ(spider.visual.tint[1], 0.15f);
    EXPECT_TRUE(spider.IsHostile());
    // Other kinds without art fail loudly.
    CreatureEntity wolf(At(0, 0, 0), At(0, 0, 0), 5, 0.0f);
    // This load brings the spider back and drops the wolf. Bind still succeeds without the art;
    // the throw comes from Configure.
    testing::LoadShippedCharacterArt("wolf");
    wolf.Bind(world, 0, {}, SpawnProfile(), -1);
    EXPECT_THROW(wolf.Configure(CreatureKind::Wolf, DefaultCreatureProfile(CreatureKind::Wolf), {}), std::runtime_error);
    // Later tests read the same registry and would fail without the wolf.
    testing::LoadShippedCharacterArt();
}

TEST(CreatureEntity, ArmedHumanoidsWearTheirRoleByGender) {
    testing::LoadShippedCharacterArt();
    for (uint64_t key = 1; key < 40; ++key) {
        // The lowest bit of the hashed key decides the gender, 0 for female, so a creature keeps
        // its looks as long as it keeps its key.
        const bool female = (HashMix64(key) & 1u) == 0;
        const std::string leader = CreatureKindAppearance(CreatureKind::BanditLeader, key);
        EXPECT_EQ(leader, female ? "bandit_warrior_leader_female_01" : "bandit_warrior_leader_male_01");
        EXPECT_EQ(CreatureKindAppearance(CreatureKind::VampireMage, key),
                  female ? "vampire_mage_female_01" : "vampire_mage_male_01");
    }
    // Without leader art of the gender, a leader dresses as a warrior.
    testing::LoadShippedCharacterArt("bandit_warrior_leader_female_01");
    // Searches for the first key that hashes to female, because only the female leader set is
    // missing.
    uint64_t femaleKey = 1;
    while ((HashMix64(femaleKey) & 1u) != 0) ++femaleKey;
    // The fallback changes the role but keeps the gender.
    EXPECT_EQ(CreatureKindAppearance(CreatureKind::BanditLeader, femaleKey), "bandit_warrior_female_01");
    testing::LoadShippedCharacterArt();
    EXPECT_EQ(CreatureKindAppearance(CreatureKind::Human, 1), "civilian_male_01");
}

TEST(CreatureEntity, DamageEntersHitOrFleeAndDeathEndsIt) {
    CreatureTestWorld t;
    CreatureEntity& wolf = t.AddCreature(CreatureKind::Wolf, 0, 0);
    // Puts the wolf in the middle of an attack, so that the checks below can show the hit
    // cancelling it.
    wolf.aiState = CreatureAiState::Attack;
    wolf.strikePending = true;
    wolf.attackDuration = 1.2f;
    EXPECT_FALSE(wolf.TakeDamage(0));
    EXPECT_TRUE(wolf.TakeDamage(5));
    // The wolf had 30, so the zero-damage call before cost nothing.
    EXPECT_EQ(wolf.health, 25);
    EXPECT_EQ(wolf.aiState, CreatureAiState::Hit);
    EXPECT_FLOAT_EQ(wolf.hitTimer, 0.25f);
    EXPECT_FALSE(wolf.strikePending);
    EXPECT_EQ(wolf.attackDuration, 0.0f);
    EXPECT_TRUE(wolf.engaged);
    EXPECT_EQ(wolf.visual.animationClip, kClipGotHit);
    EXPECT_TRUE(t.Heard("creature.wolf.hurt"));
    // Exactly the hit stun in Hit, then Pursue.
    wolf.UpdateHostile(0.2f);
    // After 0.2 s there is 0.05 s of the 0.25 s stun left, which the next step uses up.
    EXPECT_EQ(wolf.aiState, CreatureAiState::Hit);
    wolf.UpdateHostile(0.05f);
    EXPECT_EQ(wolf.aiState, CreatureAiState::Pursue);

    EXPECT_TRUE(wolf.TakeDamage(100));
    // Health stops at 0 although the blow was far larger than the 25 left.
    EXPECT_EQ(wolf.health, 0);
    EXPECT_EQ(wolf.aiState, CreatureAiState::Dead);
    EXPECT_TRUE(t.Heard("creature.wolf.death"));
    EXPECT_EQ(wolf.visual.animationClip, kClipDead);
    EXPECT_FALSE(wolf.TakeDamage(5));  // a corpse takes nothing
    EXPECT_EQ(wolf.LootKey(), CorpseContainerKey(7));

    CreatureEntity& deer = t.AddCreature(CreatureKind::Deer, 5, 0);
    EXPECT_TRUE(deer.TakeDamage(3));
    // A creature that is not hostile runs when hurt, where the wolf was stunned and then pursued.
    EXPECT_EQ(deer.aiState, CreatureAiState::Flee);
    EXPECT_EQ(deer.visual.animationClip, kClipRun);
}

TEST(CreatureEntity, AbsorbedHitChangesNothing) {
    CreatureTestWorld t;
    PlayerEntity& player = t.AddPlayer(0, -3);
    CreatureEntity& sword = t.AddCreature(CreatureKind::VampireSwordsman, 0, 0);
    sword.tier = 1;  // blocks up to 12 from in front while its sword recovers
    sword.aiState = CreatureAiState::Pursue;
    sword.meleeCooldown = 0.5f;
    // Blocking depends on where the attacker stands. At yaw 0 the creature faces -z, which is
    // where the player is.
    sword.attackerId = player.id;
    sword.strikePending = true;
    sword.attackDuration = 1.0f;
    // The call reports true although the block of 12 swallows all 5 points. State, pending strike
    // and attack length must survive, since an ordinary hit would have reset them.
    EXPECT_TRUE(sword.TakeDamage(5));
    EXPECT_EQ(sword.health, 30);
    EXPECT_EQ(sword.aiState, CreatureAiState::Pursue);
    EXPECT_TRUE(sword.strikePending);
    EXPECT_EQ(sword.attackDuration, 1.0f);
}

TEST(CreatureEntity, ArmourAndBlock) {
    EXPECT_EQ(ArmourAbsorbedDamage(10, 40.0f), 5);
    EXPECT_EQ(ArmourAbsorbedDamage(10, 1000.0f), 6);  // at most 60 percent
    EXPECT_EQ(ArmourAbsorbedDamage(10, 0.0f), 0);
    EXPECT_EQ(ArmourAbsorbedDamage(0, 40.0f), 0);

    CreatureTestWorld t;
    PlayerEntity& player = t.AddPlayer(0, -3);
    CreatureEntity& sword = t.AddCreature(CreatureKind::VampireSwordsman, 0, 0);
    sword.tier = 1;  // skill 5, no attribute bonus, armour 4 without a registry
    // An idle creature does not block, so armour alone lowers this hit.
    EXPECT_EQ(sword.ReduceIncomingDamage(20), 20 - ArmourAbsorbedDamage(20, 4.0f));
    // Pursuing with its sword still recovering, it blocks a hit from in front.
    sword.aiState = CreatureAiState::Pursue;
    sword.meleeCooldown = 0.5f;
    sword.attackerId = player.id;
    // The block comes off before the armour: 20 - 12 leaves 8, and armour then works on those 8,
    // not on the 20.
    const int32_t left = sword.ReduceIncomingDamage(20);
    EXPECT_TRUE(sword.blockedHit);
    EXPECT_EQ(left, 8 - ArmourAbsorbedDamage(8, 4.0f));  // block strength 8 x 1.5 = 12
    // The successful block cost 6 of the 100 fatigue; the unblocked hit before it cost none.
    EXPECT_FLOAT_EQ(sword.fatigue, 94.0f);
    // From behind it does not block.
    sword.blockedHit = false;
    // The flag was cleared by hand just before, so it can only be set again by the next call.
    sword.SetYaw(180.0f);
    sword.ReduceIncomingDamage(20);
    EXPECT_FALSE(sword.blockedHit);
    // The dummy takes everything in full.
    TestDummyEntity dummy(At(0, 0, 0), At(0, 0, 0), 0, 0.0f);
    // A tier gave the swordsman armour, so the dummy is given one to show that it is ignored.
    dummy.tier = 5;
    EXPECT_EQ(dummy.ReduceIncomingDamage(20), 20);
    EXPECT_EQ(dummy.DisplayName(), "Test Dummy");
}

TEST(CreatureEntity, StepsStayOnTheHomeTileAndLowSteps) {
    CreatureTestWorld t;
    CreatureEntity& wolf = t.AddCreature(CreatureKind::Wolf, 60.8f, 0.0f);
    WorldPosition spot;
    // Heading 90 is +x, so 60.8 + 0.2 just reaches local 61, while 0.3 would pass it.
    EXPECT_TRUE(wolf.ProbeStep(90.0f, 0.2f, spot));
    EXPECT_FALSE(wolf.ProbeStep(90.0f, 0.3f, spot));  // beyond local 61
    CreatureEntity& ghost = t.AddCreature(CreatureKind::Ghost, 60.8f, 10.0f);
    EXPECT_TRUE(ghost.ProbeStep(90.0f, 5.0f, spot));  // ghosts roam across tiles
    // 60.8 + 5 is 65.8, past the tile's edge at 64, so the spot is given as tile 1, local -62.2.
    EXPECT_EQ(spot.tileX, 1);

    // The ground rises at z = -20. The bear at -19.8 probes 0.5 ahead, to -20.3, and so lands on
    // the raised part.
    t.world.groundHeight = [](const WorldPosition& p) { return p.localZ < -20.0f ? 0.7f : 0.0f; };
    CreatureEntity& bear = t.AddCreature(CreatureKind::GrizzlyBear, 0.0f, -19.8f);
    EXPECT_FALSE(bear.ProbeStep(0.0f, 0.5f, spot));  // 0.7 up is too high
    t.world.groundHeight = [](const WorldPosition& p) { return p.localZ < -20.0f ? 0.5f : 0.0f; };
    EXPECT_TRUE(bear.ProbeStep(0.0f, 0.5f, spot));
    // The probe returns the height of the ground at the new spot, not the height the bear started
    // from.
    EXPECT_FLOAT_EQ(spot.localY, 0.5f);
}

TEST(CreatureEntity, InstantStepTriesSideHeadingsAndSlowHalvesIt) {
    CreatureTestWorld t;
    t.world.AddStaticBox(StaticBox{At(0.0f, 1.0f, -2.0f), Vec3{1.2f, 2.0f, 1.2f}, "stone"});
    CreatureEntity& bear = t.AddCreature(CreatureKind::GrizzlyBear, 0.0f, 0.0f);
    // A time of 0 as the last argument makes the turn instant, so the yaw jumps straight to the
    // heading that was free.
    ASSERT_TRUE(bear.StepMove(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(bear.yaw, 30.0f);  // straight ahead is walled off
    const WorldPosition before = bear.position;
    bear.slowTime = 1.0f;
    ASSERT_TRUE(bear.StepMove(90.0f, 1.0f, 0.0f));
    // While slowTime is above zero, a step of 1.0 covers 0.5.
    EXPECT_NEAR(WorldPosition::PlanarDistance(before, bear.position), 0.5, 1e-5);
}

TEST(CreatureEntity, TurningStepKeepsADetourForOneSecond) {
    CreatureTestWorld t;
    t.world.AddStaticBox(StaticBox{At(0.0f, 1.0f, -1.4f), Vec3{1.0f, 2.0f, 0.6f}, "stone"});
    CreatureEntity& bear = t.AddCreature(CreatureKind::GrizzlyBear, 0.0f, 0.0f);
    // With a time given, the body turns at a limited rate: 38 x 0.05 is 1.9 degrees, although the
    // chosen detour lies at 60.
    bear.StepMove(0.0f, 0.1f, 0.05f);
    EXPECT_FLOAT_EQ(bear.detourTime, 1.0f);
    EXPECT_FLOAT_EQ(bear.detourYaw, 60.0f);  // 0 and 30 either side run into the wall within 0.9
    EXPECT_FLOAT_EQ(bear.yaw, 1.9f);          // turning at 38 degrees per second
    // The same heading is asked for again, but the stored detour is followed without a new choice.
    // Its time drops by 0.05 and the yaw gains another 1.9.
    bear.StepMove(0.0f, 0.1f, 0.05f);
    EXPECT_FLOAT_EQ(bear.detourTime, 0.95f);
    EXPECT_FLOAT_EQ(bear.detourYaw, 60.0f);
    EXPECT_FLOAT_EQ(bear.yaw, 3.8f);
}

TEST(CreatureEntity, RestoredArrowCountsStayWithinTheQuiver) {
    CreatureEntity archer(At(0, 0, 0), At(0, 0, 0), 1, 0.0f);
    // The large values do not fit in 32 bits. Cutting 1 << 40 down to int32 before limiting it
    // would leave 0, not the full quiver of 12.
    for (const auto& [restored, expected] : {std::pair<int64_t, int32_t>{-5, 0}, {0, 0}, {7, 7}, {12, 12}, {40, 12},
                                             {int64_t{1} << 40, 12}, {-(int64_t{1} << 40), 0}}) {
        archer.RestoreArrowsLeft(restored);
        EXPECT_EQ(archer.arrowsLeft, expected) << restored;
    }
}

}  // namespace
}  // namespace vantrel
