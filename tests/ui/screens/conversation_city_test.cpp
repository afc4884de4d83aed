// A scripted conversation with the innkeeper of a generated city, through
// the screen controller's commands: the topics with their place list, the
// service rows first, the inn's trade, a work offer accepted and the quest's
// rows, and the transcript it all leaves. One test: the world takes seconds
// to build in every test process.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "rules/items/item_registry.h"
#include "tests/ui/screens/talk_city_scene.h"
#include "ui/screens/conversation_screen.h"
#include "ui/screens/interact_with_target.h"
#include "ui/widgets/container_items.h"
#include "tests/ui/ui_test_support.h"

namespace vantrel {
namespace {

using testing::Labels;

bool Has(const std::vector<std::string>& labels, const std::string& label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

TEST(ConversationCity, TalkingToAnInnkeeperOfAGeneratedCity) {
    testing::TalkCityScene scene;
    FrontEndState& state = scene.state;
    GameSession& game = scene.Game();
    const std::string name = game.population->Find(scene.innkeeper)->fullName;

    // E on the innkeeper: the greeting opens the log.
    ASSERT_TRUE(InteractWithTarget(state)) << game.statusMessage;
    ASSERT_EQ(state.screen, ScreenId::Conversation);
    ASSERT_EQ(game.conversationPartner, scene.innkeeper);
    ASSERT_EQ(state.transcript.size(), 1u);
    EXPECT_EQ(state.transcript[0].speaker, name);

    // Topics, the innkeeper's services, "Goodbye"; the services come first
    // in navigation, so Up from the first topic lands on the last service.
    const std::vector<std::string> rows = Labels(state);
    EXPECT_EQ(rows[6], "SERVICE: Inn");
    EXPECT_EQ(rows[7], "SERVICE: Work");
    EXPECT_EQ(rows.back(), "Goodbye");
    const std::vector<size_t> order = ConversationNavigationOrder(BuildMenuOptions(state));
    EXPECT_EQ(order[0], 6u);
    EXPECT_EQ(order[1], 7u);
    scene.Command(MenuCommand::Up);
    EXPECT_EQ(state.selection, 7u);
    scene.Command(MenuCommand::Down);
    EXPECT_EQ(state.selection, 0u);

    // The city has several inns: the topic asks which and lists them.
    const std::vector<uint64_t> inns = game.TopicBuildings("tavern");
    ASSERT_GE(inns.size(), 2u);
    ASSERT_TRUE(scene.Choose("Directions: Inn"));
    EXPECT_EQ(state.replyText, "Which place did you have in mind?");
    std::vector<std::string> places = Labels(state);
    ASSERT_EQ(places.size(), inns.size() + 1);
    EXPECT_EQ(places.back(), "Back");
    EXPECT_EQ(places[0], scene.city.settlements->FindBuilding(inns[0])->DisplayName());
    state.selection = 1;
    scene.Command(MenuCommand::Confirm);
    EXPECT_EQ(state.replyText, game.AskDirections("tavern", inns[1]));
    EXPECT_EQ(Labels(state), rows);  // the list closed
    ASSERT_TRUE(scene.Choose("Directions: Inn"));
    ASSERT_TRUE(scene.Choose("Back"));
    EXPECT_EQ(state.replyText, "What else would you like to know?");
    EXPECT_EQ(Labels(state), rows);

    // The inn's food trade: the merchant's rows and prices, one bought and
    // sold back.
    ASSERT_TRUE(scene.Choose("SERVICE: Inn"));
    ASSERT_TRUE(scene.Choose("Buy Food"));
    ASSERT_EQ(state.screen, ScreenId::Trade) << state.statusMessage;
    const SavedContainer* stock = FindContainerRecord(game, game.tradeOffer);
    ASSERT_NE(stock, nullptr);
    const ItemInstance* food = ContainerItemAt(stock, game, 0);
    ASSERT_NE(food, nullptr);
    const std::string foodId = food->definitionId;
    const int32_t buyPrice = game.ItemPrice(foodId, true);
    const int32_t sellPrice = game.ItemPrice(foodId, false);
    std::cout << "stock row 0: " << game.itemRegistry.Find(foodId)->name << " buy " << buyPrice << " sell "
              << sellPrice << "\n";
    EXPECT_GT(buyPrice, 0);
    EXPECT_LE(sellPrice, buyPrice);
    const uint64_t gold = game.economy.gold;
    scene.Command(MenuCommand::Confirm);
    EXPECT_EQ(state.statusMessage, "Item bought");
    EXPECT_EQ(game.economy.gold, gold - static_cast<uint64_t>(buyPrice));
    scene.Command(MenuCommand::Left);
    scene.Command(MenuCommand::Confirm);
    EXPECT_EQ(state.statusMessage, "Item sold");
    EXPECT_EQ(game.economy.gold, gold - static_cast<uint64_t>(buyPrice) + static_cast<uint64_t>(sellPrice));
    scene.Command(MenuCommand::Back);
    EXPECT_EQ(state.screen, ScreenId::Inn);
    scene.Command(MenuCommand::Back);
    EXPECT_EQ(state.screen, ScreenId::Conversation);

    // Work: the offers, one shown and declined, then accepted; its rows
    // join the talk.
    ASSERT_TRUE(scene.Choose("SERVICE: Work"));
    ASSERT_EQ(state.screen, ScreenId::AvailableWork);
    scene.Command(MenuCommand::Confirm);
    ASSERT_EQ(state.screen, ScreenId::QuestOffer);
    ASSERT_TRUE(scene.Choose("Decline"));
    EXPECT_EQ(state.screen, ScreenId::Conversation);
    EXPECT_EQ(state.replyText, "Very well. Perhaps another time.");
    ASSERT_TRUE(scene.Choose("SERVICE: Work"));
    ASSERT_EQ(state.screen, ScreenId::AvailableWork);
    ASSERT_FALSE(state.availableWork.empty()) << state.statusMessage;
    const uint64_t quest = state.availableWork[0];
    const std::string title = game.quests.Find(quest)->title;
    scene.Command(MenuCommand::Confirm);
    ASSERT_EQ(state.screen, ScreenId::QuestOffer);
    EXPECT_EQ(state.offeredQuestId, quest);
    EXPECT_EQ(state.transcript.back().speaker, "Quest");
    ASSERT_TRUE(scene.Choose("Accept"));
    EXPECT_EQ(state.screen, ScreenId::Conversation);
    EXPECT_EQ(state.replyText, "Thank you. I will leave it in your hands.");
    EXPECT_EQ(game.quests.Find(quest)->state, QuestState::Active);
    const std::vector<std::string> withQuest = Labels(state);
    EXPECT_TRUE(Has(withQuest, "Progress: " + title));
    ASSERT_TRUE(scene.Choose("Progress: " + title));
    EXPECT_NE(state.replyText.find(title), std::string::npos);
    EXPECT_EQ(state.replyText.find("QuestID:"), std::string::npos);

    std::cout << "transcript:\n";
    for (const TranscriptEntry& entry : state.transcript) {
        std::cout << "  " << entry.speaker << ": " << entry.text;
        if (!entry.extra.empty()) std::cout << "  [" << entry.extra << "]";
        std::cout << "\n";
    }
    const auto spoke = [&state](const std::string& speaker, const std::string& text) {
        return std::any_of(state.transcript.begin(), state.transcript.end(), [&](const TranscriptEntry& e) {
            return e.speaker == speaker && e.text == text;
        });
    };
    EXPECT_TRUE(spoke("You", "Directions: Inn"));
    EXPECT_TRUE(spoke(name, "Which place did you have in mind?"));
    EXPECT_TRUE(spoke(name, "What else would you like to know?"));
    EXPECT_TRUE(spoke("Result", "Item sold"));
    EXPECT_TRUE(spoke("You", "Accept"));
    EXPECT_TRUE(spoke(name, "Very well. Perhaps another time."));

    ASSERT_TRUE(scene.Choose("Goodbye"));
    EXPECT_EQ(state.mode, AppMode::Playing);
    EXPECT_EQ(game.conversationPartner, 0u);
}

}  // namespace
}  // namespace vantrel
