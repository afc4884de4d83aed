/*
 * Checks owning a horse from purchase to saved game: buying at a stable by the hour and by the
 * stall, riding through the gaits, getting off beside a wall, and validating the saved record. A
 * purchase needs a conversation and an open trade first, while the riding and saving tests write
 * the ownership record directly and sync the entities. The record in the session and the horse
 * entity in the world are separate, and the tests check that they agree. North is -z, and the
 * body's position lies at the top of the player, not at the feet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/horses/horse_entity.h"
#include "session/records/record_identities.h"
#include "tests/session/town_services_fixture.h"
#include "town/services/merchant_stock.h"

namespace vantrel {
namespace {

using testing::MakePerson;

constexpr uint64_t kKeeper = 701;
constexpr float kHorseGround = 10.0f;
constexpr double kShoreZ = -150.0;  // north of it lies water

// The services town on level ground at height 10 with water north of
// z = -150; the player's body can be walked by the world.
struct Stable : testing::ServicesSession {
    Stable() {
        session->noTerrain = true;  // dry above height 2
        // Ground at height 1 is below the dry limit of 2, so everything north of the shore counts
        // as water.
        session->world.groundHeight = [](const WorldPosition& p) { return p.WorldZ() < kShoreZ ? 1.0f : kHorseGround; };
        Entity& b = Body();
        b.mobile = true;
        b.SetPosition(PositionAtWorld(0.0, 0.0, kHorseGround + 1.65f));
        session->economy.gold = 1000;
    }

    Entity& Body() { return *session->world.FindEntity(body); }

    // BuyHorse and TradeItem are given just a stall or row, so the trade opened here with the
    // stable's keeper must come first. The order inside matters too: the conversation begins, then
    // its trade opens.
    void TalkToKeeper() {
        const HumanIdentity keeper = MakePerson(kKeeper, kRoleShopkeeper, buildings.stable, {0});
        Place(keeper, 2.0, kHorseGround);
        ASSERT_TRUE(session->BeginConversation(keeper.id)) << session->statusMessage;
        ASSERT_TRUE(session->OpenTrade()) << session->statusMessage;
    }

    // The player owns stall 0's horse, standing 2 units ahead of the body
    // (north) and facing north.
    HorseEntity& OwnHorseAhead() {
        HorseRecord& h = session->horse;
        h.stable = buildings.stable;
        h.index = 0;
        h.id = StableHorseId(h.stable, 0);
        h.position = PositionAtWorld(0.0, -2.0, kHorseGround);
        h.yaw = 0.0f;
        // Makes the entity that goes with the record. The lookup below depends on it, and the
        // returned reference is to an object the world holds.
        session->SyncHorseEntities();
        return *dynamic_cast<HorseEntity*>(session->world.FindEntity(session->HorseEntityIdFor(h.id)));
    }

    // Rides `seconds` with `forward` held, in steps of 0.05 s; the distance
    // covered.
    double Ride(float forward, float seconds) {
        const WorldPosition start = Body().position;
        // Summed steps of 0.05 drift a little in float; the small margin stops rounding from
        // adding a step. Ride(1.0f, 0.05f) is therefore exactly one step, a single press.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) session->UpdateMountedMovement(forward, 0.0f, 0.05f);
        return WorldPosition::PlanarDistance(start, Body().position);
    }
};

TEST(GameSessionHorses, BoughtBeforeEightInTheEveningNotAfter) {
    Stable stable;
    GameSession& s = *stable.session;
    s.clock.second = 19 * 3600 + 59 * 60;
    stable.TalkToKeeper();
    EXPECT_EQ(StableHorseOfferText(s, 0), "Chestnut horse  250g");
    ASSERT_TRUE(s.BuyHorse(0)) << s.statusMessage;
    EXPECT_EQ(s.economy.gold, 750u);
    EXPECT_EQ(s.horse.id, StableHorseId(stable.buildings.stable, 0));
    EXPECT_EQ(s.horse.position.WorldX(), 100.0);
    EXPECT_EQ(s.horse.position.localY, kHorseGround);
    EXPECT_EQ(s.statusMessage, "Horse purchased. Your horse is waiting outside by the gate.");
    EXPECT_NE(s.HorseEntityIdFor(s.horse.id), 0u);
    EXPECT_EQ(StableHorseOfferText(s, 0), "Chestnut horse [Owned]");
    EXPECT_EQ(StableHorseOfferText(s, 2), "Dun horse  250g");
    // Stalls are 0 to 2; an index past the last yields an empty text.
    EXPECT_EQ(StableHorseOfferText(s, 3), "");
    // The other two stalls still offer theirs; the owned one stands once.
    EXPECT_NE(s.HorseEntityIdFor(StableHorseId(stable.buildings.stable, 1)), 0u);
    EXPECT_EQ(s.horseRiding.entities.size(), 3u);
    EXPECT_FALSE(s.BuyHorse(1));
    EXPECT_EQ(s.statusMessage, "You already own a horse. It remains where you left it.");

    Stable late;
    late.session->clock.second = 19 * 3600 + 59 * 60;
    late.TalkToKeeper();
    // The trade was opened at 19:59 and the clock then moves to 20:00, so the refusal shows that
    // the hour is checked at the purchase itself. Neither gold nor ownership changes.
    late.session->clock.second = 20 * 3600;
    EXPECT_FALSE(late.session->BuyHorse(0));
    EXPECT_EQ(late.session->statusMessage, "Stable retail is closed until 08:00.");
    EXPECT_EQ(late.session->horse.id, 0u);
    EXPECT_EQ(late.session->economy.gold, 1000u);
}

// The stable's trade screen buys through TradeItem: its rows are the stalls.
TEST(GameSessionHorses, TheTradeScreensPurchaseAtAStableBuysThatStallsHorse) {
    Stable stable;
    GameSession& s = *stable.session;
    s.clock.second = 12 * 3600;
    stable.TalkToKeeper();
    EXPECT_FALSE(s.TradeItem(false, 0));
    EXPECT_EQ(s.statusMessage, "The stable sells horses; visit another merchant to sell items.");
    EXPECT_FALSE(s.TradeItem(true, 3));
    EXPECT_EQ(s.statusMessage, "Horse sale unavailable");
    // Cut down to 32 bits this row would become 0 and buy the first stall's horse, so the range
    // must be checked on the full value.
    EXPECT_FALSE(s.TradeItem(true, uint64_t{1} << 32));
    EXPECT_EQ(s.horse.id, 0u);
    ASSERT_TRUE(s.TradeItem(true, 1)) << s.statusMessage;
    EXPECT_EQ(s.horse.id, StableHorseId(stable.buildings.stable, 1));
    EXPECT_EQ(s.economy.gold, 750u);
    EXPECT_EQ(s.statusMessage, "Horse purchased. Your horse is waiting outside by the gate.");
}

TEST(GameSessionHorses, MountRideTheGaitsIntoWaterAndDismount) {
    Stable stable;
    GameSession& s = *stable.session;
    HorseEntity& horse = stable.OwnHorseAhead();
    // An id other than the owned one is refused, and the refusal leaves the player free to mount
    // the right horse next.
    EXPECT_FALSE(s.MountHorse(horse.horseId + 2));
    EXPECT_EQ(s.statusMessage, "This horse must be purchased from the stable keeper.");
    ASSERT_TRUE(s.MountHorse(horse.horseId)) << s.statusMessage;
    EXPECT_TRUE(s.horse.mounted);
    // While ridden, the horse's own entity changes its visual kind and stops colliding; both are
    // reversed on dismounting.
    EXPECT_EQ(horse.visual.kind, 0);
    EXPECT_FALSE(horse.collidable);
    // Riding raises the player by 1 unit, from 1.65 to 2.65. Scale and height change together, so
    // the body still reaches down to the ground.
    EXPECT_FLOAT_EQ(stable.Body().scale.y, 2.65f);
    EXPECT_FLOAT_EQ(stable.Body().position.localY, kHorseGround + 2.65f);
    EXPECT_EQ(s.statusMessage, "Mounted - E to dismount");

    // Each press of forward raises the gait by one; the horse settles on the
    // gait's speed: 2, 4, 6 and 8.4 units per second.
    EXPECT_NEAR(stable.Ride(0.0f, 1.0f), 0.0, 1e-6);
    for (int gait = 1; gait <= 4; ++gait) {
        stable.Ride(1.0f, 0.05f);
        // Letting go is what makes the next push count as a new press, and 3 s lets the speed
        // settle before it is measured.
        stable.Ride(0.0f, 3.0f);
        EXPECT_EQ(s.horseRiding.gait, gait);
        EXPECT_FLOAT_EQ(s.horseRiding.speed, HorseRiding::kGaitSpeeds[gait]);
        // At a settled speed, the distance covered in one second equals the speed: 6 units at gait
        // 3.
        EXPECT_NEAR(stable.Ride(0.0f, 1.0f), HorseRiding::kGaitSpeeds[gait], 0.05) << "gait " << gait;
    }
    stable.Ride(-1.0f, 0.05f);
    stable.Ride(0.0f, 0.05f);
    stable.Ride(-1.0f, 0.05f);  // two quick presses: two steps down
    EXPECT_EQ(s.horseRiding.gait, 2);

    // Galloping north into the water: stopped dead on the shore.
    stable.Ride(1.0f, 1.0f);
    // Even at gait 2's 4 units per second, 40 s would cover 160 units, more than the 150 from the
    // start to the shore, so the ride is long enough to meet the water.
    stable.Ride(0.0f, 40.0f);
    EXPECT_EQ(s.horseRiding.gait, 0);
    EXPECT_EQ(s.horseRiding.speed, 0.0f);
    EXPECT_GE(stable.Body().position.WorldZ(), kShoreZ);
    // The record takes the rider's place on the map but the ground's height, not the raised height
    // of the rider.
    EXPECT_EQ(s.horse.position, [&] {
        WorldPosition p = stable.Body().position;
        p.localY = kHorseGround;
        return p;
    }());

    // A wall on the horse's right: the rider gets off at the next spot round.
    const WorldPosition at = stable.Body().position;
    // The rider faces north, so right is +x, and the wall covers the spot 2.2 units out at 90
    // degrees, where the rider would otherwise step down.
    StaticBox wall;
    wall.centre = at;
    wall.centre.Offset(Vec3{2.2f, 0.0f, 0.0f});
    wall.centre.localY = kHorseGround + 1.0f;
    wall.size = Vec3{1.0f, 2.0f, 1.0f};
    s.world.AddStaticBox(wall);
    ASSERT_TRUE(s.DismountHorse()) << s.statusMessage;
    EXPECT_FALSE(s.horse.mounted);
    EXPECT_EQ(s.statusMessage, "Dismounted - your horse is beside you");
    EXPECT_EQ(horse.visual.kind, 7);
    EXPECT_TRUE(horse.collidable);
    Vec3 d;
    ASSERT_TRUE(horse.position.DeltaTo(stable.Body().position, d));
    // Angles run clockwise from north in steps of 22.5 degrees. At 112.5 the spot is x = 2.2 *
    // 0.924 = 2.03 and z = 2.2 * 0.383 = 0.84, to the right and slightly behind.
    const float k1 = (90.0f + 22.5f) * 3.14159265f / 180.0f;
    EXPECT_NEAR(d.x, 2.2f * std::sin(k1), 1e-3f);
    EXPECT_NEAR(d.z, -2.2f * std::cos(k1), 1e-3f);
    EXPECT_FLOAT_EQ(stable.Body().scale.y, 1.65f);
    EXPECT_EQ(s.horse.position, horse.position);
}

TEST(GameSessionHorses, SavedHorseMustStillFitTheWorld) {
    Stable stable;
    GameSession& s = *stable.session;
    EXPECT_NO_THROW(s.ValidateSavedHorse());  // none owned
    stable.OwnHorseAhead();
    EXPECT_NO_THROW(s.ValidateSavedHorse());
    s.horse.position = PositionAtWorld(0.0, -180.0, 1.0f);
    // Caught by hand, since EXPECT_THROW would check the type but not which rule refused the
    // horse.
    try {
        s.ValidateSavedHorse();
        ADD_FAILURE() << "a horse in the water passed";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Saved horse is outside dry land");
    }
    // The id is rebuilt to match the new building, so only the kind of building is wrong. The
    // horse still stands in the water, and the other message shows that the stable is checked
    // before the land.
    s.horse.stable = stable.buildings.generalStore;
    s.horse.id = StableHorseId(s.horse.stable, 0);
    try {
        s.ValidateSavedHorse();
        ADD_FAILURE() << "a horse of a general store passed";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Saved horse stable or identity no longer exists");
    }
}

}  // namespace
}  // namespace vantrel
