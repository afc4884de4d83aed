/*
 * Writes sample games to bytes in memory, parses them again and expects an equal game, so the
 * writer and reader must agree on each field the comparison covers. No file is touched.
 */
#include <gtest/gtest.h>

#include "save/reader/save_reader.h"
#include "save/writer/save_writer.h"
#include "tests/save/saved_game_samples.h"

namespace vantrel {
namespace {

using testing::GameItems;

TEST(SaveRoundTrip, TypicalSaveReadsBackEqual) {
    const SavedGame game = testing::TypicalSave();
    std::string message;
    // Validating first makes a bad sample fail here, with its own message, rather than look like a
    // writer fault.
    ASSERT_TRUE(game.Validate(message, GameItems())) << message;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(SerializeSavedGame(game, bytes, message, GameItems())) << message;
    SavedGame read;
    ASSERT_TRUE(ParseSavedGame(bytes, read, message, GameItems())) << message;
    EXPECT_EQ(read, game);
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST(SaveRoundTrip, NearLimitSaveReadsBackEqual) {
    const SavedGame game = testing::NearLimitSave();
    std::string message;
    ASSERT_TRUE(game.Validate(message, testing::GameItems())) << message;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(SerializeSavedGame(game, bytes, message, testing::GameItems())) << message;
    SavedGame read;
    // The same item definitions serve all three calls.
    ASSERT_TRUE(ParseSavedGame(bytes, read, message, testing::GameItems())) << message;
    EXPECT_EQ(read, game);
}

}  // namespace
}  // namespace vantrel
