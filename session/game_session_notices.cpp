#include "session/game_session.h"

namespace vantrel {

bool GameSession::ShowErrorNotice(const std::string& message) {
    if (&message != &statusMessage) statusMessage = message;
    statusTimer = 2.5f;
    Log(statusMessage);
    return false;
}

}  // namespace vantrel
