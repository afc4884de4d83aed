/*
 * Looks up entities and appends events to the record; AddEvent completes each event's id, refs and
 * living memory flag from its arguments and the record.
 */
#include "worldgen/history/world_history.h"

#include <algorithm>

namespace vantrel {

const HistoryEntity* WorldHistory::FindEntity(const HistoryEntityRef& ref) const {
    const auto found = r_.entities.find(ref);
    return found != r_.entities.end() ? &found->second : nullptr;
}

void WorldHistory::AddEvent(const HistoryEntityRef& subject, int32_t year, int32_t kind, int32_t importance,
                            const std::vector<HistoryEntityRef>& refs, std::vector<SiteTransition> transitions,
                            uint32_t serial) {
    HistoryEvent event;
    event.id = HistoryEventId(subject, kind, serial);
    event.year = year;
    event.importance = importance;
    event.kind = kind;
    // The linear search keeps first-seen order, which a set would lose, so the subject stays
    // first.
    const auto keep = [&event](const HistoryEntityRef& ref) {
        if (ref.kind == kHistoryFaction && ref.id == 0) return;
        if (std::find(event.refs.begin(), event.refs.end(), ref) != event.refs.end()) return;
        event.refs.push_back(ref);
    };
    keep(subject);
    for (const HistoryEntityRef& ref : refs) keep(ref);
    // Owners are read before the transitions are moved into the event below.
    for (const SiteTransition& t : transitions) {
        keep({kHistoryFaction, t.from.owner});
        keep({kHistoryFaction, t.to.owner});
    }
    event.transitions = std::move(transitions);
    // The limit is inclusive: with present year 734 and 60 years, 674 still counts. Widening first
    // avoids overflow.
    event.livingMemory = static_cast<int64_t>(r_.presentYear) - year <= r_.density.livingMemoryYears ? 1 : 0;
    r_.events.push_back(std::move(event));
}

}  // namespace vantrel
