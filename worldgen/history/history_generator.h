#pragma once

// The generator's working state, shared by the files that build a history
// step by step. Only WorldHistory's constructor uses it.

#include <cstdint>
#include <map>
#include <vector>

#include "worldgen/history/world_history.h"

namespace vantrel {

struct HistoryGenerator {
    WorldHistory& history;
    const HistorySources& in;
    unsigned threads = 0;

    // The ref of each settlement, by settlement index.
    std::vector<HistoryEntityRef> settlementRefs;
    // Founding year by faction id: the year of its earliest settlement or
    // institution. (Letting a later one replace it would found the faction
    // after places that already name it, and the validator would refuse the
    // whole history.)
    std::map<uint64_t, int32_t> foundingYear;
    void NoteFounding(uint64_t faction, int32_t year);

    WorldHistoryRecord& R() { return history.r_; }
    int32_t Present() const { return history.r_.presentYear; }
    // Established year of an entity that must exist (std::out_of_range otherwise).
    int32_t EstablishedOf(const HistoryEntityRef& ref) const { return history.r_.entities.at(ref).established; }

    void Run();
    void AddContinent();
    void AddSettlements();
    void AddInstitutions();
    void AddFactions();
    void AddRulers();
    void AddCastleWars();
    void AddDungeonSites();  // see dungeon_site_histories.cpp
    void AddSettlementEvents();
    void AddVillageFires();
};

// F(x): the ref of faction x.
inline HistoryEntityRef FactionRef(uint64_t id) {
    return {kHistoryFaction, id};
}

}  // namespace vantrel
