#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "save/reader/save_reader.h"
#include "save/writer/save_writer.h"
#include "tests/rules/item_test_support.h"

namespace vantrel::testing {

// The record as a save slot gives it back: serialised and parsed again
// against the game's items, failing the test when either step refuses.
inline SavedGame RoundTrip(const SavedGame& game) {
    std::vector<uint8_t> bytes;
    std::string message;
    EXPECT_TRUE(SerializeSavedGame(game, bytes, message, GameItems())) << message;
    SavedGame back;
    EXPECT_TRUE(ParseSavedGame(bytes, back, message, GameItems())) << message;
    return back;
}

}  // namespace vantrel::testing
