/*
 * Turns the stored history into text for display and selects events for listing, without changing
 * the record. Sentences and detail lines resolve entity references to names through one shared
 * lookup that has a fallback for unknown ids. Which reference or transition a sentence uses
 * depends on the event kind, so the order in which the generator adds references matters here.
 * Event selection returns positions in the sorted event list rather than copies.
 */
#include <string>

#include "worldgen/history/world_history.h"

namespace vantrel {

// An unresolved reference yields text such as "Unknown #42" instead of failing, so callers can
// pass an id without checking it first.
std::string WorldHistory::DisplayName(const HistoryEntityRef& ref) const {
    const HistoryEntity* e = FindEntity(ref);
    return e != nullptr ? e->name : "Unknown #" + std::to_string(ref.id);
}

// The first reference is the subject of the sentence. The helpers below run only in the cases that
// call them, so an event without a second reference or a transition is fine as long as its kind
// does not need one.
std::string WorldHistory::EventSentence(const HistoryEvent& event) const {
    const std::string s = event.refs.empty() ? std::string("Unknown") : DisplayName(event.refs.front());
    // Throws std::out_of_range if the event has fewer than two references. Ruler events satisfy
    // this with the person first and the faction second.
    const auto second = [&] { return DisplayName(event.refs.at(1)); };
    // Takes the final reference because the settlement's own faction may or may not stand in
    // between. With settlement, own faction and partner, or just settlement and partner, the
    // partner is last either way.
    const auto last = [&] { return event.refs.empty() ? std::string("Unknown") : DisplayName(event.refs.back()); };
    // Also throws if the event has no transition, so the kinds using it must carry one.
    const auto transition = [&]() -> const SiteTransition& { return event.transitions.at(0); };
    switch (event.kind) {
        case kEventRecordsBegin: return "Surviving records of " + s + " begin; the world is older than this record.";
        case kEventFounded: return s + " was founded.";
        case kEventConstructed: return s + " was constructed.";
        case kEventInstitutionOpened: return s + " opened.";
        case kEventFirstRecorded: return s + " was first recorded; the natural cave predates the record.";
        case kEventRulerAscends: return s + " became ruler of " + second() + ".";
        case kEventRulerDies: return s + " died, ending their reign.";
        case kEventAlliance: return s + " witnessed a pact with " + last() + ".";
        case kEventDispute: return s + " disputed passage rights with " + last() + ".";
        case kEventWarBegins: return s + " became the focus of war.";
        case kEventBattle: return s + " was contested in battle.";
        case kEventCastleCaptured: {
            // Both owners come from the transition, since the references of a capture name only
            // the side that takes the castle.
            const SiteTransition& t = transition();
            return s + " was captured by " + DisplayName({kHistoryFaction, t.to.owner}) + " from " +
                   DisplayName({kHistoryFaction, t.from.owner}) + ".";
        }
        case kEventWarEnds: return s + " returned to peace.";
        case kEventFire: return s + " was damaged by fire.";
        case kEventRebuilt: return s + " was rebuilt.";
        case kEventSiteEstablished: return s + " was established for " + SitePurposeName(transition().to.purpose) + ".";
        case kEventAbandoned: return s + " was abandoned.";
        case kEventRepurposed: {
            const SiteStatus& to = transition().to;
            // A change to no purpose means that use has ended, which needs its own wording.
            if (to.purpose == kPurposeNone) return s + " ceased recorded use and remains unoccupied.";
            return s + " entered recorded use as " + SitePurposeName(to.purpose) + " (" + SiteStateName(to.state) +
                   ", occupants: " + SiteOccupantsName(to.occupants) + ").";
        }
        case kEventMonsterSettles:
            // The occupants after the change are the newcomers, while the case for leaving
            // occupants reads the status before it.
            return std::string(SiteOccupantsName(transition().to.occupants)) + " took residence in " + s + ".";
        case kEventMonsterSlain: return second() + " slew the dragon at " + s + ".";
        case kEventExpeditionBegins: return s + " was entered by a recorded expedition.";
        case kEventExpeditionLost: return s + " was the last recorded location of the missing expedition.";
        case kEventOccupantsLeave:
            return s + " was vacated by its " + SiteOccupantsName(transition().from.occupants) + ".";
        case kEventSealed: return s + " was sealed.";
        case kEventReopened: return s + " was reopened.";
        case kEventPlague: return s + " endured a local plague.";
        case kEventFamine: return s + " endured a lean harvest and famine.";
        case kEventPresent: return "The recorded past ends. The present era begins in " + s + ".";
        default: return s + ".";
    }
}

// People and sites share the first three lines and then part: a person gets life, reign and
// faction, a site gets its age, owner and status.
std::vector<std::string> WorldHistory::EntityDetailLines(const HistoryEntityRef& ref) const {
    const HistoryEntity* e = FindEntity(ref);
    if (e == nullptr) return {"Unknown entity"};
    std::vector<std::string> lines = {e->name, "Type: " + e->label, "ID: " + std::to_string(ref.id)};
    if (ref.kind == kHistoryPerson) {
        // The person record is stored under the same id as the entity. An entity of this kind
        // without a record makes at() throw.
        const HistoricalPerson& p = r_.persons.at(ref.id);
        lines.push_back("Born: " + std::to_string(p.born) + " / " +
                        (p.dead != 0 ? "Died: " + std::to_string(p.died) : std::string("Alive at baseline")));
        // A negative end year marks the running reign, so a ruler since 355 reads "355 - present".
        lines.push_back("Reign: " + std::to_string(p.reignStart) + " - " +
                        (p.reignEnd < 0 ? std::string("present") : std::to_string(p.reignEnd)));
        lines.push_back("Faction: " + DisplayName({kHistoryFaction, p.faction}));
        if (p.npcId != 0) lines.push_back("NPC: " + std::to_string(p.npcId));
        return lines;
    }
    // A natural site has -1 as its establishment year, so the year of its first record is shown
    // and the original purpose is left out.
    const bool natural = e->natural != 0;
    if (natural) {
        lines.push_back("Natural geography predates Year 0");
        lines.push_back("First recorded: Year " + std::to_string(e->firstRecorded));
    } else {
        lines.push_back("Established: Year " + std::to_string(e->established));
    }
    const uint64_t owner = e->currentStatus.owner;
    // An owner without a main faction is a site run by its own organisation, as AddSettlements
    // sets up for sites with no faction.
    lines.push_back(std::string(e->mainFaction == 0 && owner != 0 ? "Independent owner: " : "Owner: ") +
                    (owner == 0 ? std::string("None") : DisplayName({kHistoryFaction, owner})));
    if (!natural) lines.push_back(std::string("Original purpose: ") + SitePurposeName(e->originalPurpose));
    lines.push_back(std::string("State: ") + SiteStateName(e->currentStatus.state) +
                    " / Purpose: " + SitePurposeName(e->currentStatus.purpose));
    lines.push_back(std::string("Current occupants: ") + SiteOccupantsName(e->currentStatus.occupants));
    return lines;
}

// Returns ascending indices into the event list, so the result keeps its order by year and id. The
// indices hold only for that list as it stands.
std::vector<size_t> WorldHistory::EventsOf(const std::optional<HistoryEntityRef>& filter, int32_t category,
                                           int32_t minImportance) const {
    // A city also lists the events of its main faction.
    std::optional<HistoryEntityRef> cityFaction;
    if (filter && filter->kind == kHistoryCity) {
        // An unknown city leaves this empty, and matching then uses the filter alone.
        if (const HistoryEntity* city = FindEntity(*filter))
            cityFaction = HistoryEntityRef{kHistoryFaction, city->mainFaction};
    }
    // No filter and the continent mean the same, so the continent lists events that do not name it
    // too. Importance and category still apply.
    const bool everything = !filter || *filter == r_.continent;
    std::vector<size_t> indices;
    for (size_t i = 0; i < r_.events.size(); ++i) {
        const HistoryEvent& e = r_.events[i];
        if (e.importance < minImportance) continue;
        if (category != kCategoryAll && HistoryEventCategory(e.kind) != category) continue;
        if (!everything) {
            bool named = false;
            for (const HistoryEntityRef& ref : e.refs) {
                if (ref == *filter || (cityFaction && ref == *cityFaction)) {
                    named = true;
                    // Stopping at the first match is enough, since an event is listed once even if
                    // it names both the city and its faction.
                    break;
                }
            }
            if (!named) continue;
        }
        indices.push_back(i);
    }
    return indices;
}

}  // namespace vantrel
