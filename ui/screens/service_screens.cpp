// The rows and commands of the town service screens.
#include "ui/screens/service_screens.h"

#include <algorithm>
#include <string>

#include "rules/character/levels.h"
#include "rules/character/skills.h"
#include "session/game_session.h"
#include "town/services/conversation.h"
#include "ui/screens/conversation_screen.h"
#include "ui/screens/front_end.h"

namespace vantrel {

namespace {

// Read only by the label of the inn's rent row, so the label does not follow a price changed
// elsewhere.
constexpr int32_t kGuestBedPrice = 8;  // gold a day, as the inn row names it

// One row for each skill the partner teaches, in the order the game lists them, then "Back".
// ApplyTrainingCommand uses the selection as an index into the same list, so a row added, left out
// or sorted here must be matched there.
std::vector<MenuOption> TrainingRows(GameSession& game) {
    std::vector<MenuOption> rows;
    for (SkillId skill : game.PartnerTrainableSkills()) {
        const int32_t level = game.profile.SkillLevel(skill, 0);
        const int32_t cost = TrainingCost(level);
        const SkillDefinition* definition = FindSkillDefinition(skill);
        // A skill without a definition still gets its row, with its number as the name, so the
        // rows stay aligned with the skill list.
        const std::string name = definition != nullptr ? definition->name : std::to_string(skill);
        // At level 39 the row reads "39 -> 40" and is enabled if the gold covers the cost; at 40
        // it is still listed but disabled, because the level must be below kTrainerLimit. The min
        // keeps the shown target from passing kMaxSkillLevel.
        rows.push_back({name + "  " + std::to_string(level) + " -> " + std::to_string(std::min(level + 1, kMaxSkillLevel)) +
                            "   " + std::to_string(cost) + " Gold",
                        level < kTrainerLimit && game.economy.gold >= static_cast<uint64_t>(cost)});
    }
    rows.push_back({"Back"});
    return rows;
}

// Counts the rows BuildMenuOptions gives for this state, disabled ones included. Adding the count
// before taking 1 keeps the unsigned sum from passing below zero: with 4 rows, Up from 0 gives (0
// + 4 - 1) % 4 = 3, and Down from 3 gives 0.
void WrapSelection(FrontEndState& state, MenuCommand command) {
    const uint64_t count = BuildMenuOptions(state).size();
    // The remainder by zero below would be undefined.
    if (count == 0) return;
    state.selection =
        command == MenuCommand::Up ? (state.selection + count - 1) % count : (state.selection + 1) % count;
}

bool IsMove(MenuCommand command) { return command == MenuCommand::Up || command == MenuCommand::Down; }
bool IsLeave(MenuCommand command) { return command == MenuCommand::Back || command == MenuCommand::Tab; }
bool IsChoose(MenuCommand command) { return command == MenuCommand::Confirm || command == MenuCommand::KeyE; }

// A list over the conversation: leaving goes back to it and Up/Down wrap the
// selection. True only for a choice, which the caller carries out.
bool ListCommandChooses(FrontEndState& state, MenuCommand command) {
    if (IsLeave(command)) {
        OpenScreen(state, ScreenId::Conversation);
        return false;
    }
    if (IsMove(command)) {
        WrapSelection(state, command);
        return false;
    }
    // Any other key gives false too, so a caller that returns on false covers moves, leaving and
    // ignored keys in one test.
    return IsChoose(command);
}

void ApplyDonationCommand(FrontEndState& state, GameSession& game, MenuCommand command) {
    if (IsLeave(command)) {
        OpenScreen(state, ScreenId::Conversation);
    } else if (IsMove(command)) {
        // Swaps the two rows. The selection is first capped at 1, since 1 minus a larger unsigned
        // value would wrap to a huge index; 0 becomes 1, and 1 or more becomes 0.
        state.selection = 1 - std::min<uint64_t>(state.selection, 1);
    } else if (IsChoose(command)) {
        if (state.selection != 0) {
            OpenScreen(state, ScreenId::Conversation);
            return;
        }
        // Called even when the row is shown disabled; the game's own status message then tells the
        // player the outcome.
        game.DonateForHealing();
        // The message is copied before the screen changes and written to the status line
        // afterwards, so the change of screen cannot replace it.
        const std::string result = game.statusMessage;
        OpenScreen(state, ScreenId::Conversation);
        state.statusMessage = result;
    }
}

// Handles two linked screens: a choice in the work list opens the offer, and the offer ends in the
// conversation unless the game refuses the quest.
void ApplyWorkCommand(FrontEndState& state, GameSession& game, MenuCommand command) {
    if (!ListCommandChooses(state, command)) return;
    if (state.screen == ScreenId::AvailableWork) {
        const std::vector<uint64_t> work = OfferedWork(state);
        // "Back" is the row just after the quests, so with 3 quests index 3 leaves. The test also
        // catches a selection left beyond a list that has become shorter.
        if (state.selection >= work.size()) {
            OpenScreen(state, ScreenId::Conversation);
            return;
        }
        // The quest is remembered by id, because on the offer screen the selection means Accept
        // (0) or Decline (1) and no longer points into the list.
        state.offeredQuestId = work[state.selection];
        OpenScreen(state, ScreenId::QuestOffer);
        state.replyText = "I have something I need done. Will you take the job?";
        return;
    }
    if (state.selection != 0) {
        OpenScreen(state, ScreenId::Conversation);
        state.replyText = "Very well. Perhaps another time.";
        return;
    }
    // The id is tested first, so an empty one is never dereferenced and simply counts as not
    // accepted.
    const bool accepted = state.offeredQuestId && game.AcceptQuest(*state.offeredQuestId);
    const std::string result = game.statusMessage;
    if (accepted) {
        OpenScreen(state, ScreenId::Conversation);
        state.replyText = "Thank you. I will leave it in your hands.";
    }
    // Runs after both outcomes. A refusal leaves the offer open with the reason in the status
    // line.
    state.statusMessage = result;
}

void ApplyTrainingCommand(FrontEndState& state, GameSession& game, MenuCommand command) {
    if (!ListCommandChooses(state, command)) return;
    // Asked for again at each choice, in the order TrainingRows used, so the selection names the
    // same skill as its row.
    const std::vector<SkillId> skills = game.PartnerTrainableSkills();
    if (state.selection >= skills.size()) {
        OpenScreen(state, ScreenId::Conversation);
        return;
    }
    // A disabled row still asks: the trainer's refusal is the answer.
    game.TrainSkill(skills[state.selection]);
    // The screen stays open after training, and its rows show the new level and cost the next time
    // they are built.
    state.statusMessage = game.statusMessage;
}

// Up, Down, Left and Right over two columns of 20 slots.
bool MoveInColumns(FrontEndState& state, MenuCommand command) {
    switch (command) {
        case MenuCommand::Left:
        case MenuCommand::Right:
            // Changing column puts the cursor on the first slot. This also happens when the key
            // names the column already active.
            state.leftColumnActive = command == MenuCommand::Left;
            state.selection = 0;
            return true;
        case MenuCommand::Up:
            // Wraps over all 20 slots, filled or not: Up from 0 gives 19, and Down from 19 gives
            // 0.
            state.selection = (state.selection + kServiceColumnSlots - 1) % kServiceColumnSlots;
            return true;
        case MenuCommand::Down:
            state.selection = (state.selection + 1) % kServiceColumnSlots;
            return true;
        default: return false;
    }
}

void ApplyTradeCommand(FrontEndState& state, GameSession& game, MenuCommand command) {
    if (game.IsStableKeeperConversation()) {
        // The stable has a single list of kStableOffers rows, so the right column is forced, Left
        // and Right do nothing, and each choice goes to TradeItem with true.
        state.leftColumnActive = false;
        if (IsLeave(command)) {
            OpenScreen(state, ScreenId::Conversation);
        } else if (command == MenuCommand::Up) {
            state.selection = (state.selection + kStableOffers - 1) % kStableOffers;
        } else if (command == MenuCommand::Down) {
            state.selection = (state.selection + 1) % kStableOffers;
        } else if (IsChoose(command)) {
            game.TradeItem(true, state.selection);
            state.statusMessage = game.statusMessage;
        }
        return;
    }
    if (IsLeave(command)) {
        // An innkeeper's trade goes back to the inn screen, other partners' trade to the
        // conversation.
        OpenScreen(state, game.PartnerOffersService(kServiceInn) ? ScreenId::Inn : ScreenId::Conversation);
        return;
    }
    if (MoveInColumns(state, command) || !IsChoose(command)) return;
    // The flag is true for the right column, the merchant's, where OpenTradeScreen puts the
    // cursor.
    game.TradeItem(!state.leftColumnActive, state.selection);
    state.statusMessage = game.statusMessage;
}

void ApplyContainerCommand(FrontEndState& state, GameSession& game, MenuCommand command) {
    if (IsLeave(command)) {
        // The game's container is closed before play resumes. Once the mode is Playing,
        // ApplyTradeOrContainerCommand takes no more commands, even though the screen value is
        // still Container.
        game.CloseContainer();
        state.mode = AppMode::Playing;
        state.statusMessage.clear();
        return;
    }
    if (MoveInColumns(state, command) || !IsChoose(command)) return;
    game.TransferWithContainer(!state.leftColumnActive, state.selection);
    state.statusMessage = game.statusMessage;
}

}  // namespace

std::vector<uint64_t> OfferedWork(const FrontEndState& state) {
    std::vector<uint64_t> work;
    if (!state.runningGame) return work;
    for (uint64_t id : state.availableWork) {
        // Ids the quest list does not know are skipped. A quest that is no longer offered drops
        // out here while its id stays in availableWork.
        const Quest* quest = state.runningGame->quests.Find(id);
        if (quest != nullptr && quest->state == QuestState::Offered) work.push_back(id);
    }
    return work;
}

std::vector<MenuOption> ServiceScreenRows(const FrontEndState& state) {
    if (!state.runningGame) return {};
    GameSession& game = *state.runningGame;
    switch (state.screen) {
        case ScreenId::Inn:
            return {{"Buy Food"}, {"Rent Bed - " + std::to_string(kGuestBedPrice) + " Gold / 24 hours"}, {"Back"}};
        case ScreenId::Sleep:
            // A prison bed offers the sentence in place of the hours, so row 0 has a different
            // meaning there.
            if (game.IsAtPrisonBed()) {
                return {{"Serve " + std::to_string(game.JailedCaseSentence()) + " year(s) - confirm sentence"},
                        {"Cancel"}};
            }
            return {{"Sleep 1 hour"}, {"Sleep 4 hours"}, {"Sleep 8 hours"}, {"Leave bed"}};
        case ScreenId::Training: return TrainingRows(game);
        case ScreenId::AvailableWork: {
            std::vector<MenuOption> rows;
            // Find is dereferenced untested because OfferedWork has just kept only the ids it
            // found.
            for (uint64_t id : OfferedWork(state)) rows.push_back({game.quests.Find(id)->title});
            rows.push_back({"Back"});
            return rows;
        }
        case ScreenId::QuestOffer: return {{"Accept"}, {"Decline"}};
        case ScreenId::TempleHealingDonation: {
            const bool hurt = game.vitals.health < game.vitals.maxHealth;
            return {{"Confirm healing - " + std::to_string(kHealingDonation) + " gold",
                     hurt && game.economy.gold >= kHealingDonation},
                    {"Back"}};
        }
        default: return {};
    }
}

bool ApplyServiceScreenCommand(FrontEndState& state, MenuCommand command) {
    if (state.mode != AppMode::InGameScreen || !state.runningGame) return false;
    GameSession& game = *state.runningGame;
    switch (state.screen) {
        case ScreenId::TempleHealingDonation: ApplyDonationCommand(state, game, command); return true;
        case ScreenId::AvailableWork:
        case ScreenId::QuestOffer: ApplyWorkCommand(state, game, command); return true;
        case ScreenId::Training: ApplyTrainingCommand(state, game, command); return true;
        // The inn and sleep screens get their rows from ServiceScreenRows but not their commands
        // from here, so they return false.
        default: return false;
    }
}

bool ApplyTradeOrContainerCommand(FrontEndState& state, MenuCommand command) {
    if (state.mode != AppMode::InGameScreen || !state.runningGame) return false;
    if (state.screen == ScreenId::Trade) {
        ApplyTradeCommand(state, *state.runningGame, command);
        return true;
    }
    if (state.screen == ScreenId::Container) {
        ApplyContainerCommand(state, *state.runningGame, command);
        return true;
    }
    return false;
}

void OpenTradeScreen(FrontEndState& state) {
    // The caller must have a running game; it is dereferenced without a test.
    GameSession& game = *state.runningGame;
    if (game.OpenTrade()) {
        state.leftColumnActive = false;
        OpenScreen(state, ScreenId::Trade);
    } else {
        state.statusMessage = game.statusMessage;
    }
}

void OpenTransportDestinations(FrontEndState& state, int32_t mode) {
    // Filled before the screen opens, because the rows and commands of that screen read this list.
    // When it is empty the screen still opens, with "Back" as its one row.
    state.travelOptions = state.runningGame->ListTravelOptions(mode);
    OpenScreen(state, ScreenId::TransportDestinations);
    if (state.travelOptions.empty()) state.statusMessage = "No other reachable stops are available.";
}

}  // namespace vantrel
