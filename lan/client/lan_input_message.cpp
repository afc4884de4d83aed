/*
 * Turns one input sample into JSON text; the library's default object sorts its keys, so
 * assignment order does not shape the output.
 */
#include "lan/client/lan_input_message.h"

#include <nlohmann/json.hpp>

namespace vantrel {

std::string BuildLanInputMessage(const LanInputSample& sample) {
    nlohmann::json message;
    message["flags"] = sample.flags;
    // Widening shows: 0.1f is written as 0.10000000149011612.
    message["forward"] = static_cast<double>(sample.forward);
    message["pitch"] = static_cast<double>(sample.pitch);
    message["right"] = static_cast<double>(sample.right);
    message["sequence"] = sample.sequence;
    message["type"] = "input";
    message["yaw"] = static_cast<double>(sample.yaw);
    return message.dump();
}

}  // namespace vantrel
