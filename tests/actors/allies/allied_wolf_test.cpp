/*
 * Checks the allied spirit wolf by running a small creature world in fixed steps: what it looks
 * like, whom it bites, how it follows its owner and when it vanishes. The fixture's strike
 * callback only records bites, so the tests read the wolf's choices from that list and its
 * movement from its position and animation clip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/allies/allied_wolf.h"
#include "tests/actors/creatures/creature_test_world.h"

namespace vantrel {
namespace {

using testing::At;

// A player at the origin with a spirit wolf next to it that records its
// strikes and attacks what the creature calls hostile.
struct WolfWorld : testing::CreatureTestWorld {
    // Initialised before the constructor body, which needs the player's id as the wolf's owner.
    PlayerEntity& player = AddPlayer(0.0f, 0.0f);
    std::vector<std::pair<EntityID, int32_t>> bites;
    Entity* wolf = nullptr;

    explicit WolfWorld(float lifetime = 30.0f, float x = 1.0f) {
        world.groundHeight = [](const WorldPosition&) { return 0.0f; };
        // The strike callback holds this, so a WolfWorld must stay where it was built.
        auto made = MakeAlliedWolf(
            world, player.id, At(x, 0.0f, 0.0f), 8, lifetime,
            [this](EntityID target, int32_t damage) { bites.emplace_back(target, damage); },
            [](const CreatureEntity& c) { return c.IsHostile(); });
        // The world takes ownership next; this bare pointer dangles once the wolf is removed.
        wolf = made.get();
        world.AddEntity(std::move(made));
    }

    void Run(float seconds) {
        // Steps of 0.05 s; adding 0.5 rounds, so 0.45 s gives 9 steps even if the product falls
        // just short of 9.
        for (int i = 0; i < static_cast<int>(seconds * 20.0f + 0.5f); ++i) world.Update(0.05);
    }
};

TEST(AlliedWolf, LooksLikeAPaleWolfThatNothingCanHit) {
    WolfWorld w;
    EXPECT_EQ(w.wolf->type, EntityType::Creature);
    EXPECT_FALSE(w.wolf->IsAlive());
    EXPECT_FALSE(w.wolf->TakeDamage(10));
    EXPECT_FALSE(w.wolf->IsInteractable());
    EXPECT_EQ(w.wolf->LootKey(), 0u);
    EXPECT_FALSE(w.wolf->rayHittable);
    EXPECT_FALSE(w.wolf->solid);
    EXPECT_FALSE(w.wolf->bodyBlocks);
    EXPECT_EQ(w.wolf->visual.spriteSet, "civilian/" + CreatureKindAppearance(CreatureKind::Wolf, 0));
    EXPECT_FLOAT_EQ(w.wolf->visual.tint[0], 0.55f);
    EXPECT_FLOAT_EQ(w.wolf->visual.tint[1], 0.8f);
    EXPECT_FLOAT_EQ(w.wolf->visual.tint[2], 1.0f);
}

TEST(AlliedWolf, BitesAHostileCreatureOncePerCooldown) {
    WolfWorld w;
    CreatureEntity& bandit = w.AddCreature(CreatureKind::BanditWarrior, 2.2f, 0.0f, 0.0f, 9, 0, 1000);
    bandit.mobile = false;  // let it stand still
    w.Run(3.0f);
    ASSERT_GE(w.bites.size(), 2u);
    EXPECT_LE(w.bites.size(), 3u);
    for (const auto& [target, damage] : w.bites) {
        EXPECT_EQ(target, bandit.id);
        EXPECT_EQ(damage, 8);
    }
    EXPECT_EQ(w.wolf->visual.animationClip, 4);
}

TEST(AlliedWolf, LeavesPeacefulAndFarCreaturesAlone) {
    WolfWorld w;
    w.AddCreature(CreatureKind::Deer, 1.5f, 1.0f);
    w.AddCreature(CreatureKind::Rabbit, 1.5f, -1.0f);
    // Next to the wolf but more than 12 from the player.
    WolfWorld far(30.0f, 13.0f);
    far.AddCreature(CreatureKind::BanditWarrior, 14.0f, 0.0f, 0.0f, 9, 0, 1000);
    w.Run(2.0f);
    // Kept short because the wolf may head back to its player meanwhile.
    far.Run(0.5f);
    EXPECT_TRUE(w.bites.empty());
    EXPECT_TRUE(far.bites.empty());
}

TEST(AlliedWolf, FollowsThePlayerAtThreeUnitsASecond) {
    WolfWorld w(30.0f, 10.0f);
    const float start = w.wolf->position.localX;
    w.Run(1.0f);
    EXPECT_NEAR(start - w.wolf->position.localX, 3.0f, 0.05f);
    EXPECT_EQ(w.wolf->visual.animationClip, 2);
    // From 7 to 2.5 takes 1.5 s at that speed; the remaining time shows that it stays put and
    // idles.
    w.Run(5.0f);
    EXPECT_NEAR(w.wolf->position.localX, 2.5f, 0.15f);  // stops 2.5 away
    EXPECT_EQ(w.wolf->visual.animationClip, 0);
}

TEST(AlliedWolf, RetiresWhenItsTimeRunsOutOrItsOwnerIsGone) {
    WolfWorld brief(0.5f);
    // Looked up by id afterwards, since the wolf pointer is no longer valid once it retires.
    const EntityID short_lived = brief.wolf->id;
    brief.Run(0.45f);
    EXPECT_NE(brief.world.FindEntity(short_lived), nullptr);
    brief.Run(0.1f);
    EXPECT_EQ(brief.world.FindEntity(short_lived), nullptr);

    WolfWorld orphan;
    const EntityID wolf = orphan.wolf->id;
    orphan.world.RetireEntity(orphan.player.id);
    // A single step must be enough to notice the missing owner.
    orphan.Run(0.05f);
    EXPECT_EQ(orphan.world.FindEntity(wolf), nullptr);
}

}  // namespace
}  // namespace vantrel
