/*
 * Builds the recorded history of a generated world during construction: entities, people and dated
 * events, all kept in one shared record. The steps run in a fixed order because later ones read
 * what earlier ones stored. Settlements and their buildings set founding years, factions take
 * their age from those, rulers start when their faction does, and wars and local events look up
 * both. Status changes of a site are written as from/to transitions that must chain from its
 * initial to its current status. Finally the events are sorted by year and id, and a failed
 * validation aborts construction with an exception.
 */
#include <algorithm>
#include <stdexcept>

#include "core/math/hash.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/population/organisation.h"
#include "sites/settlement/population/settlement_population.h"
#include "sites/settlement/settlement_world.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/history/history_generator.h"
#include "worldgen/history/world_date.h"

namespace vantrel {
namespace {

constexpr SiteStatus kNoStatus{};

// Zero is accepted for each field. Only the two settlement event counts have an upper bound, which
// caps the loop in AddSettlementEvents at 200 + 100 = 300 passes.
bool DensityInRange(const HistoryDensity& d) {
    return d.livingMemoryYears >= 0 && d.recentSettlementEvents >= 0 && d.recentSettlementEvents <= 200 &&
           d.olderSettlementEvents >= 0 && d.olderSettlementEvents <= 100 && d.castleWars >= 0 && d.dragons >= 0 &&
           d.expeditions >= 0;
}

// Guilds, temples, castles, cities and villages map one to one; an unlisted site kind falls back
// to independent rather than failing.
int32_t SettlementEntityKind(int32_t siteKind) {
    switch (siteKind) {
        case kSiteCity: return kHistoryCity;
        case kSiteVillage: return kHistoryVillage;
        case kSiteCastle: return kHistoryCastle;
        case kSiteGuild: return kHistoryGuild;
        case kSiteTemple: return kHistoryTemple;
        default: return kHistoryIndependent;
    }
}

HistorySources SourcesOf(const WorldSites& sites, const SettlementWorld& settlements, const DungeonWorld& dungeons,
                         const SettlementPopulation& population) {
    // The ids keep the order of the sites, because AddSettlements pairs settlement i with id i. A
    // shorter list makes its at() call throw std::out_of_range.
    std::vector<uint64_t> ids;
    ids.reserve(sites.sites.size());
    for (const WorldSite& site : sites.sites) ids.push_back(site.id);
    return HistorySources{sites.name, std::move(ids), settlements, dungeons.Sites(), population.Identities()};
}

}  // namespace

// The bundled sources are a temporary that lives until the delegated constructor returns, so the
// generator can read them throughout its run.
WorldHistory::WorldHistory(uint64_t seed, const WorldSites& sites, const SettlementWorld& settlements,
                           const DungeonWorld& dungeons, const SettlementPopulation& population,
                           const HistoryDensity& density, unsigned threads)
    : WorldHistory(seed, SourcesOf(sites, settlements, dungeons, population), density, threads) {}

WorldHistory::WorldHistory(uint64_t seed, const HistorySources& sources, const HistoryDensity& density,
                           unsigned threads) {
    // Seed, present year, density and continent must be set before the generator runs, since its
    // steps read them back from the record.
    r_.seed = seed;
    r_.presentYear = HistoryPresentYear(seed);
    r_.density = density;
    r_.continent = {kHistoryContinent, HashMix64(seed ^ kTagContinent)};
    // Checked before any generation, so a negative or oversized count never reaches the loops.
    // Throwing here means that no WorldHistory object comes into being.
    if (!DensityInRange(density)) throw std::invalid_argument("Invalid history density");
    HistoryGenerator{*this, sources, threads, {}, {}}.Run();
    // Only the first problem goes into the exception text; Validate itself collects the complete
    // list.
    const std::vector<std::string> problems = Validate();
    if (!problems.empty()) throw std::runtime_error("INVALID HISTORY: " + problems.front());
}

// AddFactions must follow both AddSettlements and AddInstitutions, because either can still lower
// a founding year. AddRulers and AddCastleWars in turn need the faction entities to exist. Moving
// a step ahead of its inputs breaks lookups or yields events dated before their faction.
void HistoryGenerator::Run() {
    AddContinent();
    AddSettlements();
    AddInstitutions();
    AddFactions();
    AddRulers();
    AddCastleWars();
    AddDungeonSites();
    AddSettlementEvents();
    AddVillageFires();
    history.AddEvent(R().continent, Present(), kEventPresent, 1, {}, {});
    // Steps append events in no particular time order. Validate rejects a list that is not
    // ascending by year, with the id deciding between events of the same year.
    std::sort(R().events.begin(), R().events.end(), [](const HistoryEvent& a, const HistoryEvent& b) {
        return a.year != b.year ? a.year < b.year : a.id < b.id;
    });
}

// Keeps the earliest year seen per organisation. If it is noted for sites founded in 140, 95 and
// 210, the stored year ends at 95, so none of these sites predates it.
void HistoryGenerator::NoteFounding(uint64_t faction, int32_t year) {
    const auto [entry, added] = foundingYear.emplace(faction, year);
    if (!added) entry->second = std::min(entry->second, year);
}

void HistoryGenerator::AddContinent() {
    HistoryEntity continent;
    continent.ref = R().continent;
    continent.name = in.worldName;
    continent.label = "Recorded continent";
    continent.established = 0;
    continent.firstRecorded = 0;
    // Initial and current status are equal because the continent's event carries no transition;
    // Validate would otherwise report a mismatch after its replay.
    continent.initialStatus = {0, kStateActive, kPurposeNone, kOccupantsNone};
    continent.currentStatus = continent.initialStatus;
    R().entities.emplace(continent.ref, continent);
    history.AddEvent(continent.ref, 0, kEventRecordsBegin, 5, {}, {});
}

void HistoryGenerator::AddSettlements() {
    const auto& settlements = in.settlements.settlements;
    for (size_t i = 0; i < settlements.size(); ++i) {
        const Settlement& s = settlements[i];
        const int32_t kind = SettlementEntityKind(s.siteKind);
        const HistoryEntityRef ref{kind, in.siteIds.at(i)};
        // Filled in step with the settlement list, so a settlement index also works as an index
        // here. Later steps rely on this, and it is why the loop must not skip a settlement.
        settlementRefs.push_back(ref);
        const bool hasParent = s.parentSiteIndex >= 0;
        // A parent must come earlier in the list than its children, otherwise at() throws. A
        // negative index means the site hangs directly below the continent.
        const HistoryEntityRef parent =
            hasParent ? settlementRefs.at(static_cast<size_t>(s.parentSiteIndex)) : R().continent;
        // A child site starts at least 4 years after its parent. The floor of 35 for the others
        // leaves room for a first ruler, who is born up to 28 years before the founding: 35 - 28 =
        // 7, and Validate rejects negative birth years.
        const int32_t lowest = hasParent ? EstablishedOf(parent) + 4 : 35;
        const int32_t founded = ref.Range(1, lowest, Present() - 85);

        int32_t purpose = kPurposeSettlement;
        int32_t occupants = kOccupantsCitizens;
        if (kind == kHistoryCastle) {
            purpose = kPurposeDefence;
            occupants = kOccupantsGarrison;
        } else if (kind == kHistoryGuild || kind == kHistoryIndependent) {
            purpose = kPurposeTrade;
            occupants = kOccupantsStaff;
        } else if (kind == kHistoryTemple) {
            purpose = kPurposeWorship;
            occupants = kOccupantsStaff;
        }
        // A site without a faction belongs to its own organisation instead. mainFaction stays 0 in
        // that case, which is how EntityDetailLines recognises an independent owner.
        const uint64_t owner = s.factionId != 0 ? s.factionId : s.organisationId;
        const SiteStatus status{owner, kStateActive, purpose, occupants};

        HistoryEntity entity;
        entity.ref = ref;
        entity.name = s.name;
        entity.label = HistoryEntityKindName(kind);
        entity.established = founded;
        entity.firstRecorded = founded;
        entity.parent = parent;
        entity.mainFaction = s.factionId;
        // initialStatus keeps its default here. The opening event below then moves the site from
        // kNoStatus to this status, which is what the replay in Validate has to arrive at.
        entity.currentStatus = status;
        entity.originalPurpose = purpose;
        R().entities.emplace(ref, entity);
        NoteFounding(s.organisationId, founded);

        const int32_t eventKind = kind == kHistoryCastle                              ? kEventConstructed
                                  : (kind == kHistoryCity || kind == kHistoryVillage) ? kEventFounded
                                                                                      : kEventInstitutionOpened;
        history.AddEvent(ref, founded, eventKind, kind == kHistoryCity ? 3 : 1,
                         {FactionRef(s.factionId), FactionRef(s.organisationId)}, {{ref, kNoStatus, status}});
    }
}

// Turns notable buildings inside cities and villages into entities of their own, one level below
// their settlement.
void HistoryGenerator::AddInstitutions() {
    for (const SettlementBuilding& b : in.settlements.buildings) {
        if (!b.HasInterior() || b.kind == kBuildingHouse || b.kind == kBuildingShop) continue;
        const size_t index = static_cast<size_t>(b.settlementIndex);
        const Settlement& s = in.settlements.settlements.at(index);
        const HistoryEntityRef sref = settlementRefs.at(index);
        // At other kinds of site the settlement entity already stands for the institution, so no
        // second entity is made. The building's organisation still gets the site's founding year.
        if (s.siteKind != kSiteCity && s.siteKind != kSiteVillage) {
            NoteFounding(b.organisationId, EstablishedOf(sref));
            continue;
        }
        int32_t kind = kHistoryIndependent;
        if (b.kind == kBuildingCastle) kind = kHistoryCastle;
        if (b.kind == kBuildingGuildHall) kind = kHistoryGuild;
        if (b.kind == kBuildingTemple) kind = kHistoryTemple;
        const HistoryEntityRef ref{kind, b.id};
        // The building opens at least a year after its settlement. Settlements are drawn up to
        // Present() - 85 and buildings up to Present() - 65, so even a late settlement leaves room
        // for a later opening.
        const int32_t year = ref.Range(2, EstablishedOf(sref) + 1, Present() - 65);
        const int32_t purpose = kind == kHistoryCastle   ? kPurposeDefence
                                : kind == kHistoryTemple ? kPurposeWorship
                                                         : kPurposeTrade;
        const int32_t occupants = kind == kHistoryCastle ? kOccupantsGarrison : kOccupantsStaff;
        const SiteStatus status{s.factionId, kStateActive, purpose, occupants};

        HistoryEntity entity;
        entity.ref = ref;
        entity.name = b.DisplayName() + " (" + s.name + ")";
        entity.label = kind == kHistoryIndependent ? "Inn" : HistoryEntityKindName(kind);
        entity.established = year;
        entity.firstRecorded = year;
        entity.parent = sref;
        entity.mainFaction = s.factionId;
        entity.currentStatus = status;
        entity.originalPurpose = purpose;
        R().entities.emplace(ref, entity);
        // The settlement's own organisation already has the earlier founding year, so only a
        // different one needs noting.
        if (b.organisationId != s.organisationId) NoteFounding(b.organisationId, year);

        history.AddEvent(ref, year, kind == kHistoryCastle ? kEventConstructed : kEventInstitutionOpened, 1,
                         {FactionRef(s.factionId), FactionRef(b.organisationId)}, {{ref, kNoStatus, status}});
    }
}

void HistoryGenerator::AddFactions() {
    for (const auto& [id, faction] : in.settlements.organisations) {
        // The founding year is chosen in three steps: the organisation's own noted year, then that
        // of the faction it belongs to, and 80 years before the present if it has neither. The
        // at() call throws if the faction it belongs to was never noted.
        int32_t established = Present() - 80;
        if (const auto own = foundingYear.find(id); own != foundingYear.end()) {
            established = own->second;
        } else if (faction.faction != 0) {
            established = foundingYear.at(faction.faction);
        }
        HistoryEntity entity;
        entity.ref = FactionRef(id);
        entity.name = faction.name;
        entity.label = "Faction";
        entity.established = established;
        entity.firstRecorded = established;
        entity.parent = faction.parent != 0 ? FactionRef(faction.parent) : R().continent;
        entity.mainFaction = faction.faction;
        entity.initialStatus = {faction.faction, kStateActive, kPurposeGovernment, kOccupantsStaff};
        entity.currentStatus = entity.initialStatus;
        entity.originalPurpose = kPurposeGovernment;
        R().entities.emplace(entity.ref, entity);
    }
}

// Fills each city faction's time from founding to present with an unbroken chain of rulers. With a
// present of 400 and a founding in 310, a first reign of 45 years ends in 355. A second of 50
// would end in 405, so that ruler is alive and the chain stops.
void HistoryGenerator::AddRulers() {
    for (const auto& [factionId, faction] : in.settlements.organisations) {
        if (faction.kind != kOrganisationCity) continue;
        const HistoryEntityRef fref = FactionRef(factionId);
        int32_t start = EstablishedOf(fref);
        for (uint64_t r = 0; start <= Present(); ++r) {
            const HistoryEntityRef ruler{kHistoryPerson, fref.Draw(kTagRuler + r)};
            const int32_t end = start + ruler.Range(3, 40, 55);
            // A reign ending exactly in the present year counts as finished. The loop then runs
            // once more with start equal to Present(), so a living ruler still follows.
            const bool alive = end > Present();
            HistoricalPerson person;
            person.id = ruler.id;
            person.name = std::string(kRulerFirstNames[ruler.Draw(4) % 12]) + " " + kRulerHouses[ruler.Draw(5) % 12];
            person.role = "Ruler";
            // Accession at 21 to 28 plus a reign of 40 to 55 years gives an age of at most 83,
            // within the limits of 18 at accession and 100 overall that Validate enforces.
            person.born = start - ruler.Range(6, 21, 28);
            person.faction = factionId;
            person.reignStart = start;
            // -1 marks a reign that is still running; Validate and EntityDetailLines both depend
            // on it.
            person.reignEnd = alive ? -1 : end;
            if (!alive) {
                person.dead = 1;
                person.died = end;
            }
            if (alive) {
                // A living ruler is the faction's first quest giver living in one of its cities.
                for (const auto& [npcId, npc] : in.people) {
                    if (npc.settlementFactionId != factionId || npc.role != kRoleQuestGiver) continue;
                    const SettlementBuilding* home = in.settlements.FindBuilding(npc.homeBuildingId);
                    if (home == nullptr) continue;
                    const size_t index = static_cast<size_t>(home->settlementIndex);
                    if (index >= in.settlements.settlements.size() ||
                        in.settlements.settlements[index].siteKind != kSiteCity) {
                        continue;
                    }
                    // The matching inhabitant replaces the drawn name and is linked by id. If
                    // nobody qualifies, the drawn name stays and npcId is not set.
                    person.name = npc.fullName;
                    person.npcId = npcId;
                    break;
                }
            }
            R().persons.emplace(person.id, person);
            HistoryEntity entity;
            entity.ref = ruler;
            entity.name = person.name;
            entity.label = "Historical person";
            // A person exists from birth, so events naming them may be dated from that year on.
            entity.established = person.born;
            entity.firstRecorded = person.born;
            entity.parent = fref;
            entity.mainFaction = factionId;
            entity.initialStatus = {factionId, kStateActive, kPurposeGovernment, kOccupantsNone};
            entity.currentStatus = entity.initialStatus;
            R().entities.emplace(ruler, entity);
            history.AddEvent(ruler, start, kEventRulerAscends, 2, {fref}, {});
            if (alive) break;
            history.AddEvent(ruler, end, kEventRulerDies, 2, {fref}, {});
            // The successor starts in the year of the death; even a one-year gap would fail the
            // succession check.
            start = end;
        }
    }
}

// Stages short wars over castles, each ending with the castle back in its first owner's hands. For
// a castle built in 120 and an enemy faction founded in 150, war begins in 152, the battle is in
// 153, the captures are in 154 and 159, and peace comes in 160.
void HistoryGenerator::AddCastleWars() {
    int32_t wars = 0;
    const uint64_t seed = R().seed;
    for (const auto& [ref, castle] : R().entities) {
        if (wars >= R().density.castleWars) break;
        if (ref.kind != kHistoryCastle) continue;
        // One draw in three lets a castle through. Castles dropped here or by the checks below do
        // not count towards the war limit.
        if (ref.Draw(7) % 3 != 0) continue;
        const uint64_t attacker = OrganisationPairHash(seed, static_cast<int32_t>(ref.Draw(8) % 10));
        if (attacker == castle.mainFaction) continue;
        const int32_t y = std::max(castle.established, EstablishedOf(FactionRef(attacker))) + 2;
        // The last event falls in y + 8, so this limit ends the war at least 4 years before the
        // present.
        if (y > Present() - 12) continue;
        ++wars;
        const SiteStatus held = castle.currentStatus;
        SiteStatus taken = held;
        taken.owner = attacker;
        const HistoryEntityRef defender = FactionRef(castle.mainFaction);
        const HistoryEntityRef enemy = FactionRef(attacker);
        // The events go into the vector only; the entity map is not touched
        // while it is walked.
        history.AddEvent(ref, y, kEventWarBegins, 3, {defender, enemy}, {});
        history.AddEvent(ref, y + 1, kEventBattle, 2, {defender, enemy}, {});
        history.AddEvent(ref, y + 2, kEventCastleCaptured, 3, {enemy}, {{ref, held, taken}});
        // The second capture reverses the first, so the castle's stored currentStatus remains
        // right without being updated.
        history.AddEvent(ref, y + 7, kEventCastleCaptured, 3, {defender}, {{ref, taken, held}}, 1);
        history.AddEvent(ref, y + 8, kEventWarEnds, 3, {defender, enemy}, {});
    }
}

// Spreads plagues, famines, pacts and disputes over randomly drawn settlements. The first
// recentSettlementEvents passes land in the last 29 years before the present, the rest further
// back. A pass that finds no valid partner or year is dropped, not retried, so the counts are
// upper limits.
void HistoryGenerator::AddSettlementEvents() {
    const size_t count = settlementRefs.size();
    if (count == 0) return;  // nothing to place them in
    const HistoryDensity& d = R().density;
    const int32_t total = d.recentSettlementEvents + d.olderSettlementEvents;
    for (int32_t n = 0; n < total; ++n) {
        const HistoryEntityRef ref = settlementRefs[R().continent.Draw(static_cast<uint64_t>(n) + 100) % count];
        const HistoryEntity& e = R().entities.at(ref);
        int32_t lo = Present() - 29;
        int32_t hi = Present() - 1;
        if (n >= d.recentSettlementEvents) {
            // Older events reach back at most 150 years, but never before the settlement was
            // founded.
            lo = std::max(e.established, Present() - 150);
            hi = Present() - 31;
        }
        if (lo > hi) continue;
        static constexpr int32_t kKinds[4] = {kEventPlague, kEventFamine, kEventAlliance, kEventDispute};
        const int32_t kind = kKinds[n % 4];
        std::vector<HistoryEntityRef> refs;
        if (e.mainFaction != 0) refs.push_back(FactionRef(e.mainFaction));
        if (kind == kEventAlliance || kind == kEventDispute) {
            const uint64_t other =
                OrganisationPairHash(R().seed, static_cast<int32_t>(ref.Draw(static_cast<uint64_t>(n) + 200) % 10));
            if (other == e.mainFaction) continue;
            // The partner is added last because EventSentence names the final reference as the
            // other party.
            refs.push_back(FactionRef(other));
            // A partner founded later than the window opens narrows it, since an event may not
            // name a faction that does not exist yet.
            lo = std::max(lo, EstablishedOf(FactionRef(other)));
            if (lo > hi) continue;
        }
        // The + 1 makes both ends reachable. For 371 to 399 the span is 29, the remainder 0 to 28,
        // and the year at most 399.
        const uint64_t span = static_cast<uint64_t>(std::max(hi - lo, 0)) + 1;
        const int32_t year = lo + static_cast<int32_t>(ref.Draw(static_cast<uint64_t>(n) + 300) % span);
        history.AddEvent(ref, year, kind, 1, refs, {}, static_cast<uint32_t>(n));
    }
}

// About one village in six burns and is rebuilt two years later. The second transition restores
// the status exactly, so currentStatus needs no change.
void HistoryGenerator::AddVillageFires() {
    for (const HistoryEntityRef& ref : settlementRefs) {
        if (ref.kind != kHistoryVillage || ref.Draw(20) % 6 != 0) continue;
        const SiteStatus current = R().entities.at(ref).currentStatus;
        SiteStatus damaged = current;
        damaged.state = kStateDamaged;
        history.AddEvent(ref, Present() - 12, kEventFire, 1, {}, {{ref, current, damaged}});
        history.AddEvent(ref, Present() - 10, kEventRebuilt, 1, {}, {{ref, damaged, current}});
    }
}

}  // namespace vantrel
