/*
 * Exercises making camp from the inventory: the campsite with its bedroll and light, the refusals,
 * spacing, the limit on burning camps, and expiry. Each test builds a Camp, whose ground function
 * it can swap, and calls MakeCamp with the supplies' item id. The session keeps the campsite
 * itself apart from its bed entity, bed spot and light, and UpdateCampsites brings those in line
 * with the clock and the loaded tiles. Tests therefore call it after changing either one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "actors/player/player_entity.h"
#include "session/game_session.h"
#include "session/records/record_identities.h"
#include "tests/support/session_fixture.h"
#include "town/camping/bed_entity.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// Goes into both the saved game and CampsiteKey, so tests can work out the key the session gives a
// camp.
constexpr uint64_t kSeed = 5;
constexpr float kGround = 2.5f;  // above the fixed water line (2) of an early macro world

// A flat session on level ground 5 units up, its macro world without
// terrain (water line 2), the player standing at the origin facing -z with
// `supplies` Camping Supplies.
struct Camp {
    std::unique_ptr<GameSession> session;
    // Can be replaced at any time. The world asks through this member, so a new function counts at
    // once, but the player's body stays at its old height until it is placed again.
    std::function<float(const WorldPosition&)> ground = [](const WorldPosition&) { return kGround; };

    // Passing 0 leaves the inventory without supplies.
    explicit Camp(uint32_t supplies = 3) {
        SavedGame saved;
        saved.seed = kSeed;
        session = testing::MakeFlatSession(saved);
        session->macroWorld = std::make_unique<MacroWorld>(kSeed, 1, true, 1);
        // Captures this, so a Camp has to stay where it was built; moving it would leave the world
        // calling into the old object.
        session->world.groundHeight = [this](const WorldPosition& p) { return ground(p); };
        session->playerId = CreatePlayerEntity(session->world);
        // Needs the player entity and the ground function, so it comes after both.
        StandAt(0.0f, 0.0f);
        std::string error;
        if (supplies > 0) {
            // EXPECT and not ASSERT, because a fatal assertion returns from the function and can't
            // be used in a constructor.
            EXPECT_TRUE(session->GiveItem("camping_supplies", supplies, error)) << error;
        }
    }

    // Puts the body exactly at standing height over the current ground and turns it to yaw 0,
    // which faces -z. A camp made from here lands 3.5 units further along -z.
    void StandAt(float x, float z) {
        Entity& body = *session->world.FindEntity(session->playerId);
        WorldPosition p{0, 0, x, 0.0f, z};
        p.localY = ground(p) + kPlayerStandingHeight;
        body.SetPosition(p);
        body.SetYaw(0.0f);
    }
    // Returns the item id of the first stack of supplies, or 0 when there is none.
    uint64_t Supplies() const {
        for (const InventoryEntry& entry : session->inventory.List()) {
            const ItemInstance* item = session->itemStore.Find(entry.id);
            if (item->definitionId == "camping_supplies") return entry.id;
        }
        return 0;
    }
    // With no supplies left the id is 0, and an item that isn't found counts as 0.
    uint32_t SuppliesLeft() const {
        const ItemInstance* item = session->itemStore.Find(Supplies());
        return item != nullptr ? item->quantity : 0;
    }
    bool Make() { return session->MakeCamp(Supplies()); }
};

TEST(SessionCamping, ACampfireBurnsTwelveHoursWithItsBedrollAndLight) {
    Camp c;
    GameSession& s = *c.session;
    // Day 3 at 22:00, so that the twelve hours run past midnight: 22 + 12 = 34, which is 10:00 on
    // day 4.
    ASSERT_TRUE(s.clock.Restore(3, 22 * 3600));
    ASSERT_TRUE(c.Make()) << s.statusMessage;
    EXPECT_EQ(s.statusMessage, "Campsite placed. Use the bedroll to rest; fire lasts 12 game hours.");
    EXPECT_EQ(s.statusTimer, 5.0f);
    EXPECT_EQ(c.SuppliesLeft(), 2u);
    // Camp numbers start at 1, and the number used goes into the camp's key.
    EXPECT_EQ(s.nextCampsiteId, 2u);
    const uint64_t id = CampsiteKey(kSeed, 1);
    ASSERT_EQ(s.campsites.count(id), 1u);
    const Campsite& site = s.campsites.at(id);
    EXPECT_EQ(site.number, 1u);
    EXPECT_EQ(site.position, (WorldPosition{0, 0, 0.0f, kGround, -3.5f}));
    EXPECT_EQ(site.startDay, 3);
    EXPECT_EQ(site.startSecond, 22u * 3600);
    EXPECT_EQ(site.endDay, 4);  // 12 hours later: day 4, 10:00
    EXPECT_EQ(site.endSecond, 10u * 3600);

    ASSERT_EQ(s.campsiteBeds.count(id), 1u);
    const auto* bed = dynamic_cast<const BedEntity*>(s.world.FindEntity(s.campsiteBeds.at(id)));
    ASSERT_NE(bed, nullptr);
    EXPECT_EQ(bed->definitionId, "temporary_campsite");
    EXPECT_EQ(bed->childIds.size(), 1u + 8u + 3u);  // pillow, stones, logs
    // The bedroll and the fire lie 0.85 to either side of the camp's centre, the light 0.2 above
    // the ground.
    EXPECT_EQ(s.beds.at(id), (BedSpot{id, 0, WorldPosition{0, 0, -0.85f, kGround, -3.5f}, false}));
    ASSERT_EQ(s.campfireLights.size(), 1u);
    EXPECT_EQ(s.campfireLights[0], (WorldPosition{0, 0, 0.85f, kGround + 0.2f, -3.5f}));

    // Marks the bed as in use, to check that expiry also clears this and leaves no reference to a
    // bed that is gone.
    s.bedInUse = id;
    // One second before the end the camp still stands; at the end second itself it is removed
    // along with everything that belongs to it.
    ASSERT_TRUE(s.clock.Restore(4, 10 * 3600 - 1));
    s.UpdateCampsites();
    EXPECT_EQ(s.campsites.count(id), 1u);
    ASSERT_TRUE(s.clock.Restore(4, 10 * 3600));
    s.UpdateCampsites();
    EXPECT_EQ(s.campsites.count(id), 0u);
    EXPECT_EQ(s.bedInUse, 0u);
    EXPECT_EQ(s.beds.count(id), 0u);
    EXPECT_EQ(s.world.FindEntity(bed->id), nullptr);
    EXPECT_TRUE(s.campfireLights.empty());
}

TEST(SessionCamping, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(Camp&)> set;
        const char* message;
    };
    // Each entry changes one thing in a fresh Camp. The slope of 0.31 is just over the 0.3
    // accepted in a later test, and ground at 2.0 is level with the water line, which already
    // counts as wet.
    const Case cases[] = {
        {"mounted", [](Camp& c) { c.session->horse.mounted = true; }, "Make camp on open outdoor ground while on foot."},
        {"dead", [](Camp& c) { c.session->vitals.health = 0; }, "Make camp on open outdoor ground while on foot."},
        {"climbing", [](Camp& c) { c.session->locomotion.climb.climbing = true; },
         "Make camp on open outdoor ground while on foot."},
        {"levitating", [](Camp& c) { c.session->levitationTimer = 5.0f; },
         "Make camp on open outdoor ground while on foot."},
        {"jumping",
         [](Camp& c) {
             // Lifts the body 0.26 above standing height, which is enough to count as off the
             // ground.
             Entity& body = *c.session->world.FindEntity(c.session->playerId);
             WorldPosition p = body.position;
             p.localY += 0.26f;
             body.SetPosition(p);
         },
         "Stand on the ground to make camp."},
        {"slope",
         [](Camp& c) { c.ground = [](const WorldPosition& p) { return kGround + (p.localX > 2.2f ? 0.31f : 0.0f); }; },
         "Find level, dry ground away from buildings and roads."},
        {"water",
         [](Camp& c) { c.ground = [](const WorldPosition&) { return 2.0f; }; },
         "Find level, dry ground away from buildings and roads."},
        {"crowded",
         [](Camp& c) {
             // The camp's centre would be at (0, -3.5); this solid rock stands 1.5 to the side,
             // within the space a camp needs.
             auto rock = std::make_unique<Entity>(EntityType::Scenery);
             rock->SetPosition({0, 0, 1.5f, kGround + 0.5f, -3.5f});
             rock->SetCollidable(true);
             rock->solid = true;
             c.session->world.AddEntity(std::move(rock));
         },
         "There is not enough clear space for a camp."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Camp c;
        k.set(c);
        // Puts the body back on the changed ground. Without this the water case would leave it 0.5
        // up in the air and bring the jumping refusal instead. The jumping case is left out, since
        // this would undo its lift.
        if (std::string(k.name) != "jumping") {
            Entity& body = *c.session->world.FindEntity(c.session->playerId);
            WorldPosition p = body.position;
            p.localY = c.ground(p) + kPlayerStandingHeight;
            body.SetPosition(p);
        }
        EXPECT_FALSE(c.Make());
        EXPECT_EQ(c.session->statusMessage, k.message);
        // A refusal must use up neither a camp number nor supplies.
        EXPECT_TRUE(c.session->campsites.empty());
        EXPECT_EQ(c.session->nextCampsiteId, 1u);
        EXPECT_EQ(c.SuppliesLeft(), 3u);
    }

    // Without supplies in the bag, an item of another kind and an id that matches nothing get the
    // same refusal.
    Camp other(0);
    std::string error;
    ASSERT_TRUE(other.session->GiveItem("iron_sword", 1, error));
    EXPECT_FALSE(other.session->MakeCamp(other.session->inventory.ItemAt(0)->id));
    EXPECT_EQ(other.session->statusMessage, "Select Camping Supplies in your inventory.");
    EXPECT_FALSE(other.session->MakeCamp(987654));
    EXPECT_EQ(other.session->statusMessage, "Select Camping Supplies in your inventory.");
}

// A spot is judged as making camp there would judge it, with no notice shown.
TEST(SessionCamping, ASpotIsJudgedAsMakingCampThereWould) {
    Camp c;
    GameSession& s = *c.session;
    // The height of 0 lies below the ground at 2.5 and the spot is still accepted, so callers need
    // not fill in the ground height.
    const WorldPosition ahead{0, 0, 0.0f, 0.0f, -3.5f};
    EXPECT_EQ(s.CampSpotRefusal(ahead, s.playerId), "");
    ASSERT_TRUE(c.Make()) << s.statusMessage;
    EXPECT_EQ(s.CampSpotRefusal(ahead, s.playerId), "Too close to another campsite.");
    // The camp stands at z = -3.5, so this spot is exactly 5 units away, the smallest distance
    // allowed.
    EXPECT_EQ(s.CampSpotRefusal({0, 0, 0.0f, 0.0f, -8.5f}, s.playerId), "");

    auto rock = std::make_unique<Entity>(EntityType::Scenery);
    rock->SetPosition({0, 0, 1.5f, kGround + 0.5f, -8.5f});
    rock->SetCollidable(true);
    rock->solid = true;
    s.world.AddEntity(std::move(rock));
    EXPECT_EQ(s.CampSpotRefusal({0, 0, 0.0f, 0.0f, -8.5f}, s.playerId), "There is not enough clear space for a camp.");
    c.ground = [](const WorldPosition&) { return 2.0f; };
    // 23.5 units from the camp, so the spacing rule can't be what refuses it; the lowered ground
    // is.
    EXPECT_EQ(s.CampSpotRefusal({0, 0, 0.0f, 0.0f, 20.0f}, s.playerId),
              "Find level, dry ground away from buildings and roads.");
    // Still the notice from making the camp: the refusals in between were only returned, not
    // shown.
    EXPECT_EQ(s.statusMessage, "Campsite placed. Use the bedroll to rest; fire lasts 12 game hours.");
    EXPECT_EQ(s.campsites.size(), 1u);
}

// The clear square in front of the camper comes within reach of their own
// body on the diagonals; only other things may stand in the way.
TEST(SessionCamping, OpenGroundTakesACampInEveryFacing) {
    // 16 steps of 22.5 degrees make a full turn. Each facing gets its own Camp, so an earlier
    // campsite can't crowd the next.
    for (int i = 0; i < 16; ++i) {
        const float facing = static_cast<float>(i) * 22.5f;
        SCOPED_TRACE(facing);
        Camp c;
        c.session->world.FindEntity(c.session->playerId)->SetYaw(facing);
        EXPECT_TRUE(c.Make()) << c.session->statusMessage;
        EXPECT_EQ(c.session->campsites.size(), 1u);
    }
}

TEST(SessionCamping, LevelWithinAThirdAndFiveUnitsApart) {
    Camp c;
    c.ground = [](const WorldPosition& p) { return kGround + (p.localX > 2.2f ? 0.3f : 0.0f); };
    c.StandAt(0.0f, 0.0f);
    ASSERT_TRUE(c.Make()) << c.session->statusMessage;  // 0.3 exactly is level enough

    Camp d;
    ASSERT_TRUE(d.Make());
    // Both camps lie the same 3.5 ahead of the player, so moving the player by 4.99 puts the camps
    // 4.99 apart, just too close.
    d.StandAt(4.99f, 0.0f);
    EXPECT_FALSE(d.Make());
    EXPECT_EQ(d.session->statusMessage, "Too close to another campsite.");
    d.StandAt(5.0f, 0.0f);
    EXPECT_TRUE(d.Make()) << d.session->statusMessage;
    EXPECT_EQ(d.session->campsites.size(), 2u);
}

TEST(SessionCamping, TheLimitCountsOnlyCampsThatStillBurn) {
    Camp c;
    GameSession& s = *c.session;
    // Fills the limit directly, with camps that burn until day 1. All lie at z = 20 or beyond,
    // over 5 units from the new camp at z = -3.5, so only the limit can refuse it.
    for (uint64_t n = 1; n <= 128; ++n) {
        Campsite site;
        site.number = n;
        site.position = WorldPosition{0, 0, 0.0f, kGround, 0.0f};
        site.position.localX = -60.0f + static_cast<float>(n % 16) * 7.0f;
        site.position.localZ = 20.0f + static_cast<float>(n / 16) * 5.0f;
        site.endDay = 1;
        s.campsites[CampsiteKey(kSeed, n)] = site;
    }
    // Keeps the next camp's key from matching one of the 128 entered by hand.
    s.nextCampsiteId = 129;
    EXPECT_FALSE(c.Make());
    EXPECT_EQ(s.statusMessage, "Campsite limit reached.");
    // One burnt-out camp makes room: it is dropped and the new one takes its place, 127 + 1 = 128.
    s.campsites.begin()->second.endDay = 0;  // burnt out at 00:00 of day 0
    EXPECT_TRUE(c.Make()) << s.statusMessage;
    EXPECT_EQ(s.campsites.size(), 128u);
}

TEST(SessionCamping, ItsThingsComeAndGoWithItsTileAndItsBedWithTheOutdoors) {
    Camp c;
    GameSession& s = *c.session;
    MacroWorld& macro = *s.macroWorld;
    s.streamer.SetMacroWorld(&macro);
    ASSERT_TRUE(s.streamer.LoadAround(WorldPosition{0, 0, 0.0f, 0.0f, 0.0f}));
    // The first spot the tile's rocks leave clear.
    bool made = false;
    // Tries a 10 by 10 grid of standing places, 10 units apart from -45 to 45 on both axes; i =
    // 23, for example, stands at (-15, -25).
    for (int i = 0; i < 100 && !made; ++i) {
        c.StandAt(-45.0f + 10.0f * static_cast<float>(i % 10), -45.0f + 10.0f * static_cast<float>(i / 10));
        made = c.Make();
    }
    ASSERT_TRUE(made) << s.statusMessage;
    // Still number 1 however many spots were refused, as a refusal uses up no number.
    const uint64_t id = CampsiteKey(kSeed, 1);
    const EntityID first = s.campsiteBeds.at(id);
    // A copy, since the entity is gone by the time this is compared.
    const WorldPosition at = s.world.FindEntity(first)->position;

    // Loading around a tile 10 away drops the camp's tile. The bed, its spot and the light go with
    // it, but the campsite entry stays, which is what lets them be rebuilt.
    ASSERT_TRUE(s.streamer.LoadAround(WorldPosition{10, 0, 0.0f, 0.0f, 0.0f}));
    s.UpdateCampsites();
    EXPECT_EQ(s.world.FindEntity(first), nullptr);
    EXPECT_EQ(s.campsiteBeds.count(id), 0u);
    EXPECT_EQ(s.beds.count(id), 0u);
    EXPECT_TRUE(s.campfireLights.empty());
    EXPECT_EQ(s.campsites.count(id), 1u);

    ASSERT_TRUE(s.streamer.LoadAround(WorldPosition{0, 0, 0.0f, 0.0f, 0.0f}));
    s.UpdateCampsites();
    ASSERT_EQ(s.campsiteBeds.count(id), 1u);
    // The bed is a new entity with a new id, at the old position; ids must not be kept across an
    // unload.
    EXPECT_NE(s.campsiteBeds.at(id), first);
    EXPECT_EQ(s.world.FindEntity(s.campsiteBeds.at(id))->position, at);
    EXPECT_EQ(s.beds.count(id), 1u);
    // Detaches the streamer from the macro world before the Camp that owns it is destroyed.
    s.streamer.SetMacroWorld(nullptr);
}

}  // namespace
}  // namespace vantrel
