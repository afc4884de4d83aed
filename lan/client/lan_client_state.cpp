/*
 * Edits the LAN text fields and drives the transport for the session requests. Typing goes to the
 * field that the editing state selects, and the requests read the host address from the same state
 * when they are called. Request takes its own copies and returns at once.
 */
#include "lan/client/lan_client_state.h"

#include <nlohmann/json.hpp>

namespace vantrel {

namespace {

// Sets the limit only when it returns a field; with None the caller gets null and must stop.
std::string* EditedField(LanClientState& lan, size_t& limit) {
    switch (lan.editing) {
        case LanField::SessionName: limit = kLanNameLimit; return &lan.sessionName;
        case LanField::PlayerName: limit = kLanNameLimit; return &lan.playerName;
        case LanField::HostAddress: limit = kLanHostAddressLimit; return &lan.hostAddress;
        case LanField::None: break;
    }
    return nullptr;
}

}  // namespace

void TypeIntoLanField(LanClientState& lan, uint32_t code) {
    size_t limit = 0;
    std::string* field = EditedField(lan, limit);
    if (field == nullptr) return;
    if (code == 8) {
        if (!field->empty()) field->pop_back();
    } else if (code >= 32 && code <= 126 && field->size() < limit) {
        field->push_back(static_cast<char>(code));
    }
}

void ResetLanSession(LanClientState& lan) {
    // Disconnect also makes replies to earlier requests worthless, so none reaches the inbox after
    // the reset.
    lan.transport.Disconnect();
    lan.busy = false;
    lan.connected = false;
    lan.sessionToken.clear();
    lan.sessionId.clear();
    lan.editing = LanField::None;
}

std::string BuildLanEndSessionBody(const std::string& sessionId, const std::string& token) {
    nlohmann::json body;
    body["build"] = kLanBuildId;
    body["session"] = sessionId;
    body["token"] = token;
    // With the replace handler, ill-formed UTF-8 in the id or token becomes a replacement
    // character; the default handler would throw.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void RequestLanSessionList(LanClientState& lan) { lan.transport.Request(lan.hostAddress, "/api/sessions", ""); }

// Call this before ResetLanSession, which empties the id and token sent here.
void RequestLanSessionEnd(LanClientState& lan) {
    lan.transport.Request(lan.hostAddress, "/api/end", BuildLanEndSessionBody(lan.sessionId, lan.sessionToken));
}

}  // namespace vantrel
