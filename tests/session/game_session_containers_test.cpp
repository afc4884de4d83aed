/*
 * Moves items between an open container and the player through GameSession::TransferWithContainer,
 * where true takes from the container and false stores into it. OpenBox sets up a player with an
 * open box in reach, and Put fills the box directly. Items live in itemStore, while the box and
 * the inventory hold only slots and item ids, so the tests check both sides along with
 * refinement.storedQuantities. The last two tests cover a transfer handed to the LAN hook and a
 * chest that renews while its screen is open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "session/game_session.h"
#include "tests/session/town_services_fixture.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

// An open storage box 2 units in front of the player's feet, outdoors.
struct OpenBox {
    std::unique_ptr<GameSession> session = MakeFlatSession();
    // Must not be 0, since an openContainer of 0 means that no container is open.
    uint64_t key = 0xB0B;

    OpenBox() {
        session->playerId = CreatePlayerEntity(session->world);  // feet at 0, z -2.7
        SavedContainer box;
        box.id = key;
        box.kind = kContainerStorage;
        // The feet are at z -2.7, so -4.7 is 2 units away.
        box.position.localZ = -4.7f;
        session->containers[key] = box;
        session->openContainer = key;
    }

    // Looked up anew on each call; at() throws if the container is gone.
    SavedContainer& Box() { return session->containers.at(key); }

    // Creates the item in the store first, then lists its id in the box. The slot is a label kept
    // with the entry, not an index into contents: Put(4, ...) on an empty box is taken back with
    // slot 4.
    uint64_t Put(uint32_t slot, const std::string& definition, uint32_t quantity) {
        std::string error;
        const uint64_t id = session->itemStore.Create(session->itemRegistry, definition, quantity, error);
        EXPECT_NE(id, 0u) << error;
        Box().contents.push_back({slot, id});
        return id;
    }

    uint32_t Carried(const std::string& definition) const {
        // Adds up quantities over all matching stacks, so the result does not depend on how the
        // items are split.
        uint32_t n = 0;
        for (const InventoryEntry& e : session->inventory.List()) {
            const ItemInstance* item = session->itemStore.Find(e.id);
            if (item->definitionId == definition) n += item->quantity;
        }
        return n;
    }
};

TEST(SessionContainers, GoldGoesToThePurseUpToTheCapInSixtyFourBits) {
    OpenBox box;
    GameSession& s = *box.session;
    const uint64_t gold = box.Put(4, "gold", 250);
    // There is room for 249 but the stack holds 250. The transfer is all or nothing, so neither
    // the purse nor the stack changes.
    s.economy.gold = EconomyState::kMaxGold - 249;
    EXPECT_FALSE(s.TransferWithContainer(true, 4));
    EXPECT_EQ(s.statusMessage, "Gold limit reached");
    EXPECT_EQ(s.economy.gold, EconomyState::kMaxGold - 249);
    ASSERT_NE(s.itemStore.Find(gold), nullptr);

    // One coin less in the purse and the 250 fit exactly. The gold becomes a number in the
    // economy, so its item and its stored quantity must both disappear.
    s.economy.gold = EconomyState::kMaxGold - 250;
    s.refinement.storedQuantities[gold] = 250;
    EXPECT_TRUE(s.TransferWithContainer(true, 4));
    EXPECT_EQ(s.economy.gold, EconomyState::kMaxGold);
    EXPECT_EQ(s.statusMessage, "Gold collected");
    EXPECT_EQ(s.itemStore.Find(gold), nullptr);
    EXPECT_TRUE(box.Box().contents.empty());
    EXPECT_EQ(s.refinement.storedQuantities.count(gold), 0u);

    // A purse already past the cap (an old record) takes nothing more.
    box.Put(0, "gold", 1);
    // Room worked out as the cap minus this amount in unsigned arithmetic would wrap round to a
    // huge number and let the coin in.
    s.economy.gold = EconomyState::kMaxGold + 5;
    EXPECT_FALSE(s.TransferWithContainer(true, 0));
}

TEST(SessionContainers, QuestItemsComeOutButNeverGoIn) {
    OpenBox box;
    GameSession& s = *box.session;
    box.Put(2, "quest_parcel", 1);
    ASSERT_TRUE(s.TransferWithContainer(true, 2)) << s.statusMessage;
    EXPECT_EQ(s.statusMessage, "ITEM TAKEN");
    EXPECT_EQ(box.Carried("quest_parcel"), 1u);
    // The slot now counts in the inventory, not the box: the parcel left box slot 2 and was the
    // first item carried, so it sits in slot 0.
    EXPECT_FALSE(s.TransferWithContainer(false, 0));
    EXPECT_EQ(s.statusMessage, "Quest items cannot be stored");
    EXPECT_EQ(box.Carried("quest_parcel"), 1u);
}

TEST(SessionContainers, RefusalsLeaveEverythingAsItWas) {
    OpenBox box;
    GameSession& s = *box.session;
    box.Put(0, "dagger", 1);
    const auto before = box.Box().contents;
    const size_t storeSize = s.itemStore.Size();
    // Tries to take from the box, slot 0 with the dagger unless told otherwise, and checks that
    // the message fits and that contents, store and inventory are unchanged. Each caller undoes
    // its own obstacle before the next, so that one cause at a time is tested.
    const auto refuse = [&](const char* why, const char* message, uint64_t slot = 0) {
        EXPECT_FALSE(s.TransferWithContainer(true, slot)) << why;
        EXPECT_EQ(s.statusMessage, message) << why;
        EXPECT_EQ(box.Box().contents, before) << why;
        EXPECT_EQ(s.itemStore.Size(), storeSize) << why;
        EXPECT_TRUE(s.inventory.List().empty()) << why;
    };
    refuse("empty slot", "EMPTY SLOT", 7);
    refuse("slot past the list", "EMPTY SLOT", 99);

    Entity& body = *s.world.FindEntity(s.playerId);
    WorldPosition upstairs = body.position;
    upstairs.localY += 1.6f;  // the box is now more than 1.5 below the feet
    body.SetPosition(upstairs);
    refuse("a floor apart", "CONTAINER OUT OF REACH");
    upstairs.localY -= 1.6f;
    // With the box 2 in front, 3.6 sideways makes the distance about 4.12 (the root of 4 + 12.96).
    upstairs.localX += 3.6f;
    body.SetPosition(upstairs);
    refuse("across the room", "CONTAINER OUT OF REACH");
    upstairs.localX -= 3.6f;
    body.SetPosition(upstairs);

    // The coordinates still match; only the space differs, and that alone puts the box out of
    // reach.
    box.Box().spaceKind = kSpaceDungeon;
    box.Box().spaceId = 77;
    refuse("another space", "CONTAINER OUT OF REACH");
    box.Box().spaceKind = kSpaceOutdoors;
    box.Box().spaceId = 0;

    s.openContainer = 0;
    refuse("closed", "CONTAINER CLOSED");
    s.openContainer = box.key;
    // With no capacity at all, even one dagger is too much.
    s.economy.carryCapacity = 0.0f;
    refuse("heavy", "Too heavy.");
}

TEST(SessionContainers, StoringCountsOnlyWhatTheContainerGained) {
    OpenBox box;
    GameSession& s = *box.session;
    const uint64_t stack = box.Put(3, "arrow", 10);
    std::string error;
    ASSERT_TRUE(s.GiveItem("arrow", 7, error)) << error;
    ASSERT_TRUE(s.TransferWithContainer(false, 0)) << s.statusMessage;
    EXPECT_EQ(s.statusMessage, "ITEM STORED");
    EXPECT_EQ(box.Carried("arrow"), 0u);
    ASSERT_EQ(box.Box().contents.size(), 1u);
    // The 7 carried arrows merge into the 10 in the box: the box's stack keeps its id and holds
    // 17, but only the 7 added count as stored.
    EXPECT_EQ(s.itemStore.Find(stack)->quantity, 17u);
    EXPECT_EQ(s.refinement.storedQuantities.at(stack), 7u);

    ASSERT_TRUE(s.GiveItem("dagger", 1, error)) << error;
    // The id is read before the move. With no dagger in the box to merge into, the item keeps that
    // id, and its stored quantity is found under it.
    const uint64_t dagger = s.inventory.ItemAt(0)->id;
    ASSERT_TRUE(s.TransferWithContainer(false, 0));
    EXPECT_EQ(s.refinement.storedQuantities.at(dagger), 1u);

    // Taking the stack back drops it from the stored quantities.
    ASSERT_TRUE(s.TransferWithContainer(true, 3));
    EXPECT_EQ(s.refinement.storedQuantities.count(stack), 0u);
    EXPECT_EQ(box.Carried("arrow"), 17u);
}

TEST(SessionContainers, TheLanHookTakesTheTransferInstead) {
    OpenBox box;
    GameSession& s = *box.session;
    std::vector<std::pair<std::string, uint64_t>> sent;
    s.lanActionHook = [&sent](const std::string& a, uint64_t v) { sent.emplace_back(a, v); };
    box.Put(1, "dagger", 1);
    EXPECT_TRUE(s.TransferWithContainer(true, 1));
    // The player carries nothing, so slot 5 is empty, yet the call succeeds: the hook gets the
    // action and slot before the local checks can refuse them.
    EXPECT_TRUE(s.TransferWithContainer(false, 5));
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, uint64_t>>{{"take", 1}, {"store", 5}}));
    EXPECT_EQ(box.Box().contents.size(), 1u);
}

TEST(SessionContainers, AChestRenewedUnderTheOpenScreenRefusesOnce) {
    testing::ServicesSession town;
    GameSession& s = *town.session;
    const DungeonSite& site = testing::InstallDungeon(s);
    constexpr uint64_t key = 0xC4E57;
    std::string error;
    SavedContainer chest;
    chest.id = key;
    chest.kind = kContainerChest;
    chest.spaceKind = kSpaceDungeon;
    chest.spaceId = site.id;
    chest.contents = {{0, s.itemStore.Create(s.itemRegistry, "goblet", 1, error)}};
    s.containers[key] = chest;
    s.openContainer = key;

    // The player stands outdoors, so every transfer that passes the renewal
    // check ends at the reach check. Handling the chest the first time only
    // schedules its renewal.
    EXPECT_FALSE(s.TransferWithContainer(true, 0));
    EXPECT_EQ(s.statusMessage, "CONTAINER OUT OF REACH");
    ASSERT_EQ(s.refinement.chestRenewal.count(key), 1u);

    // 400 days take the clock past the scheduled renewal. The next call renews the chest and
    // refuses, since the slot was chosen from the old contents.
    s.clock.day += 400;
    EXPECT_FALSE(s.TransferWithContainer(true, 0));
    EXPECT_EQ(s.statusMessage, "Chest renewed. Select an item again.");
    EXPECT_EQ(s.refinement.chestRenewal.at(key).count, 1u);
    // The renewal is behind it, so this call gets as far as the reach check again.
    EXPECT_FALSE(s.TransferWithContainer(true, 0));
    EXPECT_EQ(s.statusMessage, "CONTAINER OUT OF REACH");
}

}  // namespace
}  // namespace vantrel
