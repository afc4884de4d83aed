/*
 * Follows items between the inventory and the ground: dropping, placing, picking up, saving and
 * streaming with the tiles. Two maps carry the state. `worldItems` holds the lasting record of
 * each item on the ground, and `liveWorldItems` links an item to its entity while that is shown.
 * An unloading tile therefore removes the second entry and keeps the first, whereas a pick-up
 * clears both. Since a pick-up also needs a clear view, the tests aim the player before they reach
 * for an item.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "actors/player/player_entity.h"
#include "core/definitions/object_definitions.h"
#include "core/world/treasure_entity.h"
#include "core/world/world_item_entity.h"
#include "session/game_session.h"
#include "session/records/world_item_record.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "streaming/streamer/tile_streamer.h"
#include "tests/rules/item_test_support.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

// Different from zero, so that a height taken from the ground cannot be confused with one that was
// never set.
constexpr float kItemsGround = 2.0f;

// A flat session whose ground lies at 2, the player standing on it at the
// origin facing -z (so items drop to z = -1).
std::unique_ptr<GameSession> ItemsSession(GameSession::LogHook log = {}, const SavedGame& saved = SavedGame()) {
    auto session = MakeFlatSession(saved, std::move(log));
    session->world.groundHeight = [](const WorldPosition&) { return kItemsGround; };
    if (session->world.FindEntity(session->playerId) == nullptr)
        session->playerId = CreatePlayerEntity(session->world);
    WorldPosition p;
    // The entity's position is that of the eyes, hence the standing height on top of the ground.
    p.localY = kItemsGround + kPlayerStandingHeight;
    session->world.FindEntity(session->playerId)->SetPosition(p);
    session->world.FindEntity(session->playerId)->SetYaw(0.0f);
    session->world.FindEntity(session->playerId)->pitch = 0.0f;
    return session;
}

// Gives an item and returns its inventory slot.
uint32_t Carry(GameSession& session, const std::string& id, uint32_t quantity = 1) {
    std::string error;
    EXPECT_TRUE(session.inventory.AddNew(session.itemRegistry, id, quantity, error)) << error;
    uint32_t slot = 0;
    for (const InventoryEntry& entry : session.inventory.List()) {
        if (session.itemStore.Find(entry.id)->definitionId == id) slot = entry.slot;
    }
    return slot;
}

// rfind with position 0 matches only at the start of a line, so a test can leave out whatever
// follows.
bool Logged(const testing::LogLines& log, const std::string& start) {
    return std::any_of(log.lines.begin(), log.lines.end(),
                       [&start](const std::string& line) { return line.rfind(start, 0) == 0; });
}

// Looks down at the item lying 1 unit ahead.
void LookAtDrop(GameSession& session) { session.world.FindEntity(session.playerId)->pitch = 55.5f; }

TEST(SessionWorldItems, ADroppedItemIsSavedAndThereAfterLoading) {
    testing::LogLines log;
    auto session = ItemsSession(log.Hook());
    const uint32_t slot = Carry(*session, "iron_sword");
    const uint64_t id = session->inventory.ItemAt(slot)->id;
    // Equipped first, so that the drop also has to take the sword out of the equipment.
    ASSERT_TRUE(session->EquipFromSlot(slot));

    ASSERT_TRUE(session->DropItem(slot));
    EXPECT_EQ(session->statusMessage, "ITEM DROPPED");
    EXPECT_EQ(session->inventory.Find(id), nullptr);
    EXPECT_TRUE(session->equipment.List().empty());
    // The record is filed under the item's own id, which stays the same through drop, save, load
    // and pick-up.
    const WorldItemRecord& record = session->worldItems.at(id);
    EXPECT_EQ(record.spaceKey, 0u);
    EXPECT_NEAR(record.position.localZ, -1.0f, 1e-5f);
    EXPECT_NEAR(record.position.localX, 0.0f, 1e-5f);
    // An item rests 0.195 above the ground, so 2 becomes 2.195, the height that also appears in
    // the log line.
    EXPECT_FLOAT_EQ(record.position.localY, kItemsGround + 0.195f);
    EXPECT_TRUE(Logged(log, "Drop ItemID " + std::to_string(id) + " -> tile (0,0) local (0.000000,2.195000,-1.000000)"));
    EXPECT_NE(session->world.FindEntity(session->liveWorldItems.at(id)), nullptr);

    SavedGame saved;
    session->CaptureSavedGame(saved);
    auto loaded = ItemsSession({}, saved);
    ASSERT_EQ(loaded->worldItems.count(id), 1u);
    EXPECT_EQ(loaded->worldItems.at(id), record);
    // Its tile arriving shows it; then it can be taken again.
    if (loaded->liveWorldItems.count(id) == 0) loaded->ShowTileWorldItems({0, 0});
    // The tangent of 55.5 degrees is about 1.455, so the view falls that far over the 1 unit to
    // the item, from eye level down to where it lies.
    LookAtDrop(*loaded);
    EXPECT_EQ(loaded->InteractionPrompt(), "E PICK UP Iron Sword");
    ASSERT_TRUE(loaded->Interact());
    // The sword returns under its old id, and both the record and the live entry must go, or the
    // item would exist twice.
    EXPECT_NE(loaded->inventory.Find(id), nullptr);
    EXPECT_EQ(loaded->worldItems.count(id), 0u);
    EXPECT_EQ(loaded->liveWorldItems.count(id), 0u);
}

TEST(SessionWorldItems, RefusedDropsKeepTheItem) {
    auto session = ItemsSession();
    // Nothing has been given yet, so the slot is empty and the call is refused with its own
    // message.
    EXPECT_FALSE(session->DropItem(3));
    EXPECT_EQ(session->statusMessage, "EMPTY INVENTORY SLOT");

    const uint32_t parcel = Carry(*session, "quest_parcel");
    EXPECT_FALSE(session->DropItem(parcel));
    EXPECT_EQ(session->statusMessage, "Quest items cannot be dropped");

    // A wall half a unit ahead blocks the way to the drop point.
    StaticBox wall;
    // The wall covers z from -0.5 to -0.7, between the player at 0 and the drop point at -1, and
    // is wide and tall enough to cross the straight line between them.
    wall.centre = {0, 0, 0.0f, kItemsGround + 1.0f, -0.6f};
    wall.size = {4.0f, 2.0f, 0.2f};
    wall.material = "stone";
    session->world.AddStaticBox(wall);
    const uint32_t slot = Carry(*session, "iron_sword");
    const uint64_t id = session->inventory.ItemAt(slot)->id;
    EXPECT_FALSE(session->DropItem(slot));
    EXPECT_EQ(session->statusMessage, "CANNOT DROP HERE");
    // The item must still be carried and no record may exist: the way is checked before anything
    // is moved.
    EXPECT_NE(session->inventory.Find(id), nullptr);
    EXPECT_TRUE(session->worldItems.empty());
}

TEST(SessionWorldItems, PickingUpGoldStopsAtTheLimit) {
    testing::LogLines log;
    auto session = ItemsSession(log.Hook());
    // Twenty below the limit of 1,000,000,000. A pile of 50 would go 30 over, a pile of 20 fits
    // exactly.
    session->economy.gold = 999'999'980;
    WorldPosition at{0, 0, 0.0f, 0.0f, -1.0f};
    std::string error;
    const uint64_t fifty = session->PlaceWorldItem("gold", 50, at, error);
    ASSERT_NE(fifty, 0u) << error;
    // PlaceWorldItem takes the position by reference and writes the resting height back into it.
    EXPECT_FLOAT_EQ(at.localY, kItemsGround + 0.195f);
    LookAtDrop(*session);
    EXPECT_FALSE(session->PickUpWorldItem(fifty));
    EXPECT_EQ(session->statusMessage, "Gold limit reached");
    // The pile is refused as a whole; no part of it is taken to fill the gap of 20.
    EXPECT_EQ(session->worldItems.count(fifty), 1u);
    EXPECT_EQ(session->economy.gold, 999'999'980u);

    // Clears the first pile away by hand: the entity, its live entry and its record. Left in
    // place, it would lie at the very spot where the next one is laid.
    session->world.RetireEntity(session->liveWorldItems.at(fifty));
    session->liveWorldItems.erase(fifty);
    session->worldItems.erase(fifty);
    const uint64_t twenty = session->PlaceWorldItem("gold", 20, at, error);
    ASSERT_TRUE(session->PickUpWorldItem(twenty));
    EXPECT_EQ(session->economy.gold, 1'000'000'000u);
    // Picked-up gold turns into a balance, so the item itself ceases to exist and is logged as
    // retired.
    EXPECT_EQ(session->itemStore.Find(twenty), nullptr);
    EXPECT_TRUE(Logged(log, "Pickup ItemID " + std::to_string(twenty) + " -> retired by complete stack merge"));
}

TEST(SessionWorldItems, AStackMergedIntoCarriedStacksIsRetired) {
    testing::LogLines log;
    auto session = ItemsSession(log.Hook());
    // The five arrows already carried give the three on the ground a stack to join.
    Carry(*session, "arrow", 5);
    WorldPosition at{0, 0, 0.0f, 0.0f, -1.0f};
    std::string error;
    const uint64_t arrows = session->PlaceWorldItem("arrow", 3, at, error);
    ASSERT_NE(arrows, 0u) << error;
    LookAtDrop(*session);
    ASSERT_TRUE(session->PickUpWorldItem(arrows));
    EXPECT_EQ(session->statusMessage, "ITEM PICKED UP");
    EXPECT_TRUE(Logged(log, "Pickup ItemID " + std::to_string(arrows) + " -> retired by complete stack merge"));
    // 5 + 3 = 8: the arrows are all there, although the id of the picked-up stack is gone.
    EXPECT_EQ(CountCarriedArrows(*session), 8u);
}

TEST(SessionWorldItems, SomethingInFrontHidesTheItem) {
    auto session = ItemsSession();
    WorldPosition at{0, 0, 0.0f, 0.0f, -2.0f};
    std::string error;
    const uint64_t id = session->PlaceWorldItem("iron_sword", 1, at, error);
    ASSERT_NE(id, 0u) << error;
    // The treasure stands half a unit nearer than the sword and on the same line.
    session->world.AddEntity(std::make_unique<TreasureEntity>(77, WorldPosition{0, 0, 0.0f, kItemsGround, -1.5f}));
    // At 36 degrees the view falls about 1.45 over 2 units, which aims at the sword. The treasure
    // in between is met first.
    session->world.FindEntity(session->playerId)->pitch = 36.0f;
    // The item is named by its id, yet the line of sight still decides.
    EXPECT_FALSE(session->PickUpWorldItem(id));
    EXPECT_EQ(session->statusMessage, "ITEM UNAVAILABLE OR OCCLUDED");
    EXPECT_EQ(session->worldItems.count(id), 1u);
}

TEST(SessionWorldItems, PlacingAndShowingRefuseBadInput) {
    auto session = ItemsSession();
    std::string error;
    WorldPosition at{0, 0, 0.0f, 0.0f, -1.0f};
    EXPECT_EQ(session->PlaceWorldItem("quest_parcel", 1, at, error), 0u);
    EXPECT_EQ(error, "Parcels are issued by quests");
    // The local x of 500 is more than a tile position may hold.
    WorldPosition outside{0, 0, 500.0f, 0.0f, 0.0f};
    EXPECT_EQ(session->PlaceWorldItem("iron_sword", 1, outside, error), 0u);
    EXPECT_EQ(error, "Invalid world item position");
    // Both refusals must come before an item is created, or the store would keep one that lies
    // nowhere.
    EXPECT_EQ(session->itemStore.Size(), 0u);

    const uint64_t id = session->PlaceWorldItem("stamina_potion", 1, at, error);
    ASSERT_NE(id, 0u) << error;
    const Entity& potion = *session->world.FindEntity(session->liveWorldItems.at(id));
    // The tint shows which potion it is, here mostly green.
    EXPECT_FLOAT_EQ(potion.visual.tint[0], 0.15f);
    EXPECT_FLOAT_EQ(potion.visual.tint[1], 1.0f);
    EXPECT_FLOAT_EQ(potion.visual.tint[2], 0.2f);

    const size_t entities = session->world.LiveEntityCount();
    const WorldItemRecord record = session->worldItems.at(id);
    // The item is already shown, and a second entity for the same id is refused.
    EXPECT_THROW(session->SpawnWorldItemEntity(record, session->itemStore.Find(id)), std::invalid_argument);
    // With the live entry gone, the missing item is the only ground left for the next exception.
    session->liveWorldItems.clear();
    EXPECT_THROW(session->SpawnWorldItemEntity(record, nullptr), std::invalid_argument);
    // Neither failed call may leave an entity behind in the world.
    EXPECT_EQ(session->world.LiveEntityCount(), entities);
}

TEST(SessionWorldItems, AnItemInAVanishedInteriorFailsTheLoad) {
    auto first = ItemsSession();
    std::string error;
    WorldPosition at{0, 0, 0.0f, 0.0f, -1.0f};
    const uint64_t id = first->PlaceWorldItem("iron_sword", 1, at, error);
    SavedGame saved;
    first->CaptureSavedGame(saved);
    // Points the saved item at an interior that the flat session does not have. The load must fail
    // as a whole and not drop the item silently.
    saved.worldItems[0].spaceKey = 12345;
    try {
        MakeFlatSession(saved);
        // Reached only if the load went through.
        FAIL() << "loaded";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Saved item interior no longer exists");
    }
    (void)id;
}

TEST(SessionWorldItems, AnUnloadingTileForgetsItsItemsButKeepsTheRecords) {
    testing::LogLines log;
    auto session = ItemsSession(log.Hook());
    std::string error;
    WorldPosition at{0, 0, 0.0f, 0.0f, -1.0f};
    const uint64_t id = session->PlaceWorldItem("iron_sword", 1, at, error);
    // Noted beforehand, because the entry is gone by the time the log line is compared.
    const EntityID entity = session->liveWorldItems.at(id);
    // Another tile first: forgetting it must not touch an item that lies on (0, 0).
    session->ForgetTileWorldItems({1, 0});
    EXPECT_EQ(session->liveWorldItems.count(id), 1u);
    session->ForgetTileWorldItems({0, 0});
    EXPECT_EQ(session->liveWorldItems.count(id), 0u);
    EXPECT_EQ(session->worldItems.count(id), 1u);
    EXPECT_TRUE(Logged(log, "Unload runtime item " + std::to_string(id) + " EntityID " + std::to_string(entity)));
}

TEST(SessionWorldItems, ItemsComeAndGoWithTheirTile) {
    testing::LogLines log;
    // Declared outside the inner block because the streamer is given its address; the session ends
    // with that block, before the macro world does.
    MacroWorld macro(5, 1, true, 1);  // flat: every tile streams
    {
        SavedGame saved;
        saved.seed = 5;
        auto session = MakeFlatSession(saved, log.Hook());
        session->streamer.SetMacroWorld(&macro);
        auto at = [](int64_t x, int64_t z) { return WorldPosition{x, z, 0.0f, 1.65f, 0.0f}; };
        ASSERT_TRUE(session->streamer.LoadAround(at(0, 0)));
        std::string error;
        WorldPosition here = at(0, 0);
        const uint64_t near = session->PlaceWorldItem("iron_sword", 1, here, error);
        ASSERT_NE(near, 0u) << error;
        ASSERT_EQ(session->liveWorldItems.count(near), 1u);
        // Laid on a tile that is not resident: recorded, shown on arrival.
        WorldPosition there = at(10, 0);
        // No entity is made for the dagger yet, but the placement succeeds and the record waits
        // for the tile.
        const uint64_t far = session->PlaceWorldItem("dagger", 1, there, error);
        ASSERT_NE(far, 0u) << error;
        EXPECT_EQ(session->liveWorldItems.count(far), 0u);

        // Taken before the move, so that the entity can be looked up by its old id after the
        // unload.
        const EntityID shown = session->liveWorldItems.at(near);
        ASSERT_TRUE(session->streamer.LoadAround(at(10, 0)));  // (0, 0) unloads
        EXPECT_EQ(session->liveWorldItems.count(near), 0u);
        EXPECT_EQ(session->worldItems.count(near), 1u);
        // Here the streamer did the unloading, so the entity itself must be gone and not only its
        // entry in the map.
        EXPECT_EQ(session->world.FindEntity(shown), nullptr);
        EXPECT_TRUE(Logged(log, "Unload runtime item " + std::to_string(near) + " EntityID " + std::to_string(shown)));
        ASSERT_EQ(session->liveWorldItems.count(far), 1u);
        EXPECT_NE(session->world.FindEntity(session->liveWorldItems.at(far)), nullptr);

        // The way back shows the sword again from its record, while the dagger now leaves with its
        // own tile.
        ASSERT_TRUE(session->streamer.LoadAround(at(0, 0)));
        ASSERT_EQ(session->liveWorldItems.count(near), 1u);
        EXPECT_NE(session->world.FindEntity(session->liveWorldItems.at(near)), nullptr);
        EXPECT_EQ(session->liveWorldItems.count(far), 0u);
    }
}

// An item dropped on the generated ground loads at the very height it was
// saved at: the load sets it down by the same sum as the drop (two float sums
// of the same parts can differ in their last bit, and then a loaded game
// saved again is not the game that was saved).
TEST(SessionWorldItems, AnItemOnTheGroundLoadsAtTheHeightItWasSavedAt) {
    testing::LoadShippedCharacterArtOnce();
    testing::LogLines log;
    SavedGame fresh;
    fresh.seed = 20261215;
    // Both sessions are built alike, with the full item list and a generated world; only the save
    // and the flag for a new game differ.
    auto build = [&log](const SavedGame& saved, bool newGame) {
        return std::make_unique<GameSession>(ObjectDefinitionRegistry::BuiltIn(), saved, log.Hook(),
                                             testing::GameItems(), true, true, newGame);
    };
    const auto game = build(fresh, true);
    const WorldPosition start = SettlementWorldOf(*game->macroWorld)->settlements.front().centre;
    // A spot near a town whose ground height the other order of the sum
    // would round apart (a town's ground is often level).
    WorldPosition spot;
    bool found = false;
    // Walks a grid of 64 by 64 spots, 3.7 units apart, starting again from the town centre each
    // time so that the offsets do not add up.
    for (int i = 0; i < 4096 && !found; ++i) {
        spot = start;
        spot.Offset({static_cast<float>(i % 64) * 3.7f, 0.0f, static_cast<float>(i / 64) * 3.7f});
        const float ground = game->world.groundHeight(spot);
        // Adds 0.175 and 0.02 one after the other and compares with adding the rest height at
        // once. A spot counts only if the two floats differ.
        found = (ground + 0.175f) + 0.02f != ground + kWorldItemRestHeight;
    }
    // Without such a spot the comparison at the end would pass whichever sum the load used.
    ASSERT_TRUE(found);
    std::string error;
    const uint64_t id = game->PlaceWorldItem("dagger", 1, spot, error);
    ASSERT_NE(id, 0u) << error;
    const WorldItemRecord placed = game->worldItems.at(id);

    SavedGame saved;
    game->CaptureSavedGame(saved);
    const auto loaded = build(saved, false);
    ASSERT_EQ(loaded->worldItems.count(id), 1u);
    // An exact comparison on purpose: a tolerance would hide the difference in the last bit.
    EXPECT_EQ(loaded->worldItems.at(id), placed);
}

}  // namespace
}  // namespace vantrel
