// The conversation's rows and commands, and the transcript that follows
// every command while a conversation lasts.
#include "ui/screens/conversation_screen.h"

#include <algorithm>

#include "core/world/sound_cue.h"
#include "session/game_session.h"
#include "session/quests/quest_journal.h"
#include "sites/building/settlement_building.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "town/services/conversation.h"
#include "ui/screens/front_end.h"
#include "ui/screens/service_screens.h"

namespace vantrel {

namespace {

// Must equal the size of ConversationTopics(): the rows are built from that list but decoded with
// this number, so a difference would shift every service and quest row.
constexpr size_t kTopicCount = 6;
constexpr size_t kVisibleRows = 6;  // conversation rows the screen shows at once
constexpr int32_t kTranscriptPage = 8;

const SettlementWorld* SettlementsOf(const GameSession& game) {
    // Only a world that exists: asking the session for its macro world
    // would build one.
    return game.macroWorld != nullptr ? SettlementWorldOf(*game.macroWorld) : nullptr;
}

// While a case is pending, the conversation rows are the three answers to it, and confirming one
// goes to AnswerArrestDemand instead of the topics.
bool ArrestDemandPending(const GameSession& game) { return game.refinement.jail.pendingArrestCase != 0; }

// 0 means no partner. Callers test for it before matching ids, so that a quest or objective whose
// own id field is 0 does not count as the partner's.
uint64_t PartnerKey(const GameSession& game) {
    const HumanIdentity* partner = game.ConversationPartner();
    return partner != nullptr ? partner->id : 0;
}

// The unfinished objectives of the quest's current stage that the partner
// is the target of.
std::vector<const QuestObjective*> OwnObjectives(const Quest& quest, uint64_t partner) {
    // The pointers reach into the quest's own objectives, so use them before the quest or its
    // stages change.
    std::vector<const QuestObjective*> own;
    if (partner == 0 || quest.stageIndex >= quest.stages.size()) return own;
    for (const QuestObjective& objective : quest.stages[quest.stageIndex].objectives) {
        if (!objective.done && objective.residentId == partner) own.push_back(&objective);
    }
    return own;
}

// Adds exactly three rows whichever branch runs: progress, hand-in, cancel. ConfirmConversationRow
// divides by three to find the quest again, so an extra or skipped row would make it act on the
// wrong one. A row that does not apply is therefore added with a false flag and not left out.
void AddQuestRows(GameSession& game, const Quest& quest, uint64_t partner, std::vector<MenuOption>& rows) {
    const bool contract = quest.kind != kContractTownQuest;
    rows.push_back({"Progress: " + quest.title});
    if (contract) {
        rows.push_back({"Discuss / Hand In: " + quest.title, game.IsQuestWithPartner(quest)});
    } else if (const std::vector<const QuestObjective*> own = OwnObjectives(quest, partner); !own.empty()) {
        // One delivery among the objectives is enough for the parcel label, but `ready` needs the
        // full quantity for every one of them: holding 2 of 3 for a single objective makes it
        // false.
        bool parcel = false;
        bool ready = true;
        for (const QuestObjective* objective : own) {
            parcel = parcel || objective->kind == kObjectiveDeliver;
            ready = ready && game.ObjectiveItemCount(*objective) >= objective->quantity;
        }
        rows.push_back({parcel ? std::string("Deliver Parcel") : "Turn In: " + quest.title, ready});
    } else {
        rows.push_back({"Return to the recipient", false});
    }
    const bool giver = partner != 0 && quest.giverId == partner;
    rows.push_back({(contract ? "Cancel (-1 reputation): " : "Cancel: ") + quest.title, giver});
}

// Ends the talk and any bed and resumes play.
void ResumePlay(FrontEndState& state) { LeaveConversation(state); }

void ShowQuestProgress(FrontEndState& state, GameSession& game, uint64_t quest) {
    state.replyText.clear();
    for (const std::string& line : QuestJournalText(game, quest)) {
        // A line is dropped if it contains "NPC:" anywhere, but for the other two labels only if
        // it starts with them, which is what rfind with position 0 tests.
        if (line.find("NPC:") != std::string::npos || line.rfind("QuestID:", 0) == 0 ||
            line.rfind("Template:", 0) == 0) {
            continue;
        }
        state.replyText += line;
        state.replyText += '\n';
    }
}

// Joining acts on the session at once, while the other services open a screen. A service code
// without a case of its own opens the trade screen.
void ConfirmService(FrontEndState& state, GameSession& game, int32_t service) {
    switch (service) {
        case kServiceJoinOrganisation: {
            game.JoinGuild();
            // Copied here and stored again last, so that neither opening the screen nor the
            // greeting can replace the result the player should read.
            const std::string result = game.statusMessage;
            OpenScreen(state, ScreenId::Conversation);
            state.replyText = game.ConversationGreeting();
            state.statusMessage = result;
            return;
        }
        case kServiceHealingDonation:
            OpenScreen(state, ScreenId::TempleHealingDonation);
            state.replyText = "Donate " + std::to_string(kHealingDonation) +
                              " gold for full Health? This does not restore mana or fatigue.";
            return;
        case kServiceBoatTravel:
        case kServiceCarriageTravel:
            OpenTransportDestinations(state, service == kServiceBoatTravel ? kTravelBoat : kTravelCarriage);
            return;
        case kServiceWork:
            state.availableWork = game.RefreshQuestOffers();
            OpenScreen(state, ScreenId::AvailableWork);
            if (state.availableWork.empty()) {
                state.statusMessage = "No new work. Finish your active jobs here first.";
            }
            return;
        case kServiceTraining: OpenScreen(state, ScreenId::Training); return;
        case kServiceInn: OpenScreen(state, ScreenId::Inn); return;
        default: OpenTradeScreen(state); return;
    }
}

// Decodes the selected index against the layout that ConversationRows builds, so the two must
// change together. With two services and one quest, rows 0 to 5 are topics, 6 and 7 services, 8 to
// 10 the quest's rows and 11 is "Goodbye".
void ConfirmConversationRow(FrontEndState& state, GameSession& game) {
    const uint64_t row = state.selection;
    if (!state.subTopicEntries.empty()) {
        // The places and the topic key are copied before OpenScreen, which closes the list they
        // come from. The row after the last place is "Back" and gets the general question as its
        // reply.
        const std::vector<uint64_t> places = PlaceListBuildings(state);
        const std::string topic = state.subTopicKey;
        OpenScreen(state, ScreenId::Conversation);  // closes the list
        state.replyText =
            row < places.size() ? game.AskDirections(topic, places[row]) : "What else would you like to know?";
        return;
    }
    if (row < kTopicCount) {
        const std::string key = ConversationTopics()[row].first;
        state.replyText = game.AskDirections(key, 0);
        std::vector<uint64_t> buildings = game.TopicBuildings(key);
        // With one building or none the reply is the whole answer. From two on, the place list
        // opens as well, with its first row selected.
        if (buildings.size() >= 2) {
            state.subTopicKey = key;
            state.subTopicEntries = std::move(buildings);
            state.selection = 0;
        }
        return;
    }
    const std::vector<int32_t> services = game.PartnerServices();
    if (row < kTopicCount + services.size()) {
        ConfirmService(state, game, services[row - kTopicCount]);
        return;
    }
    const std::vector<uint64_t> quests = ConversationQuestList(game);
    // This cannot wrap below zero, because every smaller row has already returned above.
    const uint64_t questRow = row - kTopicCount - services.size();
    if (questRow >= quests.size() * 3) {
        LeaveConversation(state);  // "Goodbye"
        return;
    }
    const uint64_t quest = quests[questRow / 3];
    // The quotient picks the quest and the remainder the action: quest row 4 is the second quest
    // (4 / 3 = 1) with remainder 1, its hand-in. Showing progress returns with the selection kept,
    // while the other two can change which rows exist, so they go back to the first row.
    switch (questRow % 3) {
        case 0: ShowQuestProgress(state, game, quest); return;
        case 1: game.TurnInQuest(quest); break;
        default: game.CancelQuest(quest); break;
    }
    state.statusMessage = game.statusMessage;
    state.selection = 0;
}

// The inn's rows: "Buy Food", the bed rental, "Back".
void ConfirmInnRow(FrontEndState& state, GameSession& game) {
    if (game.ConversationPartner() == nullptr) {
        ResumePlay(state);
        return;
    }
    switch (state.selection) {
        case 0: OpenTradeScreen(state); return;
        case 1:
            game.RentGuestBed();
            state.statusMessage = game.statusMessage;
            return;
        default: OpenScreen(state, ScreenId::Conversation); return;
    }
}

void ConfirmSleepRow(FrontEndState& state, GameSession& game) {
    const size_t count = BuildMenuOptions(state).size();
    // The last row leaves the bed, however many rows there are. An empty list or a selection past
    // the end leaves it too.
    if (state.selection + 1 >= count) {  // "Cancel" or "Leave bed"
        LeaveConversation(state);
        return;
    }
    bool done = false;
    if (game.IsAtPrisonBed()) {
        done = game.ServeTimeAtPrisonBed();
    } else {
        // Rows 0, 1 and 2 sleep 1, 4 and 8 hours. The min keeps a larger selection inside the
        // array.
        static constexpr uint32_t kHours[] = {1, 4, 8};
        done = game.Sleep(game.bedInUse, kHours[std::min<uint64_t>(state.selection, 2)]);
    }
    // Success goes through LeaveConversation, which closes the bed and clears the status. Failure
    // keeps the screen open and shows the session's message.
    if (done) {
        ResumePlay(state);
    } else {
        state.statusMessage = game.statusMessage;
    }
}

}  // namespace

// Tests the mode and not which screen is open, so a service screen counts as part of the talk
// while the partner stays set.
bool InConversation(const FrontEndState& state) {
    return state.runningGame != nullptr && state.runningGame->conversationPartner != 0 &&
           state.mode == AppMode::InGameScreen;
}

bool IsServiceRow(const MenuOption& row) { return row.label.rfind("SERVICE:", 0) == 0; }

// Two passes keep each group in row order, and each index appears once. With services at rows 6
// and 7 of 12, the order is 6, 7, 0 to 5, 8 to 11.
std::vector<size_t> ConversationNavigationOrder(const std::vector<MenuOption>& rows) {
    std::vector<size_t> order;
    order.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        if (IsServiceRow(rows[i])) order.push_back(i);
    for (size_t i = 0; i < rows.size(); ++i)
        if (!IsServiceRow(rows[i])) order.push_back(i);
    return order;
}

// Both the rows and their decoding call this, so its order decides which quest a row stands for. A
// quest the partner gave may already be in the first list; adding it twice would show its three
// rows twice.
std::vector<uint64_t> ConversationQuestList(GameSession& game) {
    const uint64_t partner = PartnerKey(game);
    if (partner == 0) return {};
    std::vector<uint64_t> list = game.quests.ActiveQuestsInvolving(partner);
    for (const Quest& quest : game.quests.quests) {
        if (quest.state != QuestState::Active || quest.giverId != partner) continue;
        if (std::find(list.begin(), list.end(), quest.id) == list.end()) list.push_back(quest.id);
    }
    return list;
}

// Ids that name no building are dropped here for both the rows and ConfirmConversationRow. If just
// one of them filtered, a row would give directions to another building.
std::vector<uint64_t> PlaceListBuildings(const FrontEndState& state) {
    std::vector<uint64_t> places;
    const SettlementWorld* settlements = state.runningGame ? SettlementsOf(*state.runningGame) : nullptr;
    if (settlements == nullptr) return places;
    for (uint64_t id : state.subTopicEntries)
        if (settlements->FindBuilding(id) != nullptr) places.push_back(id);
    return places;
}

std::vector<MenuOption> ConversationRows(const FrontEndState& state) {
    std::vector<MenuOption> rows;
    if (!state.runningGame) return rows;
    GameSession& game = *state.runningGame;
    // An arrest demand goes before an open place list and the topics, in the same order as
    // ApplyConversationCommand tests them. The row index is also the answer code: 0 resists, 1
    // pays, 2 goes to jail.
    if (ArrestDemandPending(game)) {
        const uint32_t fine = game.refinement.jail.PendingFine();
        rows.push_back({"Resist arrest"});
        rows.push_back({"Pay fine - " + std::to_string(fine) + " gold", game.economy.gold >= fine});
        rows.push_back({"Go to jail"});
        return rows;
    }
    if (!state.subTopicEntries.empty()) {
        const SettlementWorld* settlements = SettlementsOf(game);
        // The result of FindBuilding needs no null check here: PlaceListBuildings returns just the
        // ids it could find, and none without a settlement world.
        for (uint64_t id : PlaceListBuildings(state)) rows.push_back({settlements->FindBuilding(id)->DisplayName()});
        rows.push_back({"Back"});
        return rows;
    }
    for (const auto& [key, label] : ConversationTopics()) rows.push_back({label});
    if (game.ConversationPartner() != nullptr) {
        for (int32_t service : game.PartnerServices()) rows.push_back({std::string("SERVICE: ") + ServiceLabel(service)});
    }
    const uint64_t partner = PartnerKey(game);
    for (uint64_t id : ConversationQuestList(game)) {
        if (const Quest* quest = game.quests.Find(id)) AddQuestRows(game, *quest, partner, rows);
    }
    rows.push_back({"Goodbye"});
    return rows;
}

// Clears the status line last, so a message meant to outlast the talk has to be set after this
// call.
void LeaveConversation(FrontEndState& state) {
    if (state.runningGame) {
        state.runningGame->EndDialogue();
        state.runningGame->CloseBed();
    }
    state.mode = AppMode::Playing;
    state.statusMessage.clear();
}

void ChooseConversationTopic(FrontEndState& state, const std::string& key) {
    if (!state.runningGame || state.runningGame->conversationPartner == 0 || state.mode != AppMode::InGameScreen) {
        return;
    }
    // Has to come before the selection is set: it closes an open place list, in which index `i`
    // would mean a place and not a topic.
    OpenScreen(state, ScreenId::Conversation);
    const auto& topics = ConversationTopics();
    for (size_t i = 0; i < topics.size(); ++i) {
        if (key != topics[i].first) continue;
        state.selection = i;
        HandleMenuCommand(state, MenuCommand::Confirm);
        return;
    }
}

void ApplyConversationCommand(FrontEndState& state, MenuCommand command) {
    // Goes back one level: the inn and an open place list return to the topic rows, while the
    // other screens end the talk.
    if (command == MenuCommand::Back || command == MenuCommand::Tab) {
        if (state.screen == ScreenId::Inn || (state.screen == ScreenId::Conversation && !state.subTopicEntries.empty())) {
            OpenScreen(state, ScreenId::Conversation);
        } else {
            LeaveConversation(state);
        }
        return;
    }
    if (command == MenuCommand::Up || command == MenuCommand::Down) {
        const uint64_t count = BuildMenuOptions(state).size();
        if (count == 0) return;
        // Adding `count` before taking one away keeps the unsigned value from wrapping: from row 0
        // of 12, Up gives 11 % 12 = 11.
        state.selection = command == MenuCommand::Up ? (state.selection + count - 1) % count
                                                     : (state.selection + 1) % count;
        return;
    }
    if (command != MenuCommand::Confirm && command != MenuCommand::KeyE) return;
    if (!state.runningGame) return;
    GameSession& game = *state.runningGame;
    // Sleeping needs no partner, so this comes before the partner check below, which would return
    // to play without trying the bed.
    if (state.screen == ScreenId::Sleep) {
        ConfirmSleepRow(state, game);
        return;
    }
    if (state.screen == ScreenId::Inn) {
        ConfirmInnRow(state, game);
        return;
    }
    if (ArrestDemandPending(game)) {
        // The selection is passed on as the answer, capped at 2, the last one. A false result
        // keeps the screen open with the session's message.
        if (game.AnswerArrestDemand(static_cast<int32_t>(std::min<uint64_t>(state.selection, 2)))) {
            ResumePlay(state);
        } else {
            state.statusMessage = game.statusMessage;
        }
        return;
    }
    if (game.ConversationPartner() == nullptr) {
        ResumePlay(state);
        return;
    }
    ConfirmConversationRow(state, game);
}

void HandleCommandInConversation(FrontEndState& state, MenuCommand command, const std::function<void()>& apply) {
    const bool talking = InConversation(state);
    if (!talking) {
        apply();
        return;
    }
    GameSession& game = *state.runningGame;
    // Taken before `apply` runs, because the log entries below depend on what it changed.
    const std::string replyBefore = state.replyText;
    const std::string statusBefore = state.statusMessage;
    const ScreenId screenBefore = state.screen;
    // Read from the rows as they are before the command, since confirming can replace them with
    // another list. Both stay empty for commands other than Confirm and KeyE.
    std::string label;
    std::string topic;
    if (command == MenuCommand::Confirm || command == MenuCommand::KeyE) {
        const std::vector<MenuOption> rows = BuildMenuOptions(state);
        if (state.selection < rows.size()) label = rows[state.selection].label;
        // Under an arrest demand the rows are its answers, not topics: a
        // link to one would answer the guard again when clicked.
        if (state.screen == ScreenId::Conversation && state.subTopicEntries.empty() && state.selection < kTopicCount &&
            !ArrestDemandPending(game)) {
            topic = ConversationTopics()[state.selection].first;
        }
    }
    switch (command) {
        case MenuCommand::PageUp:
        case MenuCommand::PageDown:
        case MenuCommand::Home:
        case MenuCommand::End:
            // Of these four keys just End turns following on; the others turn it off. The scroll
            // is kept from going below 0, but no upper limit is applied here.
            state.transcriptFollowEnd = command == MenuCommand::End;
            if (command == MenuCommand::Home) {
                state.transcriptScroll = 0;
            } else {
                state.transcriptScroll =
                    std::max(0, state.transcriptScroll + (command == MenuCommand::PageUp ? -kTranscriptPage : kTranscriptPage));
            }
            return;
        default: break;
    }
    // ApplyConversationCommand steps in plain row order, so on the topic rows Up and Down are
    // handled here and `apply` is not run.
    const bool walkRows = state.screen == ScreenId::Conversation && state.subTopicEntries.empty() &&
                          (command == MenuCommand::Up || command == MenuCommand::Down);
    if (walkRows) {
        const std::vector<size_t> order = ConversationNavigationOrder(BuildMenuOptions(state));
        if (!order.empty()) {
            const auto found = std::find(order.begin(), order.end(), state.selection);
            // Steps through positions in the navigation order and then maps back to a row: with
            // the order 6, 7, 0, 1 and so on, Down from row 7 selects row 0. A selection that is
            // not found counts as position 0.
            const size_t at = found == order.end() ? 0 : static_cast<size_t>(found - order.begin());
            const size_t next = command == MenuCommand::Up ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
            state.selection = order[next];
        }
        CueSink("ui.select");
    } else {
        apply();
    }
    // The command may have ended the talk. Then nothing is logged, not even the choice, and `game`
    // is not used again.
    if (!InConversation(state)) return;
    if (command == MenuCommand::Up || command == MenuCommand::Down) {
        const std::vector<size_t> order = ConversationNavigationOrder(BuildMenuOptions(state));
        const auto found = std::find(order.begin(), order.end(), state.selection);
        if (found != order.end()) {
            // The window counts positions in navigation order, not row indices. With top 0,
            // reaching position 6 moves top to 1, so positions 1 to 6 show.
            const int32_t at = static_cast<int32_t>(found - order.begin());
            if (at < state.optionWindowTop) state.optionWindowTop = at;
            if (at >= state.optionWindowTop + static_cast<int32_t>(kVisibleRows)) {
                state.optionWindowTop = at - static_cast<int32_t>(kVisibleRows) + 1;
            }
        }
    }
    if (!label.empty()) state.transcript.push_back({"You", label, topic});
    // Asking a topic again can bring the same words, which the comparison alone would miss, so a
    // topic's reply is logged even when unchanged.
    if (state.replyText != replyBefore || (!topic.empty() && !state.replyText.empty())) {
        const HumanIdentity* partner = game.ConversationPartner();
        state.transcript.push_back({partner != nullptr ? partner->fullName : std::string("Speaker"), state.replyText, ""});
    }
    // Logged just on the change to the offer screen, so later commands there do not repeat the
    // offer.
    if (state.screen == ScreenId::QuestOffer && screenBefore != ScreenId::QuestOffer && state.offeredQuestId) {
        const Quest* quest = game.quests.Find(*state.offeredQuestId);
        const uint64_t reward = quest != nullptr ? quest->reward : 0;
        state.transcript.push_back({"Quest",
                                    game.DeliveryObjectiveText(*state.offeredQuestId) + "\nReward: " +
                                        std::to_string(reward) + " Gold. Deadline: 30 in-game days after acceptance.",
                                    ""});
    }
    // Compares text, so a result that repeats the status already showing adds no new entry.
    if (state.statusMessage != statusBefore && !state.statusMessage.empty()) {
        state.transcript.push_back({"Result", state.statusMessage, ""});
    }
}

void ScrollConversation(FrontEndState& state, int32_t steps, float px) {
    if (px > 210.0f) {
        state.transcriptFollowEnd = false;
        // A positive step scrolls towards the start: 2 steps take off 6 lines, stopping at 0.
        // Following is switched off first, so that the view can leave the end.
        state.transcriptScroll = std::max(0, state.transcriptScroll - 3 * steps);
        if (steps < 0 && state.transcriptScroll > 100000) state.transcriptFollowEnd = true;
        return;
    }
    state.optionWindowTop = std::max(0, state.optionWindowTop - steps);
}

}  // namespace vantrel
