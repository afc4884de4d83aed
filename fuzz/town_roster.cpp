// town_roster.txt on any text: a read either throws one of its two messages
// or gives roles that each name at least one known set.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "actors/art/town_roster.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const auto known = [](std::string_view name) {
        return name == "civilian_male1" || name == "civilian_female1" || name == "guard1" || name == "king";
    };
    TownRoster roster;
    try {
        ReadTownRoster(in, known, roster);
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (const auto& [role, sets] : roster) {
        if (role.empty() || role.front() == '#' || sets.empty()) __builtin_trap();
        for (const std::string& set : sets) {
            if (!known(set)) __builtin_trap();
        }
    }
    return 0;
}
