// The text form of the faction standing record, as saved games carry it: what
// decodes encodes back to a text that decodes to the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rules/factions/faction_standing.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FactionStanding record;
    if (!FactionStanding::Decode(record, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    if (!record.IsValid()) __builtin_trap();
    FactionStanding again;
    if (!FactionStanding::Decode(again, record.Encode()) || !(again == record)) __builtin_trap();
    return 0;
}
