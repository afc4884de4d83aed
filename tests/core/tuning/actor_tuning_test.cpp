/*
 * Checks how an actor is matched to its tuning type and how the tuned values then change its
 * animation rate, movement speed and drawn size. An actor names its type through a virtual call,
 * and that name selects rows in a registry. Some tests pass a local registry, while others go
 * through the actor alone and so read the one shared by the process. The shared one must be
 * untuned when a test starts and be put back before it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/tuning/actor_tuning.h"
#include "core/tuning/tuning_registry.h"

namespace vantrel {
namespace {

// Stand-ins for the actor classes: each names its own tuning type the way the
// real ones do.
class TestCreature : public Entity, public ActorTuningSource {
public:
    explicit TestCreature(int32_t kind) : Entity(EntityType::Creature), kind_(kind) {}
    std::string TuningType() const override { return CreatureTuningTypeOf(kind_); }

private:
    int32_t kind_;
};

class TestTownsperson : public TestCreature {
public:
    // Kind 3 has no creature row, so the role is the only source of a tuning type for this actor.
    explicit TestTownsperson(std::string role) : TestCreature(3), role_(std::move(role)) {}
    std::string TuningType() const override { return TownRoleTuningType(role_); }

private:
    std::string role_;
};

class TestHorse : public Entity, public ActorTuningSource {
public:
    TestHorse() : Entity(EntityType::Horse) {}
    std::string TuningType() const override { return std::string(kHorseTuningType); }
};

TEST(ActorTuning, TuningTypeOfEachKindOfActor) {
    // The lookup goes through the actor's own override, so the same call serves creatures,
    // townspeople and horses. A kind past the last row, such as 16, gives an empty type instead of
    // failing.
    EXPECT_EQ(TuningTypeOf(TestCreature(0)), "deer");
    EXPECT_EQ(TuningTypeOf(TestCreature(8)), "bear");
    EXPECT_EQ(TuningTypeOf(TestCreature(15)), "bandit_leader");
    EXPECT_EQ(TuningTypeOf(TestCreature(3)), "");   // Human has no creature row
    EXPECT_EQ(TuningTypeOf(TestCreature(16)), "");
    EXPECT_EQ(TuningTypeOf(TestTownsperson("city_guard")), "npc.city_guard");
    EXPECT_EQ(TuningTypeOf(TestHorse()), "horse");
    // A plain Entity does not implement ActorTuningSource, so it has no type to report.
    EXPECT_EQ(TuningTypeOf(Entity(EntityType::Scenery)), "");
}

TEST(ActorTuning, EmptyRegistryLeavesActorsAsTheyAre) {
    TestCreature deer(0);
    // Sizes other than the defaults show that the result is a separate multiplier and lift: an
    // untuned deer gets 1 and 0 whatever its own sprite measures.
    deer.visual.spriteWidth = 1.4f;
    deer.visual.spriteOffsetY = -0.2f;
    // The range runs one past each end of the eight animation states, 0 to 7, so the clamped cases
    // are covered as well.
    for (int state = -1; state <= 8; ++state) EXPECT_EQ(AnimationRateFor(deer, state), 1.0f);
    EXPECT_EQ(MoveSpeedFor(deer, 3.5f, true), 3.5f);
    EXPECT_EQ(MoveSpeedFor(deer, 3.5f, false), 3.5f);
    const SpriteTuning tuning = CreatureSpriteTuning(deer);
    EXPECT_EQ(tuning.scale, 1.0f);
    EXPECT_EQ(tuning.lift, 0.0f);
}

// The game's own registry read through the actor: a tuned value reaches the
// actor of its type and no other.
TEST(ActorTuning, ActorsReadTheGamesRegistryByTheirType) {
    TuningRegistry& registry = TuningRegistry::Instance();
    // Everything below assumes that no earlier test in this process left a preview behind.
    ASSERT_TRUE(registry.WorkingValues().empty());
    // The registry is the process's: the next test finds it untuned even if this one fails.
    struct Untune {
        // A failed ASSERT returns from the test body at once, and the destructor still runs then,
        // which a plain call at the end would not.
        ~Untune() { TuningRegistry::Instance().RevertToSaved(); }
    } untune;
    std::string message;
    ASSERT_TRUE(registry.SetPreview("deer", "animation_2", 2.0f, message)) << message;
    ASSERT_TRUE(registry.SetPreview("deer", "run", 1.5f, message)) << message;
    ASSERT_TRUE(registry.SetPreview("deer", "scale", 1.25f, message)) << message;
    TestCreature deer(0);
    TestCreature bear(8);
    EXPECT_EQ(AnimationRateFor(deer, 2), 2.0f);
    // The run multiplier applies to the speed passed in: 4 * 1.5 = 6. The bear below has no rows
    // and keeps its 4.
    EXPECT_EQ(MoveSpeedFor(deer, 4.0f, true), 6.0f);
    EXPECT_EQ(CreatureSpriteTuning(deer).scale, 1.25f);
    EXPECT_EQ(AnimationRateFor(bear, 2), 1.0f);
    EXPECT_EQ(MoveSpeedFor(bear, 4.0f, true), 4.0f);
    EXPECT_EQ(CreatureSpriteTuning(bear).scale, 1.0f);
    // Nothing was saved, so reverting drops the previews and the deer goes back to the default
    // scale of 1.
    registry.RevertToSaved();
    EXPECT_EQ(CreatureSpriteTuning(deer).scale, 1.0f);
}

TEST(ActorTuning, RatesSpeedsAndClampedStates) {
    TuningRegistry registry;
    std::string message;
    ASSERT_TRUE(registry.SetPreview("wolf", "animation_7", 2.0f, message));
    ASSERT_TRUE(registry.SetPreview("wolf", "animation_0", 0.5f, message));
    ASSERT_TRUE(registry.SetPreview("horse", "walk", 1.5f, message));
    ASSERT_TRUE(registry.SetPreview("horse", "run", 2.5f, message));
    // State 9 is clamped to 7 and reads animation_7, and -1 is clamped to 0 and reads animation_0.
    // State 3 is in range but untuned, so it gives the default 1.
    EXPECT_EQ(AnimationRateFor(registry, "wolf", 9), 2.0f);
    EXPECT_EQ(AnimationRateFor(registry, "wolf", -1), 0.5f);
    EXPECT_EQ(AnimationRateFor(registry, "wolf", 3), 1.0f);
    EXPECT_EQ(AnimationRateFor(registry, "", 7), 1.0f);
    // The last argument picks the property: false reads walk, 4 * 1.5 = 6, and true reads run, 4 *
    // 2.5 = 10.
    EXPECT_EQ(MoveSpeedFor(registry, "horse", 4.0f, false), 6.0f);
    EXPECT_EQ(MoveSpeedFor(registry, "horse", 4.0f, true), 10.0f);
    EXPECT_EQ(MoveSpeedFor(registry, "", 4.0f, true), 4.0f);
}

TEST(ActorTuning, TownspersonIsTunedByRoleAndArtSet) {
    TuningRegistry registry;
    // The variant type has to be registered first, or the previews for variant.guard_male below
    // would be refused.
    RegisterAppearanceVariantTypes(registry, {"guard_male"});
    std::string message;
    ASSERT_TRUE(registry.SetPreview("npc.city_guard", "scale", 1.2f, message));
    ASSERT_TRUE(registry.SetPreview("npc.city_guard", "offset_y", 0.1f, message));
    ASSERT_TRUE(registry.SetPreview("variant.guard_male", "scale", 1.5f, message));
    ASSERT_TRUE(registry.SetPreview("variant.guard_male", "offset_y", 0.2f, message));

    EntityVisual visual;
    visual.spriteSet = "civilian/guard_male";
    visual.spriteWidth = 1.0f;
    visual.spriteHeight = 2.0f;
    visual.spriteOffsetY = 0.5f;
    // Role and art set are combined: scales multiply, 1.2 * 1.5 = 1.8, and lifts add, 0.1 + 0.2 =
    // 0.3. The caller applies them, giving a width of 1.8, a height of 3.6 and an offset of 0.5 +
    // 0.3 = 0.8.
    const SpriteTuning drawn = CreatureSpriteTuning(registry, visual, "npc.city_guard");
    EXPECT_FLOAT_EQ(visual.spriteWidth * drawn.scale, 1.8f);
    EXPECT_FLOAT_EQ(visual.spriteHeight * drawn.scale, 3.6f);
    EXPECT_FLOAT_EQ(visual.spriteOffsetY + drawn.lift, 0.8f);

    // Without a type nothing applies, not even the art set's variant.
    const SpriteTuning untyped = CreatureSpriteTuning(registry, visual, "");
    EXPECT_EQ(untyped.scale, 1.0f);
    EXPECT_EQ(untyped.lift, 0.0f);
    // A bare "civilian/" names no art set.
    visual.spriteSet = "civilian/";
    EXPECT_EQ(CivilianAppearanceOf(visual), "");
    // With no art set named, only the role's own scale of 1.2 is left.
    EXPECT_FLOAT_EQ(CreatureSpriteTuning(registry, visual, "npc.city_guard").scale, 1.2f);
    // The "civilian/" part counts only at the start of the set name, not further along the path.
    visual.spriteSet = "critter/civilian/guard_male";
    EXPECT_EQ(CivilianAppearanceOf(visual), "");
}

// A set name matches when it equals the wanted name or continues it with an underscore.
// "bandit_warriors" goes on with a letter and is refused, and so is a name shorter than the wanted
// one.
TEST(ActorTuning, SetNameMatches) {
    EXPECT_TRUE(SetNameMatches("bandit_warrior", "bandit_warrior"));
    EXPECT_TRUE(SetNameMatches("bandit_warrior_2", "bandit_warrior"));
    EXPECT_FALSE(SetNameMatches("bandit_warriors", "bandit_warrior"));
    EXPECT_FALSE(SetNameMatches("bandit", "bandit_warrior"));
    EXPECT_FALSE(SetNameMatches("bandit_warrior", "bandit_warrior_"));
}

}  // namespace
}  // namespace vantrel
