/*
 * Pins the exact wording a WorldHistory gives for names, event sentences and detail lines, and the
 * event indices its filter returns. Each test builds a history from TextRecord(), so a change to
 * that record shifts the text and indices expected here. Sentences are made from events built in
 * the test, with the history supplying the names; details and filters read the record itself. An
 * entity that is not found gives fallback text, while an event or person without its required data
 * throws std::out_of_range.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/worldgen/history/history_text_fixture.h"
#include "worldgen/history/world_history.h"

namespace vantrel {
namespace {

using namespace testing;

TEST(HistoryText, DisplayNames) {
    const WorldHistory h(TextRecord());
    EXPECT_EQ(h.DisplayName(kCrown), "Crown of Vale");
    EXPECT_EQ(h.DisplayName({kHistoryFaction, 777}), "Unknown #777");
}

TEST(HistoryText, OneSentencePerEventKind) {
    const WorldHistory h(TextRecord());
    const SiteStatus held{11, kStateActive, kPurposeDefence, kOccupantsGarrison};
    // Differs from held only in the first number, 12 for 11, so the capture row changes nothing
    // else about the site.
    const SiteStatus taken{12, kStateActive, kPurposeDefence, kOccupantsGarrison};
    const SiteStatus mine{0, kStateActive, kPurposeMining, kOccupantsWorkers};
    const SiteStatus lair{0, kStateActive, kPurposeLair, kOccupantsDragon};
    const SiteStatus unused{0, kStateAbandoned, kPurposeNone, kOccupantsNone};
    const SiteStatus refuge{0, kStateActive, kPurposeRefuge, kOccupantsSmugglers};
    struct Case {
        int32_t kind;
        std::vector<HistoryEntityRef> refs;
        SiteStatus from;
        SiteStatus to;
        const char* sentence;
    };
    // Some sentences depend on the transition. The same repurposed kind gives "entered recorded
    // use" for unused to lair and "ceased recorded use" for lair to unused. The settling sentence
    // takes its Dragon from the status after the event, the leaving sentence its Smugglers from
    // the status before. The last three rows are fallbacks: kind 99 gives just the name, an event
    // without refs gives Unknown, and a village not in the record gives its number.
    const Case cases[] = {
        {kEventRecordsBegin,
         {kTextContinent},
         {},
         {},
         "Surviving records of Embermoor begin; the world is older than this record."},
        {kEventFounded, {kHarrowmere, kCrown}, {}, held, "Harrowmere was founded."},
        {kEventConstructed, {kHarrowmere}, {}, held, "Harrowmere was constructed."},
        {kEventInstitutionOpened, {kInn}, {}, held, "Crossway Inn opened."},
        {kEventFirstRecorded,
         {kCave},
         {},
         {},
         "Vale Cave 51 was first recorded; the natural cave predates the record."},
        {kEventRulerAscends, {kMara, kCrown}, {}, {}, "Mara Reed became ruler of Crown of Vale."},
        {kEventRulerDies, {kOswin, kCrown}, {}, {}, "Oswin Grey died, ending their reign."},
        {kEventAlliance, {kCaldwick, kPact, kCrown}, {}, {}, "Caldwick witnessed a pact with Crown of Vale."},
        {kEventDispute, {kHarrowmere, kPact}, {}, {}, "Harrowmere disputed passage rights with Ashford Pact."},
        {kEventWarBegins, {kHarrowmere}, {}, {}, "Harrowmere became the focus of war."},
        {kEventBattle, {kHarrowmere}, {}, {}, "Harrowmere was contested in battle."},
        {kEventCastleCaptured,
         {kHarrowmere, kPact, kCrown},
         held,
         taken,
         "Harrowmere was captured by Ashford Pact from Crown of Vale."},
        {kEventWarEnds, {kHarrowmere}, {}, {}, "Harrowmere returned to peace."},
        {kEventFire, {kHarrowmere}, held, held, "Harrowmere was damaged by fire."},
        {kEventRebuilt, {kHarrowmere}, held, held, "Harrowmere was rebuilt."},
        {kEventSiteEstablished, {kCave}, {}, mine, "Vale Cave 51 was established for Mining."},
        {kEventAbandoned, {kCave}, mine, unused, "Vale Cave 51 was abandoned."},
        {kEventRepurposed,
         {kCave},
         unused,
         lair,
         "Vale Cave 51 entered recorded use as Lair (Active, occupants: Dragon)."},
        {kEventRepurposed, {kCave}, lair, unused, "Vale Cave 51 ceased recorded use and remains unoccupied."},
        {kEventMonsterSettles, {kCave}, unused, lair, "Dragon took residence in Vale Cave 51."},
        {kEventMonsterSlain, {kCave, kMara, kCrown}, lair, unused, "Mara Reed slew the dragon at Vale Cave 51."},
        {kEventExpeditionBegins, {kCave}, {}, {}, "Vale Cave 51 was entered by a recorded expedition."},
        {kEventExpeditionLost,
         {kCave},
         {},
         {},
         "Vale Cave 51 was the last recorded location of the missing expedition."},
        {kEventOccupantsLeave, {kCave}, refuge, unused, "Vale Cave 51 was vacated by its Smugglers."},
        {kEventSealed, {kCave}, unused, unused, "Vale Cave 51 was sealed."},
        {kEventReopened, {kCave}, unused, unused, "Vale Cave 51 was reopened."},
        {kEventPlague, {kCaldwick}, {}, {}, "Caldwick endured a local plague."},
        {kEventFamine, {kCaldwick}, {}, {}, "Caldwick endured a lean harvest and famine."},
        {kEventPresent, {kTextContinent}, {}, {}, "The recorded past ends. The present era begins in Embermoor."},
        {99, {kCaldwick}, {}, {}, "Caldwick."},
        {kEventFamine, {}, {}, {}, "Unknown endured a lean harvest and famine."},
        {kEventFounded, {{kHistoryVillage, 777}}, {}, held, "Unknown #777 was founded."},
    };
    for (const Case& c : cases) {
        HistoryEvent e;
        e.kind = c.kind;
        e.refs = c.refs;
        // Only state-changing kinds get a transition, so the statuses in other rows go unused.
        // front() on an empty vector is undefined, so a row without refs needs a kind that is not
        // state-changing.
        if (IsStateChangingEvent(c.kind)) e.transitions.push_back({c.refs.front(), c.from, c.to});
        EXPECT_EQ(h.EventSentence(e), c.sentence);
    }
    // What a validated history guarantees, missing: an error, not a crash.
    HistoryEvent noTransition;
    // The site is named, but no transition tells who settled there.
    noTransition.kind = kEventMonsterSettles;
    noTransition.refs = {kCave};
    EXPECT_THROW(h.EventSentence(noTransition), std::out_of_range);
    // The copy has kCave as its only ref. The transition added below leaves one gap: the slayer,
    // which the full row above gives as its second ref.
    HistoryEvent noSlayer = noTransition;
    noSlayer.kind = kEventMonsterSlain;
    noSlayer.transitions.push_back({kCave, lair, unused});
    EXPECT_THROW(h.EventSentence(noSlayer), std::out_of_range);
}

TEST(HistoryText, EntityDetailLines) {
    const WorldHistory h(TextRecord());
    using Lines = std::vector<std::string>;
    // The vectors are compared whole, so an extra, missing or reordered line fails. The natural
    // cave shows when it was first recorded where the city below shows when it was established,
    // and it has no original purpose line.
    EXPECT_EQ(h.EntityDetailLines(kCave),
              (Lines{"Vale Cave 51", "Type: Natural Cave", "ID: 51", "Natural geography predates Year 0",
                     "First recorded: Year 40", "Owner: None", "State: Active / Purpose: None",
                     "Current occupants: Rats and bats"}));
    EXPECT_EQ(
        h.EntityDetailLines(kHarrowmere),
        (Lines{"Harrowmere", "Type: City", "ID: 21", "Established: Year 120", "Owner: Crown of Vale",
               "Original purpose: Settlement", "State: Active / Purpose: Settlement", "Current occupants: Citizens"}));
    // Index 4 is the owner line, as in the city's list above. Owner 91 has no name to show, so its
    // number is printed.
    EXPECT_EQ(h.EntityDetailLines(kInn)[4], "Independent owner: Unknown #91");
    // A living person has an open reign, here also with an NPC line; Oswin below has a closed
    // reign and no such line.
    EXPECT_EQ(h.EntityDetailLines(kMara),
              (Lines{"Mara Reed", "Type: Historical person", "ID: 61", "Born: 300 / Alive at baseline",
                     "Reign: 330 - present", "Faction: Crown of Vale", "NPC: 500"}));
    EXPECT_EQ(h.EntityDetailLines(kOswin),
              (Lines{"Oswin Grey", "Type: Historical person", "ID: 62", "Born: 250 / Died: 330", "Reign: 280 - 330",
                     "Faction: Crown of Vale"}));
    EXPECT_EQ(h.EntityDetailLines({kHistoryCity, 404}), (Lines{"Unknown entity"}));
    // The entity stays and only its person record goes, so this gets past the unknown-entity
    // fallback and fails on the person.
    WorldHistoryRecord orphan = TextRecord();
    orphan.persons.erase(kMara.id);
    EXPECT_THROW(WorldHistory(orphan).EntityDetailLines(kMara), std::out_of_range);
}

TEST(HistoryText, EventsOfFilterByEntityCategoryAndImportance) {
    const WorldHistory h(TextRecord());
    using Indices = std::vector<size_t>;
    // The last argument is a minimum importance: 1 lets all nine events through, and 3 below drops
    // events 3 to 8.
    EXPECT_EQ(h.EventsOf(std::nullopt, kCategoryAll, 1), (Indices{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(h.EventsOf(kTextContinent, kCategoryAll, 1), (Indices{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(h.EventsOf(std::nullopt, kCategoryAll, 3), (Indices{0, 1, 2}));
    EXPECT_EQ(h.EventsOf(std::nullopt, kCategoryRulers, 1), (Indices{3, 4}));
    // A city also takes its main faction's events: the Crown's rulers and the
    // alliance Caldwick made with it.
    EXPECT_EQ(h.EventsOf(kHarrowmere, kCategoryAll, 1), (Indices{1, 3, 4, 5}));
    EXPECT_EQ(h.EventsOf(kCrown, kCategoryAll, 1), (Indices{1, 3, 4, 5}));
    EXPECT_EQ(h.EventsOf(kCaldwick, kCategoryPolitical, 1), (Indices{5}));
    // Event 7 has importance 2, so it passes a minimum of 2 and is gone at 3.
    EXPECT_EQ(h.EventsOf(kCave, kCategoryAll, 2), (Indices{7}));
    EXPECT_TRUE(h.EventsOf(kCave, kCategoryAll, 3).empty());
}

}  // namespace
}  // namespace vantrel
