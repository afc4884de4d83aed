/*
 * Drives the LAN menus with the commands and typed characters a player produces, then checks row
 * labels, status text and the session fields kept in one FrontEndState. The network cases confirm
 * a row, which starts a request on the state's transport, and later take the answer from the
 * transport's inbox as JSON text. A LoopbackHost in the test process plays the other side and
 * records what reached it. Rows are mostly picked by writing the selection index, so these cases
 * depend on the order of the rows.
 */
#include "ui/screens/lan_screens.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "session/game_session.h"
#include "tests/support/loopback_host.h"
#include "tests/support/session_fixture.h"
#include "ui/screens/front_end.h"
#include "tests/ui/ui_test_support.h"

namespace vantrel {
namespace {

using testing::Labels;

using testing::LoopbackHost;

// Polls every 5 ms until no request is in flight or 20 seconds have passed, then returns what the
// inbox holds. After a timeout that may be nothing, so callers assert the size before they index
// the result. The steady clock keeps the limit unaffected by changes to the system time.
std::vector<std::string> WaitForInbox(FrontEndState& state) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (state.lan.transport.RequestsInFlight() > 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return state.lan.transport.TakeInbox();
}

TEST(LanScreens, NewLanGameRowsWrapAndFieldsEditWithinTheirLimits) {
    FrontEndState state;
    OpenScreen(state, ScreenId::NewLanGame);
    EXPECT_EQ(Labels(state), (std::vector<std::string>{"Session: Vantrel: Embermoor", "Player: Adventurer",
                                                       "Mode: Cooperative", "Host: http://127.0.0.1:47810",
                                                       "Create character", "Back"}));
    // There are six rows, so Up from row 0 wraps to 5 and Down from 5 wraps back to 0.
    HandleMenuCommand(state, MenuCommand::Up);
    EXPECT_EQ(state.selection, 5u);
    HandleMenuCommand(state, MenuCommand::Down);
    EXPECT_EQ(state.selection, 0u);

    HandleMenuCommand(state, MenuCommand::Down);
    HandleMenuCommand(state, MenuCommand::Confirm);  // edit the player name
    EXPECT_EQ(state.lan.editing, LanField::PlayerName);
    EXPECT_EQ(state.statusMessage, "Type to edit. Backspace deletes; Enter finishes.");
    HandleMenuCommand(state, MenuCommand::Down);  // does not move while editing
    HandleMenuCommand(state, MenuCommand::KeyD);
    EXPECT_EQ(state.selection, 1u);
    // "Adventurer" has 10 characters, so the last two of the 12 backspaces (code 8) meet an empty
    // name and must leave it empty.
    for (int i = 0; i < 12; ++i) TypeIntoLanField(state.lan, 8);
    EXPECT_EQ(state.lan.playerName, "");
    // The name keeps 32 of the 40 letters, and the two codes after them leave its length unchanged
    // as well.
    for (int i = 0; i < 40; ++i) TypeIntoLanField(state.lan, 'a' + i % 26);
    TypeIntoLanField(state.lan, 200);
    TypeIntoLanField(state.lan, 10);
    EXPECT_EQ(state.lan.playerName.size(), 32u);
    // While a field is being edited, Confirm only finishes the edit and clears the hint; it does
    // not activate the row again.
    HandleMenuCommand(state, MenuCommand::Confirm);
    EXPECT_EQ(state.lan.editing, LanField::None);
    EXPECT_EQ(state.statusMessage, "");
    TypeIntoLanField(state.lan, 'x');  // nothing is being edited
    EXPECT_EQ(state.lan.playerName.size(), 32u);

    // Row 3 is the host address. Its default text is 22 characters long, so 158 of the 200 digits
    // fit before the limit of 180 is reached.
    state.selection = 3;
    HandleMenuCommand(state, MenuCommand::Confirm);
    for (int i = 0; i < 200; ++i) TypeIntoLanField(state.lan, '9');
    EXPECT_EQ(state.lan.hostAddress.size(), 180u);
    HandleMenuCommand(state, MenuCommand::Back);  // ends the editing only
    EXPECT_EQ(state.screen, ScreenId::NewLanGame);
    // Confirm on the mode row switches the value at once instead of opening a text edit.
    state.selection = 2;
    HandleMenuCommand(state, MenuCommand::Confirm);
    EXPECT_EQ(Labels(state)[2], "Mode: PvP Enabled");

    // Back returns to the main menu: the session goes, the names stay.
    state.lan.sessionId = "s1";
    state.lan.sessionToken = "t1";
    HandleMenuCommand(state, MenuCommand::Back);
    EXPECT_EQ(state.screen, ScreenId::Title);
    EXPECT_EQ(state.mode, AppMode::MainMenu);
    EXPECT_EQ(state.lan.sessionId, "");
    EXPECT_EQ(state.lan.sessionToken, "");
    EXPECT_EQ(state.lan.playerName.size(), 32u);
}

TEST(LanScreens, CreateCharacterStartsALocalNewGame) {
    FrontEndState state;
    int started = 0;
    // The callback is replaced by a counter, so the test sees that a new game was requested
    // without building a world.
    state.startNewGame = [&started](FrontEndState&) { ++started; };
    OpenScreen(state, ScreenId::NewLanGame);
    state.selection = 4;
    HandleMenuCommand(state, MenuCommand::Confirm);
    EXPECT_EQ(started, 1);
    OpenScreen(state, ScreenId::FindJoinLanGame);
    state.lan.sessions = {{"id7", "Hall", "http://127.0.0.1:1", "two rooms", 1, 4, true},
                          {"id8", "Keep", "", "crowded", 4, 4, false}};
    // Four fixed rows come first, so the sessions take indices 4 and 5 in list order. With an
    // empty list, index 4 is "Back" instead.
    EXPECT_EQ(Labels(state)[4], "Hall / 1/4 / two rooms");
    EXPECT_EQ(Labels(state)[5], "Keep / 4/4 / crowded / Full");
    state.selection = 5;  // a full session is not offered
    HandleMenuCommand(state, MenuCommand::Confirm);
    EXPECT_EQ(started, 1);
    state.selection = 4;
    // The flag is set beforehand to show that joining a listed session clears it. Joining also
    // copies the session's id and address into the LAN state before character creation is used.
    state.lan.newLanGame = true;
    HandleMenuCommand(state, MenuCommand::Confirm);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(state.lan.sessionId, "id7");
    EXPECT_EQ(state.lan.hostAddress, "http://127.0.0.1:1");
    EXPECT_FALSE(state.lan.newLanGame);
}

TEST(LanScreens, RefreshListsSessionsFromTheHostWhileTheMenusStayLive) {
    LoopbackHost host([](const LoopbackHost::Received& request) {
        LoopbackHost::Reply reply;
        // The delay keeps the request pending while the menu is used. Confirm has to return within
        // 200 ms, so a handler that waited for this reply would fail the check.
        reply.delayMs = 300;
        reply.body = request.target == "/api/sessions" ? R"([{"id":"s1","name":"Hall"}])" : "{}";
        return reply;
    });
    FrontEndState state;
    state.lan.hostAddress = host.BaseUrl();
    OpenScreen(state, ScreenId::FindJoinLanGame);
    EXPECT_EQ(Labels(state), (std::vector<std::string>{"Direct host: " + host.BaseUrl(), "Player: Adventurer",
                                                       "Refresh", "Reconnect last character", "Back"}));
    state.selection = 2;
    const auto start = std::chrono::steady_clock::now();
    HandleMenuCommand(state, MenuCommand::Confirm);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(state.statusMessage, "Refreshing LAN sessions...");
    // The host is still thinking; the menu answers at once.
    HandleMenuCommand(state, MenuCommand::Down);
    HandleMenuCommand(state, MenuCommand::Down);
    EXPECT_EQ(state.selection, 4u);
    // The request is still open as long as the steps since Confirm took less than the host's 300
    // ms delay.
    EXPECT_EQ(state.lan.transport.RequestsInFlight(), 1);
    const std::vector<std::string> inbox = WaitForInbox(state);
    ASSERT_EQ(inbox.size(), 1u);
    // The reply body is wrapped with its route and a type. The text is compared exactly, so key
    // order and the absence of spaces count too.
    EXPECT_EQ(inbox[0], R"({"body":[{"id":"s1","name":"Hall"}],"route":"/api/sessions","type":"http"})");
    ASSERT_EQ(host.Requests().size(), 1u);
    EXPECT_EQ(host.Requests()[0].method, "GET");
    // Nothing reads the replies into the list.
    EXPECT_EQ(Labels(state).size(), 5u);
}

TEST(LanScreens, RefreshAgainstAHostThatIsDownQueuesANetworkError) {
    FrontEndState state;
    // With no listener on the port the connection fails, and the failure arrives through the same
    // inbox as a reply would. Its type field tells the two apart.
    state.lan.hostAddress = "http://127.0.0.1:" + std::to_string(LoopbackHost::ClosedPort());
    OpenScreen(state, ScreenId::FindJoinLanGame);
    state.selection = 2;
    HandleMenuCommand(state, MenuCommand::Confirm);
    const std::vector<std::string> inbox = WaitForInbox(state);
    ASSERT_EQ(inbox.size(), 1u);
    const nlohmann::json message = nlohmann::json::parse(inbox[0]);
    EXPECT_EQ(message["type"], "network_error");
    EXPECT_EQ(message["message"], "LAN connection failed (Windows 7). Check the host address and service.");
    EXPECT_EQ(state.screen, ScreenId::FindJoinLanGame);
}

TEST(LanScreens, LanPauseMenuEndsTheSessionOnTheHost) {
    LoopbackHost host([](const LoopbackHost::Received&) {
        LoopbackHost::Reply reply;
        reply.body = R"({"ended":true})";
        return reply;
    });
    FrontEndState state;
    state.runningGame = testing::MakeFlatSession();
    state.mode = AppMode::Paused;
    OpenScreen(state, ScreenId::Paused);
    // A running game alone does not count as a LAN session, so the pause menu has its six local
    // rows. With the values set below it changes to the five LAN rows.
    EXPECT_FALSE(IsLanSessionActive(state));
    EXPECT_EQ(Labels(state)[0], "RESUME");
    EXPECT_EQ(Labels(state).size(), 6u);

    // What a LAN client would have set on joining.
    state.runningGame->lanActionHook = [](const std::string&, uint64_t) {};
    state.lan.sessionToken = "tok";
    state.lan.sessionId = "sess-1";
    state.lan.hostAddress = host.BaseUrl();
    ASSERT_TRUE(IsLanSessionActive(state));
    EXPECT_EQ(Labels(state),
              (std::vector<std::string>{"RESUME", "RECONNECT", "LEAVE LAN GAME", "END SESSION", "SETTINGS"}));
    state.selection = 3;
    HandleMenuCommand(state, MenuCommand::Confirm);
    EXPECT_EQ(state.statusMessage, "Saving and ending session...");
    const std::vector<std::string> inbox = WaitForInbox(state);
    ASSERT_EQ(inbox.size(), 1u);
    EXPECT_EQ(inbox[0], R"({"body":{"ended":true},"route":"/api/end","type":"http"})");
    ASSERT_EQ(host.Requests().size(), 1u);
    EXPECT_EQ(host.Requests()[0].method, "POST");
    EXPECT_EQ(host.Requests()[0].target, "/api/end");
    // The session id and token in the body come from the LAN state set above, next to a fixed
    // build name.
    EXPECT_EQ(host.Requests()[0].body, R"({"build":"hollowmere-lan-3","session":"sess-1","token":"tok"})");

    // Ending the session only sent the request: the game is still running and row 2 is still
    // "LEAVE LAN GAME". Leaving is the step that drops the game, clears the token and returns to
    // the main menu.
    state.selection = 2;  // leave the LAN game
    HandleMenuCommand(state, MenuCommand::Confirm);
    EXPECT_EQ(state.mode, AppMode::MainMenu);
    EXPECT_FALSE(state.runningGame);
    EXPECT_EQ(state.lan.sessionToken, "");
}

}  // namespace
}  // namespace vantrel
