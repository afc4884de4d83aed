#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/screens/screen_ids.h"

namespace vantrel {

struct FrontEndState;
struct TravelQuote;

// Journeys: a destination priced by the game, confirmed on CONFIRM JOURNEY
// and made by building the game anew at the destination behind the loading
// screen. They start from the transport services of a conversation
// (TRANSPORT DESTINATIONS, whose quotes are the front end's travelOptions)
// or from the travel map's "Fast travel".

// Travel time in whole minutes, rounded up.
uint64_t JourneyMinutes(uint64_t seconds);

// A TRANSPORT DESTINATIONS row: name + " / " + price + "g / " + minutes + " min".
std::string JourneyOptionLabel(const TravelQuote& quote);

// The rows of TRANSPORT DESTINATIONS (the quotes, then "Back") and of
// CONFIRM JOURNEY ("Confirm journey", "Cancel"); empty on other screens.
std::vector<MenuOption> JourneyScreenRows(const FrontEndState& state);

// Prices a journey with the running game. Success keeps the quote as the
// pending journey and opens CONFIRM JOURNEY with the quote as the status
// line (and in a conversation a "Journey" transcript entry); a refusal's
// reason becomes the status line and the character menu's message.
void QuoteJourney(FrontEndState& state, uint64_t destinationId, int32_t mode);

// Makes the pending journey: the new game is built behind the loading
// screen and replaces the running one, and the transcript is emptied. A
// refusal leaves CONFIRM JOURNEY with "Cancel" selected and the reason as
// the status line; the pending journey is gone either way. A failure while
// the new game is installed pauses with the failure as the status line.
void ConfirmJourney(FrontEndState& state);

// The commands of TRANSPORT DESTINATIONS and CONFIRM JOURNEY; false on any
// other screen.
bool HandleJourneyScreenCommand(FrontEndState& state, MenuCommand command);

}  // namespace vantrel
