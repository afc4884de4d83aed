#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lan/transport/lan_transport.h"

namespace vantrel {

// One row of a host's session list.
struct LanSessionEntry {
    std::string sessionId;
    std::string name;
    std::string hostAddress;
    std::string description;
    uint32_t playerCount = 0;
    uint32_t playerLimit = 0;
    bool open = false;
};

// Which LAN text field is being typed into.
enum class LanField : int32_t { None = -1, SessionName = 0, PlayerName = 1, HostAddress = 2 };

inline constexpr size_t kLanHostAddressLimit = 180;
inline constexpr size_t kLanNameLimit = 32;
inline constexpr const char* kLanBuildId = "hollowmere-lan-3";
inline constexpr const char* kLanDefaultHost = "http://127.0.0.1:47810";

// What the front end keeps of LAN play: the transport, the three text
// fields, the host's session and its list, and the flags of a joined game.
// Nothing in this game sets the token, the busy or the connected flag or
// fills the list; the fields hold their values across the LAN screens and
// only the return to the main menu resets the session (ResetLanSession).
struct LanClientState {
    LanTransport transport;
    std::string hostAddress = kLanDefaultHost;  // typed: at most 180 characters
    std::string sessionName = "Vantrel: Embermoor";  // typed: at most 32
    std::string playerName = "Adventurer";           // typed: at most 32
    std::string sessionId;
    std::string sessionToken;
    std::vector<LanSessionEntry> sessions;
    bool newLanGame = false;  // the LAN screens asked for a LAN game; nothing sets it
    bool pvp = false;         // false: cooperative
    bool busy = false;        // a request is in flight
    bool connected = false;   // joined to a running host game
    LanField editing = LanField::None;
    uint64_t inputSequence = 0;  // numbers the input messages; never reset
    float inputSendTimer = 0.0f;  // seconds since the last input message
};

// A typed character for the field being edited: Backspace (8) removes the
// last character, 32..126 are appended below the field's limit, anything
// else (and anything with no field being edited) is ignored.
void TypeIntoLanField(LanClientState& lan, uint32_t code);

// Disconnects the transport and forgets the session: busy and connected
// cleared, token and id emptied, editing ended. The host address and the
// names stay.
void ResetLanSession(LanClientState& lan);

// The requests of the session host, sent with the host address as base.
// Session list: GET "/api/sessions".
void RequestLanSessionList(LanClientState& lan);
// End of session: POST "/api/end" with {"build":"hollowmere-lan-3",
// "session":<id>,"token":<token>}.
void RequestLanSessionEnd(LanClientState& lan);
std::string BuildLanEndSessionBody(const std::string& sessionId, const std::string& token);

}  // namespace vantrel
