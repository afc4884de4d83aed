// A new game built as the game builds it: terrain, layout, settlements,
// dungeons, townspeople, history, the first tiles and the distant landscape.
// Building a world takes seconds, so this file builds one per process and
// checks everything about it in one test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "content/catalogue/terrain_material_set.h"
#include "core/math/digest.h"
#include "core/progress/generation_progress.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/settlement/settlement_world.h"
#include "sites/dungeon/dungeon_digest.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/population/settlement_population.h"
#include "sites/settlement/settlement_digest.h"
#include "streaming/streamer/tile_streamer.h"
#include "streaming/water/tile_water.h"
#include "tests/rules/item_test_support.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"
#include "tests/support/world_build_digest.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/civilisation/world_sites_digest.h"
#include "worldgen/history/world_history.h"
#include "worldgen/terrain/macro_world.h"
#include "worldgen/terrain/macro_world_digest.h"

namespace vantrel {
namespace {

constexpr uint64_t kWorldSeed = 0x5EED0F3A11CE5EEDull;

std::string Hex(uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64 "ull", v);
    return text;
}

struct BuiltWorld {
    testing::LogLines log;
    std::vector<std::string> stages;
    double fraction = 0.0;
    std::unique_ptr<GameSession> session;
};

BuiltWorld& NewGame() {
    static BuiltWorld built = [] {
        BuiltWorld w;
        testing::LoadShippedCharacterArt();
        GenerationProgress progress;
        progress.callback = [&w](const GenerationProgress& p) {
            if (w.stages.empty() || w.stages.back() != p.stage) w.stages.push_back(p.stage);
        };
        ProgressSinkScope scope(&progress);
        SavedGame saved;
        saved.seed = kWorldSeed;
        w.session = std::make_unique<GameSession>(ObjectDefinitionRegistry::BuiltIn(), saved, w.log.Hook(),
                                                  testing::GameItems(), true, true, true);
        w.fraction = progress.fraction;
        return w;
    }();
    return built;
}

TEST(WorldBuild, ANewGameStartsAtTheFirstSiteInAFinishedWorld) {
    BuiltWorld& built = NewGame();
    GameSession& s = *built.session;

    // The stages in build order, and the bar at its end.
    for (const char* stage : {"Generating terrain", "Fabricating settlements", "Placing wilderness dungeons",
                              "Generating population", "Generating recorded history",
                              "Finalizing player and resident tiles", "Preparing distant landscape"}) {
        EXPECT_NE(std::find(built.stages.begin(), built.stages.end(), stage), built.stages.end()) << stage;
    }
    EXPECT_EQ(built.stages.back(), "Finalizing player and resident tiles");
    EXPECT_DOUBLE_EQ(built.fraction, 0.99);

    // Every stage is the world the generators make of this seed on their own,
    // whatever the thread count (recorded with one thread in the sites goldens).
    ASSERT_NE(s.macroWorld, nullptr);
    ASSERT_NE(s.sites, nullptr);
    ASSERT_NE(s.population, nullptr);
    ASSERT_NE(s.history, nullptr);
    EXPECT_TRUE(s.civilisationActive);
    EXPECT_EQ(Hex(HeightMapDigest(s.macroWorld->Heights())), Hex(0x2696ad9fa2e39d00ull));
    EXPECT_EQ(Hex(WorldSitesDigest(*s.sites)), Hex(0xf7886d1b82c863cdull));
    EXPECT_EQ(Hex(SettlementWorldDigest(*SettlementWorldOf(*s.macroWorld))), Hex(0x0145481dce19d3aeull));
    EXPECT_EQ(Hex(DungeonWorldDigest(*DungeonWorldOf(*s.macroWorld))), Hex(0xf9770b800db990c7ull));
    EXPECT_EQ(Hex(WorldHistoryDigest(*s.history)), Hex(0x508020fecf0f3968ull));
    // The first tiles are built on the main thread alone.
    EXPECT_EQ(s.streamer.ResidentTiles().size(), 25u);
    EXPECT_EQ(Hex(testing::ResidentTilesDigest(s.streamer, s.world)), Hex(0x25324d2de551fc32ull));
    ASSERT_NE(s.distantLandscape, nullptr);

    // The player: 2.7 toward -z from the first site, standing on the ground,
    // at 08:00 on day 0, in a tile the streamer holds.
    const Entity* body = s.world.FindEntity(s.playerId);
    ASSERT_NE(body, nullptr);
    const WorldPosition& site = s.sites->sites.front().position;
    EXPECT_NEAR(body->position.WorldX(), site.WorldX(), 1e-3);
    EXPECT_NEAR(body->position.WorldZ(), site.WorldZ() - 2.7, 1e-3);
    EXPECT_NEAR(body->position.localY, s.world.groundHeight(body->position) + 1.65f, 1e-3f);
    EXPECT_EQ(s.clock.day, 0);
    EXPECT_EQ(s.clock.second, 28800u);
    EXPECT_NE(s.streamer.FindResidentTile(body->position.Tile()), nullptr);
    EXPECT_EQ(s.outdoorPosition, body->position);
    EXPECT_FALSE(s.restoring);

    // Townspeople wear the appearances the session keeps; guards wear none.
    size_t dressed = 0;
    for (const auto& [id, person] : s.population->Identities()) {
        const auto kept = s.civilianAppearances.find(id);
        if (person.postKind == kPostGuard || person.role == kRoleGuard) {
            EXPECT_EQ(kept, s.civilianAppearances.end());
            continue;
        }
        ASSERT_NE(kept, s.civilianAppearances.end());
        EXPECT_EQ(person.appearanceSet, kept->second);
        ++dressed;
    }
    EXPECT_GT(dressed, 0u);
    EXPECT_FALSE(s.travelDestinations.empty());
    EXPECT_NE(std::find_if(built.log.lines.begin(), built.log.lines.end(),
                           [](const std::string& line) { return line.rfind("History validated: ", 0) == 0; }),
              built.log.lines.end());
    EXPECT_EQ(built.log.lines.back(), "ItemStore restored: 0 items, next ID 1");

    // The world can be saved the moment play begins.
    SavedGame snapshot;
    s.CaptureSavedGame(snapshot);
    std::string message;
    EXPECT_TRUE(snapshot.Validate(message, testing::GameItems())) << message;
}

// Six plain 64 x 64 terrain materials: enough for the tile worker to compose.
std::shared_ptr<const TerrainMaterialSet> PlainMaterials() {
    auto set = std::make_shared<TerrainMaterialSet>();
    for (TerrainPixels& t : set->materials) {
        t.width = 64;
        t.height = 64;
        for (int texel = 0; texel < 64 * 64; ++texel) t.pixels.insert(t.pixels.end(), {90, 120, 60, 255});
    }
    return set;
}

SavedGame LoadedRecord() {
    SavedGame saved;
    saved.seed = kWorldSeed;
    return saved;
}

std::unique_ptr<GameSession> Load(const SavedGame& saved, testing::LogLines& log) {
    return std::make_unique<GameSession>(ObjectDefinitionRegistry::BuiltIn(), saved, log.Hook(), testing::GameItems(),
                                         true, true, false);
}

// Loaded games of the same world: the player comes back where the record
// left them, and what the record remembers comes with them.
TEST(WorldBuild, ALoadedGameReturnsWhereItWasSaved) {
    const GameSession& fresh = *NewGame().session;
    const SettlementWorld& towns = *SettlementWorldOf(*fresh.macroWorld);
    const auto house = std::find_if(towns.buildings.begin(), towns.buildings.end(),
                                    [](const SettlementBuilding& b) { return b.HasInterior(); });
    ASSERT_NE(house, towns.buildings.end());
    const Entity& start = *fresh.world.FindEntity(fresh.playerId);
    // Saved inside the house at a spot that is not on its floor.
    const auto offFloorInHouse = [&] {
        SavedGame saved = LoadedRecord();
        saved.spaceKind = kSpaceBuilding;
        saved.spaceId = house->id;
        saved.playerPosition = WorldPosition{0, 0, 500.0f, 1.65f, 500.0f};
        return saved;
    };

    {
        // Saved outdoors standing 3 units above the ground (a bridge), with
        // a wolf's last place and an item left in a house.
        SCOPED_TRACE("outdoors on a bridge");
        SavedGame saved = LoadedRecord();
        saved.playerPosition = start.position;
        saved.playerPosition.localY += 3.0f;
        saved.playerYaw = 90.0f;
        saved.creaturePlacements = {{77, start.position, 45.0f}};
        saved.items = {{1, "bow", 1, 0, "", 0.0f}};
        saved.nextItemId = 2;
        saved.worldItems = {{1, house->position, house->id}};
        testing::LogLines log;
        const auto s = Load(saved, log);
        const Entity* body = s->world.FindEntity(s->playerId);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->position, saved.playerPosition);
        EXPECT_FLOAT_EQ(body->yaw, 90.0f);
        EXPECT_EQ(s->outdoorPosition, saved.playerPosition);
        ASSERT_EQ(s->creaturePlacements.count(77), 1u);
        EXPECT_EQ(s->creaturePlacements.at(77).yaw, 45.0f);
        EXPECT_EQ(s->worldItems.at(1).spaceKey, house->id);

        // Destroyed while the tile worker prepares tiles and the distant
        // builder works: both stop before anything they read goes.
        s->streamer.StartWorker(PlainMaterials());
        WorldPosition far = body->position;
        far.tileX += 3;
        s->streamer.UpdateFocus(far);
        s->distantLandscape->SetCentre(far.Tile(), 12);
    }
    {
        // Saved inside the house at a spot that is not on its floor: the
        // player arrives at its entrance, and the log says so.
        SCOPED_TRACE("inside a house");
        const SavedGame saved = offFloorInHouse();
        testing::LogLines log;
        const auto s = Load(saved, log);
        ASSERT_NE(s->currentInterior, nullptr);
        EXPECT_EQ(s->currentInterior->Key(), (SpaceKey{kSpaceKindBuilding, house->id}));
        const Entity* body = s->CurrentWorld().FindEntity(s->ActivePlayerEntityId());
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(s->currentInterior->ContainsPosition(body->position));
        EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                            "Building floor migration: moved to the same building entrance"),
                  log.lines.end());
        EXPECT_FALSE(s->restoring);
    }
    {
        // Saved in a dungeon, then in a house, standing or crouching where a
        // creature or a townsperson of the place stands when it is built
        // again: the player comes back to that very spot; only the place
        // itself (walls, furniture) can stand in the way.
        SCOPED_TRACE("where an actor stands");
        const DungeonSite& dungeon = DungeonWorldOf(*fresh.macroWorld)->Sites().front();
        const SavedGame inHouse = offFloorInHouse();
        testing::LogLines log;
        const auto visit = Load(inHouse, log);
        std::set<int32_t> tried;
        for (const SpaceKey space : {SpaceKey{kSpaceKindDungeon, dungeon.id}, SpaceKey{kSpaceKindBuilding, house->id}}) {
            ASSERT_TRUE(visit->currentInterior == nullptr || visit->ExitInterior(-1));
            ASSERT_TRUE(visit->EnterInterior(space, -1));
            const InteriorSpace& here = *visit->currentInterior;
            const Entity* actor = nullptr;
            for (const auto& e : here.world.Entities()) {
                if (e != nullptr && !e->retired && e->type == EntityType::Creature && e->IsAlive()) actor = e.get();
            }
            if (actor == nullptr) continue;  // a house nobody is at home in
            for (const float eye : {1.65f, 0.825f}) {
                SavedGame saved;
                visit->CaptureSavedGame(saved);
                saved.refinement.stance = StanceRecord{false, eye < 1.0f, eye};
                saved.playerPosition = actor->position;
                saved.playerPosition.localY = here.FloorAt(actor->position) + eye;
                testing::LogLines again;
                std::unique_ptr<GameSession> loaded;
                ASSERT_NO_THROW(loaded = Load(saved, again)) << space.kind << " eye " << eye;
                ASSERT_NE(loaded->currentInterior, nullptr);
                const Entity* body = loaded->CurrentWorld().FindEntity(loaded->ActivePlayerEntityId());
                ASSERT_NE(body, nullptr);
                EXPECT_EQ(body->position, saved.playerPosition) << space.kind << " eye " << eye;
            }
            tried.insert(space.kind);
        }
        EXPECT_EQ(tried.count(kSpaceKindDungeon), 1u);
    }
    {
        // Saved while swimming up from under the sea: the load starts the
        // swim anew, so the saved game and the loaded one's own save agree.
        SCOPED_TRACE("swimming up");
        SavedGame underSea = LoadedRecord();
        underSea.playerPosition.tileX = -62;
        underSea.playerPosition.tileZ = -62;
        const float ground = fresh.macroWorld->GroundHeight(underSea.playerPosition, nullptr);
        const WaterProbeResult water = WaterProbe(*fresh.macroWorld, underSea.playerPosition, ground, false);
        ASSERT_GT(water.depth, 4.0f);
        underSea.playerPosition.localY = water.surfaceHeight - 2.0f;
        testing::LogLines log;
        const auto swimmer = Load(underSea, log);
        swimmer->locomotion.ascendHeld = true;
        for (int i = 0; i < 6; ++i) swimmer->UpdateSwimming(0.05f, 0.0f, 0.0f);
        ASSERT_GT(swimmer->locomotion.swimVelocity.y, 0.5f);
        SavedGame saved;
        swimmer->CaptureSavedGame(saved);
        testing::LogLines again;
        SavedGame resaved;
        Load(saved, again)->CaptureSavedGame(resaved);
        EXPECT_EQ(resaved.refinement.verticalSpeed, saved.refinement.verticalSpeed);
        EXPECT_EQ(resaved.playerPosition, saved.playerPosition);
    }
    {
        // Saved falling inside a house: building the house again on load
        // does not stop the fall the save recorded.
        SCOPED_TRACE("falling indoors");
        const SavedGame inHouse = offFloorInHouse();
        testing::LogLines log;
        const auto faller = Load(inHouse, log);
        ASSERT_NE(faller->currentInterior, nullptr);
        Entity* body = faller->CurrentWorld().FindEntity(faller->ActivePlayerEntityId());
        ASSERT_NE(body, nullptr);
        WorldPosition air = body->position;
        air.localY += 0.5f;
        body->SetPosition(air);
        faller->locomotion.verticalSpeed = -1.4f;
        SavedGame saved;
        faller->CaptureSavedGame(saved);
        ASSERT_EQ(saved.refinement.verticalSpeed, -1.4f);
        testing::LogLines again;
        SavedGame resaved;
        Load(saved, again)->CaptureSavedGame(resaved);
        EXPECT_EQ(resaved.refinement.verticalSpeed, saved.refinement.verticalSpeed);
        EXPECT_EQ(resaved.playerPosition, saved.playerPosition);
    }
    {
        // Up against the cellar's ceiling (a jump or a float), just under the
        // ground floor: the body is not lifted through the slab to the floor
        // above, neither while playing nor when the game is loaded; it falls
        // back to the cellar floor.
        SCOPED_TRACE("under the cellar's ceiling");
        const SavedGame inHouse = offFloorInHouse();
        testing::LogLines log;
        const auto below = Load(inHouse, log);
        ASSERT_NE(below->currentInterior, nullptr);
        const InteriorRect& main = below->currentInterior->interior.floors.front();
        Entity* body = below->CurrentWorld().FindEntity(below->ActivePlayerEntityId());
        ASSERT_NE(body, nullptr);
        WorldPosition top{0, 0, main.minX + 2.4f, -0.25f, main.maxZ - 2.0f};
        ASSERT_FALSE(below->CurrentWorld().IsBlockedAt(body->id, top, false));
        body->SetPosition(top);
        SavedGame saved;
        below->CaptureSavedGame(saved);
        testing::LogLines again;
        SavedGame resaved;
        Load(saved, again)->CaptureSavedGame(resaved);
        EXPECT_EQ(resaved.playerPosition, saved.playerPosition);

        float highest = top.localY;
        for (int i = 0; i < 60; ++i) {
            below->Update(0.05f, 0.0f, 0.0f);
            highest = std::max(highest, body->position.localY);
        }
        EXPECT_FLOAT_EQ(highest, top.localY);
        EXPECT_NEAR(body->position.localY, -4.0f + 1.65f, 0.01f);
    }
    {
        // Cancelled while the history is written: the exception leaves and
        // nothing is left running.
        SCOPED_TRACE("cancelled");
        GenerationProgress progress;
        progress.callback = [](const GenerationProgress& p) {
            if (p.stage == std::string("Generating recorded history")) throw GenerationCancelled();
        };
        ProgressSinkScope scope(&progress);
        testing::LogLines log;
        EXPECT_THROW(Load(LoadedRecord(), log), GenerationCancelled);
    }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

double AbsoluteSeconds(const GameClock& clock) { return static_cast<double>(clock.day) * 86400.0 + clock.second; }

// A walk to the nearest other city: the old game stays exactly as it was,
// the new one is later by the journey's time and stands on a loaded, dry,
// free spot within the arrival rings; a stale quote is refused.
TEST(WorldBuild, AJourneyOnFootBuildsTheGameAtTheDestination) {
    GameSession& s = *NewGame().session;
    const std::set<uint64_t> discovered = s.discoveredDestinations;
    const Entity& body = *s.world.FindEntity(s.playerId);
    const TravelDestination* target = nullptr;
    for (const TravelDestination& d : s.travelDestinations) {
        if (d.kind != kDestinationCity || discovered.count(d.id) != 0) continue;
        if (target == nullptr || WorldPosition::PlanarDistance(body.position, d.sitePosition) <
                                     WorldPosition::PlanarDistance(body.position, target->sitePosition)) {
            target = &d;
        }
    }
    ASSERT_NE(target, nullptr);
    s.discoveredDestinations.insert(target->id);

    TravelQuote quote;
    std::string reason;
    ASSERT_TRUE(s.QuoteJourney(target->id, kTravelWalking, quote, reason)) << reason;
    EXPECT_EQ(quote.price, 0u);
    EXPECT_GE(quote.seconds, 60u);

    SavedGame before;
    s.CaptureSavedGame(before);
    std::string message;
    TravelQuote stale = quote;
    stale.seconds += 1;
    EXPECT_EQ(s.Travel(stale, message), nullptr);
    EXPECT_EQ(message, "Journey changed; choose it again.");

    const std::unique_ptr<GameSession> next = s.Travel(quote, message);
    ASSERT_NE(next, nullptr) << message;
    EXPECT_TRUE(message.empty());
    SavedGame after;
    s.CaptureSavedGame(after);
    EXPECT_TRUE(before == after);

    EXPECT_DOUBLE_EQ(AbsoluteSeconds(next->clock), AbsoluteSeconds(s.clock) + static_cast<double>(quote.seconds));
    EXPECT_EQ(next->economy.gold, s.economy.gold);
    EXPECT_EQ(next->discoveredDestinations.count(target->id), 1u);
    const Entity* arrived = next->world.FindEntity(next->playerId);
    ASSERT_NE(arrived, nullptr);
    EXPECT_LE(WorldPosition::PlanarDistance(arrived->position, target->arrivalPoint), 7.01);
    EXPECT_NE(next->streamer.FindResidentTile(arrived->position.Tile()), nullptr);
    EXPECT_FALSE(next->world.IsBlockedAt(arrived->id, arrived->position, true));
    EXPECT_GT(arrived->position.localY, next->macroWorld->WaterLevel(arrived->position));

    s.discoveredDestinations = discovered;
}

}  // namespace
}  // namespace vantrel
