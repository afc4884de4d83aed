#include "core/world/sound_cue.h"
#include "session/game_session.h"

namespace vantrel {

bool GameSession::ShowErrorNotice(const std::string& message) {
    CueSink("ui.error");
    if (&message != &statusMessage) statusMessage = message;
    statusTimer = 2.5f;
    Log(statusMessage);
    return false;
}

}  // namespace vantrel
