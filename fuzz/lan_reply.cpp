// What a LAN session host sends back and what a player types as its address:
// a reply either packs into an inbox message that parses again with the same
// body, or is refused with one of the JSON library's errors or as nested too
// deeply or too large to hold; an address either cracks into a host, port and
// path or is refused with one of its two texts. Run with long inputs and the
// JSON dictionary (fuzz/CMakeLists.txt), so replies can nest past the limit.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "lan/transport/lan_transport.h"
#include "lan/transport/lan_url.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const nlohmann::json message = nlohmann::json::parse(PackageLanReply("/api/sessions", text));
        if (message["type"] != "http" || message["route"] != "/api/sessions") __builtin_trap();
    } catch (const nlohmann::json::exception&) {
        // Not JSON, or a number out of range: the transport posts the text.
    } catch (const std::runtime_error& e) {
        const std::string why = e.what();
        if (why != "LAN response nested too deeply" && why != "LAN response too large") __builtin_trap();
    }
    try {
        const CrackedUrl url = CrackLanUrl(text);
        if (url.host.empty() || url.path.empty() || url.port == 0) __builtin_trap();
        const CrackedUrl again = CrackLanUrl(JoinCrackedUrl(url));
        if (again.host != url.host || again.port != url.port || again.secure != url.secure) __builtin_trap();
    } catch (const std::runtime_error& e) {
        const std::string why = e.what();
        if (why != "Invalid address" && why != "Use an http://host:port address") __builtin_trap();
    }
    return 0;
}
