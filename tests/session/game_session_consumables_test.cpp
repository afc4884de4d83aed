/*
 * Uses potions, scrolls and enchanted gear through GameSession::UseConsumable and checks the
 * one-line magic text of items. SessionWith grants a stack through GiveItem, and Carried turns a
 * definition id into the instance id that UseConsumable takes. The outcome is then read from the
 * session: the returned flag, statusMessage, vitals, combat state and what is left in the
 * inventory. A refused use is expected to leave the item where it was, while a successful one
 * takes a single piece from the stack.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/tuning/tuning_registry.h"
#include "session/game_session.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

TEST(SessionConsumables, TheMagicLineOfKeysAndEnchantedItems) {
    SavedGame saved;
    // The fourth value is the number a key prints, the fifth an enchantment id and the sixth its
    // remaining charge: 424242 comes back as "Key #424242" and 75.0f as "Charge 75 / 100".
    saved.items = {{1, "lock_key", 1, 424242, "", 0.0f}, {2, "sword_fire", 1, 0, "fire_strike", 75.0f},
                   {3, "ring_ward", 1, 0, "ward_constant", 0.0f}, {4, "dagger", 1, 0, "", 0.0f}};
    // Pairs of slot and item id. The ids must match those in saved.items.
    saved.inventory = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
    saved.nextItemId = 5;
    const auto session = testing::MakeFlatSession(saved);
    EXPECT_EQ(session->ItemEnchantmentText(1), "Key #424242");
    // Each effect is followed by a space, so the expected text ends in one.
    EXPECT_EQ(session->ItemEnchantmentText(2), "On Strike | Charge 75 / 100 | Fireball 10 ");
    EXPECT_EQ(session->ItemEnchantmentText(3), "Constant Effect | Fixed potency | Ward 20 ");
    EXPECT_EQ(session->ItemEnchantmentText(4), "");
    // An id with no item behind it gives the same empty text as a plain dagger.
    EXPECT_EQ(session->ItemEnchantmentText(99), "");
}

// The instance id of the first carried item of a definition, 0 for none.
uint64_t Carried(const GameSession& session, const std::string& definitionId) {
    for (const InventoryEntry& entry : session.inventory.List()) {
        // Relies on each carried entry having its item in the store.
        if (session.itemStore.Find(entry.id)->definitionId == definitionId) return entry.id;
    }
    return 0;
}

std::unique_ptr<GameSession> SessionWith(const char* item, uint32_t count) {
    auto session = testing::MakeFlatSession();
    std::string error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(session->GiveItem(item, count, error)) << error;
    return session;
}

TEST(SessionConsumables, APotionRestoresUpToItsLimit) {
    auto session = SessionWith("health_potion", 2);
    const uint64_t potion = Carried(*session, "health_potion");
    EXPECT_FALSE(session->UseConsumable(potion));  // at full health
    EXPECT_EQ(session->statusMessage, "Resource already full");
    EXPECT_EQ(session->itemStore.Find(potion)->quantity, 2u);

    // Health goes from 90 to 100, the level at which the first use was refused, and the message
    // names the gain of 10.
    session->vitals.health = 90;
    int overlays = 0;
    // The checks inside the hook would pass unnoticed if it never ran, so the counter proves
    // exactly one call.
    session->effectHooks.overlay = [&overlays](int kind, bool rising) {
        EXPECT_EQ(kind, 1);
        EXPECT_TRUE(rising);
        ++overlays;
    };
    EXPECT_TRUE(session->UseConsumable(potion));
    EXPECT_EQ(session->vitals.health, 100);
    EXPECT_EQ(session->statusMessage, "Drank Health Potion: +10");
    EXPECT_FLOAT_EQ(session->statusTimer, 3.0f);
    EXPECT_EQ(session->itemStore.Find(potion)->quantity, 1u);
    EXPECT_EQ(overlays, 1);
}

TEST(SessionConsumables, APotionAmountIsCutToAWholeNumber) {
    // The registry is one instance for the whole process; the static keeps a repeated run of this
    // test from registering the type twice.
    static const bool registered = [] {
        RegisterGameplayTuningType(TuningRegistry::Instance());
        return true;
    }();
    ASSERT_TRUE(registered);
    std::string message;
    // Cutting 37.9 gives 37, where rounding would give 38.
    ASSERT_TRUE(TuningRegistry::Instance().SetPreview("gameplay", "potion_mana", 37.9f, message)) << message;
    auto session = SessionWith("mana_potion", 1);
    session->vitals.mana = 0;
    EXPECT_TRUE(session->UseConsumable(Carried(*session, "mana_potion")));
    EXPECT_EQ(session->vitals.mana, 37);
    EXPECT_EQ(session->statusMessage, "Drank Mana Potion: +37");
    // The only potion of the stack was drunk, so its inventory entry goes too.
    EXPECT_TRUE(session->inventory.List().empty());
    ASSERT_TRUE(TuningRegistry::Instance().SetPreview(
        "gameplay", "potion_mana", TuningRegistry::Instance().Get("gameplay", tuning_keys::kPotionMana, true),
        message));
}

TEST(SessionConsumables, AScrollCastsItsEffectsAsAShortSpell) {
    auto session = SessionWith("scroll_fireball", 1);
    session->playerId = CreatePlayerEntity(session->world);
    session->combat.state = PlayerActionState::Blocking;  // reading while blocking is allowed
    const int32_t mana = session->vitals.mana;
    EXPECT_TRUE(session->UseConsumable(Carried(*session, "scroll_fireball")));
    EXPECT_EQ(session->statusMessage, "Used Scroll of Fireball");
    // The use only starts the cast: the effect waits in pendingSpellEffects with 0.4 left on the
    // action, yet the scroll is already gone.
    EXPECT_EQ(session->combat.state, PlayerActionState::Casting);
    EXPECT_FLOAT_EQ(session->combat.actionTimeLeft, 0.4f);
    EXPECT_EQ(session->combat.activeName, "Scroll of Fireball");
    EXPECT_EQ(session->combat.castPracticeSkill, 0);
    ASSERT_EQ(session->combat.pendingSpellEffects.size(), 1u);
    EXPECT_EQ(session->combat.pendingSpellEffects[0].magnitude, 25);  // scrolls do not grow with skill
    EXPECT_EQ(session->vitals.mana, mana);
    EXPECT_TRUE(session->inventory.List().empty());
}

TEST(SessionConsumables, RefusedUsesKeepTheItem) {
    // An Open scroll with no locked target in reach.
    auto session = SessionWith("scroll_open", 1);
    session->playerId = CreatePlayerEntity(session->world);
    const uint64_t scroll = Carried(*session, "scroll_open");
    EXPECT_FALSE(session->UseConsumable(scroll));
    EXPECT_EQ(session->statusMessage, "No locked target in reach");
    EXPECT_EQ(session->itemStore.Find(scroll)->quantity, 1u);

    // While a strike recovers.
    session->combat.state = PlayerActionState::Recovering;
    // Recovering blocks the use, unlike Blocking in the scroll test above.
    session->combat.busyTime = 0.2f;
    EXPECT_FALSE(session->UseConsumable(scroll));
    EXPECT_EQ(session->statusMessage, "Action in progress");

    // Enchanted equipment is not used up; what is not carried is unavailable.
    auto worn = SessionWith("ring_ward", 1);
    std::string error;
    ASSERT_TRUE(worn->GiveItem("sword_fire", 1, error)) << error;
    EXPECT_FALSE(worn->UseConsumable(Carried(*worn, "ring_ward")));
    EXPECT_EQ(worn->statusMessage, "Equip this item; its constant effect is automatic.");
    EXPECT_FALSE(worn->UseConsumable(Carried(*worn, "sword_fire")));
    EXPECT_EQ(worn->statusMessage, "Equip this item, select its spell, and cast with C.");
    EXPECT_FALSE(worn->UseConsumable(9999));
    EXPECT_EQ(worn->statusMessage, "Item unavailable");
    // Three refusals later, both granted items are still carried.
    EXPECT_EQ(worn->inventory.List().size(), 2u);
}

}  // namespace
}  // namespace vantrel
