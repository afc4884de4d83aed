/*
 * Supplies a fixed record of two factions, their cities, a cave, two rulers and a few
 * institutions, together with nine events in order of year. TextRecord() fills in the entities
 * first, then the persons, then the events, and ties them together through the shared reference
 * constants. It returns a new record on each call, so a test may add to its copy before building a
 * WorldHistory from it. Names, years and event positions are quoted in the tests, so a change here
 * must be carried over to them.
 */
#pragma once

// A hand-assembled history with known names for the texts and the browser.

#include <string>

#include "worldgen/history/world_history.h"

namespace vantrel::testing {

inline constexpr HistoryEntityRef kTextContinent{kHistoryContinent, 1};
// The faction ids 11 and 12 are used again as plain numbers below, for main factions and owners,
// so both places must change together.
inline constexpr HistoryEntityRef kCrown{kHistoryFaction, 11};
inline constexpr HistoryEntityRef kPact{kHistoryFaction, 12};
inline constexpr HistoryEntityRef kHarrowmere{kHistoryCity, 21};
inline constexpr HistoryEntityRef kCaldwick{kHistoryCity, 22};
inline constexpr HistoryEntityRef kCave{kHistoryDungeonSite, 51};
inline constexpr HistoryEntityRef kMara{kHistoryPerson, 61};
inline constexpr HistoryEntityRef kOswin{kHistoryPerson, 62};
inline constexpr HistoryEntityRef kInn{kHistoryIndependent, 91};
inline constexpr HistoryEntityRef kFreeTemple{kHistoryTemple, 81};
inline constexpr HistoryEntityRef kCrownTemple{kHistoryTemple, 82};
inline constexpr HistoryEntityRef kFreeGuild{kHistoryGuild, 71};

inline WorldHistoryRecord TextRecord() {
    WorldHistoryRecord r;
    r.presentYear = 700;
    r.continent = kTextContinent;
    // Returns a reference to the stored entity so that the caller can adjust single fields
    // afterwards. The first recorded year is set to the founding year, which suits everything but
    // the cave. A reference added twice would keep its first entry.
    const auto add = [&r](HistoryEntityRef ref, std::string name, std::string label, int32_t established,
                          uint64_t mainFaction, SiteStatus now, int32_t purpose) -> HistoryEntity& {
        HistoryEntity e;
        e.ref = ref;
        e.name = std::move(name);
        e.label = std::move(label);
        e.established = established;
        e.firstRecorded = established;
        e.mainFaction = mainFaction;
        e.currentStatus = now;
        e.originalPurpose = purpose;
        return r.entities.emplace(ref, e).first->second;
    };
    add(kTextContinent, "Embermoor", "Recorded continent", 0, 0, {0, kStateActive, 0, 0}, kPurposeNone);
    add(kCrown, "Crown of Vale", "Faction", 100, 11, {11, kStateActive, kPurposeGovernment, kOccupantsStaff},
        kPurposeGovernment);
    add(kPact, "Ashford Pact", "Faction", 110, 12, {12, kStateActive, kPurposeGovernment, kOccupantsStaff},
        kPurposeGovernment);
    add(kHarrowmere, "Harrowmere", "City", 120, 11, {11, kStateActive, kPurposeSettlement, kOccupantsCitizens},
        kPurposeSettlement);
    add(kCaldwick, "Caldwick", "City", 130, 12, {12, kStateActive, kPurposeSettlement, kOccupantsCitizens},
        kPurposeSettlement);
    HistoryEntity& cave = add(kCave, "Vale Cave 51", "Natural Cave", -1, 0,
                              {0, kStateActive, kPurposeNone, kOccupantsRatsAndBats}, kPurposeNone);
    // The cave was never founded, so the -1 copied from its founding year has to be replaced by a
    // real year.
    cave.firstRecorded = 40;
    cave.natural = 1;
    add(kMara, "Mara Reed", "Historical person", 300, 11, {11, kStateActive, kPurposeGovernment, 0}, kPurposeNone);
    add(kOswin, "Oswin Grey", "Historical person", 250, 11, {11, kStateActive, kPurposeGovernment, 0}, kPurposeNone);
    // A main faction of 0 makes the inn independent; the owner is then its own id, 91, as with the
    // free temple and the free guild.
    add(kInn, "Crossway Inn", "Independent / Inn", 200, 0, {91, kStateActive, kPurposeTrade, kOccupantsStaff},
        kPurposeTrade);
    add(kFreeTemple, "Dawnrise Temple", "Temple", 210, 0, {81, kStateActive, kPurposeWorship, kOccupantsStaff},
        kPurposeWorship);
    // Shares the inn's name on purpose but belongs to the Crown, so a list of independents must
    // tell them apart by faction and not by name.
    add(kCrownTemple, "Crossway Inn", "Temple", 220, 11, {11, kStateActive, kPurposeWorship, kOccupantsStaff},
        kPurposeWorship);
    add(kFreeGuild, "Crossway", "Guild", 230, 0, {71, kStateActive, kPurposeTrade, kOccupantsStaff}, kPurposeTrade);

    HistoricalPerson mara;
    mara.id = kMara.id;
    mara.name = "Mara Reed";
    mara.role = "Ruler";
    mara.born = 300;
    mara.faction = 11;
    // No end is set, since Mara is the ruling head of the Crown.
    mara.reignStart = 330;
    mara.npcId = 500;
    r.persons.emplace(mara.id, mara);
    // Starts as a copy of Mara and so keeps her role and faction. The other fields must be
    // overwritten, including npcId, or both rulers would stand for the same townsperson.
    HistoricalPerson oswin = mara;
    oswin.id = kOswin.id;
    oswin.name = "Oswin Grey";
    oswin.born = 250;
    oswin.dead = 1;
    oswin.died = 330;
    oswin.reignStart = 280;
    // Oswin's reign ends in 330, the year Mara's begins, so the succession has no gap.
    oswin.reignEnd = 330;
    oswin.npcId = 0;
    r.persons.emplace(oswin.id, oswin);

    const auto event = [&r](int32_t year, int32_t kind, int32_t importance, std::vector<HistoryEntityRef> refs) {
        HistoryEvent e;
        // Ids start at 1 and follow the order of the calls, so an event's id is its list index
        // plus one. The calls below must stay in order of year.
        e.id = r.events.size() + 1;
        e.year = year;
        e.kind = kind;
        e.importance = importance;
        e.refs = std::move(refs);
        r.events.push_back(e);
    };
    event(0, kEventRecordsBegin, 5, {kTextContinent});          // 0
    event(120, kEventFounded, 3, {kHarrowmere, kCrown});        // 1
    event(130, kEventFounded, 3, {kCaldwick, kPact});           // 2
    event(280, kEventRulerAscends, 2, {kOswin, kCrown});        // 3
    event(330, kEventRulerDies, 2, {kOswin, kCrown});           // 4
    // Names both factions, so it also belongs to the Crown's events although the subject is
    // Caldwick.
    event(600, kEventAlliance, 1, {kCaldwick, kPact, kCrown});  // 5
    event(650, kEventPlague, 1, {kCaldwick, kPact});            // 6
    // Names no faction, so no city's filtered list contains it.
    event(660, kEventExpeditionLost, 2, {kCave});               // 7
    event(700, kEventPresent, 1, {kTextContinent});             // 8
    return r;
}

}  // namespace vantrel::testing
