/*
 * Tests that SavedGame::Validate accepts sound records and refuses broken ones with the expected
 * message. The tests start from TypicalSave or a default SavedGame, edit it in place and pass it
 * to Check, which reduces the outcome to one string. Change and Container pick the record to edit
 * by its kind. The edits lean on what the sample holds, such as the order of its inventory, so
 * changing the sample can alter which rule an edit breaks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "session/records/saved_game.h"
#include "tests/save/saved_game_samples.h"

namespace vantrel {
namespace {

using testing::GameItems;
using testing::TypicalSave;

// Folds both results of Validate into one string: "" means accepted, other text is the message of
// the refusal. On acceptance the message is dropped, so what Validate leaves in it then has to be
// tested separately.
std::string Check(const SavedGame& game) {
    // This text surfaces in the comparison if Validate refuses without writing a message. Starting
    // from "" would make such a refusal look like a pass.
    std::string message = "unchanged";
    return game.Validate(message, GameItems()) ? "" : message;
}

// Returns the first creature state of this kind as a reference into the record, so edits through
// it change the game being checked. Do not keep it across anything that adds to or removes from
// creatureStates.
CreatureStateRecord& Change(SavedGame& g, uint8_t kind) {
    for (CreatureStateRecord& c : g.creatureStates)
        if (c.kind == kind) return c;
    // Throwing fails the test at once when the sample lacks the kind; there is no record to refer
    // to, and a skipped edit would test nothing.
    throw std::logic_error("no such creature in the sample");
}

// Works as Change does, for containers: first match by kind, returned by reference, valid until
// the container list changes.
SavedContainer& Container(SavedGame& g, uint8_t kind) {
    for (SavedContainer& c : g.containers)
        if (c.kind == kind) return c;
    throw std::logic_error("no such container in the sample");
}

TEST(SavedGameValidate, SamplesAndTheDefaultRecordPass) {
    EXPECT_EQ(Check(SavedGame()), "");
    EXPECT_EQ(Check(TypicalSave()), "");
    // Starting from "x" proves that a successful Validate clears the message. Check cannot show
    // this, since it returns "" on success whatever the message holds.
    std::string message = "x";
    ASSERT_TRUE(TypicalSave().Validate(message, GameItems()));
    EXPECT_EQ(message, "");
}

// Validate reports one message even where an edit upsets several rules, so the expected text also
// depends on the order of its checks. Reordering them can change the result of a case here.
TEST(SavedGameValidate, NamesTheFirstBrokenRule) {
    using Edit = std::function<void(SavedGame&)>;
    struct Case {
        const char* message;
        Edit edit;
    };
    const Case cases[] = {
        {"Mounted horse cannot be indoors",
         [](SavedGame& g) {
             // The rule is about the pair, so the edit sets the mount and the indoor space
             // together.
             g.refinement.horse.mounted = true;
             g.spaceKind = kSpaceDungeon;
             g.spaceId = 3;
         }},
        {"Invalid campsite identity or world position",
         [](SavedGame& g) { g.refinement.camps.campsites.begin()->second.position.tileX = 70; }},
        {"Invalid refinement state", [](SavedGame& g) { g.refinement.alarmTimer = 7.0f; }},
        {"Unsupported save version", [](SavedGame& g) { g.saveVersion = 35; }},
        {"Unsupported macro world version", [](SavedGame& g) { g.macroWorldVersion = 6; }},
        {"Unsupported dungeon layout version", [](SavedGame& g) { g.dungeonLayoutVersion = 0; }},
        {"Unsupported world generation version", [](SavedGame& g) { g.worldGenerationVersion = 6; }},
        {"Invalid space identity", [](SavedGame& g) { g.spaceId = 5; }},
        {"Interior player must use local space coordinates",
         [](SavedGame& g) {
             // Only the kind and id change, so the sample's own position stays and is what gets
             // refused. Id 5 without the building kind fails earlier, as the "Invalid space
             // identity" case shows.
             g.spaceKind = kSpaceBuilding;
             g.spaceId = 5;
         }},
        {"Invalid player local position", [](SavedGame& g) { g.playerPosition.localX = 64.0f; }},
        {"Player tile cannot contain a full neighborhood",
         [](SavedGame& g) { g.playerPosition.tileX = std::numeric_limits<int64_t>::max(); }},
        {"Player tile outside the continent", [](SavedGame& g) { g.playerPosition.tileX = 65; }},
        {"Player tile outside the continent", [](SavedGame& g) { g.playerPosition.tileZ = -1000000; }},
        {"Player height outside any ground", [](SavedGame& g) { g.playerPosition.localY = 1e30f; }},
        {"Player height outside any ground", [](SavedGame& g) { g.playerPosition.localY = -10000.5f; }},
        {"Invalid player orientation", [](SavedGame& g) { g.playerPitch = 85.01f; }},
        {"Invalid player orientation", [](SavedGame& g) { g.playerYaw = 3e38f; }},
        {"Invalid player orientation", [](SavedGame& g) { g.playerYaw = -std::numeric_limits<float>::infinity(); }},
        {"Too many overrides",
         [](SavedGame& g) {
             // Keys 1 to 10001 are distinct, giving one entry more than the 10000 that
             // BoundaryValues accepts. Counting starts at 1 because key 0 is refused by a
             // different rule, tested in the next case.
             for (uint64_t k = 1; k <= 10001; ++k) g.worldState[k] = {1, false};
         }},
        {"Invalid override record", [](SavedGame& g) { g.worldState[0] = {1, false}; }},
        {"Invalid or duplicate creature ID",
         [](SavedGame& g) { g.creaturePlacements.push_back(g.creaturePlacements[0]); }},
        {"Invalid creature yaw", [](SavedGame& g) { g.creaturePlacements[0].yaw = std::numeric_limits<float>::infinity(); }},
        {"Invalid, duplicate or multiply located world item",
         [](SavedGame& g) { g.worldItems.push_back({g.inventory[2].id, {}, 0}); }},
        {"Equipped item must belong to player inventory", [](SavedGame& g) { g.inventory.erase(g.inventory.begin()); }},
        {"Invalid game time", [](SavedGame& g) { g.clockSecond = 86400; }},
        {"Invalid faction hostility flags", [](SavedGame& g) { g.factionMembership = 1024; }},
        {"Invalid economic or survival state", [](SavedGame& g) { g.economy.hunger = 101.0f; }},
        {"Invalid player stats", [](SavedGame& g) { g.vitals.strength = 1110; }},
        {"Powers cannot be learned spells", [](SavedGame& g) { g.spellbook.push_back(65001); }},
        {"Invalid spellbook", [](SavedGame& g) { g.selectedSpell = 9; }},
        {"Invalid creature change", [](SavedGame& g) { g.creatureStates.push_back(g.creatureStates[0]); }},
        {"Invalid creature health", [](SavedGame& g) { Change(g, 0).health = 30; }},
        {"Invalid exterior creature identity", [](SavedGame& g) { Change(g, 0).slot = 1; }},
        {"Invalid human identity or space", [](SavedGame& g) { Change(g, 3).slot = 8; }},
        {"Invalid basement encounter", [](SavedGame& g) { Change(g, 0).spaceId = 5; }},
        {"Unexpected creature space", [](SavedGame& g) { Change(g, 0).spaceKind = 1; }},
        {"Invalid container identity or space", [](SavedGame& g) { Container(g, kContainerChest).spaceId = 0; }},
        {"Invalid treasure ownership", [](SavedGame& g) { Container(g, kContainerChest).owner = 16385; }},
        {"Invalid merchant identity", [](SavedGame& g) { Container(g, kContainerMerchant).id ^= 2; }},
        {"Invalid corpse ownership", [](SavedGame& g) { Container(g, kContainerCorpse).position.localY += 0.5f; }},
        {"Multiply owned container item",
         [](SavedGame& g) { Container(g, kContainerChest).contents.push_back({7, g.inventory[2].id}); }},
        {"Dead creature missing corpse container",
         [](SavedGame& g) {
             // The wolf_hide items go along with the corpse containers: an item left in the record
             // without a location is a fault with its own message, and this case is meant to break
             // just the corpse rule.
             std::erase_if(g.containers, [](const SavedContainer& c) { return c.kind == kContainerCorpse; });
             std::erase_if(g.items, [](const ItemInstance& i) { return i.definitionId == "wolf_hide"; });
         }},
        {"Orphan item has no location", [](SavedGame& g) { g.inventory.pop_back(); }},
        {"Invalid quest state", [](SavedGame& g) { g.quests.nextId = 1; }},
        {"Unknown quest item definition", [](SavedGame& g) { g.quests.quests[0].stages[0].objectives[0].itemId = "x"; }},
        {"Missing owned quest parcel",
         [](SavedGame& g) { g.quests.quests[0].stages[0].objectives[0].carriedItemId = g.inventory[2].id; }},
    };
    for (const Case& c : cases) {
        // A fresh sample for each case keeps one edit from leaking into the next.
        SavedGame game = TypicalSave();
        c.edit(game);
        // An edit that breaks nothing fails here too, because Check then returns "" and no case
        // expects that.
        EXPECT_EQ(Check(game), c.message);
    }
}

TEST(SavedGameValidate, BoundaryValues) {
    SavedGame game = TypicalSave();
    game.playerPitch = 85.0f;
    // The local range is half open: -64 is accepted here, while the table has 64 refused.
    game.playerPosition.localX = -64.0f;
    game.playerYaw = 36000.0f;  // a hundred turns
    EXPECT_EQ(Check(game), "");
    game.playerPitch = -85.0f;
    game.playerYaw = -36000.0f;
    EXPECT_EQ(Check(game), "");
    // The last tiles of the map either way, and heights out to 10000.
    for (const int64_t tile : {-64, 64}) {
        // Two passes reach both ends of both axes and of the height: first tile (-64, 64) at
        // -10000, then (64, -64) at 10000.
        game.playerPosition.tileX = tile;
        game.playerPosition.tileZ = -tile;
        game.playerPosition.localY = tile > 0 ? 10000.0f : -10000.0f;
        EXPECT_EQ(Check(game), "") << tile;
    }

    // Starting from the default record instead of the sample keeps the sample's own entries out of
    // the counts below.
    game = SavedGame();
    for (uint64_t k = 1; k <= 10000; ++k) game.worldState[k] = {1, false};
    // The ids must differ, since a repeated one is refused as a duplicate before the count could
    // be judged on its own.
    for (uint64_t k = 1; k <= 256; ++k) game.creaturePlacements.push_back({k, {}, 0.0f});
    EXPECT_EQ(Check(game), "");
    // The 257th placement is one over the limit; its id is new, so only the count is wrong.
    game.creaturePlacements.push_back({257, {}, 0.0f});
    EXPECT_EQ(Check(game), "Too many creature states");
}

TEST(SavedGameValidate, ItemSpellsComeFromTheEnchantment) {
    // The Ring of Healing grants spell 8 through its enchantment "healing_use"
    // (its definition id is "ring_healing"): a player who selected that spell
    // can save.
    SavedGame game = TypicalSave();
    // Guards the premise: if the sample had another spell selected, the checks below would say
    // nothing about the ring.
    ASSERT_EQ(game.selectedSpell, 8u);
    EXPECT_EQ(Check(game), "");
    // Taken off, it grants nothing.
    std::erase_if(game.equipment, [](const EquipmentEntry& e) { return e.slot == kEquipmentSlotRing; });
    // The selection still names spell 8 but nothing worn grants it now, so it is refused with the
    // same message as the unknown selection 9 in the table.
    EXPECT_EQ(Check(game), "Invalid spellbook");
}

TEST(SavedGameValidate, CreatureHealthAgainstTier) {
    SavedGame game = TypicalSave();
    // The reference stays valid through the whole test because only fields change, never the list.
    CreatureStateRecord& deer = Change(game, 0);
    deer.health = 29;  // one below full at tier 0
    EXPECT_EQ(Check(game), "");
    deer.level = 1;
    deer.health = 30;  // a levelled creature may be unhurt
    EXPECT_EQ(Check(game), "");
    // Health stays at 30 from the step before, so the level alone turns an accepted record into a
    // refused one.
    deer.level = 6;
    EXPECT_EQ(Check(game), "Invalid creature health");
}

// Stands outside the table because the expected text includes the creature's key, read from the
// sample at run time, while the table holds fixed strings.
TEST(SavedGameValidate, DungeonCreatureMessageNamesItsNumbers) {
    SavedGame game = TypicalSave();
    CreatureStateRecord& ghost = Change(game, 2);
    // The 2 set here must come back as "slot=2" in the message; the dungeon and module numbers are
    // the sample's own.
    ghost.slot = 2;
    EXPECT_EQ(Check(game), "Invalid dungeon creature identity: id=" + std::to_string(ghost.key) +
                               " dungeon=777 module=3 slot=2");
}

// The table covers an item shared by the chest and the player's inventory. Here two containers
// share one, which must be caught with the same message.
TEST(SavedGameValidate, EveryItemLiesInExactlyOnePlace) {
    SavedGame game = TypicalSave();
    // The chest's gem also in the merchant's stock.
    Container(game, kContainerMerchant).contents.push_back({4, Container(game, kContainerChest).contents[0].id});
    EXPECT_EQ(Check(game), "Multiply owned container item");
}

}  // namespace
}  // namespace vantrel
