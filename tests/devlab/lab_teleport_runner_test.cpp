#include "devlab/lab_teleport_runner.h"

#include <gtest/gtest.h>

#include "core/progress/generation_progress.h"
#include "devlab/lab_state.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

TEST(LabTeleportRunner, RefusalLeavesTheLabUsableAndRestoresTheSink) {
    const auto game = testing::MakeFlatSession();
    LabState lab;
    int after = 0;
    Lab::TeleportScreenHooks& hooks = Lab::TheTeleportScreenHooks();
    const Lab::TeleportScreenHooks saved = hooks;
    hooks = {};
    hooks.afterTeleport = [&after] { ++after; };
    GenerationProgress outer;
    {
        const ProgressSinkScope scope(&outer);
        EXPECT_FALSE(Lab::RunTeleport(lab, game.get(), true, false, false));
        EXPECT_EQ(CurrentGenerationProgress(), &outer);
    }
    EXPECT_EQ(lab.message, "No previous Lab location.");
    EXPECT_FALSE(lab.busy);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(Lab::RunTeleport(lab, nullptr, true, false, false));
    EXPECT_EQ(after, 1);
    hooks = saved;
}

}  // namespace
}  // namespace vantrel
