/*
 * Checks that ParseSavedGame reads well-formed saves and refuses damaged ones with an exact
 * message. A SavedGame becomes bytes through the legacy builder or the current writer, a test
 * edits those bytes, and Parse reads them into a record that already holds a marker seed. An edit
 * meant to reach a check behind the checksum has to be followed by Reseal, while one aimed at an
 * earlier check or at the checksum itself is left unsealed. The expected messages therefore also
 * pin the order in which the reader makes its checks.
 */
#include "save/reader/save_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "save/writer/save_writer.h"
#include "tests/save/legacy_save_builder.h"
#include "tests/save/saved_game_samples.h"

namespace vantrel {
namespace {

using testing::GameItems;
using testing::LegacySaveBuilder;
using testing::Reseal;

std::vector<uint8_t> Build(const SavedGame& g, uint32_t version) { return LegacySaveBuilder(g, version).Build(); }

// Parses into a record that holds a marker, so a failed read can be seen to
// leave it alone.
struct ParseOutcome {
    bool ok = false;
    std::string message;
    SavedGame record;
};

ParseOutcome Parse(const std::vector<uint8_t>& bytes) {
    ParseOutcome out;
    // A refused read must leave this value in place. TypicalSave carries a different seed, so even
    // a partly filled record would show.
    out.record.seed = 0xFEEDu;
    out.ok = ParseSavedGame(bytes, out.record, out.message, GameItems());
    return out;
}

// Writes the value low byte first: 70000, which is 0x00011170, is stored as the hex bytes 70 11 01
// 00. The checksum is left stale, so a test that wants to get past it calls Reseal afterwards.
void Patch32(std::vector<uint8_t>& file, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The bytes of `file` with `extra` inserted just before the trailer.
std::vector<uint8_t> InsertBeforeTrailer(std::vector<uint8_t> file, uint32_t version, std::string_view extra) {
    // The trailer's length depends on the version, so `version` must be the one the file was built
    // with; another could put the insertion point inside the trailer or before the last block.
    const size_t end = file.size() - 8 - TrailerVersionBytes(version);
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(end), extra.begin(), extra.end());
    Reseal(file);
    return file;
}

TEST(SaveReader, HandBuiltCurrentFileEqualsTheWriters) {
    const SavedGame game = testing::TypicalSave();
    std::vector<uint8_t> written;
    std::string message;
    ASSERT_TRUE(SerializeSavedGame(game, written, message, GameItems())) << message;
    // Byte equality ties the builder to the real writer, so what the other tests learn from
    // version 36 files of the builder holds for written files too.
    EXPECT_EQ(Build(game, 36), written);
}

TEST(SaveReader, RefusesHeadersWithTheFirstFailingCheck) {
    const std::vector<uint8_t> good = Build(SavedGame(), 36);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "Truncated or oversized save"});
    // One byte short of the 72 that the reader wants at the least; the 72-byte case further down
    // gets past this check.
    cases.push_back({"71 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 71), "Truncated or oversized save"});
    std::vector<uint8_t> file = good;
    file[0] = 'X';
    cases.push_back({"magic", file, "Invalid save magic"});
    for (uint32_t version : {5u, 37u}) {
        file = good;
        // The file is not resealed, yet the version message is expected: the version is judged
        // before the checksum. The same holds for the magic above and the world generation below.
        Patch32(file, 8, version);
        cases.push_back({"version", file, "Unsupported save version"});
    }
    file = good;
    Patch32(file, 12, 6);
    cases.push_back({"world generation", file, "Unsupported world generation version"});
    // 72 to 95 bytes of a version 20 file cannot hold even empty blocks.
    for (size_t n : {72u, 95u}) {
        file.assign(n, 0);
        std::memcpy(file.data(), "HSAVE001", 8);
        Patch32(file, 8, 20);
        Patch32(file, 12, 7);
        cases.push_back({"short v20", file, "Invalid record count or truncated save"});
    }
    // Goes on from the 95-byte version 20 file of the loop's last round. Changing the low byte is
    // enough, as the version's upper three bytes are zero.
    file[8] = 26;
    file.resize(73);
    cases.push_back({"v26 of 73 bytes passes the trailer test", file, "Invalid record count or truncated save"});
    file[8] = 27;
    cases.push_back({"v27 of 73 bytes", file, "Missing dungeon layout version"});
    file = good;
    file[file.size() - 1] ^= 1;
    cases.push_back({"last checksum byte", file, "Save checksum mismatch"});
    file = good;
    // Byte 30 lies in the upper half of the 64-bit tile x that starts at offset 24. The flip also
    // moves the player far off the map, but the checksum has to be the check that speaks.
    file[30] ^= 1;  // the player's tile
    cases.push_back({"a header byte", file, "Save checksum mismatch"});

    for (const Case& c : cases) {
        const ParseOutcome out = Parse(c.file);
        EXPECT_FALSE(out.ok) << c.name;
        EXPECT_EQ(out.message, c.message) << c.name;
        EXPECT_EQ(out.record.seed, 0xFEEDu) << c.name << ": the caller's record changed";
    }
}

// Hand edits with the checksum made right, of a current and of an old file:
// a player off the map, far outside any ground or turned far beyond a turn
// is refused with the reader's message; any other yaw is read wrapped into a
// turn, as the creatures' yaws are.
TEST(SaveReader, HandEditedPlayerSpotsAndTurns) {
    const auto floatBits = [](float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return bits;
    };
    struct Case {
        const char* name;
        size_t offset;
        uint32_t bits;
        const char* message;  // "" when read
        float yaw;            // as read
    };
    // Wrapping into a turn gives -90 + 360 = 270 and 7290 - 20 * 360 = 90, while 360 itself
    // becomes 0, so the upper end is excluded. These results are exact in a float, which is why
    // the yaw can be compared with plain equality.
    const Case cases[] = {
        {"tile x 65", 24, 65, "Player tile outside the continent", 0.0f},
        {"tile z -70", 32, static_cast<uint32_t>(-70), "Player tile outside the continent", 0.0f},
        {"height 1e30", 44, floatBits(1e30f), "Player height outside any ground", 0.0f},
        {"yaw 3e38", 52, floatBits(3e38f), "Invalid player orientation", 0.0f},
        {"yaw not a number", 52, floatBits(std::numeric_limits<float>::quiet_NaN()), "Invalid player orientation",
         0.0f},
        {"yaw -90", 52, floatBits(-90.0f), "", 270.0f},
        {"yaw 7290", 52, floatBits(7290.0f), "", 90.0f},
        {"yaw 360", 52, floatBits(360.0f), "", 0.0f},
    };
    for (const uint32_t version : {36u, 20u}) {
        const std::vector<uint8_t> good = Build(SavedGame(), version);
        for (const Case& c : cases) {
            std::vector<uint8_t> file = good;
            Patch32(file, c.offset, c.bits);
            // The low half of -70 is 0xFFFFFFBA. With a zero upper half the 64-bit tile would read
            // as 4294967226 and be refused for being far too large, not for being negative.
            if (c.offset == 32) Patch32(file, 36, 0xFFFFFFFFu);  // the sign of a negative tile
            Reseal(file);
            const ParseOutcome out = Parse(file);
            EXPECT_EQ(out.message, c.message) << c.name << " in version " << version;
            if (out.ok) {
                EXPECT_EQ(out.record.playerYaw, c.yaw) << c.name << " in version " << version;
            }
        }
    }
}

TEST(SaveReader, BoundsEveryCountAndLength) {
    SavedGame game;
    game.worldState[5] = {2, false};
    // Kind 2 is refused in a version 18 file and read from 19 on, so the two lines pin both sides
    // of that change.
    EXPECT_EQ(Parse(Build(game, 18)).message, "Invalid override type or state");
    EXPECT_TRUE(Parse(Build(game, 19)).ok);

    game = SavedGame();
    // 256 creatures are the most that are read; the 257th, added below, turns the same save into a
    // refused one.
    for (uint64_t i = 1; i <= 256; ++i) game.creaturePlacements.push_back({i, {0, 0, 1.0f, 1.0f, 1.0f}, -90.0f});
    const ParseOutcome full = Parse(Build(game, 36));
    ASSERT_TRUE(full.ok) << full.message;
    EXPECT_EQ(full.record.creaturePlacements[0].yaw, 270.0f);
    game.creaturePlacements.push_back({257, {0, 0, 1.0f, 1.0f, 1.0f}, 0.0f});
    EXPECT_EQ(Parse(Build(game, 36)).message, "Invalid creature count or truncated save");

    game = SavedGame();
    ItemInstance item;
    item.id = 1;
    item.quantity = 1;
    item.definitionId.assign(64, 'a');
    game.items = {item};
    game.nextItemId = 2;
    // The definition name is made up, so the file may still be refused for another reason. The
    // test asks just that 64 characters do not trip the length check, while 65 do.
    EXPECT_NE(Parse(Build(game, 36)).message, "Invalid item definition length");
    game.items[0].definitionId.assign(65, 'a');
    EXPECT_EQ(Parse(Build(game, 36)).message, "Invalid item definition length");
}

TEST(SaveReader, TaggedBlocksInOrderAndNothingAfterThem) {
    SavedGame game;
    game.economy.gold = 1;
    std::vector<uint8_t> file = Build(game, 36);
    const auto tag = std::search(file.begin(), file.end(), kTagEconomy.begin(), kTagEconomy.end());
    ASSERT_NE(tag, file.end());
    // With its tag unrecognised the economy block is passed over as absent, and the reader stops
    // at the next block it must find, the quests.
    std::reverse(tag, tag + 4);  // the bytes E, C, O, N name no block
    Reseal(file);
    EXPECT_EQ(Parse(file).message, "Missing quests");

    const std::vector<uint8_t> plain = Build(SavedGame(), 36);
    EXPECT_TRUE(Parse(plain).ok);
    EXPECT_EQ(Parse(InsertBeforeTrailer(plain, 36, "XXXX")).message, "Invalid refinement extension");

    // Refinement blocks are read from version 20 on.
    std::string block = "REF1";
    const std::string text = RefinementState::WriteText(RefinementState());
    const uint32_t length = static_cast<uint32_t>(text.size());
    // A block is its tag, a four-byte length and then that many bytes of text.
    block.append(reinterpret_cast<const char*>(&length), 4);
    block += text;
    EXPECT_EQ(Parse(InsertBeforeTrailer(Build(SavedGame(), 19), 19, block)).message, "Unexpected trailing save data");
    EXPECT_TRUE(Parse(InsertBeforeTrailer(Build(SavedGame(), 20), 20, block)).ok);
}

TEST(SaveReader, EveryTruncationAndEveryByteFlipFailsCleanly) {
    std::vector<uint8_t> file;
    std::string message;
    ASSERT_TRUE(SerializeSavedGame(testing::TypicalSave(), file, message, GameItems()));
    // Cuts the file at each length from 0 to one byte short of whole. ASSERT is used because one
    // broken rule could otherwise report thousands of failures.
    for (size_t n = 0; n < file.size(); ++n) {
        const ParseOutcome out = Parse(std::vector<uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n)));
        ASSERT_FALSE(out.ok) << "cut at " << n;
        ASSERT_FALSE(out.message.empty()) << "cut at " << n;
        ASSERT_EQ(out.record.seed, 0xFEEDu) << "cut at " << n;
    }
    for (size_t i = 0; i < file.size(); ++i) {
        // The lowest and the highest bit of each byte are flipped one at a time, without
        // resealing, so damage that no other check notices has to be caught by the checksum.
        for (uint8_t mask : {0x01, 0x80}) {
            std::vector<uint8_t> flipped = file;
            flipped[i] ^= mask;
            const ParseOutcome out = Parse(flipped);
            ASSERT_FALSE(out.ok) << "flip at " << i;
            ASSERT_FALSE(out.message.empty()) << "flip at " << i;
            ASSERT_EQ(out.record.seed, 0xFEEDu) << "flip at " << i;
        }
    }
}

}  // namespace
}  // namespace vantrel
