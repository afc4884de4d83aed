#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/records/saved_game.h"

namespace vantrel {

class ItemRegistry;

// Turns a record into the bytes of a current-version save file. The record
// must pass SavedGame::Validate against `items` first, so every count and
// length fits its field. True with `out` replaced; false with the reason in
// `message` (the validator's, "Quest save size limit reached" or "Refinement
// state too large") and `out` untouched. Only reads the record.
bool SerializeSavedGame(const SavedGame& game, std::vector<uint8_t>& out, std::string& message,
                        const ItemRegistry& items);

}  // namespace vantrel
