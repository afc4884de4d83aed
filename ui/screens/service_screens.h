#pragma once

#include <cstdint>
#include <vector>

#include "ui/screens/screen_ids.h"

namespace vantrel {

class GameSession;
struct FrontEndState;

// The small screens of the town services a conversation leads to (inn, bed,
// training, trade, container, available work and the quest offer, the
// temple's donation): their rows and commands. Each confirmed row calls one
// service of the running game and shows the game's status message.

// Trade and container screens show two columns of this many slots.
inline constexpr uint64_t kServiceColumnSlots = 20;
// A stable keeper's trade screen offers this many horses.
inline constexpr uint64_t kStableOffers = 3;
// The fixed text of the training screen: what a town trainer teaches up to.
inline constexpr int32_t kTrainerLimit = 40;

// The rows of the inn, bed, training, available-work, quest-offer and
// donation screens; empty for any other screen.
std::vector<MenuOption> ServiceScreenRows(const FrontEndState& state);

// The quests of `availableWork` that are still offered: the work rows.
std::vector<uint64_t> OfferedWork(const FrontEndState& state);

// The commands of the donation, available-work, quest-offer and training
// screens in an in-game screen; false (nothing done) on any other screen.
bool ApplyServiceScreenCommand(FrontEndState& state, MenuCommand command);

// The commands of the trade and container screens in an in-game screen;
// false on any other screen.
bool ApplyTradeOrContainerCommand(FrontEndState& state, MenuCommand command);

// Opens the partner's trade with the cursor in the merchant's column, or
// shows the refusal.
void OpenTradeScreen(FrontEndState& state);

// The boat (1) or carriage (2) stops the partner serves, priced by the game,
// on the transport list (whose journeys belong to the travel screens).
void OpenTransportDestinations(FrontEndState& state, int32_t mode);

}  // namespace vantrel
