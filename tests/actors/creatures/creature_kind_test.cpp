/*
 * Checks the name and stat table of the creature kinds, then how a tier changes it. Kinds that
 * share a fighting style are compared as whole profiles, so the single field checks on one of them
 * hold for its partner too. The last test shows that a tier raises health, while a bear's damage
 * stays at its base value.
 */
#include <gtest/gtest.h>

#include "actors/creatures/creature_kind.h"

namespace vantrel {
namespace {

TEST(CreatureKind, Names) {
    EXPECT_STREQ(CreatureKindName(CreatureKind::Deer), "Deer");
    EXPECT_STREQ(CreatureKindName(CreatureKind::GrizzlyBear), "Grizzly bear");
    EXPECT_STREQ(CreatureKindName(CreatureKind::VampireSwordsman), "Vampire swordsman");
    EXPECT_STREQ(CreatureKindName(CreatureKind::BanditLeader), "Bandit leader");
    // A number cast from outside the names above gives an empty string. EXPECT_STREQ tells "" from
    // a null pointer, so returning null would fail here.
    EXPECT_STREQ(CreatureKindName(static_cast<CreatureKind>(16)), "");
}

TEST(CreatureKind, ProfilesByKind) {
    const CreatureProfile base;
    EXPECT_EQ(DefaultCreatureProfile(CreatureKind::Wolf), base);
    EXPECT_EQ(DefaultCreatureProfile(CreatureKind::Spider), base);

    const CreatureProfile ghost = DefaultCreatureProfile(CreatureKind::Ghost);
    EXPECT_EQ(ghost, DefaultCreatureProfile(CreatureKind::VampireMage));
    EXPECT_EQ(ghost.ranged, 1);
    EXPECT_EQ(ghost.usesArrows, 0);
    EXPECT_EQ(ghost.health, 20);
    EXPECT_EQ(ghost.damage, 6);
    // These float comparisons are exact, so the f suffix matters: the double 2.4 is not equal to
    // 2.4f.
    EXPECT_EQ(ghost.runSpeed, 2.4f);
    EXPECT_EQ(ghost.detectionRange, 16.0f);
    EXPECT_EQ(ghost.leashRange, 24.0f);

    const CreatureProfile archer = DefaultCreatureProfile(CreatureKind::BanditArcher);
    EXPECT_EQ(archer, DefaultCreatureProfile(CreatureKind::VampireArcher));
    EXPECT_EQ(archer.usesArrows, 1);
    EXPECT_EQ(archer.rangedRange, 18.0f);
    EXPECT_EQ(archer.rangedCooldown, 2.0f);
    EXPECT_EQ(archer.projectileSpeed, 18.0f);
    EXPECT_EQ(archer.rangedDamage, 9);
    EXPECT_EQ(archer.castTime, 0.4f);
    EXPECT_EQ(archer.health, 30);

    const CreatureProfile rat = DefaultCreatureProfile(CreatureKind::Rat);
    EXPECT_EQ(rat, DefaultCreatureProfile(CreatureKind::Bat));
    EXPECT_EQ(rat.windupShare, 0.2f);
    EXPECT_EQ(rat.reach, 1.2f);
    EXPECT_EQ(rat.damage, 3);

    const CreatureProfile bear = DefaultCreatureProfile(CreatureKind::GrizzlyBear);
    EXPECT_EQ(bear, DefaultCreatureProfile(CreatureKind::BanditLeader));
    EXPECT_EQ(bear.windupShare, 0.45f);
    EXPECT_EQ(bear.damage, 12);
}

TEST(CreatureKind, TiersAddHealth) {
    struct Case {
        CreatureKind kind;
        int32_t tier;
        int32_t health;
    };
    // The figures fit 35 health for each tier above the first: the ghost has 20 + 4 * 35 = 160 at
    // tier 5. Tier 0 counts like tier 1, so the rat keeps 12 in both.
    for (const Case& c : {Case{CreatureKind::GrizzlyBear, 3, 130}, Case{CreatureKind::Rat, 1, 12},
                          Case{CreatureKind::Rat, 0, 12}, Case{CreatureKind::Ghost, 5, 160},
                          Case{CreatureKind::Wolf, 2, 65}}) {
        EXPECT_EQ(CreatureProfileAtLevel(c.kind, c.tier).health, c.health);
    }
    EXPECT_EQ(CreatureProfileAtLevel(CreatureKind::GrizzlyBear, 3).damage, 12);
}

}  // namespace
}  // namespace vantrel
