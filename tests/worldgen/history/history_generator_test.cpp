/*
 * Builds histories from the hand-made world of the history fixture and checks the rules the
 * generator keeps: which entities are recorded, unbroken successions, balanced wars, and dungeon
 * sites that end as they are found in play. Most tests call Build, which runs the generator over
 * one shared world with a chosen density and thread count, and then filter the events by kind or
 * by subject. Tests that need a changed world make their own copy, so the shared one stays the
 * same for the others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "sites/dungeon/dungeon_creature_spots.h"
#include "sites/dungeon/prefab_generator.h"
#include "tests/worldgen/history/history_fixture.h"
#include "worldgen/history/world_date.h"
#include "worldgen/history/world_history.h"

namespace vantrel {
namespace {

using testing::HistoryWorld;
using testing::kHistorySeed;
using testing::MakeHistoryWorld;

// Built on first use and then shared as const. A test that has to alter the world must call
// MakeHistoryWorld() itself, or it would change the input of the other tests.
const HistoryWorld& World() {
    static const HistoryWorld world = MakeHistoryWorld();
    return world;
}

WorldHistory Build(const HistoryDensity& density = {}, unsigned threads = 1) {
    return WorldHistory(kHistorySeed, World().Sources(), density, threads);
}

// The pointers lead into the event list of h, so h must outlive the result. Pass a named history,
// not a temporary one.
std::vector<const HistoryEvent*> EventsOfKind(const WorldHistory& h, int32_t kind) {
    std::vector<const HistoryEvent*> found;
    for (const HistoryEvent& e : h.Events()) {
        if (e.kind == kind) found.push_back(&e);
    }
    return found;
}

// Matches only the first reference, which is the event's subject. An event that merely mentions
// the entity further down its list is left out. The result keeps the order of h.Events() and
// points into h, as in EventsOfKind.
std::vector<const HistoryEvent*> EventsAbout(const WorldHistory& h, const HistoryEntityRef& subject) {
    std::vector<const HistoryEvent*> found;
    for (const HistoryEvent& e : h.Events()) {
        if (e.refs.front() == subject) found.push_back(&e);
    }
    return found;
}

TEST(HistoryGenerator, RecordsEveryEntityOfTheWorldAndValidates) {
    const WorldHistory h = Build();
    EXPECT_TRUE(h.Validate().empty());
    EXPECT_EQ(h.PresentYear(), HistoryPresentYear(kHistorySeed));
    EXPECT_EQ(h.Continent(), (HistoryEntityRef{kHistoryContinent, HashMix64(kHistorySeed ^ kTagContinent)}));
    EXPECT_EQ(h.FindEntity(h.Continent())->name, "Embermoor");

    // 15 settlements, the city keep, temple and village inn (the house, the
    // wall piece and the castle site's own keep are not recorded), 16
    // organisations and 6 dungeon sites, besides the continent and rulers.
    int byKind[kHistoryEntityKindCount] = {};
    // Counting by kind shows both missing and surplus entities. The two castles, for example, are
    // the castle site 2002 and the city keep 3001; the two independents are the inn site 2003 and
    // the village inn 3005.
    for (const auto& [ref, e] : h.Entities()) ++byKind[ref.kind];
    EXPECT_EQ(byKind[kHistoryContinent], 1);
    EXPECT_EQ(byKind[kHistoryCity], 10);
    EXPECT_EQ(byKind[kHistoryVillage], 1);
    EXPECT_EQ(byKind[kHistoryCastle], 2);
    EXPECT_EQ(byKind[kHistoryTemple], 2);
    EXPECT_EQ(byKind[kHistoryGuild], 1);
    EXPECT_EQ(byKind[kHistoryIndependent], 2);
    EXPECT_EQ(byKind[kHistoryFaction], 16);
    EXPECT_EQ(byKind[kHistoryDungeonSite], 6);
    // The number of rulers depends on the drawn reigns, so it is compared with the person table
    // and not with a fixed count.
    EXPECT_EQ(static_cast<size_t>(byKind[kHistoryPerson]), h.Persons().size());

    const HistoryEntity& keep = *h.FindEntity({kHistoryCastle, 3001});
    EXPECT_EQ(keep.label, "Castle");
    EXPECT_EQ(keep.parent, (HistoryEntityRef{kHistoryCity, 1001}));
    EXPECT_GT(keep.established, h.FindEntity({kHistoryCity, 1001})->established);
    EXPECT_EQ(h.FindEntity({kHistoryIndependent, 3005})->label, "Inn");
    const HistoryEntity& village = *h.FindEntity({kHistoryVillage, 2001});
    // A village must be at least four years younger than its parent city.
    EXPECT_GE(village.established, h.FindEntity({kHistoryCity, 1001})->established + 4);
    EXPECT_EQ(village.currentStatus,
              (SiteStatus{World().CityFaction(0), kStateActive, kPurposeSettlement, kOccupantsCitizens}));
    // An independent site is owned by its own organisation.
    EXPECT_EQ(h.FindEntity({kHistoryIndependent, 2003})->currentStatus.owner, SubOrganisationId(2003));

    // Guards front() and back() below, and makes sure that the opening and closing events are two
    // separate entries.
    ASSERT_GE(h.Events().size(), 2u);
    EXPECT_EQ(h.Events().front().kind, kEventRecordsBegin);
    EXPECT_EQ(h.Events().front().importance, 5);
    EXPECT_EQ(h.Events().back().kind, kEventPresent);
    EXPECT_EQ(h.Events().back().year, h.PresentYear());
}

TEST(HistoryGenerator, EveryCityFactionHasOneUnbrokenSuccessionEndingInALivingRuler) {
    const WorldHistory h = Build();
    for (int32_t i = 0; i < 10; ++i) {
        const uint64_t faction = World().CityFaction(i);
        std::vector<HistoricalPerson> reign;
        for (const auto& [id, p] : h.Persons()) {
            // Persons are gathered by faction alone, so every person of a city faction has to fit
            // into its single line of rulers.
            if (p.faction == faction) reign.push_back(p);
        }
        ASSERT_FALSE(reign.empty());
        // The person table is keyed by id, which says nothing about time, so the reigns are put in
        // order of their start before neighbours are compared.
        std::sort(reign.begin(), reign.end(), [](auto& a, auto& b) { return a.reignStart < b.reignStart; });
        // The first reign starts in the very year the faction is founded, which leaves no gap
        // before the first ruler.
        EXPECT_EQ(reign.front().reignStart, h.FindEntity({kHistoryFaction, faction})->established);
        for (size_t k = 0; k + 1 < reign.size(); ++k) {
            // A reign ends in the year the next one starts, so neighbours share that year. A gap
            // or an overlap would both break the equality.
            EXPECT_EQ(reign[k].reignEnd, reign[k + 1].reignStart);
            EXPECT_EQ(reign[k].dead, 1);
        }
        // An end of -1 marks a reign that is still running; only the last ruler may have it.
        EXPECT_EQ(reign.back().reignEnd, -1);
        EXPECT_EQ(reign.back().dead, 0);
        // The first city's ruler is its city-dwelling quest giver; the
        // second city has none, so its ruler keeps a drawn name.
        if (i == 0) {
            // Person 400 has a lower id and is a quest giver too, but lives in the village inn,
            // and 450 is a shopkeeper. That leaves 500, whose house stands in the city.
            EXPECT_EQ(reign.back().npcId, 500u);
            EXPECT_EQ(reign.back().name, "Edric Harrow");
            EXPECT_EQ(h.FindEntity({kHistoryPerson, reign.back().id})->name, "Edric Harrow");
        } else {
            // An npcId of 0 means that no living townsperson embodies the ruler.
            EXPECT_EQ(reign.back().npcId, 0u);
        }
    }
}

// The digest stands for the whole history, so equal digests mean that neither a repeated build nor
// the split over threads changed the result. A thread count of 0 is accepted as well and must
// agree with the others.
TEST(HistoryGenerator, SameWorldGivesTheSameHistoryForAnyThreadCount) {
    const uint64_t digest = WorldHistoryDigest(Build({}, 1));
    EXPECT_EQ(WorldHistoryDigest(Build({}, 1)), digest);
    EXPECT_EQ(WorldHistoryDigest(Build({}, 3)), digest);
    EXPECT_EQ(WorldHistoryDigest(Build({}, 0)), digest);
    HistoryDensity more;
    more.recentSettlementEvents = 37;
    // Shows that the digest does react to a different history; without this, a constant digest
    // would pass the checks above.
    EXPECT_NE(WorldHistoryDigest(Build(more)), digest);
}

TEST(HistoryGenerator, RejectsDensitiesOutOfRange) {
    const auto with = [](auto change) {
        HistoryDensity d;
        change(d);
        return d;
    };
    // 200 and 100 are the highest values allowed, and the limits are inclusive: 201 and 101 are
    // refused below.
    EXPECT_NO_THROW(Build(with([](HistoryDensity& d) {
        d.recentSettlementEvents = 200;
        d.olderSettlementEvents = 100;
    })));
    // Each entry changes a single field of the default density, so a missing check on one field
    // can't hide behind another field's failure.
    const HistoryDensity bad[] = {
        with([](HistoryDensity& d) { d.recentSettlementEvents = 201; }),
        with([](HistoryDensity& d) { d.olderSettlementEvents = 101; }),
        with([](HistoryDensity& d) { d.livingMemoryYears = -1; }),
        with([](HistoryDensity& d) { d.recentSettlementEvents = -1; }),
        with([](HistoryDensity& d) { d.olderSettlementEvents = -1; }),
        with([](HistoryDensity& d) { d.castleWars = -1; }),
        with([](HistoryDensity& d) { d.dragons = -1; }),
        with([](HistoryDensity& d) { d.expeditions = -1; }),
    };
    for (const HistoryDensity& d : bad) {
        try {
            Build(d);
            // Reached only when the constructor did not throw. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << "accepted a density out of range";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid history density");
        }
    }
}

TEST(HistoryGenerator, ZeroDensitiesSwitchOffWarsDragonsExpeditionsAndSettlementEvents) {
    HistoryDensity none;
    none.recentSettlementEvents = 0;
    none.olderSettlementEvents = 0;
    none.castleWars = 0;
    none.dragons = 0;
    none.expeditions = 0;
    const WorldHistory h = Build(none);
    for (int32_t kind :
         {kEventWarBegins, kEventBattle, kEventCastleCaptured, kEventWarEnds, kEventMonsterSlain,
          kEventExpeditionBegins, kEventExpeditionLost, kEventPlague, kEventFamine, kEventAlliance, kEventDispute}) {
        EXPECT_TRUE(EventsOfKind(h, kind).empty()) << HistoryEventKindName(kind);
    }
    // Without dragons every cave shelters smugglers who later leave.
    for (size_t k = 0; k < 3; ++k) {
        // The fixture puts its three caves first, so indices 0 to 2 are caves. The order of the
        // sites there must not change without this loop.
        const auto story = EventsAbout(h, {kHistoryDungeonSite, World().dungeons[k].id});
        ASSERT_GE(story.size(), 3u);
        EXPECT_EQ(story[0]->kind, kEventFirstRecorded);
        EXPECT_EQ(story[1]->kind, kEventRepurposed);
        // Occupants are read from the transition, which holds the status before and after the
        // change, and not from the event kind alone.
        EXPECT_EQ(story[1]->transitions.at(0).to.occupants, kOccupantsSmugglers);
        EXPECT_EQ(story[2]->kind, kEventOccupantsLeave);
    }
}

TEST(HistoryGenerator, DragonsTakeTheFirstCavesInSiteOrderAndAreSlainByAReigningRuler) {
    HistoryDensity two;
    two.dragons = 2;
    const WorldHistory h = Build(two);
    // The slaying falls a fixed 114 years before the present. With a present year of 734 that
    // would be 620.
    const int32_t slainYear = h.PresentYear() - 114;
    for (size_t k = 0; k < 3; ++k) {
        const auto story = EventsAbout(h, {kHistoryDungeonSite, World().dungeons[k].id});
        // Stops the test before story[1] and story[2] are read from a story that is too short.
        ASSERT_GE(story.size(), 3u);
        if (k < 2) {
            EXPECT_EQ(story[1]->kind, kEventMonsterSettles);
            EXPECT_EQ(story[1]->transitions.at(0).to.occupants, kOccupantsDragon);
            ASSERT_EQ(story[2]->kind, kEventMonsterSlain);
            EXPECT_EQ(story[2]->year, slainYear);
            // The references of a slaying have a fixed order: the cave, the slayer, then the
            // slayer's faction. at() throws if the slayer is not a recorded person.
            const HistoricalPerson& slayer = h.Persons().at(story[2]->refs.at(1).id);
            EXPECT_LE(slayer.reignStart, slainYear);
            // A reign that ends in the year of the slaying still counts, since a ruler and the
            // successor share the year of the change.
            EXPECT_TRUE(slayer.reignEnd == -1 || slayer.reignEnd >= slainYear);
            EXPECT_EQ(story[2]->refs.at(2), (HistoryEntityRef{kHistoryFaction, slayer.faction}));
        } else {
            EXPECT_EQ(story[1]->kind, kEventRepurposed) << "the third cave finds no dragon left";
        }
    }
}

TEST(HistoryGenerator, ExpeditionsStopAtTheirDensity) {
    for (int32_t most : {0, 1, 3}) {
        HistoryDensity d;
        d.expeditions = most;
        const WorldHistory h = Build(d);
        // The density is an upper limit, not a target, so fewer expeditions than allowed are fine.
        EXPECT_LE(EventsOfKind(h, kEventExpeditionLost).size(), static_cast<size_t>(most));
        // Every expedition that sets out is also lost, so the two counts must match.
        EXPECT_EQ(EventsOfKind(h, kEventExpeditionLost).size(), EventsOfKind(h, kEventExpeditionBegins).size());
    }
}

TEST(HistoryGenerator, DungeonSitesEndInTheStatusTheyHaveInPlay) {
    const WorldHistory h = Build();
    for (const DungeonSite& site : World().dungeons) {
        // The expected occupants come from the dungeon's own layout, generated with default
        // limits. If the layout spawns no creatures, the recorded status must name no occupants
        // either, so history and play can't disagree.
        const bool creatures = !DungeonCreatureSpawns(GenerateDungeonLayout(site, DungeonGenerationLimits{})).empty();
        const HistoryEntityRef ref{kHistoryDungeonSite, site.id};
        const HistoryEntity& e = *h.FindEntity(ref);
        const auto story = EventsAbout(h, ref);
        SCOPED_TRACE(e.name);
        // The name contains the kind and the last four digits of the site id without leading
        // zeros: an id ending in 0042 gives 42.
        EXPECT_NE(e.name.find(std::string(" ") + DungeonKindName(static_cast<int32_t>(site.kind)) + " " +
                              std::to_string(site.id % 10000)),
                  std::string::npos);
        switch (site.kind) {
            case DungeonKind::Cave:
                EXPECT_EQ(e.natural, 1);
                // A natural cave was never founded, which is written as -1.
                EXPECT_EQ(e.established, -1);
                EXPECT_EQ(e.currentStatus, (SiteStatus{0, kStateActive, kPurposeNone,
                                                       creatures ? kOccupantsRatsAndBats : kOccupantsNone}));
                break;
            case DungeonKind::Mine:
                EXPECT_EQ(e.currentStatus, (SiteStatus{0, kStateAbandoned, kPurposeMining,
                                                       creatures ? kOccupantsBandits : kOccupantsNone}));
                break;
            case DungeonKind::Crypt:
                EXPECT_EQ(e.currentStatus,
                          (SiteStatus{0, kStateActive, kPurposeBurial, creatures ? kOccupantsUndead : kOccupantsNone}));
                break;
            case DungeonKind::AbandonedFort:
                EXPECT_EQ(e.currentStatus,
                          (SiteStatus{0, kStateRuined, kPurposeFort, creatures ? kOccupantsBandits : kOccupantsNone}));
                break;
        }
        // The last change, when the story did not already end there, is a
        // reconciliation within the last 29 years.
        const HistoryEvent* last = nullptr;
        // Events without a transition leave the status alone, so the last one that has a
        // transition decides how the story ends.
        for (const HistoryEvent* event : story) {
            if (!event->transitions.empty()) last = event;
        }
        // With a present year of 734 this covers 705 onwards, and the check below caps it at 733,
        // so the change never falls in the present year itself.
        const bool reconciled = last != nullptr && last->year >= h.PresentYear() - 29;
        if (site.kind == DungeonKind::Mine) {
            // The mine ends abandoned either way. A late change is due exactly when its layout has
            // creatures, because bandits must then have moved in.
            EXPECT_EQ(reconciled, creatures);
        }
        if (reconciled) {
            EXPECT_EQ(last->kind, kEventRepurposed);
            EXPECT_LE(last->year, h.PresentYear() - 1);
            EXPECT_EQ(last->transitions.at(0).to, e.currentStatus);
        }
        // A sealing is undone by the reopening.
        if (site.kind == DungeonKind::Mine) {
            // The fixture's mine must be sealed exactly once, so the loop below has a sealing to
            // check.
            EXPECT_EQ(std::count_if(story.begin(), story.end(), [](auto* e) { return e->kind == kEventSealed; }), 1);
        }
        for (size_t k = 0; k + 1 < story.size(); ++k) {
            if (story[k]->kind != kEventSealed) continue;
            EXPECT_EQ(story[k + 1]->kind, kEventReopened);
            // Reopening restores the status the site had before it was sealed, not a new one.
            EXPECT_EQ(story[k + 1]->transitions.at(0).to, story[k]->transitions.at(0).from);
        }
    }
}

TEST(HistoryGenerator, CastleWarsReturnEveryCastleToItsOwner) {
    HistoryDensity d;
    d.castleWars = 100;
    const WorldHistory h = Build(d);
    for (const HistoryEvent* capture : EventsOfKind(h, kEventCastleCaptured)) {
        const HistoryEntity& castle = *h.FindEntity(capture->refs.front());
        const SiteTransition& t = capture->transitions.at(0);
        EXPECT_EQ(castle.ref.kind, kHistoryCastle);
        // A castle changes hands twice in a war: the first capture starts from today's status and
        // the second leads back to it. One side of each transition must therefore equal the
        // current status.
        EXPECT_TRUE(t.from == castle.currentStatus || t.to == castle.currentStatus);
    }
    // Three wars, for example, must give six captures and three endings.
    EXPECT_EQ(EventsOfKind(h, kEventCastleCaptured).size(), 2 * EventsOfKind(h, kEventWarBegins).size());
    EXPECT_EQ(EventsOfKind(h, kEventWarEnds).size(), EventsOfKind(h, kEventWarBegins).size());
}

TEST(HistoryGenerator, AFactionIsFoundedWithItsEarliestPlace) {
    // A keep in the village run by the first city's own faction: it is built
    // after the city, and must not found the faction anew.
    HistoryWorld w = MakeHistoryWorld();
    // Index 10 is the village, added right after the ten cities. The keep has no order of its own
    // and names the city faction, which makes that faction appear at a second, later place.
    w.AddBuilding(3007, 10, kBuildingCastle, w.CityFaction(0));
    const WorldHistory h(kHistorySeed, w.Sources(), HistoryDensity{}, 1);
    const int32_t city = h.FindEntity({kHistoryCity, 1001})->established;
    EXPECT_GT(h.FindEntity({kHistoryCastle, 3007})->established, city);
    // The founding year follows the earliest of the faction's places, so the later keep must leave
    // it unchanged.
    EXPECT_EQ(h.FindEntity({kHistoryFaction, w.CityFaction(0)})->established, city);
}

TEST(HistoryGenerator, InputsThatBreakTheContractFail) {
    // A settlement naming a main faction the world does not have.
    HistoryWorld orphan = MakeHistoryWorld();
    // Index 12 is the independent inn, whose faction was 0. A faction id other than 0 has to
    // belong to a main faction of the world.
    orphan.settlements.settlements[12].factionId = 0xBAD;
    try {
        WorldHistory(kHistorySeed, orphan.Sources(), HistoryDensity{}, 1);
        ADD_FAILURE() << "built a history for a missing faction";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "INVALID HISTORY: Missing main faction");
    }
    // A settlement without a site.
    HistoryWorld short_ = MakeHistoryWorld();
    // Site ids and settlements are parallel lists, so removing the last id leaves the last
    // settlement without one.
    short_.siteIds.pop_back();
    EXPECT_THROW(WorldHistory(kHistorySeed, short_.Sources(), HistoryDensity{}, 1), std::out_of_range);
}

}  // namespace
}  // namespace vantrel
