#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/screens/screen_ids.h"

namespace vantrel {

class GameSession;
struct FrontEndState;

// The talk with a townsperson: its rows, its commands and the log of what
// was said. Every choice calls a town service of the running game; the
// partner's answer becomes `replyText`, a service's result `statusMessage`.

// A conversation holds the game: a running game whose conversation partner
// is set, in an in-game screen.
bool InConversation(const FrontEndState& state);

// A row that offers one of the partner's services ("SERVICE: ...").
bool IsServiceRow(const MenuOption& row);

// The rows as the player walks them: the service rows first, then every
// other row, each group in row order. Row indices into `rows`.
std::vector<size_t> ConversationNavigationOrder(const std::vector<MenuOption>& rows);

// The quests the conversation rows show: the active quests that involve the
// partner, then every other active quest the partner gave, each once.
std::vector<uint64_t> ConversationQuestList(GameSession& game);

// The buildings of the open place list that name a settlement building, in
// list order: the place rows.
std::vector<uint64_t> PlaceListBuildings(const FrontEndState& state);

// The rows of ScreenId::Conversation: the three answers to an arrest demand;
// or the places of the open topic and "Back"; or the six topics, the
// partner's services, three rows per quest of ConversationQuestList and
// "Goodbye".
std::vector<MenuOption> ConversationRows(const FrontEndState& state);

// Ends the talk and any bed, back to play with an empty status line.
void LeaveConversation(FrontEndState& state);

// A topic link of the transcript: back on the topic rows (a place list
// closes), the topic selected and confirmed. A key naming no topic only
// leaves the topic rows open.
void ChooseConversationTopic(FrontEndState& state, const std::string& key);

// The commands of the conversation, the inn and the bed screens.
void ApplyConversationCommand(FrontEndState& state, MenuCommand command);

// The single entry of a menu command as seen from a conversation: remembers
// the reply and status, lets the transcript keys scroll, walks the topic
// rows in navigation order, runs `apply` for everything else, then keeps
// the row window on the selection and logs the choice, the partner's new
// reply, a shown quest offer and a service's result. Outside a conversation
// it only runs `apply`.
void HandleCommandInConversation(FrontEndState& state, MenuCommand command, const std::function<void()>& apply);

// The wheel over a conversation: right of x = 210 it scrolls the transcript
// 3 lines a notch, elsewhere the option rows one a notch.
void ScrollConversation(FrontEndState& state, int32_t steps, float px);

// The whole 640 x 360 picture while a conversation holds the game, whatever
// service screen is open: the partner, the rows, the transcript and the
// screen's own block. Clamps and stores the row window and the transcript
// scroll; registers the click regions. Needs a running game.
void DrawConversationScreen(FrontEndState& state);

}  // namespace vantrel
