/*
 * Covers a session that has no roster: switching and roster hits are refused, yet work run under
 * any id still happens once. Further tests cover the exchange of level actor state, the callbacks
 * bound to an interior and the error notice. Each builds its own flat session.
 */
#include <gtest/gtest.h>

#include <functional>

#include "session/game_session.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

TEST(SessionRoster, WithoutARosterTheSessionIsItsOneCharacter) {
    const auto session = MakeFlatSession();
    EXPECT_TRUE(session->RosterCharacterIds().empty());
    EXPECT_FALSE(session->SwitchActiveCharacter(0));
    EXPECT_FALSE(session->SwitchActiveCharacter(42));
    for (EntityID entity : {0u, 1u, 77u}) EXPECT_FALSE(session->HitRosterCharacter(entity, 10));
    EXPECT_EQ(session->activeCharacterId, 0u);
    EXPECT_EQ(session->ActivePlayerEntityId(), session->playerId);

    for (uint64_t id : {uint64_t{0}, uint64_t{5}, ~uint64_t{0}}) {
        int calls = 0;
        session->RunAsCharacter(id, session->world, [&calls] { ++calls; });
        EXPECT_EQ(calls, 1) << id;
    }
    // The empty function is still called, so the standard library's exception reaches the caller.
    EXPECT_THROW(session->RunAsCharacter(1, session->world, std::function<void()>()), std::bad_function_call);
}

TEST(SessionRoster, LevelActorBlockSwapsWhole) {
    const auto session = MakeFlatSession();
    session->level.trackedHumans[9] = 3;
    LevelActorBlock other;
    other.encounterNumbers[4] = 2;
    other.residentClock.day = 5;
    session->SwapLevelActorState(other);
    EXPECT_EQ(session->level.encounterNumbers.at(4), 2u);
    EXPECT_EQ(session->level.residentClock.day, 5);
    EXPECT_TRUE(session->level.trackedHumans.empty());
    EXPECT_EQ(other.trackedHumans.at(9), 3u);
    // The swap goes both ways: other now holds the second the session's clock had before, 28800 or
    // 8 times 3600.
    EXPECT_EQ(other.residentClock.second, 28800u);
}

TEST(SessionRoster, InteriorCallbacksLetEveryBodyObserve) {
    const auto session = MakeFlatSession();
    World interior;
    session->BindInteriorRosterCallbacks(interior);
    ASSERT_TRUE(interior.observerFilter);
    EXPECT_TRUE(interior.observerFilter(1));
    ASSERT_TRUE(interior.characterHitHook);
    interior.characterHitHook(1, 10, 0);
    // The hook accepts the hit of 10 on entity 1, but the session's own health stays whole.
    EXPECT_EQ(session->vitals.health, 100);
}

TEST(SessionNotices, ErrorNoticeShowsForTwoAndAHalfSecondsAndIsFalse) {
    testing::LogLines log;
    const auto session = MakeFlatSession(SavedGame(), log.Hook());
    log.lines.clear();
    EXPECT_FALSE(session->ShowErrorNotice("CANNOT DROP HERE"));
    EXPECT_EQ(session->statusMessage, "CANNOT DROP HERE");
    EXPECT_EQ(session->statusTimer, 2.5f);
    session->statusTimer = 1.0f;
    // Passes the session's own message back in, so the text must survive being assigned from
    // itself. The timer was lowered first to make its restart visible.
    EXPECT_FALSE(session->ShowErrorNotice(session->statusMessage));
    EXPECT_EQ(session->statusMessage, "CANNOT DROP HERE");
    EXPECT_EQ(session->statusTimer, 2.5f);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"CANNOT DROP HERE", "CANNOT DROP HERE"}));
    session->logHook = nullptr;
    EXPECT_FALSE(session->ShowErrorNotice("x"));
}

}  // namespace
}  // namespace vantrel
