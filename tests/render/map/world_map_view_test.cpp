#include "render/map/world_map_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unordered_set>

#include "core/math/hash.h"
#include "tests/support/gl_test_window.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

using testing::GlTest;
using MapColour = std::array<int, 3>;

// Settlement shaping that lifts the whole map to the palest land colour.
class RaiseEverything : public SettlementTerrain {
public:
    float ClearingWeight(const WorldPosition&, float*) const override { return 0.0f; }
    float ShapedHeightAt(const WorldPosition&, float natural) const override { return natural + 100.0f; }
    float RefineShapedHeight(const WorldPosition&, float height) const override { return height; }
    bool IsWalkableSquare(const WorldPosition&, float) const override { return true; }
};

class NoClearing : public DungeonTerrain {
public:
    float ClearingWeight(const WorldPosition&, float*) const override { return 0.0f; }
};

// The world position whose marker lands on the centre of pixel (x, y) of a
// panel at (0, 0) with side 360 showing the whole map.
WorldPosition AtPixel(int x, int y) {
    return WorldPosition::FromWorldXZ(((x + 0.5) / 360.0 - 0.5) * kMacroMapSize,
                                      ((y + 0.5) / 360.0 - 0.5) * kMacroMapSize);
}

class WorldMapViewTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        glViewport(0, 0, 640, 360);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 640, 360, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override {
        view_.ReleaseTexture();
        GlTest::TearDown();
    }
    MapColour Texel(int row, int column) {
        std::vector<uint8_t> texels(static_cast<size_t>(kMacroSamples) * kMacroSamples * 3);
        glBindTexture(GL_TEXTURE_2D, view_.Texture());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        const size_t i = (static_cast<size_t>(row) * kMacroSamples + column) * 3;
        return {texels[i], texels[i + 1], texels[i + 2]};
    }
    // UI point (x, y), y downward, in the 640 x 360 bottom-left of the window.
    static MapColour At(int x, int y) {
        uint8_t p[4] = {};
        glReadPixels(x, 359 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    WorldMapView view_;
};

TEST_F(WorldMapViewTest, TextureFollowsTheWorldsIdentity) {
    MacroWorld flat(7, 5, true);  // all heights 0
    view_.Draw(flat, {}, 0, 0, 360, 640, 360);
    ASSERT_NE(view_.Texture(), 0u);
    EXPECT_EQ(Texel(0, 0), (MapColour{72, 105, 62}));
    EXPECT_EQ(Texel(2047, 2047), (MapColour{72, 105, 62}));

    // Site shaping changes the heights of the same seed: the picture follows.
    flat.ShapeForSettlements(std::make_shared<RaiseEverything>());
    view_.Draw(flat, {}, 0, 0, 360, 640, 360);
    EXPECT_EQ(Texel(1000, 5), (MapColour{220, 218, 183}));

    // Another seed is another world.
    const MacroWorld other(8, 5, true);
    view_.Draw(other, {}, 0, 0, 360, 640, 360);
    EXPECT_EQ(Texel(1000, 5), (MapColour{72, 105, 62}));
}

TEST_F(WorldMapViewTest, PanningPastTheEdgeLeavesThePanelEmptyAndKeepsTheCross) {
    const MacroWorld flat(7, 5, true);
    view_.customView = true;
    view_.zoom = 4.0;
    view_.centreU = 0.95;
    view_.centreV = 0.5;
    // The view spans u 0.825 to 1.075: the map ends 0.175 / 0.25 of the way across.
    const WorldPosition player = WorldPosition::FromWorldXZ((0.9 - 0.5) * kMacroMapSize, 0.0);  // u 0.9
    view_.Draw(flat, player, 100, 0, 200, 640, 360);
    const MapColour land{72, 105, 62};
    EXPECT_EQ(At(110, 20), land);
    EXPECT_EQ(At(235, 20), land);       // u = 1.0 lies at x 100 + 0.7 x 200 = 240
    EXPECT_EQ(At(245, 20), (MapColour{0, 0, 0}));
    EXPECT_EQ(At(295, 150), (MapColour{0, 0, 0}));
    // Nothing outside the panel.
    EXPECT_EQ(At(95, 20), (MapColour{0, 0, 0}));
    EXPECT_EQ(At(150, 205), (MapColour{0, 0, 0}));
    // The cross at u 0.9 (x 160), v 0.5 (y 100): orange arms over black outlines.
    const auto orangeNear = [](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const MapColour c = At(x + dx, y + dy);
                if (c[0] == 255 && std::abs(c[1] - 77) <= 1 && std::abs(c[2] - 38) <= 1) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(orangeNear(160 + 4, 100));
    EXPECT_TRUE(orangeNear(160, 100 - 4));
    EXPECT_FALSE(orangeNear(160 + 10, 100));
    EXPECT_EQ(At(160 + 12, 100), land);
}

// A flat map with a city of region 3, an independent village, one dungeon
// entrance and a major road; drawn whole into a 360 panel (marker scale 0.69).
class WorldMapOverlayTest : public WorldMapViewTest {
protected:
    WorldMapOverlayTest() : sites_(world_, CivilisationCounts{}) {
        const auto site = [](uint64_t id, WorldSiteKind kind, WorldPosition at, int32_t region) {
            WorldSite s;
            s.id = id;
            s.kind = kind;
            s.position = at;
            s.region = region;
            return s;
        };
        sites_.sites = {site(11, WorldSiteKind::City, AtPixel(90, 90), 3),
                        site(12, WorldSiteKind::Village, AtPixel(270, 90), -1)};
        Road road;
        road.major = true;
        road.points = {AtPixel(30, 300), AtPixel(330, 300)};
        sites_.roads = {road};
    }
    void DrawOverlay() {
        view_.Draw(world_, AtPixel(180, 200), &sites_, dungeons_, 0, 0, 360, 640, 360);
    }
    static bool Near(const MapColour& a, const MapColour& b) {
        for (int i = 0; i < 3; ++i) {
            if (std::abs(a[i] - b[i]) > 1) return false;
        }
        return true;
    }
    MacroWorld world_{7, 5, true};
    WorldSites sites_;
    std::vector<MapDungeonEntrance> dungeons_{{21, AtPixel(180, 90)}};
    const MapColour land_{72, 105, 62};
    const MapColour city_{255, 217, 38};
    const MapColour white_{255, 255, 255};
    const MapColour dungeon_{26, 20, 15};
    const MapColour road_{235, 227, 191};
};

TEST_F(WorldMapOverlayTest, MarkersByKindAndRegionEntrancesOnlyWithADungeonWorld) {
    DrawOverlay();
    EXPECT_TRUE(Near(At(90, 90), city_));
    EXPECT_TRUE(Near(At(92, 92), city_));  // a square of half-size 4g = 2.8
    EXPECT_TRUE(Near(At(270, 90), white_));
    EXPECT_EQ(At(180, 90), land_);  // no dungeon world yet
    EXPECT_TRUE(Near(At(180, 300), road_));
    EXPECT_EQ(At(180, 304), land_);

    world_.LevelForDungeons(std::make_shared<NoClearing>(), {}, 0.0);
    DrawOverlay();
    EXPECT_TRUE(Near(At(180, 90), dungeon_));
}

TEST_F(WorldMapOverlayTest, DiscoveredFilterKeepsOnlyDiscoveredDestinations) {
    world_.LevelForDungeons(std::make_shared<NoClearing>(), {}, 0.0);
    const uint64_t cityId = SiteDestinationId(11, 0);
    EXPECT_EQ(cityId, HashMix64(11 ^ HashMix64(TagValue("LOCATION"))) | 1);
    EXPECT_EQ(SiteDestinationId(21, kDestinationDungeon), HashMix64(21 ^ HashMix64(TagValue("LOCATIOT"))) | 1);
    struct Case {
        std::unordered_set<uint64_t> discovered;
        bool city, village, dungeon;
    };
    const std::vector<Case> cases = {
        {{}, false, false, false},
        {{cityId}, true, false, false},
        // A village is kind 2, and the id of another kind never matches.
        {{SiteDestinationId(12, 2), SiteDestinationId(11, 1)}, false, true, false},
        {{SiteDestinationId(21, kDestinationDungeon)}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.discovered.size());
        glClear(GL_COLOR_BUFFER_BIT);
        view_.discovered = &c.discovered;
        DrawOverlay();
        EXPECT_EQ(Near(At(90, 90), city_), c.city);
        EXPECT_EQ(Near(At(270, 90), white_), c.village);
        EXPECT_EQ(Near(At(180, 90), dungeon_), c.dungeon);
        // Roads and the player's cross ignore the filter.
        EXPECT_TRUE(Near(At(180, 300), road_));
        EXPECT_EQ(At(180, 200)[0], 255);
    }
    view_.discovered = nullptr;
}

TEST(SiteMarkerColourTest, TenRegionsThenWhite) {
    EXPECT_EQ(SiteMarkerColour(3), (std::array<float, 3>{1.0f, 0.85f, 0.15f}));
    EXPECT_EQ(SiteMarkerColour(0), (std::array<float, 3>{1.0f, 0.25f, 0.22f}));
    EXPECT_EQ(SiteMarkerColour(9), (std::array<float, 3>{0.6f, 0.6f, 1.0f}));
    EXPECT_EQ(SiteMarkerColour(-1), (std::array<float, 3>{1, 1, 1}));
    EXPECT_EQ(SiteMarkerColour(10), (std::array<float, 3>{1, 1, 1}));
}

}  // namespace
}  // namespace vantrel
