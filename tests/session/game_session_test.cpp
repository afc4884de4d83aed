/*
 * Builds flat sessions from saved records and checks what the session makes of them: default
 * values, derived maxima, ranges, restored maps and refused records. The tests hand a SavedGame,
 * changed or left at its defaults, to MakeFlatSession and read the resulting session; one also
 * goes back through CaptureSavedGame. Loading is expected to repair some values, such as
 * attributes out of range, but to throw std::invalid_argument for records that name items or
 * interiors that do not exist.
 */
#include "session/game_session.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/progress/generation_progress.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::LogLines;
using testing::MakeFlatSession;

TEST(GameSession, FlatSessionFromTheDefaultRecord) {
    LogLines log;
    const auto session = MakeFlatSession(SavedGame(), log.Hook());
    EXPECT_EQ(session->seed, 1u);
    EXPECT_FALSE(session->civilisationActive);
    EXPECT_FALSE(session->restoring);
    EXPECT_EQ(session->macroWorld, nullptr);
    EXPECT_EQ(session->population, nullptr);
    EXPECT_EQ(session->history, nullptr);
    EXPECT_EQ(session->clock.day, 0);
    EXPECT_EQ(session->clock.second, 28800u);
    EXPECT_EQ(session->clock.timeScale, 60.0);
    // The default character's sign (Sun) adds 9 to Strength and Intelligence;
    // current values are only ever lowered to the maxima.
    EXPECT_EQ(session->vitals, (PlayerVitals{100, 100, 19, 10, 10, 100, 190, 100, 100}));
    EXPECT_EQ(session->spellbook, DefaultSpellbook());
    EXPECT_EQ(session->factionStanding.header, 1u);
    // Strength is 10 + 9 = 19, which gives a capacity of 40 + 38 = 78. In the vitals above
    // Intelligence is also 19, so maximum mana is 190 while current mana stays at 100.
    EXPECT_EQ(session->economy.carryCapacity, 40.0f + 2.0f * 19.0f);
    EXPECT_EQ(session->moveScale, 1.0f);
    EXPECT_EQ(session->timeScale, 1.0f);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back(), "ItemStore restored: 0 items, next ID 1");
}

TEST(GameSession, ReportsItsStagesToTheLoadingScreen) {
    GenerationProgress progress;
    std::vector<std::string> stages;
    progress.callback = [&stages](const GenerationProgress& p) { stages.push_back(p.stage); };
    // The scope has to be open before the session is built, since the stages are reported during
    // construction.
    ProgressSinkScope scope(&progress);
    MakeFlatSession();
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.front(), "Generating terrain");
    EXPECT_EQ(stages.back(), "Finalizing player and resident tiles");
    EXPECT_DOUBLE_EQ(progress.fraction, 0.99);
}

TEST(GameSession, RestoredCharacterGetsItsDerivedMaxima) {
    SavedGame saved;
    saved.hasCharacter = true;
    saved.character.identitySign = 2;    // Lion: no innate Intelligence or Agility
    saved.character.attributes[4] = 12;  // Intelligence
    saved.character.attributes[2] = 8;   // Agility
    // Intelligence 12 gives a maximum of 10 * 12 = 120, so 150 is cut to 120. Agility 8 gives 50 +
    // 5 * 8 = 90, and a fatigue of 50 below that is left alone rather than filled up.
    saved.vitals.mana = 150;
    saved.vitals.fatigue = 50;
    const auto session = MakeFlatSession(saved);
    EXPECT_EQ(session->vitals.maxMana, 120);
    EXPECT_EQ(session->vitals.mana, 120);
    EXPECT_EQ(session->vitals.maxFatigue, 90);
    EXPECT_EQ(session->vitals.fatigue, 50);
    EXPECT_EQ(session->vitals.agility, 8);
}

TEST(GameSession, RecordWithoutCharacterKeepsItsAttributesInTheVitals) {
    // With hasCharacter not set, the attributes come from the vitals: 14, 12 and 9 go to the
    // profile unchanged, while the sign's bonus shows only in the session's vitals.
    SavedGame saved;
    saved.vitals.strength = 14;
    saved.vitals.endurance = 12;
    saved.vitals.agility = 9;
    const auto session = MakeFlatSession(saved);
    EXPECT_EQ(session->profile.attributes[0], 14);
    EXPECT_EQ(session->profile.attributes[1], 12);
    EXPECT_EQ(session->profile.attributes[2], 9);
    EXPECT_EQ(session->vitals.maxHealth, 50 + 5 * 12);
    EXPECT_EQ(session->vitals.strength, 14 + 9);  // the default sign's innate Strength
    EXPECT_EQ(session->economy.carryCapacity, 40.0f + 2.0f * 23.0f);

    // Old values run past a character's 100 (and below its 1): they are
    // brought into range, so the game saves what it loaded.
    saved.vitals.strength = 1109;
    saved.vitals.endurance = 0;
    saved.vitals.agility = 250;
    const auto old = MakeFlatSession(saved);
    EXPECT_EQ(old->profile.attributes[0], 100);
    EXPECT_EQ(old->profile.attributes[1], 1);
    EXPECT_EQ(old->profile.attributes[2], 100);
    SavedGame captured;
    old->CaptureSavedGame(captured);
    std::string message;
    EXPECT_TRUE(captured.Validate(message, testing::GameItems())) << message;
}

TEST(GameSession, FactionStandingOfAnotherWorldStartsOver) {
    SavedGame saved;
    saved.seed = 99;
    saved.refinement.standing.header = 98;
    saved.refinement.standing.joinedOrganisations = {2};
    // A reset standing holds nothing but the world's seed in its header; comparing whole objects
    // also shows that organisation 2 was dropped.
    FactionStanding fresh;
    fresh.header = 99;
    EXPECT_EQ(MakeFlatSession(saved)->factionStanding, fresh);

    // With header and seed both 99, the membership is kept.
    saved.refinement.standing.header = 99;
    const auto same = MakeFlatSession(saved);
    EXPECT_TRUE(same->IsOrganisationMember(2));
    EXPECT_EQ(same->factionStanding.header, 99u);
}

TEST(GameSession, RestoresTheRecordsItKeeps) {
    SavedGame saved;
    saved.creatureStates.resize(2);
    saved.creatureStates[0].key = saved.creatureStates[1].key = 5;
    saved.creatureStates[0].health = 7;
    saved.creatureStates[1].health = 9;
    saved.containers.resize(1);
    saved.containers[0].id = 3;
    saved.containers[0].kind = kContainerStorage;  // a chest would have to lie in a dungeon of the world
    saved.creaturePlacements = {{11, {}, 90.0f}};
    // The last value is the interior; 0 passes here, whereas the unknown 1234 in the refusal test
    // is turned down.
    saved.worldItems = {{4, {2, -1, 1.0f, 3.0f, 2.0f}, 0}};
    saved.worldState = {{8, {2, true}}};
    saved.refinement.camps.nextCampsiteId = 4;
    saved.refinement.alarmSettlement = 3;
    saved.refinement.alarmBuilding = 77;
    saved.weaponDrawn = true;
    saved.selectedSpell = 3;
    const auto session = MakeFlatSession(saved);
    EXPECT_EQ(session->creatureStates.at(5).health, 7);  // the first record of a key holds
    EXPECT_EQ(session->containers.at(3).kind, kContainerStorage);
    EXPECT_EQ(session->creaturePlacements.at(11).yaw, 90.0f);
    EXPECT_EQ(session->worldItems.at(4).position, (WorldPosition{2, -1, 1.0f, 3.0f, 2.0f}));
    EXPECT_TRUE(session->worldState.at(8).flag);
    EXPECT_EQ(session->nextCampsiteId, 4u);
    EXPECT_EQ(session->alarmSettlement, 3);
    EXPECT_EQ(session->alarmBuilding, 77u);
    EXPECT_TRUE(session->weaponDrawn);
    EXPECT_EQ(session->selectedSpell, 3u);
}

TEST(GameSession, RefusesRecordsThatDoNotFit) {
    struct Case {
        const char* name;
        void (*spoil)(SavedGame&);
        const char* message;
    };
    const Case cases[] = {
        {"unknown item",
         [](SavedGame& s) {
             // Id 1 and quantity 1 leave the unknown definition as the only reason to refuse this
             // item.
             s.items.resize(1);
             s.items[0].id = 1;
             s.items[0].definitionId = "no_such_item";
             s.items[0].quantity = 1;
         },
         "Invalid or duplicate item instance"},
        {"inventory names a missing item",
         [](SavedGame& s) {
             // Slot 0 names item 42, but the record lists no items.
             s.inventory = {{0, 42}};
         },
         "Invalid inventory slot/reference"},
        {"item in a vanished interior",
         [](SavedGame& s) {
             s.worldItems = {{1, {}, 1234}};
         },
         "Saved item interior no longer exists"},
    };
    // Each case spoils a fresh default record, so a single change accounts for the message.
    // Returning without an exception is reported as a failure with the case name, and an exception
    // of another type is not caught here, so it fails the test too.
    for (const Case& c : cases) {
        SavedGame saved;
        c.spoil(saved);
        try {
            MakeFlatSession(saved);
            ADD_FAILURE() << c.name;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
}

}  // namespace
}  // namespace vantrel
