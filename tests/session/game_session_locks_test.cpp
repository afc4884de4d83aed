/*
 * Checks what LockOf answers for chests, portals and plain entities, and how LockInReach reaches
 * the same answer through the player's line of sight. The expected lock comes from GeneratedLock,
 * which takes the thing's key, a salt, the world seed and a locked share, so nothing has to be
 * stored for a lock still in its generated state. A mark in worldState under the lock's id then
 * overrides that result. ChestInView builds the scene that most tests share, and each scene has
 * its own session.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/world/treasure_entity.h"
#include "session/game_session.h"
#include "sites/settlement/portal_entity.h"
#include "tests/session/town_services_fixture.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

// A chest container with its entity standing 1.5 units in front of the
// player's body, which looks down at it.
struct ChestInView {
    std::unique_ptr<GameSession> session;
    uint64_t key;
    EntityID chest = 0;

    explicit ChestInView(uint64_t seed = 1, uint64_t containerKey = 0xC0FFEE, uint8_t kind = kContainerChest)
        : key(containerKey) {
        SavedGame saved;
        saved.seed = seed;
        session = MakeFlatSession(saved);
        session->playerId = CreatePlayerEntity(session->world);
        Entity& body = *session->world.FindEntity(session->playerId);
        WorldPosition eye;
        eye.localY = 1.65f;
        body.SetPosition(eye);
        // Positive pitch looks down. From 1.65 up, a 40 degree ray drops about 1.26 over the 1.5
        // units to the chest and passes some 0.39 above the ground there.
        body.pitch = 40.0f;
        SavedContainer record;
        record.id = key;
        record.kind = kind;
        // LockOf needs this record as well as the entity: once the record is gone, the chest has
        // no lock.
        session->containers[key] = record;
        WorldPosition spot;
        spot.localZ = -1.5f;
        auto entity = std::make_unique<TreasureEntity>(key, spot);
        Entity& added = *entity;
        session->world.AddEntity(std::move(entity));
        chest = added.id;
    }

    const Entity& Chest() const { return *session->world.FindEntity(chest); }
};

TEST(SessionLocks, TheSameSeedLocksTheSameChestsDoorsAndEntrances) {
    PortalEntity dungeon;
    dungeon.spaceKind = PortalSpaceKind::Dungeon;
    int locked = 0;
    int differ = 0;
    for (uint64_t key = 1; key <= 200; ++key) {
        ChestInView a(77, key);
        ChestInView b(77, key);
        ChestInView other(78, key);
        const LockInfo lock = a.session->LockOf(a.Chest());
        EXPECT_EQ(lock, b.session->LockOf(b.Chest()));
        EXPECT_EQ(lock, GeneratedLock(key, kLockSaltContainer, 77, kLockedShareContainer, true));
        locked += lock.locked ? 1 : 0;
        differ += lock == other.session->LockOf(other.Chest()) ? 0 : 1;
        // The portal is never added to a world; LockOf works from the entity it is handed and the
        // session's seed.
        dungeon.targetId = key;
        EXPECT_EQ(a.session->LockOf(dungeon), GeneratedLock(key, kLockSaltPortal, 77, kLockedSharePortal, true));
    }
    // Of 200 chests 41 to 99 must be locked, wide enough for the scatter of the draw yet failing
    // if nearly none or over half are.
    EXPECT_GT(locked, 40);
    EXPECT_LT(locked, 100);
    EXPECT_GT(differ, 100);
}

TEST(SessionLocks, CorpsesMerchantStockAndPlainThingsHaveNoLock) {
    for (uint8_t kind : {kContainerCorpse, kContainerMerchant}) {
        ChestInView view(1, 5, kind);
        EXPECT_EQ(view.session->LockOf(view.Chest()), LockInfo{}) << int{kind};
    }
    ChestInView storage(1, 5, kContainerStorage);
    // A lock id is enough here: storage takes part in locking, but whether this one is locked
    // depends on the seed.
    EXPECT_NE(storage.session->LockOf(storage.Chest()).lockId, 0u);
    storage.session->containers.clear();  // a chest whose record is gone
    EXPECT_EQ(storage.session->LockOf(storage.Chest()), LockInfo{});
    PortalEntity exit;
    exit.targetId = 9;
    EXPECT_EQ(storage.session->LockOf(exit), LockInfo{});
    EXPECT_EQ(storage.session->LockOf(Entity(EntityType::Scenery)), LockInfo{});
}

TEST(SessionLocks, ShopsInnsTemplesAndGuildHallsAreNeverLocked) {
    testing::ServicesSession town;
    const testing::TownBuildings& b = town.buildings;
    PortalEntity entrance;
    entrance.spaceKind = PortalSpaceKind::Building;
    for (uint64_t building : {b.temple, b.magesHall, b.inn, b.generalStore, b.stable, uint64_t{12345}}) {
        entrance.targetId = building;
        EXPECT_EQ(town.session->LockOf(entrance), LockInfo{}) << building;
    }
}

TEST(SessionLocks, AnOpenedLockStaysOpenUnderItsMark) {
    // Find a chest the seed locks.
    uint64_t key = 1;
    while (!GeneratedLock(key, kLockSaltContainer, 5, kLockedShareContainer, true).locked) ++key;
    // Seed 5 must match the one in the search above, or the chest found there need not be locked
    // here.
    ChestInView view(5, key);
    GameSession& s = *view.session;
    const LockInfo lock = s.LockInReach();
    ASSERT_TRUE(lock.locked);
    EXPECT_EQ(lock, s.LockOf(view.Chest()));
    // The mark goes under the lock's id, not the chest's key. It only clears the locked flag; id
    // and level stay.
    s.worldState[lock.lockId] = {2, true};
    const LockInfo opened = s.LockInReach();
    EXPECT_FALSE(opened.locked);
    EXPECT_EQ(opened.lockId, lock.lockId);
    EXPECT_EQ(opened.level, lock.level);

    // Looking away finds nothing.
    s.world.FindEntity(s.playerId)->pitch = -40.0f;
    EXPECT_EQ(s.LockInReach(), LockInfo{});
}

TEST(SessionLocks, MarksHaveRoomUntilTenThousand) {
    const auto session = MakeFlatSession();
    for (uint64_t key = 1; key <= kMaxWorldStateOverrides; ++key) session->worldState[key] = {1, true};
    EXPECT_FALSE(session->HasRoomForMark(kMaxWorldStateOverrides + 1));
    // Key 17 already has a mark, so writing it again adds no entry even when the table is full.
    EXPECT_TRUE(session->HasRoomForMark(17));
    session->worldState.erase(17);
    EXPECT_TRUE(session->HasRoomForMark(kMaxWorldStateOverrides + 1));
}

}  // namespace
}  // namespace vantrel
