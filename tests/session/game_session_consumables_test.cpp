#include <gtest/gtest.h>

#include <string>

#include "session/game_session.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

TEST(SessionConsumables, TheMagicLineOfKeysAndEnchantedItems) {
    SavedGame saved;
    saved.items = {{1, "lock_key", 1, 424242, "", 0.0f}, {2, "sword_fire", 1, 0, "fire_strike", 75.0f},
                   {3, "ring_ward", 1, 0, "ward_constant", 0.0f}, {4, "dagger", 1, 0, "", 0.0f}};
    saved.inventory = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
    saved.nextItemId = 5;
    const auto session = testing::MakeFlatSession(saved);
    EXPECT_EQ(session->ItemEnchantmentText(1), "Key #424242");
    EXPECT_EQ(session->ItemEnchantmentText(2), "On Strike | Charge 75 / 100 | Fireball 10 ");
    EXPECT_EQ(session->ItemEnchantmentText(3), "Constant Effect | Fixed potency | Ward 20 ");
    EXPECT_EQ(session->ItemEnchantmentText(4), "");
    EXPECT_EQ(session->ItemEnchantmentText(99), "");
}

}  // namespace
}  // namespace vantrel
