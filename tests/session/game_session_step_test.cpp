/*
 * Drives GameSession::Update with fixed steps and checks what a step moves: the clock, the notice,
 * the body, distant creatures, the listener, items in the world and the streamed tiles.
 * StepSession supplies a session with a body, and RunSteps repeats the step, twenty of 0.05 making
 * one real second. The clock, statusTimer and the body's position are the state most tests compare
 * before and after. A frozen session or an unusable dt must leave all three alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "actors/player/player_entity.h"
#include "session/game_session.h"
#include "streaming/streamer/tile_streamer.h"
#include "tests/streaming/support/streaming_fixture.h"
#include "worldgen/terrain/macro_world.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

// A flat session with the player standing at the origin.
std::unique_ptr<GameSession> StepSession(GameSession::LogHook log = {}) {
    // MakeFlatSession gives no player body, so one is created here and set at standing height; the
    // walking tests move it.
    auto session = MakeFlatSession(SavedGame(), std::move(log));
    session->playerId = CreatePlayerEntity(session->world);
    WorldPosition p;
    p.localY = kPlayerStandingHeight;
    session->world.FindEntity(session->playerId)->SetPosition(p);
    return session;
}

// Game seconds since the start of day 0.
int64_t GameSeconds(const GameSession& session) {
    return session.clock.day * 86400 + static_cast<int64_t>(session.clock.second);
}

// The defaults stand still for 0.05 s a step; pass `forward` to make the body walk.
void RunSteps(GameSession& session, int count, float dt = 0.05f, float forward = 0.0f) {
    for (int i = 0; i < count; ++i) session.Update(dt, forward, 0.0f);
}

TEST(SessionStep, TheTimeScaleSetsTheGameSecondsOfAStep) {
    // One real second is 60 game seconds at scale 1, and the scale multiplies that.
    for (const auto& [scale, seconds] : {std::pair{1.0f, 60}, std::pair{2.0f, 120}, std::pair{0.0f, 0}}) {
        auto session = StepSession();
        session->timeScale = scale;
        const int64_t before = GameSeconds(*session);
        session->Update(0.05f, 0.0f, 0.0f);
        // A single step at scale 2 gives 0.05 x 60 x 2 = 6 game seconds; the 19 steps after it
        // complete the second and bring the total to 120.
        if (scale == 2.0f) {
            EXPECT_EQ(GameSeconds(*session) - before, 6);  // one step
        }
        RunSteps(*session, 19);
        EXPECT_EQ(GameSeconds(*session) - before, seconds) << scale;
    }
    // At time scale 0 the clock stands while the player still walks.
    auto session = StepSession();
    session->timeScale = 0.0f;
    // A copy, not a reference, because the entity's own position changes as it walks.
    const WorldPosition start = session->world.FindEntity(session->playerId)->position;
    RunSteps(*session, 10, 0.05f, 1.0f);
    EXPECT_GT(WorldPosition::PlanarDistance(start, session->world.FindEntity(session->playerId)->position), 0.5);
    EXPECT_EQ(session->clock.second, 28800u);
}

// The first three cases freeze the session through its state, the last three leave the state alone
// and pass a dt that is no usable duration. The lambdas capture nothing, so they convert to the
// plain function pointer in the table.
TEST(SessionStep, FrozenStatesStopTheClockAndTheNotice) {
    const struct {
        const char* name;
        void (*freeze)(GameSession&);
        float dt;
    } cases[] = {
        {"dead", [](GameSession& s) { s.vitals.health = 0; }, 0.05f},
        {"conversation", [](GameSession& s) { s.conversationPartner = 9; }, 0.05f},
        {"bed", [](GameSession& s) { s.bedInUse = 3; }, 0.05f},
        {"nan", [](GameSession&) {}, std::numeric_limits<float>::quiet_NaN()},
        {"negative", [](GameSession&) {}, -0.01f},
        {"infinite", [](GameSession&) {}, std::numeric_limits<float>::infinity()},
    };
    // Half a second runs normally first, so the clock and the notice are already under way when
    // the freeze comes. The 100 steps after it would otherwise be 5 s: 300 game seconds, a walk,
    // and more than the 2 s the notice has left.
    for (const auto& c : cases) {
        auto session = StepSession();
        session->ShowErrorNotice("NO ITEM OR DOOR IN REACH");
        RunSteps(*session, 10);  // 0.5 s of the notice's 2.5
        c.freeze(*session);
        const GameClock clock = session->clock;
        const WorldPosition where = session->world.FindEntity(session->playerId)->position;
        RunSteps(*session, 100, c.dt, 1.0f);
        EXPECT_EQ(session->clock.day, clock.day) << c.name;
        EXPECT_EQ(session->clock.second, clock.second) << c.name;
        EXPECT_EQ(session->statusMessage, "NO ITEM OR DOOR IN REACH") << c.name;
        // Compared with a tolerance because ten float subtractions of 0.05 do not land exactly on
        // 2.
        EXPECT_NEAR(session->statusTimer, 2.0f, 1e-5f) << c.name;
        EXPECT_EQ(session->world.FindEntity(session->playerId)->position, where) << c.name;
    }

    // The notice shown before a conversation goes on with its time left.
    auto session = StepSession();
    session->ShowErrorNotice("NO ITEM OR DOOR IN REACH");
    // The 5 s of conversation are twice the notice's life and must cost it nothing. Afterwards 49
    // steps use 2.45 of the 2.5 s, so it is still up, and two more take it down.
    session->conversationPartner = 9;
    RunSteps(*session, 100);
    session->conversationPartner = 0;
    RunSteps(*session, 49);
    EXPECT_EQ(session->statusMessage, "NO ITEM OR DOOR IN REACH");
    RunSteps(*session, 2);  // fifty float steps of 0.05 leave a millionth of a second
    EXPECT_EQ(session->statusMessage, "");
}

// Zero is a valid dt, unlike a negative one, but it takes nothing off the timer and adds nothing
// to the clock; hence the exact comparison with 2.5.
TEST(SessionStep, AZeroStepRunsButLeavesTheNotice) {
    auto session = StepSession();
    session->ShowErrorNotice("CANNOT DROP HERE");
    RunSteps(*session, 5, 0.0f);
    EXPECT_EQ(session->statusTimer, 2.5f);
    EXPECT_EQ(session->clock.second, 28800u);
}

TEST(SessionStep, ANewNoticeShowsForItsOwnTime) {
    testing::LogLines log;
    auto session = StepSession(log.Hook());
    EXPECT_FALSE(session->ShowErrorNotice("first"));
    // One second of the first notice passes, leaving it 1.5. The second is still up after another
    // 2.45 s, so it got a full 2.5 of its own, not the remainder.
    RunSteps(*session, 20);
    EXPECT_FALSE(session->ShowErrorNotice("second"));
    RunSteps(*session, 49);
    EXPECT_EQ(session->statusMessage, "second");
    RunSteps(*session, 2);
    EXPECT_EQ(session->statusMessage, "");
    // Shown over many steps, but logged only once, when it is raised.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "second"), 1);
    // Without a log hook the notice still shows and still refuses.
    auto quiet = StepSession();
    // The argument is the very field the call sets, so a notice can be given the current message
    // again.
    EXPECT_FALSE(quiet->ShowErrorNotice(quiet->statusMessage));
    EXPECT_EQ(quiet->statusTimer, 2.5f);
}

// Beyond 64 units a wolf keeps its walk cycle through the session's step
// (its art reads well from afar); any other creature stands idle there.
TEST(SessionStep, AFarWolfWalksOnAndAFarGhostStandsIdle) {
    auto session = StepSession();
    // Both creatures are made alike, walking and 100 units away, so the sprite set is the only
    // thing that can make them differ. The world owns the entity; the returned pointer only looks
    // at it.
    const auto add = [&](const char* set) {
        auto far = std::make_unique<Entity>(EntityType::Creature);
        far->visual.spriteSet = set;
        far->visual.walking = 1;
        far->SetPosition(WorldPosition::FromWorldXZ(100.0, 0.0));
        Entity& added = *far;
        session->world.AddEntity(std::move(far));
        return &added;
    };
    const Entity* wolf = add("wolf");
    const Entity* ghost = add("ghost");
    session->Update(0.05f, 0.0f, 0.0f);
    EXPECT_EQ(wolf->visual.walking, 1);
    EXPECT_EQ(ghost->visual.walking, 0);
}

TEST(SessionStep, TheListenerHearsFromTheBody) {
    auto session = StepSession();
    // Null and -1 are values the hook would not report here, so the checks below also prove that
    // it was called within the step.
    const World* heard = nullptr;
    float yaw = -1.0f;
    session->listenerHook = [&](const World& level, const WorldPosition&, float y) {
        heard = &level;
        yaw = y;
    };
    session->world.FindEntity(session->playerId)->SetYaw(90.0f);
    session->Update(0.05f, 0.0f, 0.0f);
    EXPECT_EQ(heard, &session->world);
    EXPECT_EQ(yaw, 90.0f);
}

TEST(SessionStep, AVanishedWorldItemIsShownAgainInTheSameStep) {
    testing::LogLines log;
    auto session = StepSession(log.Hook());
    std::string error;
    const uint64_t id = session->itemStore.Create(session->itemRegistry, "dagger", 1, error);
    ASSERT_NE(id, 0u) << error;
    // worldItems keeps the lasting record of an item on the ground, liveWorldItems the entity that
    // shows it at the moment. Spawning by hand here accounts for the first log line.
    const WorldItemRecord record{id, {0, 0, 1.0f, 0.195f, -1.0f}, 0};
    session->worldItems[id] = record;
    const EntityID first = session->SpawnWorldItemEntity(record, session->itemStore.Find(id));

    // Counts spawns by the start of their log line, so rewording that message breaks this test.
    // rfind with position 0 only matches at the beginning.
    auto spawns = [&log] {
        return std::count_if(log.lines.begin(), log.lines.end(),
                             [](const std::string& line) { return line.rfind("Spawn world item ", 0) == 0; });
    };
    RunSteps(*session, 3);
    EXPECT_EQ(spawns(), 1);  // nothing vanished, nothing spawned
    EXPECT_EQ(session->liveWorldItems.at(id), first);

    // Removes the entity behind the session's back: the record stays, and the next step must
    // notice that no entity stands for it and spawn one under a new entity id.
    session->world.RetireEntity(first);
    session->world.PurgeRetired();
    session->Update(0.05f, 0.0f, 0.0f);
    EXPECT_EQ(spawns(), 2);
    ASSERT_EQ(session->liveWorldItems.count(id), 1u);
    EXPECT_NE(session->liveWorldItems.at(id), first);
    EXPECT_NE(session->world.FindEntity(session->liveWorldItems.at(id)), nullptr);
}

TEST(SessionStep, AnUnreadyTileHoldsThePlayerBack) {
    // Declared outside the inner block so that it outlives the session, whose streamer keeps a
    // pointer to it.
    MacroWorld macro(5, 1, true, 1);  // flat: every tile streams
    {
        SavedGame saved;
        saved.seed = 5;
        auto session = MakeFlatSession(saved);
        session->streamer.SetMacroWorld(&macro);
        session->playerId = CreatePlayerEntity(session->world);
        Entity& body = *session->world.FindEntity(session->playerId);
        const WorldPosition edge{2, 0, 63.9f, kPlayerStandingHeight, 0.0f};  // tile (3, 0) is not resident
        body.SetPosition(edge);
        body.SetYaw(90.0f);
        // Loads the tiles around (0, 0) before the worker starts, which makes the tile under the
        // body resident and leaves the next one to the east out.
        ASSERT_TRUE(session->streamer.LoadAround(WorldPosition{0, 0, 0.0f, kPlayerStandingHeight, 0.0f}));
        session->outdoorPosition = edge;
        session->streamer.StartWorker(testing::FlatMaterials());

        session->Update(0.05f, 1.0f, 0.0f);  // steps over the edge
        // The step is undone as a whole: the body is back exactly where it stood, and the streamer
        // counts the step as held back.
        EXPECT_EQ(body.position, edge);
        EXPECT_EQ(session->streamer.heldBackSteps, 1u);
        // The neighbourhood stays centred on the tile the body stands on:
        // the column two tiles behind it is still wanted and kept.
        EXPECT_NE(session->streamer.FindResidentTile(TileCoord{0, 0}), nullptr);
        EXPECT_NE(session->streamer.FindResidentTile(TileCoord{0, 2}), nullptr);
        // The counter goes up for each step held back, not once per stay at the edge.
        session->Update(0.05f, 1.0f, 0.0f);
        EXPECT_EQ(session->streamer.heldBackSteps, 2u);
        // Back on a resident tile the step keeps the last good position.
        body.SetYaw(270.0f);
        // Facing west the step ends on a resident tile, so the counter rests and outdoorPosition
        // follows the body again.
        session->Update(0.05f, 1.0f, 0.0f);
        EXPECT_EQ(session->streamer.heldBackSteps, 2u);
        EXPECT_EQ(session->outdoorPosition, body.position);
        EXPECT_LT(body.position.localX, edge.localX);
        // Ends the worker while the session and the macro world still exist.
        session->streamer.StopWorker();
    }
}

}  // namespace
}  // namespace vantrel
