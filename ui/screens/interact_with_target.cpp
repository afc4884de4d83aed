/*
 * Turns a successful use of what the player faces into the matching screen. The game's Interact
 * sets the ids read here, so it must run first; a conversation partner wins over a bed, and a bed
 * over a container. Each screen is opened after the tile worker is stopped.
 */
#include "ui/screens/interact_with_target.h"

#include "session/game_session.h"
#include "sites/settlement/population/settlement_population.h"
#include "streaming/streamer/tile_streamer.h"
#include "ui/screens/front_end.h"

namespace vantrel {

bool InteractWithTarget(FrontEndState& state) {
    if (state.mode != AppMode::Playing || state.runningGame == nullptr) return false;
    GameSession& game = *state.runningGame;
    if (!game.Interact()) return false;
    if (game.conversationPartner == 0) {
        if (game.bedInUse != 0) {
            game.streamer.StopWorker();
            state.mode = AppMode::InGameScreen;
            OpenScreen(state, ScreenId::Sleep);
        } else if (game.openContainer != 0) {
            game.streamer.StopWorker();
            state.leftColumnActive = false;
            state.mode = AppMode::InGameScreen;
            OpenScreen(state, ScreenId::Container);
        }
        // Also reached when neither a bed nor a container was opened: play goes on and the worker
        // keeps running.
        return true;
    }
    game.streamer.StopWorker();
    state.mode = AppMode::InGameScreen;
    state.replyText = game.ConversationGreeting();
    state.transcript.clear();
    state.transcriptScroll = 0;
    state.optionWindowTop = 0;
    state.transcriptFollowEnd = true;
    // May be null although the id is set, so the transcript then names a plain "Speaker".
    const HumanIdentity* partner = game.ConversationPartner();
    state.transcript.push_back({partner != nullptr ? partner->fullName : std::string("Speaker"), state.replyText, ""});
    OpenScreen(state, ScreenId::Conversation);
    return true;
}

}  // namespace vantrel
