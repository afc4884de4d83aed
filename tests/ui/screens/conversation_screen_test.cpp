// The conversation and its service screens as commands see them, on the
// hand-made services town (a partner placed in front of the player).
#include "ui/screens/conversation_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/session/town_services_fixture.h"
#include "town/services/conversation.h"
#include "ui/screens/front_end.h"
#include "ui/screens/in_game_overlay.h"
#include "ui/screens/interact_with_target.h"
#include "ui/screens/service_screens.h"
#include "tests/ui/ui_test_support.h"

namespace vantrel {
namespace {

using testing::Labels;

using testing::MakePerson;
using testing::ServicesSession;

// Each TalkingTown test gives its partner this id. It shows up as the speaker "Person 601" in the
// transcript and as the key of the partner's body in level.trackedHumans. Reusing it is fine,
// because each TalkingTown has a session of its own.
constexpr uint64_t kKeeper = 601;

// The services town's game handed to the screens, in play, with the person
// standing in front of the player; E opens the conversation.
struct TalkingTown {
    // Holds the session only before the constructor's move and after the destructor's; in between
    // the game belongs to state, so tests reach it through Game().
    ServicesSession town;
    FrontEndState state;

    // The person, the clock (12 * 3600 = 43200, noon) and the gold go in while the town still owns
    // the session. The mode must be Playing before the interaction, as E is a key of play. The
    // check is an EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor does not allow; a failed greeting therefore surfaces in the test's own checks.
    explicit TalkingTown(const HumanIdentity& person) {
        town.Place(person);
        town.session->clock.second = 12 * 3600;
        town.session->economy.gold = 500;
        state.runningGame = std::move(town.session);
        state.mode = AppMode::Playing;
        EXPECT_TRUE(InteractWithTarget(state)) << state.runningGame->statusMessage;
    }
    // Hands the session back before the members go. They are destroyed in reverse order, state
    // first, so without this the front end would destroy the game and the town would be left with
    // an empty pointer.
    ~TalkingTown() { town.session = std::move(state.runningGame); }
    TalkingTown(const TalkingTown&) = delete;
    TalkingTown& operator=(const TalkingTown&) = delete;

    GameSession& Game() { return *state.runningGame; }
    void Command(MenuCommand command, int times = 1) {
        for (int i = 0; i < times; ++i) HandleMenuCommand(state, command);
    }
};

// Row indices and navigation positions differ here: selection stores the row index, while Up and
// Down step through the navigation order. Rows 6 and 7 are positions 0 and 1, and row 0 is
// position 2.
TEST(ConversationScreen, TopicsServicesFirstInNavigationAndTheTranscript) {
    TalkingTown talk(MakePerson(kKeeper, kRoleInnkeeper, 0, {kServiceTrade, kServiceInn}));
    FrontEndState& state = talk.state;
    ASSERT_EQ(state.mode, AppMode::InGameScreen);
    ASSERT_EQ(state.screen, ScreenId::Conversation);
    ASSERT_EQ(state.transcript.size(), 1u);
    EXPECT_EQ(state.transcript[0].speaker, "Person 601");
    EXPECT_EQ(state.transcript[0].text, state.replyText);

    const std::vector<std::string> expected{"Rumours",       "Directions: Inn",    "Directions: Shops",
                                            "Directions: Temple", "Directions: Guild", "Directions: Horse stable",
                                            "SERVICE: Trade", "SERVICE: Inn",      "Goodbye"};
    EXPECT_EQ(Labels(state), expected);

    // Navigation: the two service rows, the six topics, "Goodbye".
    EXPECT_EQ(ConversationNavigationOrder(BuildMenuOptions(state)), (std::vector<size_t>{6, 7, 0, 1, 2, 3, 4, 5, 8}));
    // From row 0 at position 2, three Ups pass positions 1 and 0 and then wrap to 8, which gives
    // rows 7, 6 and 8.
    talk.Command(MenuCommand::Up);
    EXPECT_EQ(state.selection, 7u);
    talk.Command(MenuCommand::Up);
    EXPECT_EQ(state.selection, 6u);
    talk.Command(MenuCommand::Up);
    EXPECT_EQ(state.selection, 8u);  // wraps to "Goodbye"
    EXPECT_EQ(state.optionWindowTop, 3);  // the window follows: position 8 is the last of six
    talk.Command(MenuCommand::Down);
    EXPECT_EQ(state.selection, 6u);
    // The option window counts navigation positions, not row indices. At position 8 a window of
    // six starts at 8 - 5 = 3; row 6 is position 0, so the top returns to 0, although rows 3 to 8
    // would still have contained index 6.
    EXPECT_EQ(state.optionWindowTop, 0);
    talk.Command(MenuCommand::Down, 2);
    EXPECT_EQ(state.selection, 0u);  // "Rumours" after the services

    // A topic: the player's line carries its key, the answer follows.
    talk.Command(MenuCommand::Confirm);
    // Three entries: the greeting, the question and its answer.
    ASSERT_EQ(state.transcript.size(), 3u);
    EXPECT_EQ(state.transcript[1].speaker, "You");
    EXPECT_EQ(state.transcript[1].text, "Rumours");
    EXPECT_EQ(state.transcript[1].extra, "rumors");
    EXPECT_EQ(state.transcript[2].speaker, "Person 601");
    EXPECT_EQ(state.transcript[2].text, state.replyText);
    EXPECT_FALSE(state.replyText.empty());

    // A link asks again; the transcript keys only scroll.
    ChooseConversationTopic(state, "shop");
    EXPECT_EQ(state.transcript[3].text, "Directions: Shops");
    EXPECT_EQ(state.transcript[3].extra, "shop");
    const size_t logged = state.transcript.size();
    // Scrolling up stops the log from following its end, so a reader is not pulled away from older
    // lines; End turns following on again. The size check below shows that neither key logs
    // anything.
    talk.Command(MenuCommand::PageUp);
    EXPECT_FALSE(state.transcriptFollowEnd);
    talk.Command(MenuCommand::End);
    EXPECT_TRUE(state.transcriptFollowEnd);
    EXPECT_EQ(state.transcriptScroll, 8);
    EXPECT_EQ(state.transcript.size(), logged);

    // The partner walks off: the next choice ends the talk.
    const EntityID body = talk.Game().level.trackedHumans.at(kKeeper);
    talk.Game().CurrentWorld().FindEntity(body)->SetPosition(PositionAtWorld(0.0, -20.0, 0.0f));
    talk.Command(MenuCommand::Confirm);
    EXPECT_EQ(state.mode, AppMode::Playing);
    EXPECT_EQ(talk.Game().conversationPartner, 0u);
}

TEST(ConversationScreen, InnTradeColumnsAndLeaving) {
    TalkingTown talk(MakePerson(kKeeper, kRoleInnkeeper, 0, {kServiceInn}));
    FrontEndState& state = talk.state;
    // The six topics take rows 0 to 5, so a sole service is row 6. Setting the selection directly
    // skips the navigation order.
    state.selection = 6;  // SERVICE: Inn
    talk.Command(MenuCommand::Confirm);
    ASSERT_EQ(state.screen, ScreenId::Inn);
    EXPECT_EQ(Labels(state), (std::vector<std::string>{"Buy Food", "Rent Bed - 8 Gold / 24 hours", "Back"}));
    // Opening a screen puts the cursor on its first row, so a second Confirm picks "Buy Food".
    talk.Command(MenuCommand::Confirm);  // Buy Food
    ASSERT_EQ(state.screen, ScreenId::Trade) << state.statusMessage;
    // Trade starts in the merchant's column, on the right. Its item slots are not menu options,
    // hence the empty list.
    EXPECT_FALSE(state.leftColumnActive);
    EXPECT_TRUE(BuildMenuOptions(state).empty());

    // Buying from the merchant's column, selling from the player's.
    const uint64_t goldBefore = talk.Game().economy.gold;
    talk.Command(MenuCommand::Confirm);
    EXPECT_EQ(state.statusMessage, "Item bought");
    EXPECT_LT(talk.Game().economy.gold, goldBefore);
    // The purchase must land in the player's slot 0, because the sale below sells from that slot.
    ASSERT_NE(talk.Game().inventory.ItemAt(0), nullptr);
    talk.Command(MenuCommand::Left);
    EXPECT_TRUE(state.leftColumnActive);
    EXPECT_EQ(state.selection, 0u);
    // Each column wraps over its 20 slots: Up from 0 gives 19, and Down returns to 0, back on the
    // bought item.
    talk.Command(MenuCommand::Up);
    EXPECT_EQ(state.selection, 19u);
    talk.Command(MenuCommand::Down);
    talk.Command(MenuCommand::Confirm);
    EXPECT_EQ(state.statusMessage, "Item sold");
    EXPECT_EQ(state.transcript.back().speaker, "Result");
    EXPECT_EQ(state.transcript.back().text, "Item sold");

    // A row click on the right column moves the cursor there.
    SelectMenuRow(state, 4, 1);
    EXPECT_FALSE(state.leftColumnActive);
    EXPECT_EQ(state.selection, 4u);
    SelectMenuRow(state, 20, 0);  // beyond the 20 slots: nothing
    EXPECT_EQ(state.selection, 4u);

    // Back from an innkeeper's trade returns to the inn rows, then to the topics.
    talk.Command(MenuCommand::Back);
    EXPECT_EQ(state.screen, ScreenId::Inn);
    // Tab leaves a service screen just as Back does.
    talk.Command(MenuCommand::Tab);
    EXPECT_EQ(state.screen, ScreenId::Conversation);
    // Planted by hand, so that the empty message after leaving proves the close clears it.
    state.statusMessage = "something";
    talk.Command(MenuCommand::Back);
    EXPECT_EQ(state.mode, AppMode::Playing);
    EXPECT_TRUE(state.statusMessage.empty());
    EXPECT_EQ(talk.Game().conversationPartner, 0u);
}

// A service with nothing to offer still opens its screen; the reason goes to the status line and
// into the transcript as a "Result".
TEST(ConversationScreen, BoatTravelWithNoStopsShowsOnlyBack) {
    TalkingTown talk(MakePerson(kKeeper, kRoleBoatOperator, 0, {kServiceBoatTravel}));
    FrontEndState& state = talk.state;
    ASSERT_EQ(Labels(state)[6], "SERVICE: Boat travel");
    state.selection = 6;
    talk.Command(MenuCommand::Confirm);
    ASSERT_EQ(state.screen, ScreenId::TransportDestinations);
    EXPECT_EQ(Labels(state), (std::vector<std::string>{"Back"}));
    EXPECT_EQ(state.statusMessage, "No other reachable stops are available.");
    EXPECT_EQ(state.transcript.back().speaker, "Result");
    talk.Command(MenuCommand::Back);
    EXPECT_EQ(state.screen, ScreenId::Conversation);
}

TEST(ConversationScreen, AnArrestDemandOffersItsThreeAnswers) {
    TalkingTown talk(MakePerson(kKeeper, kRoleInnkeeper, 0, {kServiceInn}));
    FrontEndState& state = talk.state;
    // A pending case replaces the topics and services with the three answers. The rows are built
    // from the game's current state, so the case and the gold are set before BuildMenuOptions is
    // called.
    JailCases& jail = talk.Game().refinement.jail;
    jail.cases[7001].offences = 2;
    jail.pendingArrestCase = 7001;
    // One gold short of the fine of 100, which disables paying but leaves the other two answers
    // open.
    talk.Game().economy.gold = 99;
    const std::vector<MenuOption> rows = BuildMenuOptions(state);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].label, "Resist arrest");
    EXPECT_EQ(rows[1].label, "Pay fine - 100 gold");
    EXPECT_FALSE(rows[1].enabled);
    EXPECT_TRUE(rows[0].enabled);
    EXPECT_TRUE(rows[2].enabled);
    // Resisting ends the conversation and play resumes with a hostile faction.
    talk.Command(MenuCommand::Confirm);
    EXPECT_EQ(state.mode, AppMode::Playing);
    EXPECT_EQ(jail.pendingArrestCase, 0u);
    EXPECT_EQ(jail.cases.at(7001).state, JailCaseState::Resisted);
}

TEST(ConversationScreen, TrainingDonationAndTheStableKeeper) {
    testing::TownBuildings ids;  // the same town every fixture builds
    // Called only to fill in the building ids; the town it returns is dropped. The ids also fit
    // the towns that TalkingTown builds, because each build numbers its buildings alike.
    testing::MakeServicesTown(ids);
    TalkingTown trainer(MakePerson(kKeeper, kRoleGuildLeader, ids.fightersHall, {0, 2, 3}));
    FrontEndState& state = trainer.state;
    // An outsider is first asked to join; joining opens the guild's services.
    EXPECT_EQ(Labels(state)[6], "SERVICE: Join organisation");
    // Fixes the level that the training row shows below as "40 -> 41".
    ASSERT_TRUE(trainer.Game().SetSkillLevel(kSkillBlock, 40));
    state.selection = 6;
    trainer.Command(MenuCommand::Confirm);
    EXPECT_EQ(state.screen, ScreenId::Conversation);
    EXPECT_EQ(state.statusMessage, trainer.Game().statusMessage);
    EXPECT_FALSE(state.statusMessage.empty());
    const std::vector<std::string> joined = Labels(state);
    // Joining changes the service rows, so the training row is found by its label instead of a
    // fixed index.
    const auto training = std::find(joined.begin(), joined.end(), "SERVICE: Training");
    ASSERT_NE(training, joined.end());
    state.selection = static_cast<uint64_t>(training - joined.begin());
    trainer.Command(MenuCommand::Confirm);
    ASSERT_EQ(state.screen, ScreenId::Training);
    const std::vector<MenuOption> rows = BuildMenuOptions(state);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows.back().label, "Back");
    const std::vector<SkillId> skills = trainer.Game().PartnerTrainableSkills();
    const auto block = std::find(skills.begin(), skills.end(), kSkillBlock);
    ASSERT_NE(block, skills.end());
    // Training rows follow the order of PartnerTrainableSkills, with "Back" added last, so an
    // index into the skills is also a row index.
    const size_t row = static_cast<size_t>(block - skills.begin());
    EXPECT_EQ(rows[row].label, "Block  40 -> 41   85 Gold");
    EXPECT_FALSE(rows[row].enabled);
    state.selection = row;
    trainer.Command(MenuCommand::Confirm);  // a disabled row still asks the trainer
    EXPECT_EQ(state.statusMessage, "This trainer can teach you no further");
    state.selection = rows.size() - 1;
    trainer.Command(MenuCommand::Confirm);
    EXPECT_EQ(state.screen, ScreenId::Conversation);

    TalkingTown priest(MakePerson(kKeeper, kRoleTemple, ids.temple, {0, 2, 3}));
    FrontEndState& temple = priest.state;
    const std::vector<std::string> offered = Labels(temple);
    // The label is matched by its start only: rfind with position 0 can match nowhere but at the
    // beginning.
    const auto donation = std::find_if(offered.begin(), offered.end(),
                                       [](const std::string& l) { return l.rfind("SERVICE: Donate", 0) == 0; });
    ASSERT_NE(donation, offered.end());
    temple.selection = static_cast<uint64_t>(donation - offered.begin());
    priest.Command(MenuCommand::Confirm);
    ASSERT_EQ(temple.screen, ScreenId::TempleHealingDonation);
    EXPECT_EQ(temple.replyText, "Donate 10 gold for full Health? This does not restore mana or fatigue.");
    const std::vector<MenuOption> donate = BuildMenuOptions(temple);
    EXPECT_EQ(donate[0].label, "Confirm healing - 10 gold");
    EXPECT_FALSE(donate[0].enabled);  // at full health
    // Down and Up bring the cursor back to row 0. Confirming that disabled row still reaches the
    // game, whose answer becomes the status message as the talk returns to the topics.
    priest.Command(MenuCommand::Down);
    EXPECT_EQ(temple.selection, 1u);
    priest.Command(MenuCommand::Up);
    priest.Command(MenuCommand::Confirm);
    EXPECT_EQ(temple.screen, ScreenId::Conversation);
    EXPECT_EQ(temple.statusMessage, priest.Game().statusMessage);

    TalkingTown stable(MakePerson(kKeeper, kRoleShopkeeper, ids.stable, {0}));
    FrontEndState& horses = stable.state;
    horses.selection = 6;
    // The stable keeper's service opens Trade directly, with no screen between, so Back later
    // returns to the topics and not to a list of services as at the inn.
    stable.Command(MenuCommand::Confirm);
    ASSERT_EQ(horses.screen, ScreenId::Trade) << horses.statusMessage;
    stable.Command(MenuCommand::Left);  // a stable only sells
    EXPECT_FALSE(horses.leftColumnActive);
    // Up from 0 wraps to 2: the stable's column has three rows, not the 20 slots of an item
    // column.
    stable.Command(MenuCommand::Up);
    EXPECT_EQ(horses.selection, 2u);
    stable.Command(MenuCommand::Down);
    EXPECT_EQ(horses.selection, 0u);
    stable.Command(MenuCommand::Back);
    EXPECT_EQ(horses.screen, ScreenId::Conversation);
}

// Containers share the two columns of Trade but need no partner, so this test sets up the state by
// hand: a flat session, a player, a box and the open container's id, all before OpenScreen.
TEST(ContainerScreen, TakeStoreByColumnAndCloseBackToPlay) {
    FrontEndState state;
    state.runningGame = testing::MakeFlatSession();
    GameSession& game = *state.runningGame;
    game.playerId = CreatePlayerEntity(game.world);  // feet at 0, z -2.7
    SavedContainer box;
    box.id = 0xB0B;
    box.kind = kContainerStorage;
    // Two units from the player along z: -4.7 against -2.7.
    box.position.localZ = -4.7f;
    std::string error;
    const uint64_t bread = game.itemStore.Create(game.itemRegistry, "bread", 2, error);
    ASSERT_NE(bread, 0u) << error;
    // The stack of two goes into slot 5, so the cursor has to travel to reach it. Create returns 0
    // on failure, which is checked before the id is used.
    box.contents.push_back({5, bread});
    // The map keeps its own copy of the box, so later checks read game.containers and not the
    // local variable.
    game.containers[box.id] = box;
    game.openContainer = box.id;
    state.mode = AppMode::InGameScreen;
    // Starts on the player's side so that Right has a visible effect.
    state.leftColumnActive = true;
    OpenScreen(state, ScreenId::Container);

    HandleMenuCommand(state, MenuCommand::Right);
    EXPECT_FALSE(state.leftColumnActive);
    HandleMenuCommand(state, MenuCommand::Up);
    EXPECT_EQ(state.selection, 19u);
    // Six steps from slot 19: the first wraps to 0 and the other five reach 5.
    for (int i = 0; i < 6; ++i) HandleMenuCommand(state, MenuCommand::Down);
    EXPECT_EQ(state.selection, 5u);
    HandleMenuCommand(state, MenuCommand::KeyE);  // takes the stack
    EXPECT_EQ(state.statusMessage, game.statusMessage);
    ASSERT_NE(game.inventory.ItemAt(0), nullptr);
    EXPECT_TRUE(game.containers.at(box.id).contents.empty());
    // The bread went to the player's slot 0. Changing column puts the cursor on 0 instead of
    // keeping 5, so Confirm stores that stack.
    HandleMenuCommand(state, MenuCommand::Left);
    HandleMenuCommand(state, MenuCommand::Confirm);  // and stores it again
    EXPECT_EQ(game.inventory.ItemAt(0), nullptr);
    EXPECT_EQ(game.containers.at(box.id).contents.size(), 1u);

    HandleMenuCommand(state, MenuCommand::Tab);
    EXPECT_EQ(state.mode, AppMode::Playing);
    EXPECT_EQ(game.openContainer, 0u);
    EXPECT_TRUE(state.statusMessage.empty());
}

TEST(ConversationScreen, TheOverlayCutsTheReplyAndTheOfferLines) {
    // With no space to break at, lines are cut hard at 105 characters. 500 characters would need
    // five lines, but four are kept, so the last 80 are dropped.
    const std::string noSpace(500, 'x');
    const std::vector<std::string> lines = OverlayReplyLines(noSpace);
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines) EXPECT_EQ(line.size(), 105u);

    // 114 characters in all. The last space that fits is at index 100, so the first line is the
    // 100 letters and that space is dropped; the three spaces inside the rest are kept.
    const std::string words = std::string(100, 'a') + " " + std::string(10, 'b') + "   c";
    EXPECT_EQ(OverlayReplyLines(words), (std::vector<std::string>{std::string(100, 'a'), std::string(10, 'b') + "   c"}));
    // Breaking at index 0 would give an empty first line, so that space does not count and the cut
    // falls at 105.
    const std::string leading = " " + std::string(120, 'd');  // a space only at position 0 cuts hard
    EXPECT_EQ(OverlayReplyLines(leading)[0].size(), 105u);

    // A newline ends a line, and the one at the very end adds no empty line.
    EXPECT_EQ(OverlayReplyLines("Local Delivery\nACTIVE\n"), (std::vector<std::string>{"Local Delivery", "ACTIVE"}));

    // Empty text still gives one empty piece, not an empty list.
    EXPECT_EQ(FixedWidthPieces("", 76), (std::vector<std::string>{""}));
    // 153 characters split into 76, 76 and 1.
    EXPECT_EQ(FixedWidthPieces(std::string(152, 'e') + "f", 76).size(), 3u);
}

}  // namespace
}  // namespace vantrel
