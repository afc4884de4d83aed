// The music category each drawn frame of the application posts, with the
// player standing outdoors and inside a dungeon, a temple, a castle and a
// house of a generated world, at noon and at night.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/shell/application.h"
#include "audio/music/music_thread.h"
#include "core/definitions/object_definitions.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "tests/rules/item_test_support.h"
#include "tests/session/generated_world_fixture.h"
#include "tests/support/gl_test_window.h"
#include "ui/screens/front_end.h"

namespace vantrel {
namespace {

// A GL fixture, because every check below follows a real RenderFrame call.
class ApplicationMusic : public testing::GlTest {};

TEST_F(ApplicationMusic, EachFramePostsThePlacesCategory) {
    testing::GeneratedWorld world(20261215);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vantrel_music_" + std::to_string(getpid()));
    Application app(ObjectDefinitionRegistry::BuiltIn(), dir / "saves", {}, testing::GameItems(), false, {});
    FrontEndState& state = app.Screens();
    // Only the session moves into the application. The settlements and dungeons stay in world and
    // are still read below.
    state.runningGame = std::move(world.session);
    state.mode = AppMode::Playing;
    GameSession& s = *state.runningGame;

    // Gives the first building of the kind that has an interior, or 0 when there is none. The loop
    // asserts on that 0 before trying to enter.
    const auto building = [&](int32_t kind) -> uint64_t {
        for (const SettlementBuilding& b : world.settlements->buildings) {
            if (b.kind == kind && b.HasInterior()) return b.id;
        }
        return 0;
    };
    // The table below calls front() on this list, which must not be empty.
    ASSERT_FALSE(world.dungeons->Sites().empty());
    struct Case {
        const char* place;
        SpaceKey key;
        const char* day;
        const char* night;
    };
    const Case cases[] = {
        {"outdoors", {0, 0}, "Day", "Night"},
        {"dungeon", {kSpaceKindDungeon, world.dungeons->Sites().front().id}, "Dungeons", "Dungeons"},
        {"temple", {kSpaceKindBuilding, building(kBuildingTemple)}, "Temples", "Temples"},
        {"castle", {kSpaceKindBuilding, building(kBuildingCastle)}, "Castles", "Castles"},
        {"house", {kSpaceKindBuilding, building(kBuildingHouse)}, "Houses_Taverns_Shops", "Houses_Taverns_Shops"},
        {"inn", {kSpaceKindBuilding, building(kBuildingInn)}, "Houses_Taverns_Shops", "Houses_Taverns_Shops"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        // Kind 0 stands for outdoors, where there is nothing to enter or leave.
        if (c.key.kind != 0) {
            ASSERT_NE(c.key.id, 0u);
            ASSERT_TRUE(s.EnterInterior(c.key, -1)) << s.statusMessage;
        }
        // Noon, then 23:00 below, with a frame drawn after each change because the category is
        // posted by the frame. Only the outdoor row expects two different answers.
        s.clock.second = 12 * 3600;
        app.RenderFrame();
        EXPECT_EQ(MusicThread::RequestedCategory(), c.day);
        s.clock.second = 23 * 3600;
        app.RenderFrame();
        EXPECT_EQ(MusicThread::RequestedCategory(), c.night);
        // Back outdoors, so that the next place is entered from the same start.
        if (c.key.kind != 0) {
            ASSERT_TRUE(s.ExitInterior(-1)) << s.statusMessage;
        }
    }
    // While a world loads the music is the daytime one.
    state.mode = AppMode::Loading;
    // The last case left the clock at 23:00 with the player outdoors, where a frame in play posts
    // "Night". Getting "Day" here shows that the loading mode decides, not the hour.
    app.RenderFrame();
    EXPECT_EQ(MusicThread::RequestedCategory(), "Day");
    // The session goes first, while the application and the generated world it came from still
    // exist.
    state.runningGame.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vantrel
