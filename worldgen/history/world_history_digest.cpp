/*
 * Feeds a history into one running digest in a fixed sequence: seed, present year and continent,
 * then entities, persons and events. The helpers break refs and statuses into their plain fields,
 * so struct padding never enters the result. A field that is not added here cannot affect the
 * digest.
 */
#include <string>

#include "core/math/digest.h"
#include "worldgen/history/world_history.h"

namespace vantrel {
namespace {

void AddRef(Digest64& d, const HistoryEntityRef& ref) {
    d.Add(ref.kind);
    d.Add(ref.id);
}

void AddStatus(Digest64& d, const SiteStatus& s) {
    d.Add(s.owner);
    d.Add(s.state);
    d.Add(s.purpose);
    d.Add(s.occupants);
}

}  // namespace

uint64_t WorldHistoryDigest(const WorldHistory& history) {
    Digest64 d(0x4157157ull);
    d.Add(history.Seed());
    d.Add(history.PresentYear());
    AddRef(d, history.Continent());
    // The map iterates in key order, so the order in which entities were inserted does not matter.
    for (const auto& [ref, e] : history.Entities()) {
        AddRef(d, ref);
        d.Add(e.name);
        d.Add(e.label);
        d.Add(e.established);
        d.Add(e.firstRecorded);
        d.Add(static_cast<uint64_t>(e.natural));
        AddRef(d, e.parent);
        d.Add(e.mainFaction);
        AddStatus(d, e.initialStatus);
        AddStatus(d, e.currentStatus);
        d.Add(e.originalPurpose);
    }
    for (const auto& [id, p] : history.Persons()) {
        d.Add(id);
        d.Add(p.name);
        d.Add(p.role);
        d.Add(p.born);
        d.Add(p.died);
        d.Add(static_cast<uint64_t>(p.dead));
        d.Add(p.faction);
        d.Add(p.reignStart);
        d.Add(p.reignEnd);
        d.Add(p.npcId);
    }
    // Events are taken in stored order, so the same events arranged differently feed a different
    // sequence.
    for (const HistoryEvent& e : history.Events()) {
        d.Add(e.id);
        d.Add(e.year);
        d.Add(e.importance);
        d.Add(e.kind);
        d.Add(static_cast<uint64_t>(e.livingMemory));
        // The count marks where the refs end and the transitions begin, as both lists vary in
        // length.
        d.Add(static_cast<uint64_t>(e.refs.size()));
        for (const HistoryEntityRef& ref : e.refs) AddRef(d, ref);
        d.Add(static_cast<uint64_t>(e.transitions.size()));
        for (const SiteTransition& t : e.transitions) {
            AddRef(d, t.site);
            AddStatus(d, t.from);
            AddStatus(d, t.to);
        }
    }
    return d.Value();
}

}  // namespace vantrel
