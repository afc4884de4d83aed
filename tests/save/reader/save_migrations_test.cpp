/*
 * Writes saves in old layouts with LegacySaveBuilder and reads them back through ParseSavedGame,
 * checking what the migrations keep, convert, fill in or refuse. The samples come from
 * SaveForVersion, and most tests alter one before writing it. Successful reads end at version 36
 * whatever the file's own version was. Refusals are checked by their message, so that a file
 * rejected for some other reason does not pass.
 */
#include <gtest/gtest.h>

#include "save/reader/save_reader.h"
#include "tests/save/legacy_save_builder.h"
#include "tests/save/saved_game_samples.h"

namespace vantrel {
namespace {

using testing::GameItems;

// Takes a saved game through bytes and back: the builder writes it in the given version's layout,
// and the parser fills out, or message when it fails.
bool Read(const SavedGame& g, uint32_t version, SavedGame& out, std::string& message) {
    return ParseSavedGame(testing::LegacySaveBuilder(g, version).Build(), out, message, GameItems());
}

// Files of every version, built by hand, read through every migration.
TEST(SaveMigrations, GoldenFilesOfEveryVersionReadToTheCurrentVersion) {
    for (uint32_t version = 6; version <= 36; ++version) {
        // Adds the version to every failure message inside the loop.
        SCOPED_TRACE(version);
        const SavedGame old = testing::SaveForVersion(version);
        SavedGame game;
        std::string message;
        ASSERT_TRUE(Read(old, version, game, message)) << message;
        EXPECT_EQ(game.saveVersion, 36u);
        EXPECT_EQ(game.seed, old.seed);
        EXPECT_EQ(game.playerPosition, old.playerPosition);
        EXPECT_EQ(game.items, old.items);
        EXPECT_EQ(game.worldItems, old.worldItems);
        EXPECT_EQ(game.containers, old.containers);
        EXPECT_EQ(game.creatureStates, old.creatureStates);
        // Spellbooks from before version 32 are not carried over; the default one replaces them.
        EXPECT_EQ(game.spellbook, version >= 32 ? old.spellbook : DefaultSpellbook());
        // Files from before version 26 do not hold this byte and read as layout 1. The macro world
        // version works alike, with 27 as the limit.
        EXPECT_EQ(game.dungeonLayoutVersion, version >= 26 ? 2 : 1);
        EXPECT_EQ(game.macroWorldVersion, version >= 27 ? 4 : 1);
        EXPECT_EQ(game.refinement, old.refinement);
        EXPECT_EQ(game.quests, old.quests);
        EXPECT_EQ(game.economy, old.economy);
        // Equipped items now lie in the inventory.
        for (const EquipmentEntry& e : game.equipment) {
            EXPECT_TRUE(std::any_of(game.inventory.begin(), game.inventory.end(),
                                    [&e](const InventoryEntry& i) { return i.id == e.id; }));
        }
        ASSERT_TRUE(game.hasCharacter);
        const CharacterProfile& p = game.character;
        EXPECT_EQ(p.name, version >= 36 ? "Ysolde" : "Adventurer");
        EXPECT_TRUE(p.growthProvenance);
        // The roster of today: 21 catalogue skills, 6, 7 and 21 kept as legacy.
        EXPECT_EQ(p.skills.size(), kSkillCount);
        // Files before version 16 have no character block, so the attributes can only come from
        // the old vitals.
        if (version >= 16) {
            EXPECT_EQ(p.legacySkills.size(), 3u);
            EXPECT_EQ(p.attributes, old.character.attributes);
        } else {
            EXPECT_EQ(p.attributes[0], old.vitals.strength);
        }
        // Covers only the versions whose skills need converting: earlier ones hold no skills, and
        // from 33 on the practice is already in the new measure.
        if (version >= 16 && version < 33) {
            // Practice kept its share of the old span of 30 points at level 5.
            const SkillState& lockpick = p.skills.at(kSkillLockpick);
            const double threshold = FindSkillProgression(kSkillLockpick).practicePerLevel;
            // The sample's 1.5 points are 5 percent of the old 30, so they become 5 percent of the
            // new threshold.
            EXPECT_FLOAT_EQ(lockpick.practice, static_cast<float>(1.5 / 30.0 * threshold));
            EXPECT_EQ(p.runningRemainder, 0.0f);
            EXPECT_EQ(p.earnedGrowth, 0);  // 4 + 2 + 1 + 3 points above 10, less 20
        }
    }
}

TEST(SaveMigrations, EquippedItemsMoveIntoTheLowestFreeSlots) {
    SavedGame old = testing::SaveForVersion(20);
    SavedGame game;
    std::string message;
    ASSERT_TRUE(Read(old, 20, game, message)) << message;
    // Slots 0 and 1 were free once the sword and ring were taken out.
    EXPECT_EQ(game.inventory[game.inventory.size() - 1].slot, 1u);
    EXPECT_EQ(game.inventory[game.inventory.size() - 2].slot, 0u);

    // A full inventory leaves no room for them.
    ItemStore store;
    std::string error;
    // Restoring the old items first keeps the sword and the ring in the store, so the bread gets
    // fresh ids. The snapshot and the next id are copied back afterwards, or the inventory would
    // name items the file does not hold.
    ASSERT_TRUE(store.Restore(old.items, old.nextItemId, GameItems(), error));
    old.inventory.clear();
    for (uint32_t slot = 0; slot < 20; ++slot) {
        const uint64_t id = testing::AddItem(store, "bread");
        old.inventory.push_back({slot, id});
    }
    old.items = store.Snapshot();
    old.nextItemId = store.NextId();
    EXPECT_FALSE(Read(old, 20, game, message));
    EXPECT_EQ(message,
              "Legacy inventory is too full to restore equipped items; free inventory space in the previous build first");

    old = testing::SaveForVersion(20);
    // Puts the same item in both the inventory and the equipment, which must be refused and not
    // merged.
    old.inventory.push_back({9, old.equipment[0].id});
    EXPECT_FALSE(Read(old, 20, game, message));
    EXPECT_EQ(message, "Legacy equipped item has duplicate ownership");
}

TEST(SaveMigrations, CharacterlessSavesGetOneFromTheLegacyValues) {
    // No character is set, so the builder writes no character block although version 32 has room
    // for one.
    SavedGame old;
    old.vitals.strength = 14;
    old.vitals.endurance = 12;
    SavedGame game;
    std::string message;
    ASSERT_TRUE(Read(old, 32, game, message)) << message;
    ASSERT_TRUE(game.hasCharacter);
    // The first three attributes come from strength, endurance and agility, and the remaining
    // three start at 10.
    EXPECT_EQ(game.character.attributes, (std::array<int32_t, 6>{14, 12, 10, 10, 10, 10}));
    // 4 and 2 points above 10 make 6, which is under the 20 that are deducted, so growth stops at
    // 0.
    EXPECT_EQ(game.character.earnedGrowth, 0);

    // Legacy values run up to 1109, a character's attributes only to 100.
    old.vitals.strength = 1109;
    old.vitals.endurance = 1;
    old.vitals.agility = 101;
    ASSERT_TRUE(Read(old, 32, game, message)) << message;
    EXPECT_EQ(game.character.attributes, (std::array<int32_t, 6>{100, 1, 100, 10, 10, 10}));
    // Counted after capping: 90 for each of the two attributes at 100 and nothing for the one at
    // 1, so 180 - 20 = 160.
    EXPECT_EQ(game.character.earnedGrowth, 160);
    // The cap applies to the character only, and the vitals keep the old value.
    EXPECT_EQ(game.vitals.strength, 1109);
}

TEST(SaveMigrations, OldRecordsOfUnhurtCreaturesStillLoad) {
    // Before 33 every creature read as tier 0, at which an unhurt one is
    // never remembered; such a record goes, a hurt one stays.
    SavedGame old = testing::SaveForVersion(32);
    CreatureStateRecord unhurt = old.creatureStates[0];
    unhurt.slot = 3;
    // The key is derived from the seed, the tile and the slot, so it has to be worked out again
    // for slot 3.
    unhurt.key = WildlifeCreatureKey(old.seed, unhurt.position.Tile(), 3 + 256);
    unhurt.health = 30;
    old.creatureStates.push_back(unhurt);
    SavedGame game;
    std::string message;
    ASSERT_TRUE(Read(old, 32, game, message)) << message;
    // Takes the added record out of the expected list, so the comparison shows that it alone was
    // dropped.
    old.creatureStates.pop_back();
    EXPECT_EQ(game.creatureStates, old.creatureStates);
}

TEST(SaveMigrations, RefusesOldValuesThatCannotBeCarriedForward) {
    SavedGame old = testing::SaveForVersion(31);
    old.character.runningRemainder = 50.0f;
    SavedGame game;
    std::string message;
    EXPECT_FALSE(Read(old, 31, game, message));
    EXPECT_EQ(message, "Invalid old running remainder");
    old = testing::SaveForVersion(31);
    // The cap itself is already out of range, as practice must stay below it.
    old.character.skills[kSkillBlock].practice = 30.0f;  // the cap at level 5
    EXPECT_FALSE(Read(old, 31, game, message));
    EXPECT_EQ(message, "Invalid old skill practice");
    old = testing::SaveForVersion(16);
    // The builder takes its skill count from the map, so the file stays well formed and only the
    // roster check can refuse it.
    old.character.skills.erase(6);
    EXPECT_FALSE(Read(old, 16, game, message));
    EXPECT_EQ(message, "Incomplete legacy skill roster");
}

}  // namespace
}  // namespace vantrel
