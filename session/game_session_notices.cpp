/*
 * Raises a timed message with a sound cue; both kinds return false, so a refusing caller can
 * return the call itself.
 */
#include "core/world/sound_cue.h"
#include "session/game_session.h"

namespace vantrel {

bool GameSession::ShowErrorNotice(const std::string& message) {
    CueSink("ui.error");
    // The message may be statusMessage itself, which needs no copy.
    if (&message != &statusMessage) statusMessage = message;
    statusTimer = 2.5f;
    Log(statusMessage);
    return false;
}

bool GameSession::ShowActionNotice(const std::string& text) {
    // Case-sensitive: "Locked" picks the door cue, "locked" the error cue.
    CueSink(text.find("Locked") != std::string::npos ? "door.locked" : "ui.error");
    combatMessage = text;
    combatMessageTime = 2.0f;
    return false;
}

}  // namespace vantrel
