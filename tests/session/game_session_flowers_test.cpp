/*
 * Checks picking wild flowers in one session over real terrain: what the view can target, the item
 * and the regrowth time a pick yields, and the count of flowers a tile can still supply. The tests
 * share a session that Field() builds once, so each puts back the walls, harvest records or loaded
 * tiles it changed; picked flowers stay in the pack. A finder chooses a flower with no close
 * neighbour, LookAt stands the player to face it, and the session is then asked for its target.
 * Finder pointers lead into a loaded tile's plants and last only while that tile stays loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "actors/player/player_entity.h"
#include "content/catalogue/decoration_asset.h"
#include "content/catalogue/decoration_lookup.h"
#include "content/catalogue/flower_catalogue.h"
#include "content/dressing/flora/tile_flora.h"
#include "core/world/static_box.h"
#include "session/game_session.h"
#include "tests/support/session_fixture.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// Used both for the saved game and for the density test in Load. The two must agree, or the search
// would judge another world's growth than the one loaded.
constexpr uint64_t kFlowerSeed = 5;

// Goes from the plant's variant through pick list 0 to an asset, then to the flower with that
// asset's id. Null means the plant is no flower, and the finders use it as that filter.
const FlowerVariant* FlowerOf(const FloraInstance& plant) {
    const DecorationAsset* asset = FloraPickListEntry(0, plant.variant);
    return asset != nullptr ? FindFlowerByDecorationId(asset->id) : nullptr;
}

// A session over real terrain without towns, loaded around a dry tile of
// thick growth; built once for the test program.
struct FlowerField {
    std::unique_ptr<GameSession> session;
    TileCoord tile;

    FlowerField() {
        SavedGame saved;
        saved.seed = kFlowerSeed;
        session = testing::MakeFlatSession(saved);
        MacroWorld& macro = session->GetMacroWorld();
        session->streamer.SetMacroWorld(&macro);
        session->playerId = CreatePlayerEntity(session->world);
        // The work is in the condition: rings 0 to 63 are tried until one loads. A ring without a
        // fit tile, or whose tile fails to load, passes the search to the next.
        for (int64_t r = 0; r < 64 && !Load(r); ++r) {
        }
    }

    // The first tile at ring r around (0, 0) that is dry, open and thickly
    // grown, loaded with its neighbours.
    bool Load(int64_t r) {
        const MacroWorld& macro = *session->macroWorld;
        for (int64_t z = -r; z <= r; ++z) {
            for (int64_t x = -r; x <= r; ++x) {
                // Keeps only the square's rim, since inner tiles belong to earlier rings. At r =
                // 1, eight of the nine tiles pass and (0, 0) is skipped.
                if (std::max(std::abs(x), std::abs(z)) != r) continue;
                const WorldPosition centre{x, z, 0.0f, 0.0f, 0.0f};
                if (!macro.IsDryLand(centre) || !macro.IsOpenGround(centre) ||
                    FloraDensityAt(kFlowerSeed, centre) < 0.5f)
                    continue;
                tile = {x, z};
                return session->streamer.LoadAround(centre);
            }
        }
        return false;
    }
};

// The static is built on the first call and shared by later ones, so state a test leaves behind
// reaches the tests that run after it in the same process.
FlowerField& Field() {
    static FlowerField field;
    return field;
}

// The first flower of the field's tile with no other flower within 3 units.
const FloraInstance* LoneFlower(const FlowerField& field) {
    const ResidentTile* tile = field.session->streamer.FindResidentTile(field.tile);
    if (tile == nullptr) return nullptr;
    const auto& plants = tile->flora[0].instances;
    for (const FloraInstance& plant : plants) {
        // Tiles reach 64 units from their centre, so a flower within 50 is at least 14 from an
        // edge. Flowers on neighbouring tiles, which this loop does not look at, cannot be within
        // 3 units.
        if (FlowerOf(plant) == nullptr || std::fabs(plant.position.localX) > 50.0f ||
            std::fabs(plant.position.localZ) > 50.0f)
            continue;
        bool alone = true;
        for (const FloraInstance& other : plants) {
            if (&other == &plant || FlowerOf(other) == nullptr) continue;
            alone = alone && WorldPosition::PlanarDistance(plant.position, other.position) > 3.0;
        }
        if (alone) return &plant;
    }
    return nullptr;
}

// Stands the body so that the flower's aim point lies `distance` units
// along its view, on the +z side, and aims the view at it.
void LookAt(GameSession& session, const FloraInstance& plant, float distance) {
    Entity& body = *session.world.FindEntity(session.playerId);
    // The aim point is half the plant's height above its foot, at most 0.3: 0.2 for a plant 0.4
    // tall, 0.3 for one 1.0 tall. `drop` is how far the eye is above that point.
    const float drop = kPlayerStandingHeight - std::min(plant.height * 0.5f, 0.3f);
    // The level leg of a right triangle whose long side is `distance`. With a drop of 1.2 and a
    // distance of 2.0 it is 1.6. A distance shorter than the drop would give no real root.
    const float across = std::sqrt(distance * distance - drop * drop);
    WorldPosition eye = plant.position;
    eye.localZ += across;
    eye.localY = plant.position.localY + kPlayerStandingHeight;
    // Carries a localZ past the tile's edge over to the next tile, which the test across an edge
    // depends on.
    eye.Normalize();
    body.SetPosition(eye);
    body.SetYaw(0.0f);
    // Positive pitch looks down, and the factor turns radians into degrees. A drop of 1.2 over 1.6
    // gives about 36.9.
    body.pitch = std::atan2(drop, across) * 57.29578f;
}

// A failed ASSERT in a helper returns from the helper only; the calling test is marked failed but
// runs on.
void SetClock(GameSession& session, int64_t day, int64_t second) { ASSERT_TRUE(session.clock.Restore(day, second)); }

TEST(SessionFlowers, APickedFlowerGivesItsItemAndGrowsBackAYearLater) {
    GameSession& s = *Field().session;
    const FloraInstance* plant = LoneFlower(Field());
    ASSERT_NE(plant, nullptr) << "no lone flower in the field";
    const FlowerVariant* flower = FlowerOf(*plant);
    SetClock(s, 10, 43200);
    LookAt(s, *plant, 2.4f);
    ASSERT_EQ(s.TargetedFlower(), plant);
    EXPECT_EQ(s.InteractionPrompt(), std::string("E Harvest ") + flower->display_name);

    // Not on horseback, not dead.
    s.horse.mounted = true;
    EXPECT_EQ(s.TargetedFlower(), nullptr);
    s.horse.mounted = false;
    s.vitals.health = 0;
    EXPECT_EQ(s.TargetedFlower(), nullptr);
    s.vitals.health = s.vitals.maxHealth;

    ASSERT_TRUE(s.Interact());
    EXPECT_EQ(s.statusMessage, std::string("Collected ") + flower->display_name);
    EXPECT_FLOAT_EQ(s.statusTimer, 3.0f);
    EXPECT_TRUE(s.IsFlowerHarvested(plant->seed));
    // Noon on day 10 is second 907200; 360 days of 86400 seconds are added, so the flower is due
    // at 32011200, which is noon on day 370.
    EXPECT_EQ(s.refinement.flowerRegrowth.at(plant->seed), 10.0 * 86400 + 43200 + 31104000.0);
    bool carried = false;
    for (const InventoryEntry& entry : s.inventory.List())
        carried = carried || s.itemStore.Find(entry.id)->definitionId == flower->item_id;
    EXPECT_TRUE(carried);

    // Gone from the view: nothing else lies in reach.
    EXPECT_EQ(s.TargetedFlower(), nullptr);
    EXPECT_FALSE(s.HarvestFlower());
    EXPECT_EQ(s.statusMessage, "No harvestable flower in reach.");

    // One second before the due time the flower is still gone; at the due second itself it is
    // back, so the limit is inclusive.
    SetClock(s, 370, 43199);
    EXPECT_TRUE(s.IsFlowerHarvested(plant->seed));
    SetClock(s, 370, 43200);
    EXPECT_FALSE(s.IsFlowerHarvested(plant->seed));
    EXPECT_EQ(s.TargetedFlower(), plant);
    ASSERT_TRUE(s.HarvestFlower());  // the old entry is pruned first
    // The new time counts from the second pick and comes to 63115200. An old entry left in place
    // would still read 32011200.
    EXPECT_EQ(s.refinement.flowerRegrowth.at(plant->seed), 370.0 * 86400 + 43200 + 31104000.0);
    s.refinement.flowerRegrowth.clear();
    s.harvestedFlowers.clear();
}

TEST(SessionFlowers, ReachEndsAtAWallAndAtTwoAndAHalfUnits) {
    GameSession& s = *Field().session;
    const FloraInstance* plant = LoneFlower(Field());
    ASSERT_NE(plant, nullptr);
    LookAt(s, *plant, 2.6f);
    EXPECT_EQ(s.TargetedFlower(), nullptr);
    LookAt(s, *plant, 2.0f);
    ASSERT_EQ(s.TargetedFlower(), plant);

    // The wall stands 1 unit from the flower towards the eye and rises from the plant's foot to 2
    // units above it, so it cuts the line of sight that worked just before.
    StaticBox wall;
    wall.centre = plant->position;
    wall.centre.localZ += 1.0f;
    wall.centre.localY += 1.0f;
    wall.size = {3.0f, 2.0f, 0.1f};
    s.world.AddStaticBox(wall);
    EXPECT_EQ(s.TargetedFlower(), nullptr);
    s.world.SetStaticBoxes({});
}

// A flower of a loaded tile so near its +z edge that LookAt from `distance`
// stands the eye on the next tile, with no other flower of either tile within
// 3 units.
const FloraInstance* FlowerAcrossAnEdge(const FlowerField& field, float distance) {
    const TileStreamer& streamer = field.session->streamer;
    for (const auto& [coord, tile] : streamer.ResidentTiles()) {
        const ResidentTile* next = streamer.FindResidentTile({coord.x, coord.z + 1});
        if (next == nullptr) continue;
        for (const FloraInstance& plant : tile.flora[0].instances) {
            // The same drop and level distance as in LookAt. A change to one must be made in both,
            // or the eye may not land on the next tile.
            const float drop = kPlayerStandingHeight - std::min(plant.height * 0.5f, 0.3f);
            const float across = std::sqrt(distance * distance - drop * drop);
            // The +z edge is at 64, and the extra 0.05 puts the eye clearly beyond it: with
            // `across` at 1.6 the flower needs a localZ of at least 62.4 5. The bound of 60 on
            // localX keeps side tiles more than 3 units off.
            if (FlowerOf(plant) == nullptr || std::fabs(plant.position.localX) > 60.0f ||
                plant.position.localZ + across < 64.05f)
                continue;
            bool alone = true;
            for (const ResidentTile* t : {&tile, next}) {
                for (const FloraInstance& other : t->flora[0].instances) {
                    if (&other == &plant || FlowerOf(other) == nullptr) continue;
                    alone = alone && WorldPosition::PlanarDistance(plant.position, other.position) > 3.0;
                }
            }
            if (alone) return &plant;
        }
    }
    return nullptr;
}

TEST(SessionFlowers, AFlowerIsPickedFromTheNextTileAcrossItsEdge) {
    GameSession& s = *Field().session;
    const FloraInstance* plant = FlowerAcrossAnEdge(Field(), 2.4f);
    ASSERT_NE(plant, nullptr) << "no lone flower at a tile's edge";
    LookAt(s, *plant, 2.4f);
    const Entity& body = *s.world.FindEntity(s.playerId);
    // Guards the point of the test: with the eye on the flower's own tile, the checks below would
    // pass without crossing an edge.
    ASSERT_EQ(body.position.Tile(), (TileCoord{plant->position.tileX, plant->position.tileZ + 1}));
    EXPECT_EQ(s.TargetedFlower(), plant);
    LookAt(s, *plant, 2.6f);
    EXPECT_EQ(s.TargetedFlower(), nullptr);
}

// What the session carries of each flower.
std::map<std::string, int32_t> FlowerCarried(const GameSession& session) {
    std::map<std::string, int32_t> carried;
    for (const InventoryEntry& entry : session.inventory.List()) {
        const ItemInstance* item = session.itemStore.Find(entry.id);
        if (FindFlowerByItemId(item->definitionId) != nullptr)
            carried[item->definitionId] += static_cast<int32_t>(item->quantity);
    }
    return carried;
}

TEST(SessionFlowers, CountsAreTheSameLoadedOrNotAndFollowThePickedFlower) {
    FlowerField& f = Field();
    GameSession& s = *f.session;
    const FloraInstance* plant = LoneFlower(f);
    ASSERT_NE(plant, nullptr);
    // Copied because the plant's tile is unloaded further down, after which `plant` must not be
    // read.
    const std::string id = FlowerOf(*plant)->item_id;
    const auto loaded = s.CountAvailableFlowers(f.tile);
    ASSERT_GT(loaded.count(id), 0u);

    LookAt(s, *plant, 2.0f);
    ASSERT_TRUE(s.HarvestFlower());
    // Out of the field and into the pack: the same number can be brought.
    EXPECT_EQ(s.CountAvailableFlowers(f.tile), loaded);
    // Counts include the pack, so taking the carried flowers out leaves those still standing. Say
    // 5 stand and 1 is carried: 6 before the pick, 4 + 2 = 6 after it, and 4 here.
    auto field = loaded;
    for (const auto& [carried, n] : FlowerCarried(s)) field[carried] -= n;
    // Maps compare by their entries, so a kind left at 0 would differ from one that is absent.
    std::erase_if(field, [](const auto& entry) { return entry.second == 0; });

    // Built on the spot, far from the loaded tiles: the same field.
    const TileCoord far{f.tile.x + 20, f.tile.z};
    ASSERT_TRUE(s.streamer.LoadAround(WorldPosition{far.x, far.z, 0.0f, 0.0f, 0.0f}));
    ASSERT_EQ(s.streamer.FindResidentTile(f.tile), nullptr);
    EXPECT_EQ(s.CountAvailableFlowers(f.tile), loaded);
    s.harvestedFlowers.clear();  // a later game: only the regrowth time keeps it picked
    EXPECT_EQ(s.CountAvailableFlowers(f.tile), loaded);
    s.refinement.flowerRegrowth.clear();
    // Once the regrowth time is gone the picked flower stands again while its item stays in the
    // pack, so the total rises by one: 4 + 2 + 1 = 7 in the example above.
    auto grown = field;
    for (const auto& [carried, n] : FlowerCarried(s)) grown[carried] += n;
    ++grown[id];
    EXPECT_EQ(s.CountAvailableFlowers(f.tile), grown);
    // Brings the shared tile back for other tests; LoneFlower returns null while it is not loaded.
    ASSERT_TRUE(s.streamer.LoadAround(WorldPosition{f.tile.x, f.tile.z, 0.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace vantrel
