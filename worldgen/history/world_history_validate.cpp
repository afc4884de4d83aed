/*
 * Checks a finished history for contradictions and returns the messages, with an empty list
 * meaning that it is consistent. It takes each entity's initial status, replays the events in
 * order while tracking the status of every site, and then compares the outcome with the stored
 * current statuses. During the replay it also counts accessions and deaths per person, which the
 * later checks on people and successions use. The replay has to come first for those counts and
 * statuses to be complete.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "worldgen/history/world_history.h"

namespace vantrel {
namespace {

// Only these kinds may lead a site out of the unestablished state.
bool IsEstablishingEvent(int32_t kind) {
    return kind == kEventFounded || kind == kEventConstructed || kind == kEventInstitutionOpened ||
           kind == kEventSiteEstablished;
}

// Checks one transition of `event` against the rule of its kind; the
// messages go to `add`.
template <class Add>
void CheckTransitionRules(const HistoryEvent& event, const SiteTransition& t, const HistoryEntity& site,
                          const Add& add) {
    const int32_t kind = event.kind;
    if (t.from.state == kStateUnestablished && !IsEstablishingEvent(kind)) add("State change before establishment");
    // A natural site has no builder, so it can neither be constructed nor return to a state before
    // its existence.
    if (site.natural != 0 &&
        (kind == kEventConstructed || kind == kEventSiteEstablished || t.to.state == kStateUnestablished)) {
        add("Natural cave was constructed");
    }
    // Abandoning needs a site that was not abandoned before and leaves it empty. A site that keeps
    // its garrison fails this rule.
    if (kind == kEventAbandoned &&
        (t.from.state == kStateAbandoned || t.to.state != kStateAbandoned || t.to.occupants != kOccupantsNone)) {
        add("Invalid abandonment");
    }
    if (kind == kEventSealed && (t.from.state == kStateSealed || t.to.state != kStateSealed)) add("Invalid sealing");
    if (kind == kEventReopened && (t.from.state != kStateSealed || t.to.state == kStateSealed)) {
        add("Invalid reopening");
    }
    // A monster needs an empty site, so earlier occupants must have left through a previous event.
    if (kind == kEventMonsterSettles && (t.from.occupants != kOccupantsNone ||
                                         (t.to.occupants != kOccupantsDragon && t.to.occupants != kOccupantsGhosts))) {
        add("Invalid monster occupation");
    }
    // Only castles can be captured, and both sides must be real, different owners. A transition
    // from a faction to itself is rejected.
    if (kind == kEventCastleCaptured &&
        (site.ref.kind != kHistoryCastle || t.from.owner == 0 || t.to.owner == 0 || t.from.owner == t.to.owner)) {
        add("Invalid castle capture");
    }
    // Only a dragon can be slain, and the site is empty afterwards.
    if (kind == kEventMonsterSlain && (t.from.occupants != kOccupantsDragon || t.to.occupants != kOccupantsNone)) {
        add("Monster slain without living monster");
    }
}

}  // namespace

// Problems are collected rather than thrown, so one run reports them all. The constructor turns a
// non-empty result into an exception.
std::vector<std::string> WorldHistory::Validate() const {
    std::vector<std::string> messages;
    std::map<HistoryEntityRef, SiteStatus> tracked;
    std::set<uint64_t> seen;
    std::map<uint64_t, int> deaths;
    std::map<uint64_t, int> accessions;
    std::map<uint64_t, std::vector<const HistoricalPerson*>> rulers;
    // Starts below the first valid year, so an event in year 0 passes the order check.
    int64_t lastYear = -1;
    uint64_t lastId = 0;
    const int32_t present = r_.presentYear;

    // Entities.
    for (const auto& [ref, e] : r_.entities) {
        // The replay starts from here. A site whose events carry no transitions must therefore
        // have equal initial and current statuses.
        tracked[ref] = e.initialStatus;
        if (!(ref == e.ref)) messages.push_back("Entity key mismatch");
        // -1 is the agreed value for a natural site; others need a year from 0 to the present.
        if (e.natural != 0 && e.established != -1) messages.push_back("Natural cave has construction year");
        if (e.natural == 0 && (e.established < 0 || e.established > present)) {
            messages.push_back("Invalid establishment year");
        }
        if (e.mainFaction != 0 && FindEntity({kHistoryFaction, e.mainFaction}) == nullptr) {
            messages.push_back("Missing main faction");
        }
    }

    // Events, replaying every transition.
    for (const HistoryEvent& event : r_.events) {
        const std::string suffix =
            " [event " + std::to_string(event.id) + " / " + HistoryEventKindName(event.kind) + "]";
        const auto add = [&messages, &suffix](const char* message) { messages.push_back(message + suffix); };
        if (!seen.insert(event.id).second) add("Duplicate event identity");
        if (event.year < 0 || event.year > present) add("Event outside recorded era");
        // Uses the same order as the sort at the end of generation: year first, then id.
        if (event.year < lastYear || (event.year == lastYear && event.id < lastId)) add("Chronology is not sorted");
        lastYear = event.year;
        lastId = event.id;
        if (event.importance < 1 || event.importance > 5) add("Invalid importance");
        // The limit is inclusive. With a present of 400 and 60 years of living memory, an event in
        // 340 must carry the flag and one in 339 must not. The subtraction is done in 64 bits so
        // that it cannot overflow.
        const bool living = static_cast<int64_t>(present) - event.year <= r_.density.livingMemoryYears;
        if ((event.livingMemory != 0) != living) add("Living memory flag mismatch");
        if (event.refs.empty()) add("Event has no entity reference");
        // Kinds outside this group may still carry transitions, and those are replayed below as
        // well.
        if (IsStateChangingEvent(event.kind) && event.transitions.size() != 1) {
            add("State-changing event lacks one explicit transition");
        }
        for (const HistoryEntityRef& ref : event.refs) {
            const HistoryEntity* e = FindEntity(ref);
            if (e == nullptr) {
                add("Missing referenced entity");
                continue;
            }
            // Natural sites count from their first record because their establishment year says
            // nothing about events.
            if (event.year < (e->natural != 0 ? e->firstRecorded : e->established)) {
                add("Event before entity exists / first record");
            }
            if (ref.kind != kHistoryPerson) continue;
            const auto person = r_.persons.find(ref.id);
            if (person == r_.persons.end()) {
                add("Missing person record");
                continue;
            }
            if (event.year < person->second.born) add("Historical person before birth");
            // The comparison is strict, so a ruler can be named in the year of death, as the death
            // event itself requires.
            if (person->second.dead != 0 && person->second.died < event.year) {
                add("Historical person referenced after death");
            }
        }
        if (event.kind == kEventRulerAscends || event.kind == kEventRulerDies) {
            if (event.refs.empty() || event.refs.front().kind != kHistoryPerson) {
                add("Ruler event lacks person");
            } else if (const auto person = r_.persons.find(event.refs.front().id); person != r_.persons.end()) {
                const HistoricalPerson& p = person->second;
                if (event.kind == kEventRulerDies) {
                    // Counted here and compared once per person after the replay, which exposes
                    // both absent and repeated events.
                    ++deaths[p.id];
                    if (!(p.dead != 0 && p.died == event.year)) add("Death date mismatch");
                } else {
                    ++accessions[p.id];
                    if (p.reignStart != event.year) add("Reign start mismatch");
                }
            }
        }
        for (const SiteTransition& t : event.transitions) {
            const HistoryEntity* site = FindEntity(t.site);
            if (site == nullptr) {
                add("Transition references missing site");
                continue;
            }
            if (std::find(event.refs.begin(), event.refs.end(), t.site) == event.refs.end()) {
                add("Transition target absent from references");
            }
            // Each change must start exactly where the previous one ended, across all status
            // fields. A castle recaptured from an owner who never took it fails here.
            if (!(t.from == tracked[t.site])) add("Transition does not match previous state");
            CheckTransitionRules(event, t, *site, add);
            // Both the old and the new owner must be known factions founded by the event's year; 0
            // means no owner and is passed over.
            for (const uint64_t owner : {t.from.owner, t.to.owner}) {
                if (owner == 0) continue;
                const HistoryEntity* faction = FindEntity({kHistoryFaction, owner});
                if (faction == nullptr) {
                    add("Unknown owner faction");
                } else if (event.year < faction->established) {
                    add("Ownership before faction founding");
                }
            }
            // Taken over even after a mismatch, so one broken link does not make later, consistent
            // transitions fail too.
            tracked[t.site] = t.to;
        }
    }

    // Current statuses.
    for (const auto& [ref, e] : r_.entities) {
        // The end of the replay must equal the stored status. A fire without its rebuilding would
        // leave the village damaged here while the entity says otherwise.
        if (!(tracked[ref] == e.currentStatus)) {
            messages.push_back("Current ownership / occupants / state mismatch for " + e.name);
        }
    }

    // Persons.
    for (const auto& [id, p] : r_.persons) {
        if (FindEntity({kHistoryPerson, id}) == nullptr || FindEntity({kHistoryFaction, p.faction}) == nullptr) {
            messages.push_back("Person has invalid references");
        }
        if (p.id != id) messages.push_back("Person identity mismatch");
        if (p.dead == 0 && static_cast<int64_t>(present) - p.born > 100) {
            messages.push_back("Impossible current ruler age");
        }
        // A running reign has -1 as its end and so passes the comparison with the present.
        if (p.born < 0 || static_cast<int64_t>(p.reignStart) < static_cast<int64_t>(p.born) + 18 ||
            p.reignStart > present || p.reignEnd > present) {
            messages.push_back("Invalid ruler lifespan / reign");
        }
        // A dead ruler's reign ends with death, so both years must match.
        if (p.dead != 0 &&
            (p.died < p.reignStart || static_cast<int64_t>(p.died) - p.born > 100 || p.died != p.reignEnd)) {
            messages.push_back("Impossible death / reign");
        }
        // Looking up an id with no counted event gives 0, which is right for the living and an
        // error for the dead.
        if (deaths[id] != (p.dead != 0 ? 1 : 0)) messages.push_back("Missing or duplicated death");
        if (accessions[id] != 1) messages.push_back("Missing or duplicated accession");
        // Stores pointers into the person map, which stay valid because nothing changes it during
        // the check. A list is created only by adding to it, so front() and back() below always
        // have an element.
        rulers[p.faction].push_back(&p);
    }

    // Successions.
    for (auto& [factionId, persons] : rulers) {
        // Sorted by reign start because the person map is ordered by id, which says nothing about
        // succession.
        std::stable_sort(persons.begin(), persons.end(), [](const HistoricalPerson* a, const HistoricalPerson* b) {
            return a->reignStart < b->reignStart;
        });
        const HistoryEntity* faction = FindEntity({kHistoryFaction, factionId});
        if (faction == nullptr || faction->established != persons.front()->reignStart) {
            messages.push_back("Succession does not begin at faction founding");
        }
        for (size_t i = 1; i < persons.size(); ++i) {
            // Each reign must begin in the very year the previous one ended: 310 to 355 has to be
            // followed by a start in 355, neither 354 nor 356.
            if (persons[i]->reignStart != persons[i - 1]->reignEnd) {
                messages.push_back("Gap or overlap in succession");
            }
        }
        // Only the last ruler is tested. An earlier one still marked as reigning has -1 as its
        // end, which cannot match the next start and fails above.
        if (persons.back()->dead != 0 || persons.back()->reignEnd != -1) messages.push_back("No living current ruler");
    }

    // Every main faction has rulers.
    for (const auto& [ref, e] : r_.entities) {
        // A faction that is its own main faction must have a succession; subordinate organisations
        // need none.
        if (ref.kind == kHistoryFaction && ref.id == e.mainFaction && !rulers.contains(ref.id)) {
            messages.push_back("Main faction has no ruler succession");
        }
    }
    return messages;
}

}  // namespace vantrel
