#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "worldgen/history/history_model.h"

namespace vantrel {

class DungeonWorld;
class SettlementPopulation;
class SettlementWorld;
class WorldSites;
struct DungeonSite;
struct HumanIdentity;

// The generated world a history is built from. References are borrowed for
// the constructor's duration only.
struct HistorySources {
    std::string worldName;
    std::vector<uint64_t> siteIds;  // site i's id names settlement i
    const SettlementWorld& settlements;
    std::span<const DungeonSite> dungeonSites;
    const std::map<uint64_t, HumanIdentity>& people;  // townspeople by id
};

// Everything a history holds; a built WorldHistory never changes it.
struct WorldHistoryRecord {
    uint64_t seed = 0;
    int32_t presentYear = 500;
    HistoryDensity density;
    HistoryEntityRef continent;
    std::map<HistoryEntityRef, HistoryEntity> entities;
    std::map<uint64_t, HistoricalPerson> persons;  // by person id
    std::vector<HistoryEvent> events;              // by year, then id
};

// The recorded past of one world: the continent, factions, settlements,
// institutions, dungeon sites and rulers, and a chronicle from year 0 to the
// present year. Rebuilt from the seed and the generated world whenever a
// session builds its world; never saved, never changed once built.
class WorldHistory {
public:
    // Generates and validates the history. `threads` (0: one per core) only
    // share out the dungeon layouts; the history is the same for any count.
    // Throws std::invalid_argument "Invalid history density" for a density
    // out of range; std::runtime_error "INVALID HISTORY: " + the validator's
    // first message; the dungeon layout generator's errors; and
    // std::out_of_range when the inputs break their contract (a settlement
    // without a site id, a faction or building named but missing, a faction
    // whose founding year cannot be found).
    WorldHistory(uint64_t seed, const HistorySources& sources, const HistoryDensity& density, unsigned threads = 0);
    WorldHistory(uint64_t seed, const WorldSites& sites, const SettlementWorld& settlements,
                 const DungeonWorld& dungeons, const SettlementPopulation& population, const HistoryDensity& density,
                 unsigned threads = 0);
    // An assembled history taken as it is, unvalidated (tests and tools).
    explicit WorldHistory(WorldHistoryRecord record) : r_(std::move(record)) {}

    uint64_t Seed() const { return r_.seed; }
    int32_t PresentYear() const { return r_.presentYear; }
    const HistoryDensity& Density() const { return r_.density; }
    const HistoryEntityRef& Continent() const { return r_.continent; }
    const std::map<HistoryEntityRef, HistoryEntity>& Entities() const { return r_.entities; }
    const std::map<uint64_t, HistoricalPerson>& Persons() const { return r_.persons; }
    const std::vector<HistoryEvent>& Events() const { return r_.events; }
    const WorldHistoryRecord& Record() const { return r_; }

    // The entity, or null.
    const HistoryEntity* FindEntity(const HistoryEntityRef& ref) const;

    // Appends an event (the generator's; order is restored by its last step).
    // Refs are the subject, then `refs`, then a faction ref for the old and
    // new owner of each transition, without faction id 0 and without repeats.
    void AddEvent(const HistoryEntityRef& subject, int32_t year, int32_t kind, int32_t importance,
                  const std::vector<HistoryEntityRef>& refs, std::vector<SiteTransition> transitions,
                  uint32_t serial = 0);

    // Every consistency problem found, in the order the checks find them;
    // empty for a valid history.
    std::vector<std::string> Validate() const;

    // Texts for the history screen.
    // The entity's name; "Unknown #<id>" when there is none.
    std::string DisplayName(const HistoryEntityRef& ref) const;
    // One chronicle sentence. Throws std::out_of_range for a state-changing
    // event without a transition, or a ruler's or slayer's event without its
    // second ref (a validated history has none).
    std::string EventSentence(const HistoryEvent& event) const;
    // Name, type, id and the entity's record as lines; "Unknown entity" alone
    // for a missing entity. Throws std::out_of_range for a person entity
    // without its person record.
    std::vector<std::string> EntityDetailLines(const HistoryEntityRef& ref) const;
    // Indices of the events of at least `minImportance`, of `category` (0 all),
    // and, with a filter, naming that entity (the continent names all; a
    // city also takes its main faction's events), in chronicle order.
    std::vector<size_t> EventsOf(const std::optional<HistoryEntityRef>& filter, int32_t category,
                                 int32_t minImportance) const;

private:
    WorldHistoryRecord r_;

    friend struct HistoryGenerator;
};

// A 64-bit digest of every record of a history: equal histories give equal
// digests, so two builds of one world can be compared.
uint64_t WorldHistoryDigest(const WorldHistory& history);

}  // namespace vantrel
