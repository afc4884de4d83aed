// What the streamer makes of a generated world's resident tiles beyond the
// tile content: a stable's paddock fence and the carriage horses' size.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/art/character_art_registry.h"
#include "core/definitions/object_definitions.h"
#include "core/world/world.h"
#include "sites/building/building_exterior.h"
#include "streaming/streamer/tile_streamer.h"
#include "tests/content/dressing/support/content_test_world.h"
#include "tests/support/character_art_fixture.h"

namespace vantrel {
namespace {

using testing::ContentTestWorld;
using testing::SharedContentWorld;

struct Streamed {
    World world;
    TileStreamer streamer;
    explicit Streamed(const ContentTestWorld& w) : streamer(world, ObjectDefinitionRegistry::BuiltIn(), w.macro->Seed()) {
        const MacroWorld* macro = w.macro.get();
        const WorldSites* sites = w.sites.get();
        world.groundHeight = [macro, sites](const WorldPosition& p) { return macro->GroundHeight(p, sites); };
        streamer.SetMacroWorld(w.macro.get());
        streamer.SetWorldSites(w.sites.get());
    }
};

const SettlementBuilding* FirstStable(const SettlementWorld& s) {
    for (const Settlement& settlement : s.settlements) {
        if (settlement.stableIndex >= 0) return &s.buildings.at(static_cast<size_t>(settlement.stableIndex));
    }
    return nullptr;
}

// The fence stands around the paddock of a resident stable: one solid
// timber box per part, attached to the stable's structure, and a body
// walking at it from outside is stopped at the rails.
TEST(GeneratedTileEntities, AStablesPaddockIsFenced) {
    const ContentTestWorld& w = SharedContentWorld();
    const SettlementBuilding* stable = FirstStable(*w.settlements);
    ASSERT_NE(stable, nullptr);
    Streamed s(w);
    ASSERT_TRUE(s.streamer.LoadAround(stable->paddockCentre));

    const Entity* structure = nullptr;
    for (const auto& e : s.world.Entities()) {
        if (!e->retired && e->definitionId == "settlement_exterior" &&
            WorldPosition::PlanarDistance(e->position, stable->position) < 0.01) {
            structure = e.get();
        }
    }
    ASSERT_NE(structure, nullptr);
    const std::vector<ShellBox> parts = PaddockFenceParts(*stable);
    ASSERT_FALSE(parts.empty());
    size_t fence = 0;
    for (const auto& e : s.world.Entities()) {
        if (e->retired || e->parentId != structure->id || e->visual.material != "dungeon_timber") continue;
        ++fence;
        EXPECT_EQ(e->visual.kind, 1);
        EXPECT_TRUE(e->collidable);
        EXPECT_TRUE(e->solid);
    }
    EXPECT_EQ(fence, parts.size());

    // From 4 units beyond the back rails towards the paddock centre, at hip
    // height: the rails stop the ray, and a body cannot stand in them.
    const float side = std::fmod(stable->rotation, 360.0f) == 180.0f ? -1.0f : 1.0f;  // the back is +z unless turned
    WorldPosition outside = stable->paddockCentre;
    outside.Offset({0.0f, 1.05f, side * (stable->paddockDepth / 2.0f + 4.0f)});
    ASSERT_TRUE(outside.Normalize());
    Ray ray;
    ray.originX = outside.localX;
    ray.originY = outside.localY;
    ray.originZ = outside.localZ;
    ray.dirZ = -side;
    ray.tile = outside.Tile();
    RayHit hit;
    ASSERT_TRUE(s.world.RayCast(ray, 8.0f, hit, MakeQueryFilter(0, QueryMode::Solid)));
    EXPECT_NEAR(hit.distance, 4.0f - 0.09f, 0.05f);
    const Entity* struck = s.world.FindEntity(hit.id);
    ASSERT_NE(struck, nullptr);
    EXPECT_EQ(struck->parentId, structure->id);
}

// The carriage horses take their size from the horse art: frame size x 2.1
// / reference height, as the texture loader measured them.
TEST(GeneratedTileEntities, CarriageHorsesAreAsTallAsTheHorseArtSays) {
    const ContentTestWorld& w = SharedContentWorld();
    const TravelStop* stop = nullptr;
    for (const TravelStop& t : w.settlements->travelStops) {
        if (t.port == 0) {
            stop = &t;
            break;
        }
    }
    ASSERT_NE(stop, nullptr);
    testing::LoadShippedCharacterArt();
    CharacterAppearance& art = CharacterArtRegistry::Instance().MutableAppearance("horse");
    art.cropWidth = 90;
    art.cropHeight = 70;
    art.referenceHeight = 60;
    Streamed s(w);
    ASSERT_TRUE(s.streamer.LoadAround(stop->pad));
    size_t horses = 0;
    for (const auto& e : s.world.Entities()) {
        if (e->retired || e->visual.spriteSet != "civilian/horse") continue;
        ++horses;
        EXPECT_FLOAT_EQ(e->visual.spriteWidth, 90.0f * 2.1f / 60.0f);
        EXPECT_FLOAT_EQ(e->visual.spriteHeight, 70.0f * 2.1f / 60.0f);
    }
    EXPECT_GE(horses, 2u);
}

}  // namespace
}  // namespace vantrel
