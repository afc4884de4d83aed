#include <gtest/gtest.h>

#include "session/game_session.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

TEST(SessionEffects, TimedEffectsHoldWhileTheirTimeRuns) {
    const struct {
        const char* name;
        int32_t kind;
        void (*start)(GameSession&);
    } cases[] = {
        {"levitation", kEffectKindLevitation, [](GameSession& s) { s.levitationTimer = 1.0f; }},
        {"flight", kEffectKindLevitation, [](GameSession& s) { s.signPower.flightSeconds = 1.0f; }},
        {"slowfall", kEffectKindSlowfall, [](GameSession& s) { s.slowfallTimer = 1.0f; }},
        {"ward", kEffectKindWard, [](GameSession& s) { s.breathAndUtility.wardSeconds = 1.0f; }},
        {"invisibility", kEffectKindInvisibility,
         [](GameSession& s) { s.breathAndUtility.invisibilitySeconds = 1.0f; }},
        {"ethereal", kEffectKindInvisibility, [](GameSession& s) { s.signPower.etherealSeconds = 1.0f; }},
        {"feather", kEffectKindFeather, [](GameSession& s) { s.breathAndUtility.featherSeconds = 1.0f; }},
        {"water breathing", kEffectKindWaterBreathing,
         [](GameSession& s) { s.breathAndUtility.waterBreathingSeconds = 1.0f; }},
    };
    for (const auto& c : cases) {
        const auto session = MakeFlatSession();
        EXPECT_FALSE(session->IsEffectActive(c.kind)) << c.name;
        c.start(*session);
        EXPECT_TRUE(session->IsEffectActive(c.kind)) << c.name;
    }
    const auto session = MakeFlatSession();
    for (int32_t kind : {0, kEffectKindFireball, kEffectKindSummon, 13}) EXPECT_FALSE(session->IsEffectActive(kind));
}

TEST(SessionEffects, WearingAConstantEffectRunsItsChannel) {
    const auto session = MakeFlatSession();
    std::string error;
    ASSERT_TRUE(session->GiveItem("ring_ward", 1, error)) << error;
    const EffectEndTimer& ward = session->refinement.effectTimers.timers[0];
    EXPECT_FALSE(ward.everActive);

    ASSERT_TRUE(session->EquipFromSlot(0));
    EXPECT_TRUE(session->IsEffectActive(kEffectKindWard));
    EXPECT_TRUE(ward.everActive);
    EXPECT_TRUE(ward.wasActive);
    EXPECT_EQ(ward.secondsSinceActive, 0.0);
    EXPECT_FALSE(session->CanStartTimedEffect(kEffectKindWard));

    ASSERT_TRUE(session->EquipFromSlot(0));  // taken off again
    EXPECT_FALSE(session->IsEffectActive(kEffectKindWard));
    EXPECT_FALSE(ward.wasActive);
    EXPECT_TRUE(ward.everActive);
    EXPECT_EQ(ward.secondsSinceActive, 0.0);
    session->TickEffectEndTimers(1.5);
    session->UpdateEffectReadyFlags();
    EXPECT_FALSE(session->CanStartTimedEffect(kEffectKindWard));
    session->TickEffectEndTimers(0.5);
    session->UpdateEffectReadyFlags();
    EXPECT_TRUE(session->CanStartTimedEffect(kEffectKindWard));
}

}  // namespace
}  // namespace vantrel
