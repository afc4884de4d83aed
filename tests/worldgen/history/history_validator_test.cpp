/*
 * Checks that Validate reports a broken rule, by damaging a valid history in one place at a time.
 * Valid() supplies one generated history that the tests share; a test copies its record, lets a
 * helper find the target, changes it, then builds a new WorldHistory from the copy and reads the
 * messages. The helpers return references into the copy, so an edit through them changes the
 * record. One change may cause several messages, so the table test asks only that the expected one
 * is present.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/worldgen/history/history_fixture.h"
#include "worldgen/history/world_history.h"

namespace vantrel {
namespace {

using testing::kHistorySeed;

const WorldHistory& Valid() {
    // Generated on the first call and kept for the rest of the run, since each table row starts
    // from it. It is returned const, so a test must copy Record() before changing anything.
    static const WorldHistory history(kHistorySeed, testing::MakeHistoryWorld().Sources(), HistoryDensity{}, 1);
    return history;
}

// Mutations find their target through these; each fails the test when the
// valid history lacks it.
HistoryEvent& First(WorldHistoryRecord& r, const std::function<bool(const HistoryEvent&)>& match) {
    // The result refers into r.events, so it must not be used after an insert or erase there.
    const auto found = std::find_if(r.events.begin(), r.events.end(), match);
    if (found == r.events.end()) throw std::logic_error("the valid history lacks the event a mutation needs");
    return *found;
}
std::function<bool(const HistoryEvent&)> OfKind(int32_t kind) {
    return [kind](const HistoryEvent& e) { return e.kind == kind; };
}
// This is the mapped value, so editing its ref leaves the map key as it was; the key mismatch row
// relies on that.
HistoryEntity& Entity(WorldHistoryRecord& r, int32_t kind) {
    for (auto& [ref, e] : r.entities) {
        if (ref.kind == kind) return e;
    }
    throw std::logic_error("the valid history lacks the entity a mutation needs");
}
HistoryEntity& Cave(WorldHistoryRecord& r) {
    for (auto& [ref, e] : r.entities) {
        if (e.natural != 0) return e;
    }
    throw std::logic_error("no cave");
}
HistoricalPerson& LivingRuler(WorldHistoryRecord& r) {
    for (auto& [id, p] : r.persons) {
        if (p.dead == 0) return p;
    }
    throw std::logic_error("no living ruler");
}
HistoricalPerson& DeadRuler(WorldHistoryRecord& r) {
    for (auto& [id, p] : r.persons) {
        if (p.dead != 0) return p;
    }
    throw std::logic_error("no dead ruler");
}
// A site transition of `kind` whose site has no later transition.
HistoryEvent& LastChangeOf(WorldHistoryRecord& r, int32_t kind) {
    // There is no break on a match, so of several candidates the last in the vector wins. A final
    // change is needed because a later transition must start from the status this one ends in;
    // editing an earlier one would break that link too.
    HistoryEvent* last = nullptr;
    for (HistoryEvent& e : r.events) {
        if (e.kind != kind) continue;
        bool later = false;
        for (const HistoryEvent& other : r.events) {
            // Later means a greater year. The empty check has to come before transitions[0] is
            // read.
            later = later || (other.year > e.year && !other.transitions.empty() &&
                              other.transitions[0].site == e.transitions.at(0).site);
        }
        if (!later) last = &e;
    }
    if (last == nullptr) throw std::logic_error("no final change of that kind");
    return *last;
}
// Copies the edited end status to the site, so the current status still agrees with the last
// transition. This fits only a site's final change, and the event must have a transition.
void Reconcile(WorldHistoryRecord& r, const HistoryEvent& e) {
    r.entities.at(e.transitions[0].site).currentStatus = e.transitions[0].to;
}

struct Mutation {
    const char* message;  // the message expected among Validate's (events add a suffix)
    std::function<void(WorldHistoryRecord&)> apply;
};

// Every message of the validator, each from one change to a valid history.
const Mutation kMutations[] = {
    {"Entity key mismatch", [](WorldHistoryRecord& r) { Entity(r, kHistoryCity).ref.id ^= 1; }},
    {"Natural cave has construction year", [](WorldHistoryRecord& r) { Cave(r).established = 5; }},
    {"Invalid establishment year",
     [](WorldHistoryRecord& r) { Entity(r, kHistoryVillage).established = r.presentYear + 1; }},
    {"Missing main faction", [](WorldHistoryRecord& r) { Entity(r, kHistoryVillage).mainFaction = 0xBAD; }},
    {"Duplicate event identity",
     [](WorldHistoryRecord& r) { r.events.insert(r.events.begin() + 1, r.events.front()); }},
    {"Event outside recorded era", [](WorldHistoryRecord& r) { r.events.back().year = r.presentYear + 1; }},
    {"Chronology is not sorted", [](WorldHistoryRecord& r) { std::swap(r.events[1], r.events[r.events.size() - 2]); }},
    {"Invalid importance", [](WorldHistoryRecord& r) { r.events.back().importance = 0; }},
    {"Invalid importance", [](WorldHistoryRecord& r) { r.events.back().importance = 6; }},
    {"Living memory flag mismatch", [](WorldHistoryRecord& r) { r.events.back().livingMemory = 0; }},
    {"Event has no entity reference", [](WorldHistoryRecord& r) { r.events.back().refs.clear(); }},
    {"State-changing event lacks one explicit transition",
     [](WorldHistoryRecord& r) { First(r, OfKind(kEventFounded)).transitions.push_back({}); }},
    {"Missing referenced entity",
     [](WorldHistoryRecord& r) {
         r.events.back().refs.push_back({kHistoryFaction, 0xBAD});
     }},
    {"Event before entity exists / first record",
     [](WorldHistoryRecord& r) { r.events.front().refs.push_back(Entity(r, kHistoryVillage).ref); }},
    {"Missing person record", [](WorldHistoryRecord& r) { r.persons.erase(LivingRuler(r).id); }},
    {"Historical person before birth", [](WorldHistoryRecord& r) { LivingRuler(r).born = r.presentYear; }},
    {"Historical person referenced after death", [](WorldHistoryRecord& r) { DeadRuler(r).died -= 1; }},
    {"Ruler event lacks person",
     [](WorldHistoryRecord& r) {
         // Both calls find the same event, as the search looks only at the kind. Person and
         // faction trade places, so both refs still resolve but the person no longer comes first.
         std::swap(First(r, OfKind(kEventRulerAscends)).refs[0], First(r, OfKind(kEventRulerAscends)).refs[1]);
     }},
    {"Death date mismatch", [](WorldHistoryRecord& r) { First(r, OfKind(kEventRulerDies)).year -= 1; }},
    {"Reign start mismatch", [](WorldHistoryRecord& r) { First(r, OfKind(kEventRulerAscends)).year += 1; }},
    {"Transition references missing site",
     [](WorldHistoryRecord& r) {
         First(r, OfKind(kEventFounded)).transitions[0].site = {kHistoryVillage, 0xBAD};
     }},
    {"Transition target absent from references",
     [](WorldHistoryRecord& r) {
         // The first ref of a founding is the site, so the transition keeps a target that refs no
         // longer names.
         First(r, OfKind(kEventFounded)).refs.erase(First(r, OfKind(kEventFounded)).refs.begin());
     }},
    {"Transition does not match previous state",
     [](WorldHistoryRecord& r) { First(r, OfKind(kEventFounded)).transitions[0].from.occupants = kOccupantsGhosts; }},
    {"State change before establishment",
     [](WorldHistoryRecord& r) { First(r, OfKind(kEventFounded)).kind = kEventRebuilt; }},
    {"Natural cave was constructed",
     [](WorldHistoryRecord& r) { First(r, OfKind(kEventOccupantsLeave)).kind = kEventConstructed; }},
    {"Invalid abandonment",
     [](WorldHistoryRecord& r) { First(r, OfKind(kEventAbandoned)).transitions[0].to.state = kStateRuined; }},
    {"Invalid sealing", [](WorldHistoryRecord& r) { First(r, OfKind(kEventAbandoned)).kind = kEventSealed; }},
    {"Invalid reopening", [](WorldHistoryRecord& r) { First(r, OfKind(kEventAbandoned)).kind = kEventReopened; }},
    {"Invalid monster occupation",
     [](WorldHistoryRecord& r) {
         HistoryEvent& e = LastChangeOf(r, kEventRepurposed);
         e.kind = kEventMonsterSettles;
         // The last test makes the same edit with ghosts and expects no message, so the undead are
         // what breaks the rule here.
         e.transitions[0].to.occupants = kOccupantsUndead;
         Reconcile(r, e);
     }},
    {"Invalid castle capture",
     [](WorldHistoryRecord& r) { First(r, OfKind(kEventFounded)).kind = kEventCastleCaptured; }},
    {"Monster slain without living monster",
     [](WorldHistoryRecord& r) { First(r, OfKind(kEventOccupantsLeave)).kind = kEventMonsterSlain; }},
    {"Unknown owner faction",
     [](WorldHistoryRecord& r) {
         HistoryEvent& e = LastChangeOf(r, kEventRepurposed);
         e.transitions[0].to.owner = 0xBAD;
         Reconcile(r, e);
     }},
    {"Ownership before faction founding",
     [](WorldHistoryRecord& r) {
         HistoryEvent& e = First(r, OfKind(kEventFounded));
         // A site founded in year 120 would get an owner established in 121. at() throws if that
         // owner is not a faction in the record.
         r.entities.at({kHistoryFaction, e.transitions[0].to.owner}).established = e.year + 1;
     }},
    {"Current ownership / occupants / state mismatch for Ashby",
     [](WorldHistoryRecord& r) { Entity(r, kHistoryVillage).currentStatus.state = kStateRuined; }},
    {"Person has invalid references", [](WorldHistoryRecord& r) { LivingRuler(r).faction = 0xBAD; }},
    {"Person identity mismatch", [](WorldHistoryRecord& r) { LivingRuler(r).id ^= 1; }},
    {"Impossible current ruler age", [](WorldHistoryRecord& r) { LivingRuler(r).born = r.presentYear - 101; }},
    {"Invalid ruler lifespan / reign",
     [](WorldHistoryRecord& r) { LivingRuler(r).born = LivingRuler(r).reignStart - 17; }},
    {"Impossible death / reign", [](WorldHistoryRecord& r) { DeadRuler(r).reignEnd -= 1; }},
    {"Missing or duplicated death",
     [](WorldHistoryRecord& r) {
         // The event's address minus data() is its index, which begin() turns into the iterator
         // that erase needs: the third event gives 2. The person's record still says dead, now
         // with no event for it.
         r.events.erase(r.events.begin() + (&First(r, OfKind(kEventRulerDies)) - r.events.data()));
     }},
    {"Missing or duplicated accession",
     [](WorldHistoryRecord& r) {
         r.events.erase(r.events.begin() + (&First(r, OfKind(kEventRulerAscends)) - r.events.data()));
     }},
    {"Succession does not begin at faction founding",
     [](WorldHistoryRecord& r) {
         // With the founding one year earlier, the first reign starts a year too late.
         r.entities.at({kHistoryFaction, LivingRuler(r).faction}).established -= 1;
     }},
    {"Gap or overlap in succession",
     [](WorldHistoryRecord& r) {
         // Both years move together so that the reign still ends at death; moving reignEnd alone
         // is the impossible-reign row. An end in 330 becomes 329 and leaves a gap before the
         // successor.
         HistoricalPerson& p = DeadRuler(r);
         p.reignEnd -= 1;
         p.died -= 1;
     }},
    {"No living current ruler",
     [](WorldHistoryRecord& r) {
         HistoricalPerson& p = LivingRuler(r);
         p.dead = 1;
         p.died = r.presentYear;
         p.reignEnd = r.presentYear;
     }},
    {"Main faction has no ruler succession",
     [](WorldHistoryRecord& r) {
         // Copied before the erase, because LivingRuler refers to an entry that the erase removes.
         const uint64_t faction = LivingRuler(r).faction;
         std::erase_if(r.persons, [faction](const auto& entry) { return entry.second.faction == faction; });
     }},
};

TEST(HistoryValidator, AGeneratedHistoryIsValid) {
    EXPECT_TRUE(Valid().Validate().empty());
}

TEST(HistoryValidator, EachBrokenRuleIsReported) {
    for (const Mutation& m : kMutations) {
        WorldHistoryRecord record = Valid().Record();
        m.apply(record);
        const std::vector<std::string> messages = WorldHistory(record).Validate();
        const bool found = std::any_of(messages.begin(), messages.end(), [&m](const std::string& s) {
            // A match is the whole message or the message followed by " [event ". rfind with
            // position 0 tests for a prefix only, and the added bracket stops a longer message
            // with the same beginning from counting.
            return s == m.message || s.rfind(std::string(m.message) + " [event ", 0) == 0;
        });
        EXPECT_TRUE(found) << m.message << "; got " << ::testing::PrintToString(messages);
    }
}

TEST(HistoryValidator, EventMessagesNameTheEvent) {
    WorldHistoryRecord record = Valid().Record();
    // Two events of different years swapped: the later one in vector order is out of place.
    const size_t a = 1;
    const size_t b = record.events.size() - 2;
    ASSERT_LT(record.events[a].year, record.events[b].year);
    std::swap(record.events[a], record.events[b]);
    // After the swap the late event at a still follows an earlier year, so the first step back in
    // time is at a + 1. Years 0, 10, 20, 300, 400 become 0, 300, 20, 10, 400, and the event of
    // year 20 is named.
    const HistoryEvent& misplaced = record.events[a + 1];
    const std::vector<std::string> messages = WorldHistory(record).Validate();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "Chronology is not sorted [event " + std::to_string(misplaced.id) + " / " +
                                    HistoryEventKindName(misplaced.kind) + "]");
}

TEST(HistoryValidator, GhostsMaySettleInAnEmptySite) {
    WorldHistoryRecord record = Valid().Record();
    HistoryEvent& e = LastChangeOf(record, kEventRepurposed);
    e.kind = kEventMonsterSettles;
    e.transitions[0].to.occupants = kOccupantsGhosts;
    Reconcile(record, e);
    // The site must have been empty before, or this would not test settling in an empty one.
    ASSERT_EQ(e.transitions[0].from.occupants, kOccupantsNone);
    EXPECT_TRUE(WorldHistory(record).Validate().empty()) << ::testing::PrintToString(WorldHistory(record).Validate());
}

}  // namespace
}  // namespace vantrel
