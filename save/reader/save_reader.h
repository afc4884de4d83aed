#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "session/records/saved_game.h"

namespace vantrel {

class ItemRegistry;

// Turns the bytes of a save file of any version from 6 to 36 into a record of
// the current version: every count and length is tested against the bytes
// left before it is used, what older versions lack takes the default record's
// value, their meaning is migrated, the checksum is verified and the result
// must pass SavedGame::Validate against `items`. True with `result` replaced;
// false with the reason in `message` and `result` untouched. Never throws on
// bad bytes and never reads outside `file`.
bool ParseSavedGame(std::span<const uint8_t> file, SavedGame& result, std::string& message,
                    const ItemRegistry& items);

}  // namespace vantrel
