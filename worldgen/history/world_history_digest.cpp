#include <string>

#include "core/math/hash.h"
#include "worldgen/history/world_history.h"

namespace vantrel {
namespace {

class Digest {
public:
    void Add(uint64_t v) { state_ = HashMix64(state_ ^ v); }
    void Add(int32_t v) { Add(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
    void Add(const std::string& s) {
        Add(static_cast<uint64_t>(s.size()));
        for (char c : s) Add(static_cast<uint64_t>(static_cast<uint8_t>(c)));
    }
    void Add(const HistoryEntityRef& ref) {
        Add(ref.kind);
        Add(ref.id);
    }
    void Add(const SiteStatus& s) {
        Add(s.owner);
        Add(s.state);
        Add(s.purpose);
        Add(s.occupants);
    }
    uint64_t Value() const { return state_; }

private:
    uint64_t state_ = 0x4157157ull;
};

}  // namespace

uint64_t WorldHistoryDigest(const WorldHistory& history) {
    Digest d;
    d.Add(history.Seed());
    d.Add(history.PresentYear());
    d.Add(history.Continent());
    for (const auto& [ref, e] : history.Entities()) {
        d.Add(ref);
        d.Add(e.name);
        d.Add(e.label);
        d.Add(e.established);
        d.Add(e.firstRecorded);
        d.Add(static_cast<uint64_t>(e.natural));
        d.Add(e.parent);
        d.Add(e.mainFaction);
        d.Add(e.initialStatus);
        d.Add(e.currentStatus);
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
    for (const HistoryEvent& e : history.Events()) {
        d.Add(e.id);
        d.Add(e.year);
        d.Add(e.importance);
        d.Add(e.kind);
        d.Add(static_cast<uint64_t>(e.livingMemory));
        d.Add(static_cast<uint64_t>(e.refs.size()));
        for (const HistoryEntityRef& ref : e.refs) d.Add(ref);
        d.Add(static_cast<uint64_t>(e.transitions.size()));
        for (const SiteTransition& t : e.transitions) {
            d.Add(t.site);
            d.Add(t.from);
            d.Add(t.to);
        }
    }
    return d.Value();
}

}  // namespace vantrel
