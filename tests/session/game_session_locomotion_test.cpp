/*
 * Drives the player's movement one fixed time step at a time on flat ground and checks the body,
 * vitals and locomotion state afterwards. Each test calls a single stage directly (jump and fall,
 * stance, climbing or walking) instead of the session's full update, so no other stage disturbs
 * the numbers. The body's position is its top, and its feet are at position minus scale.y. State
 * such as vertical speed, push time and fractions of fatigue lives in the session and carries over
 * between calls, so the number and order of steps matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actors/player/player_entity.h"
#include "core/tuning/tuning_registry.h"
#include "session/game_session.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

// A flat session (ground at 0) with the player's body standing at the
// origin, facing -z.
std::unique_ptr<GameSession> LocomotionSession() {
    auto session = MakeFlatSession();
    session->playerId = CreatePlayerEntity(session->world);
    WorldPosition p;
    p.localY = kPlayerStandingHeight;
    session->world.FindEntity(session->playerId)->SetPosition(p);
    return session;
}

Entity& LocomotionBody(GameSession& session) { return *session.world.FindEntity(session.playerId); }

// Moves only the height and keeps x and z. The argument is where the head goes, so
// kPlayerStandingHeight + 2 puts a standing body's feet 2 units up.
void SetTop(GameSession& session, float top) {
    WorldPosition p = LocomotionBody(session).position;
    p.localY = top;
    LocomotionBody(session).SetPosition(p);
}

// y is the box's centre and size its full extent, so the underside is at y - size.y / 2.
void AddBox(GameSession& session, float x, float y, float z, Vec3 size) {
    StaticBox box;
    box.centre.localX = x;
    box.centre.localY = y;
    box.centre.localZ = z;
    box.size = size;
    box.material = "stone";
    session.world.AddStaticBox(box);
}

// Speeds are chosen so that gravity over a step of 1/16 s (0.875) leaves
// the exact landing speed.
TEST(PlayerLocomotion, FallDamageStartsAboveNineUnitsPerSecond) {
    struct Case {
        float landingSpeed;
        int32_t jumping;
        int32_t damage;
    };
    // At skill 5 the results fit 4 points for each unit of speed beyond 9: 10 gives 4, and 12
    // gives 12 less the 1 absorbed, 11. Exactly 9 is still free. Skill 100 cuts the fall at 12 to
    // 3.
    for (const Case c : {Case{-10.0f, 5, 4}, Case{-9.0f, 5, 0}, Case{-12.0f, 5, 11}, Case{-12.0f, 100, 3}}) {
        auto session = LocomotionSession();
        ASSERT_TRUE(session->SetSkillLevel(kSkillJumping, c.jumping));
        // The drop must be short enough to end within the one step: the slowest case covers 9 x
        // 0.0625 = 0.5625 units, just over the 0.5 to fall.
        SetTop(*session, kPlayerStandingHeight + 0.5f);
        session->locomotion.verticalSpeed = c.landingSpeed + 0.875f;
        const int32_t before = session->vitals.health;
        session->UpdateJumpFallAndLanding(0.0625f, 0.0f);
        // The unarmoured rating 4 absorbs 1 of the 12-point fall, nothing of smaller ones.
        EXPECT_EQ(before - session->vitals.health, c.damage) << c.landingSpeed << " " << c.jumping;
        EXPECT_FLOAT_EQ(LocomotionBody(*session).position.localY, kPlayerStandingHeight);
        EXPECT_EQ(session->locomotion.verticalSpeed, 0.0f);
    }
}

TEST(PlayerLocomotion, JumpCostsFatigueAndLevitationNeverHurts) {
    auto session = LocomotionSession();
    session->locomotion.jumpRequest = true;
    const int32_t fatigue = session->vitals.fatigue;
    session->UpdateJumpFallAndLanding(0.05f, 0.0f);
    EXPECT_EQ(session->vitals.fatigue, fatigue - 10);
    // Gravity already acts in the step that starts the jump: 5.5 - 0.7 = 4.8.
    EXPECT_NEAR(session->locomotion.verticalSpeed, 5.5f - 14.0f * 0.05f, 1e-5f);
    EXPECT_GT(LocomotionBody(*session).position.localY, kPlayerStandingHeight);
    // The step consumes the request, so one press cannot charge 10 fatigue again on the next step.
    EXPECT_FALSE(session->locomotion.jumpRequest);

    // Levitating: no gravity, and a descent ends on the ground unhurt.
    session->levitationTimer = 10.0f;
    SetTop(*session, kPlayerStandingHeight + 3.0f);
    // A fall under way when levitation acts is cancelled, not slowed: at -30 even one step would
    // have moved the body 1.5 units.
    session->locomotion.verticalSpeed = -30.0f;
    session->UpdateJumpFallAndLanding(0.05f, 0.0f);
    EXPECT_EQ(session->locomotion.verticalSpeed, 0.0f);
    EXPECT_FLOAT_EQ(LocomotionBody(*session).position.localY, kPlayerStandingHeight + 3.0f);
    session->locomotion.descendHeld = true;
    const int32_t health = session->vitals.health;
    // Two seconds in all, so the descent must average at least 1.5 units per second to cover the 3
    // units.
    for (int i = 0; i < 40; ++i) session->UpdateJumpFallAndLanding(0.05f, 0.0f);
    EXPECT_FLOAT_EQ(LocomotionBody(*session).position.localY, kPlayerStandingHeight);
    EXPECT_EQ(session->vitals.health, health);
}

TEST(PlayerLocomotion, SneakingCrouchesAndALowCeilingKeepsTheCrouch) {
    auto session = LocomotionSession();
    session->locomotion.sneaking = true;
    // The stance may take several steps to settle; half a second is enough to reach half of the
    // standing 1.65.
    for (int i = 0; i < 10; ++i) session->UpdateStance(0.05f);
    EXPECT_FLOAT_EQ(LocomotionBody(*session).scale.y, 0.825f);
    EXPECT_FLOAT_EQ(LocomotionBody(*session).position.localY, 0.825f);  // the feet stay on the ground
    auto& player = static_cast<PlayerEntity&>(LocomotionBody(*session));
    EXPECT_FLOAT_EQ(player.visibility, 0.75f);

    // The gap of 0.9 clears the crouched head at 0.825 but not a standing one at 1.65, so getting
    // up has no room.
    AddBox(*session, 0.0f, 1.15f, 0.0f, Vec3{4.0f, 0.5f, 4.0f});  // underside at 0.9
    session->locomotion.sneaking = false;
    for (int i = 0; i < 10; ++i) session->UpdateStance(0.05f);
    EXPECT_FLOAT_EQ(LocomotionBody(*session).scale.y, 0.825f);
    // Visibility follows the sneaking flag, not the height: the body is still crouched here but
    // counts as fully visible.
    EXPECT_FLOAT_EQ(player.visibility, 1.0f);
}

TEST(PlayerLocomotion, UpASlopeUnderALowDeckTheHeadStopsTheStep) {
    auto session = LocomotionSession();
    // The ground rises 0.3 a unit ahead (-z) of the origin; a deck over it
    // from z = -1 to -7 has its underside 2.0 up, so a standing body's head
    // (1.65 over its feet) meets it where the ground reaches 0.35.
    session->world.groundHeight = [](const WorldPosition& p) { return p.localZ < 0.0f ? -0.3f * p.localZ : 0.0f; };
    AddBox(*session, 0.0f, 2.15f, -4.0f, Vec3{4.0f, 0.3f, 6.0f});
    Entity& body = LocomotionBody(*session);
    for (int i = 0; i < 80; ++i) {
        session->UpdatePlayerMovement(1.0f, 0.0f, 0.05f);
        // Checked after every step, because a body that entered the deck and was pushed out again
        // would pass a check made only at the end.
        ASSERT_FALSE(session->world.IsBlockedAt(body.id, body.position, false)) << "step " << i;
    }
    // Past the deck's edge the ground is at 0.3 and the head at 1.95, so the body must still get
    // in under it. It has to stop by z = -0.35 / 0.3, about -1.17, where the head reaches 2.0.
    EXPECT_LT(body.position.localZ, -1.0f);
    EXPECT_GT(body.position.localZ, -0.35f / 0.3f - 0.01f);
    EXPECT_LE(body.position.localY, 2.0f);
}

// A wall face at z = -0.35, just in front of a body at the origin facing -z.
void AddWall(GameSession& session) { AddBox(session, 0.0f, 5.0f, -0.85f, Vec3{6.0f, 10.0f, 1.0f}); }

// Returns the answer of the last step only. Push time builds up in the session, so consecutive
// calls add up as long as the wall stays the same.
bool PushAgainstWall(GameSession& session, int steps) {
    bool climbing = false;
    for (int i = 0; i < steps; ++i) climbing = session.UpdateClimbing(0.05f, 1.0f, 0.0f);
    return climbing;
}

TEST(PlayerClimbing, AnAirborneGrabNeedsClimbingFifty) {
    for (const int32_t level : {49, 50}) {
        auto session = LocomotionSession();
        AddWall(*session);
        ASSERT_TRUE(session->SetSkillLevel(kSkillClimbing, level));
        // Only UpdateClimbing runs after this, so no gravity pulls the body down while it pushes.
        SetTop(*session, kPlayerStandingHeight + 2.0f);
        EXPECT_FALSE(PushAgainstWall(*session, 5)) << level;  // 0.25 s of pushing is not yet a grab
        // The sixth step brings the push to 0.3 s, the time a grab takes; from there the skill
        // alone decides.
        EXPECT_EQ(PushAgainstWall(*session, 1), level >= 50) << level;
        EXPECT_EQ(session->locomotion.climb.climbing, level >= 50) << level;
    }
}

TEST(PlayerClimbing, GrabStandsOffTheWallClimbsAndDrainsOnlyBelowForty) {
    auto session = LocomotionSession();
    AddWall(*session);
    ASSERT_TRUE(PushAgainstWall(*session, 6));
    // Half the body's width plus a gap of 0.025, so that the climber hangs close to the face
    // without touching it.
    const float reach = kPlayerBodyWidth / 2.0f + 0.025f;
    EXPECT_NEAR(LocomotionBody(*session).position.localZ, -0.35f + reach, 1e-4f);
    EXPECT_FLOAT_EQ(LocomotionBody(*session).yaw, 0.0f);

    // Climbing up: the body rises at 1.8 units per second at skill 5.
    const float start = LocomotionBody(*session).position.localY;
    ASSERT_TRUE(PushAgainstWall(*session, 10));
    // Ten steps are 0.5 s, and 0.5 x 1.8 = 0.9.
    EXPECT_NEAR(LocomotionBody(*session).position.localY - start, 0.9f, 0.01f);

    // Hanging still costs fatigue at skill 39, nothing at 40.
    for (const int32_t level : {39, 40}) {
        ASSERT_TRUE(session->SetSkillLevel(kSkillClimbing, level));
        session->vitals.fatigue = 50;
        // Clears the fraction left by the climb above, which could otherwise tip the count over to
        // one more whole point.
        session->locomotion.climbFatigueCarry = 0.0;
        for (int i = 0; i < 40; ++i) ASSERT_TRUE(session->UpdateClimbing(0.05f, 0.0f, 0.0f));
        // The drain comes to 3.55, of which only the 3 whole points are taken and the rest is
        // carried: 50 - 3 = 47.
        EXPECT_EQ(session->vitals.fatigue, level < 40 ? 47 : 50) << level;  // 2 x 0.888 x 2 s
    }

    // Looking away lets go, and the wall cannot be grabbed again at once.
    LocomotionBody(*session).SetYaw(180.0f);
    EXPECT_FALSE(session->UpdateClimbing(0.05f, 0.0f, 0.0f));
    EXPECT_FALSE(session->locomotion.climb.climbing);
    // The cooldown starts when the hold is lost, and it is what keeps the next push from grabbing
    // straight away.
    EXPECT_FLOAT_EQ(session->locomotion.climb.cooldown, 0.35f);
}

TEST(PlayerClimbing, SwitchingWallsRestartsThePush) {
    auto session = LocomotionSession();
    AddWall(*session);
    // Four steps are 0.2 s, short of a grab but enough to show up later if the time were kept.
    EXPECT_FALSE(PushAgainstWall(*session, 4));
    // A second wall entity nearer the body takes over the push.
    auto wall = std::make_unique<Entity>(EntityType::Scenery);
    WorldPosition p;
    p.localY = 5.0f;
    p.localZ = -0.3f;
    wall->SetPosition(p);
    // The near face is at -0.3 + 0.05 = -0.25, in front of the first wall's at -0.35.
    wall->SetScale(Vec3{6.0f, 10.0f, 0.1f});
    wall->SetCollidable(true);
    wall->solid = true;
    session->world.AddEntity(std::move(wall));
    // With the earlier 0.2 s kept, these four steps would pass 0.3 s and grab. Staying off the
    // wall proves the count began again, and two more steps complete it.
    EXPECT_FALSE(PushAgainstWall(*session, 4));
    EXPECT_NE(session->locomotion.climb.wallId, 0u);
    EXPECT_TRUE(PushAgainstWall(*session, 2));
}

TEST(PlayerArmour, MovementFactorByClassAndSkill) {
    struct Case {
        const char* item;
        int32_t skill;
        float factor;
    };
    // The penalty shrinks to a fifth between skill 5 and 100: from 0.1 to 0.02 for leather, from
    // 0.2 to 0.04 for steel.
    for (const Case c : {Case{nullptr, 5, 1.0f}, Case{"leather_armour", 5, 0.9f}, Case{"steel_armour", 5, 0.8f},
                         Case{"leather_armour", 100, 0.98f}, Case{"steel_armour", 100, 0.96f}}) {
        auto session = MakeFlatSession();
        // Both skills get the same level, so the expected factor depends on the armour's class
        // without the test naming which skill applies.
        ASSERT_TRUE(session->SetSkillLevel(kSkillLightArmour, c.skill));
        ASSERT_TRUE(session->SetSkillLevel(kSkillHeavyArmour, c.skill));
        if (c.item != nullptr) {
            std::string error;
            ASSERT_TRUE(session->GiveItem(c.item, 1, error)) << error;
            ASSERT_TRUE(session->EquipFromSlot(0));
        }
        EXPECT_NEAR(session->ArmourMovementFactor(), c.factor, 1e-6f) << (c.item ? c.item : "none") << c.skill;
    }
}

// Running covers 2 x base_speed per second, walking 1 x, sneaking 1.5 x.
TEST(PlayerMovement, StanceSpeedsNoiseAndRunningDrain) {
    // Read from the tuning instead of written as a number, so a changed base speed does not break
    // the expected distances.
    const float base = GameplayTuning(tuning_keys::kBaseSpeed);
    struct Case {
        bool walking;
        bool sneaking;
        float factor;
        float noise;
    };
    for (const Case c : {Case{false, false, 2.0f, 10.0f}, Case{true, false, 1.0f, 5.0f}, Case{false, true, 1.5f, 3.0f}}) {
        auto session = LocomotionSession();
        session->locomotion.walking = c.walking;
        session->locomotion.sneaking = c.sneaking;
        session->vitals.fatigue = 50;
        // Twenty steps make one second, so the distance covered equals the speed.
        for (int i = 0; i < 20; ++i) session->UpdatePlayerMovement(1.0f, 0.0f, 0.05f);
        EXPECT_NEAR(-LocomotionBody(*session).position.localZ, c.factor * base, 1e-3f) << c.factor;
        const auto& player = static_cast<const PlayerEntity&>(LocomotionBody(*session));
        EXPECT_NEAR(player.speed, c.factor * base, 1e-3f);
        EXPECT_FLOAT_EQ(player.noise, c.noise);
        EXPECT_TRUE(session->locomotion.movingForward);
    }

    // Standing still: no noise, and fatigue comes back.
    auto session = LocomotionSession();
    session->vitals.fatigue = 50;
    for (int i = 0; i < 20; ++i) session->UpdatePlayerMovement(0.0f, 0.0f, 0.05f);
    EXPECT_GT(session->vitals.fatigue, 50);
    EXPECT_EQ(static_cast<const PlayerEntity&>(LocomotionBody(*session)).noise, 0.0f);

    // Without sleep fatigue stays at 0.
    session->economy.sleep = 0.0f;
    session->UpdatePlayerMovement(0.0f, 0.0f, 0.05f);
    // One step takes fatigue from above 50 straight to 0: lack of sleep empties it at once and
    // also blocks the recovery seen above.
    EXPECT_EQ(session->vitals.fatigue, 0);
}

TEST(PlayerMovement, RunningDrainIsCarriedAcrossSteps) {
    // A static initialiser runs once per process, so repeating the test does not register the type
    // again.
    static const bool registered = [] {
        RegisterGameplayTuningType(TuningRegistry::Instance());
        return true;
    }();
    ASSERT_TRUE(registered);
    std::string message;
    ASSERT_TRUE(TuningRegistry::Instance().SetPreview("gameplay", "run_drain", 1.0f, message)) << message;
    auto session = LocomotionSession();
    session->vitals.fatigue = 50;
    ASSERT_EQ(session->vitals.maxFatigue, 100);
    for (int i = 0; i < 20; ++i) session->UpdatePlayerMovement(1.0f, 0.0f, 0.05f);
    // At 1 point per second a step drains 0.05, which would round away to nothing each time. Only
    // a carried fraction adds up to the one point lost after 20 steps.
    EXPECT_EQ(session->vitals.fatigue, 49);
    // A raised movement scale never drains.
    session->moveScale = 2.0f;
    for (int i = 0; i < 20; ++i) session->UpdatePlayerMovement(1.0f, 0.0f, 0.05f);
    EXPECT_GE(session->vitals.fatigue, 49);
    // The registry is a single instance for the whole process, so the preview of 1.0 would
    // otherwise reach tests that run later.
    ASSERT_TRUE(TuningRegistry::Instance().SetPreview(
        "gameplay", "run_drain", TuningRegistry::Instance().Get("gameplay", tuning_keys::kRunDrain, true), message));
}

}  // namespace
}  // namespace vantrel
