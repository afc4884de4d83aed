/*
 * Checks the bytes the save writer produces: which blocks appear, how large they are, how values
 * are normalised and what happens to an invalid game. Tests build a SavedGame, turn it into bytes
 * with Write, and either inspect those directly or send them through the reader with Reread. Sizes
 * are compared with a default save, so only the block under test counts.
 */
#include "save/writer/save_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "save/format/save_bytes.h"
#include "save/format/save_layout.h"
#include "save/reader/save_reader.h"
#include "tests/save/saved_game_samples.h"

namespace vantrel {
namespace {

using testing::GameItems;

// A refused game fails the test but still returns, usually leading to further failures in the
// caller.
std::vector<uint8_t> Write(const SavedGame& game) {
    std::vector<uint8_t> bytes;
    std::string message;
    EXPECT_TRUE(SerializeSavedGame(game, bytes, message, GameItems())) << message;
    return bytes;
}

SavedGame Reread(const SavedGame& game) {
    SavedGame read;
    std::string message;
    EXPECT_TRUE(ParseSavedGame(Write(game), read, message, GameItems())) << message;
    return read;
}

// Looks for the tag anywhere in the raw bytes, without parsing blocks, so a false result means it
// occurs nowhere.
bool Holds(const std::vector<uint8_t>& bytes, std::string_view tag) {
    return std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end()) != bytes.end();
}

TEST(SaveChecksum, Fnv1a64) {
    // With no bytes to mix in, the hash is its starting value, and the null pointer is never read.
    EXPECT_EQ(Fnv1a64(nullptr, 0), 0xcbf29ce484222325ull);
    const uint8_t a = 0x61;
    EXPECT_EQ(Fnv1a64(&a, 1), 0xaf63dc4c8601ec8cull);
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(Fnv1a64(abc, 3), 0xe71fa2190541574bull);
}

TEST(SaveWriter, DefaultsLeaveOnlyTheQuestBlock) {
    const std::vector<uint8_t> bytes = Write(SavedGame());
    EXPECT_TRUE(Holds(bytes, kTagQuests));
    for (std::string_view tag : {kTagEconomy, kTagFaction, kTagCharacter, kTagMagic, kTagRefinement})
        EXPECT_FALSE(Holds(bytes, tag)) << tag;
    // The trailer: both version bytes, then the checksum of everything before it.
    ASSERT_GE(bytes.size(), 10u);
    // The trailer is 10 bytes: versions at size - 10 and size - 9, then the 8-byte checksum, which
    // covers the version bytes too.
    EXPECT_EQ(bytes[bytes.size() - 10], 3);
    EXPECT_EQ(bytes[bytes.size() - 9], 5);
    size_t at = bytes.size() - 8;
    EXPECT_EQ(ReadLittleEndian(bytes.data(), at, 8), Fnv1a64(bytes.data(), bytes.size() - 8));

    SavedGame game;
    game.economy.gold = 1;
    const std::vector<uint8_t> withGold = Write(game);
    EXPECT_TRUE(Holds(withGold, kTagEconomy));
    EXPECT_EQ(withGold.size(), bytes.size() + 32);  // tag, gold, four floats, no rentals
}

TEST(SaveWriter, CharacterBlockSize) {
    SavedGame game;
    game.hasCharacter = true;
    game.character.name = "Y";
    const size_t skills = game.character.skills.size();
    const size_t without = Write(SavedGame()).size();
    // Each skill takes 7 bytes, so the expected size follows the number of skills a new character
    // has.
    EXPECT_EQ(Write(game).size() - without, 23 + 7 * skills + 25 + 5 + 2);
}

TEST(SaveWriter, CreatureYawsAreWrittenWrapped) {
    SavedGame game;
    // (A yaw that is not finite would be written as 0, but validation refuses it first.)
    const float yaws[] = {720.0f, -0.5f, -90.0f, 359.99998f};
    // Whole turns are removed and negatives brought into 0 to 360: 720 becomes 0 and -0.5 becomes
    // 359.5. The last value is already in range and must not round up to 360.
    const float written[] = {0.0f, 359.5f, 270.0f, 359.99998f};
    for (uint64_t i = 0; i < 4; ++i) game.creaturePlacements.push_back({i + 1, {}, yaws[i]});
    const SavedGame read = Reread(game);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(read.creaturePlacements[i].yaw, written[i]) << yaws[i];
}

TEST(SaveWriter, OnlyItemsIndoorsAreLocated) {
    SavedGame game = testing::TypicalSave();
    size_t indoors = 0;
    for (const WorldItemRecord& item : game.worldItems) indoors += item.spaceKey != 0;
    // The sample must hold one item indoors and one outdoors, so that the comparison below covers
    // both cases.
    ASSERT_EQ(indoors, 1u);
    ASSERT_EQ(game.worldItems.size(), 2u);
    EXPECT_EQ(Reread(game).worldItems, game.worldItems);
}

TEST(SaveWriter, InvalidRecordsProduceNoBytes) {
    SavedGame game;
    // A day has 24 * 60 * 60 = 86400 seconds, so the last valid second is 86399.
    game.clockSecond = 86400;
    std::vector<uint8_t> out = {1, 2, 3};
    std::string message;
    EXPECT_FALSE(SerializeSavedGame(game, out, message, GameItems()));
    EXPECT_EQ(message, "Invalid game time");
    // A refused save leaves the caller's buffer as it was, neither cleared nor partly filled.
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(SaveWriter, RefinementValuesALooseDefaultTestWouldDropSurvive) {
    // Each of these once made the state "look default" and the block was
    // left out, so a save and load silently reset it.
    std::vector<SavedGame> games(4);
    games[0].refinement.alarmTimer = 2.5f;
    games[1].refinement.values.allySeconds = 12.0f;
    games[2].refinement.values.jail.cases[4] = {JailCaseState::Jailed, 1, 9, 2};
    games[2].refinement.values.jail.nextCaseSerial = 3;
    games[3].refinement.standing.personReputation[77] = -5;  // header still 0
    for (const SavedGame& game : games) {
        // The tag shows the block was written; the reread shows that the one changed value came
        // back with it.
        EXPECT_TRUE(Holds(Write(game), kTagRefinement));
        EXPECT_EQ(Reread(game).refinement, game.refinement);
    }
}

}  // namespace
}  // namespace vantrel
