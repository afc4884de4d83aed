/*
 * Checks how dungeon interiors are furnished with chests and restocked after a year of game time,
 * and how guest beds appear in buildings. Entering an interior creates the saved containers and
 * the chest entities; leaving it records the visit from which the year is counted. The tests then
 * move the clock by hand and call RenewDungeonSite, which works on the saved containers while the
 * player is outside. Chest keys and loot follow from the dungeon's layout, so the expected
 * contents can be worked out again here and compared.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/math/hash.h"
#include "core/world/treasure_entity.h"
#include "town/camping/bed_entity.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/interior/interior_portals.h"
#include "sites/dungeon/seeded_spots.h"
#include "tests/session/interiors_fixture.h"

namespace vantrel {
namespace {

using testing::DungeonSession;

// In seconds: 360 days of 86400.
constexpr double kRenewalYear = 31104000.0;

double Now(const GameSession& s) { return static_cast<double>(s.clock.day) * 86400.0 + s.clock.second; }

// Splits seconds into day and second of day: 907200 becomes day 10, second 43200. Fractions of a
// second are dropped.
void SetNow(GameSession& s, double t) {
    ASSERT_TRUE(s.clock.Restore(static_cast<int64_t>(t / 86400.0), static_cast<int64_t>(t) % 86400));
}

// Definition id -> units held by a container.
std::map<std::string, uint32_t> Contents(const GameSession& s, uint64_t container) {
    // Stacks of the same definition are added up, and an item that is not held has no key. The
    // container must exist and its entries must refer to items in the store.
    std::map<std::string, uint32_t> held;
    for (const InventoryEntry& entry : s.containers.at(container).contents) {
        const ItemInstance* item = s.itemStore.Find(entry.id);
        held[item->definitionId] += item->quantity;
    }
    return held;
}

// Counts the chests standing in the current interior, so the player must be inside one. Retired
// entities may still be in the list and are left out.
size_t ChestEntities(const GameSession& s) {
    size_t n = 0;
    for (const auto& e : s.currentInterior->world.Entities())
        n += !e->retired && dynamic_cast<const TreasureEntity*>(e.get()) != nullptr;
    return n;
}

struct RenewalDungeon : DungeonSession {
    std::vector<TreasureSpot> spots;

    RenewalDungeon() : DungeonSession(DungeonKind::Crypt, 3) {
        EXPECT_TRUE(session->clock.Restore(10, 43200));
        EXPECT_TRUE(session->EnterInterior({kSpaceKindDungeon, site->id}, -1)) << session->statusMessage;
        // Uses the layout that was just entered, so the keys match those of the chests. A failed
        // expectation does not stop a constructor, hence the check for an interior; the tests then
        // notice the empty list.
        if (session->currentInterior) spots = TreasureSpots(*session->currentInterior->layout, 0.55f);
    }
};

TEST(DungeonFurnishing, ChestsAreMadeOnceWithTheirSpotsLootAndRestockedOnEveryVisit) {
    RenewalDungeon d;
    GameSession& s = *d.session;
    ASSERT_FALSE(d.spots.empty());
    EXPECT_EQ(ChestEntities(s), d.spots.size());
    for (const TreasureSpot& spot : d.spots) {
        SCOPED_TRACE(spot.key);
        const SavedContainer& chest = s.containers.at(spot.key);
        EXPECT_EQ(chest.kind, kContainerChest);
        EXPECT_EQ(chest.owner, static_cast<uint64_t>(spot.moduleId));
        EXPECT_EQ(chest.spaceId, d.site->id);
        const auto held = Contents(s, spot.key);
        // A spot without gold leaves no entry in the chest, so a missing key is read as zero.
        EXPECT_EQ(held.count("gold") ? held.at("gold") : 0u, static_cast<uint32_t>(spot.gold));
        EXPECT_EQ(held.at("vase"), static_cast<uint32_t>(spot.vaseCount));
        EXPECT_EQ(held.count("goblet") ? held.at("goblet") : 0u, static_cast<uint32_t>(spot.goblet));
        // Chance comes from the chest's key and a tag, not from a running generator. About one
        // chest in three gets a potion and 8 in 100 an enchanted item, and a given key gives the
        // same answer each time.
        const bool potion = HashMix64(spot.key ^ TagValue("POTION")) % 3 == 0;
        const bool enchanted = HashMix64(spot.key ^ TagValue("ENCHANT")) % 100 < 8;
        size_t extras = 0;
        // Each id adds 0 or 1, so the sum is the number of different potions and not their
        // quantity.
        for (const char* id : {"health_potion", "stamina_potion", "mana_potion"}) extras += held.count(id);
        EXPECT_EQ(extras, potion ? 1u : 0u);
        extras = 0;
        for (const char* id : {"sword_fire", "ring_healing", "amulet_open", "ring_ward"}) extras += held.count(id);
        EXPECT_EQ(extras, enchanted ? 1u : 0u);
        // First handled now: the first renewal is a year away.
        EXPECT_EQ(s.refinement.chestRenewal.at(spot.key), (ScheduledCount{Now(s) + kRenewalYear, 0}));
    }

    // A second visit makes no new records and the same chests.
    const auto before = s.containers;
    // Comparing the store's size as well shows that no items were created and then left without a
    // container.
    const size_t items = s.itemStore.Size();
    ASSERT_TRUE(s.ExitInterior(-1));
    ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, d.site->id}, -1));
    EXPECT_EQ(s.containers, before);
    EXPECT_EQ(s.itemStore.Size(), items);
    EXPECT_EQ(ChestEntities(s), d.spots.size());
}

TEST(DungeonRenewal, DueAYearAfterLeavingAndThenChestsAreRestocked) {
    RenewalDungeon d;
    GameSession& s = *d.session;
    ASSERT_FALSE(d.spots.empty());
    const uint64_t chest = d.spots.front().key;
    const double left = Now(s);
    ASSERT_TRUE(s.ExitInterior(-1));
    // Leaving stamps the visit with the present time. The renewal is measured from here and not
    // from the first entry.
    EXPECT_EQ(s.refinement.dungeonVisits.at(d.site->id).time, left);
    const auto firstLoot = Contents(s, chest);

    // One second short of the year. The call still reports success, since not being due is no
    // failure, and leaves visit and loot alone.
    SetNow(s, left + kRenewalYear - 1.0);
    EXPECT_TRUE(s.RenewDungeonSite(d.site->id));
    EXPECT_EQ(s.refinement.dungeonVisits.at(d.site->id), (ScheduledCount{left, 0}));
    EXPECT_EQ(Contents(s, chest), firstLoot);

    SetNow(s, left + kRenewalYear);
    EXPECT_TRUE(s.RenewDungeonSite(d.site->id));
    // The time of -1 means that no departure is waiting to be counted, and the count goes up by
    // one. This is why the call two years later does nothing.
    EXPECT_EQ(s.refinement.dungeonVisits.at(d.site->id), (ScheduledCount{-1.0, 1}));
    // The old loot is gone; the renewed chest holds gold, a potion and a
    // blade, and is next due a year on.
    const auto renewed = Contents(s, chest);
    EXPECT_EQ(renewed.count("vase"), 0u);
    EXPECT_EQ(renewed.at("health_potion"), 1u);
    ASSERT_GE(renewed.at("gold"), 7u);
    EXPECT_LE(renewed.at("gold"), 32u);
    // The renewal took place one year after leaving, and the next is due a year after that.
    EXPECT_EQ(s.refinement.chestRenewal.at(chest), (ScheduledCount{left + 2 * kRenewalYear, 1}));
    // Not due again until the player next leaves.
    SetNow(s, left + 3 * kRenewalYear);
    EXPECT_TRUE(s.RenewDungeonSite(d.site->id));
    EXPECT_EQ(s.refinement.dungeonVisits.at(d.site->id).count, 1u);
}

TEST(DungeonRenewal, CorpsesKeepOnlyWhatThePlayerStoredAndNothingIsOverwritten) {
    RenewalDungeon d;
    GameSession& s = *d.session;
    ASSERT_TRUE(s.ExitInterior(-1));
    const double left = Now(s);
    std::string error;
    // Adds a corpse in this dungeon with a single stack of arrows and returns the id of the stack,
    // not of the corpse.
    auto corpse = [&](uint64_t id, uint32_t arrows) {
        SavedContainer c;
        c.id = id;
        c.kind = kContainerCorpse;
        c.spaceKind = kSpaceKindDungeon;
        c.spaceId = d.site->id;
        const uint64_t item = s.itemStore.Create(s.itemRegistry, "arrow", arrows, error);
        c.contents = {{0, item}};
        s.containers[id] = c;
        return item;
    };
    const uint64_t lootOnly = 5001;
    corpse(lootOnly, 4);
    const uint64_t stocked = 5003;
    const uint64_t arrows = corpse(stocked, 5);
    // Marks 3 of the 5 arrows as put there by the player. The other 2 are loot and go with the
    // corpse.
    s.refinement.storedQuantities[arrows] = 3;
    // The storage id the kept arrows hash to is already another container's.
    const uint64_t hashed = HashMix64(HashMix64(0) ^ stocked ^ TagValue("STORAGE")) | 1u;
    // Occupies that id on behalf of another dungeon. The renewal has to find a different free id,
    // or it would overwrite what is kept there.
    SavedContainer taken;
    taken.id = hashed;
    taken.kind = kContainerStorage;
    taken.spaceKind = kSpaceKindDungeon;
    taken.spaceId = 424242;  // another dungeon
    s.containers[hashed] = taken;
    // A chest that was never handled has no schedule.
    const uint64_t chest = d.spots.front().key;
    s.refinement.chestRenewal.erase(chest);

    SetNow(s, left + kRenewalYear);
    ASSERT_TRUE(s.RenewDungeonSite(d.site->id));
    EXPECT_EQ(s.containers.count(lootOnly), 0u);
    EXPECT_EQ(s.containers.count(stocked), 0u);
    EXPECT_EQ(s.containers.at(hashed), taken);
    // The new container's id is not known in advance, so it is looked up by its kind and dungeon.
    std::vector<const SavedContainer*> storage;
    for (const auto& [id, c] : s.containers)
        if (c.kind == kContainerStorage && c.spaceId == d.site->id) storage.push_back(&c);
    ASSERT_EQ(storage.size(), 1u);
    ASSERT_EQ(storage[0]->contents.size(), 1u);
    EXPECT_EQ(storage[0]->contents[0].id, arrows);
    // The same item is kept under its old id and only cut down from 5 to 3.
    EXPECT_EQ(s.itemStore.Find(arrows)->quantity, 3u);
    // The unscheduled chest was due now and restocked like the rest.
    EXPECT_EQ(s.refinement.chestRenewal.at(chest), (ScheduledCount{left + 2 * kRenewalYear, 1}));

    // Inside again, the storage stands as a chest.
    ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, d.site->id}, -1));
    EXPECT_EQ(ChestEntities(s), d.spots.size() + 1);
}

TEST(DungeonRenewal, AnActiveQuestHoldsItAndAMissingSiteFails) {
    RenewalDungeon d;
    GameSession& s = *d.session;
    ASSERT_TRUE(s.ExitInterior(-1));
    const double left = Now(s);
    Quest quest;
    quest.id = 1;
    quest.state = QuestState::Active;
    quest.targetId = d.site->id;
    // Far beyond the renewal date, so the quest is still running when the dungeon falls due.
    quest.deadlineAt = {100000, 0};
    s.quests.quests.push_back(quest);
    SetNow(s, left + kRenewalYear);
    // Being held back by a quest is reported as success, and the count stays at zero.
    EXPECT_TRUE(s.RenewDungeonSite(d.site->id));
    EXPECT_EQ(s.refinement.dungeonVisits.at(d.site->id).count, 0u);

    // A visit is on record, but there is no dungeon with this id. This is the case that returns
    // false.
    s.refinement.dungeonVisits[777] = {left, 0};
    EXPECT_FALSE(s.RenewDungeonSite(777));
}

TEST(DungeonFurnishing, TheContainerLimitIsANoticeNotACrash) {
    DungeonSession d(DungeonKind::Crypt, 3);
    GameSession& s = *d.session;
    for (uint64_t id = 1; id <= 4096; ++id) {
        SavedContainer c;
        // Gives 4096 different odd ids, from 3 to 8193, which fills the table to its limit.
        c.id = id * 2 + 1;
        c.kind = kContainerStorage;
        c.spaceKind = kSpaceKindDungeon;
        c.spaceId = 99;
        s.containers[c.id] = c;
    }
    // Entry succeeds without the chests, and the player learns of it through the status message.
    ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, d.site->id}, -1));
    EXPECT_EQ(s.statusMessage, "Container limit reached");
    EXPECT_EQ(s.containers.size(), 4096u);
    EXPECT_EQ(ChestEntities(s), 0u);
}

TEST(BuildingFurnishing, AHouseAndAnInnGetTheirGuestBedWithItsBedding) {
    testing::VillageSession v;
    GameSession& s = *v.session;
    for (const uint64_t id : {v.ids.house, v.ids.inn}) {
        ASSERT_TRUE(s.EnterInterior({kSpaceKindBuilding, id}, -1)) << s.statusMessage;
        const GuestBedSpot guest = BuildingGuestBedSpot(v.Building(id));
        ASSERT_EQ(s.beds.count(guest.bedKey), 1u);
        // The last field is true for the inn and false for the house.
        EXPECT_EQ(s.beds.at(guest.bedKey), (BedSpot{guest.bedKey, id, guest.position, id == v.ids.inn}));
        const BedEntity* bed = nullptr;
        for (const auto& e : s.currentInterior->world.Entities())
            if (const auto* b = dynamic_cast<const BedEntity*>(e.get()); b != nullptr && !b->retired) bed = b;
        ASSERT_NE(bed, nullptr);
        EXPECT_EQ(bed->childIds.size(), 3u);  // blanket, pillow, headboard
        // The player has to be outside again before the next building is entered.
        ASSERT_TRUE(s.ExitInterior(-1));
    }
}

}  // namespace
}  // namespace vantrel
