#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/hash.h"

namespace vantrel {

// What a history entity is. Stored as a plain signed number in records.
enum HistoryEntityKind : int32_t {
    kHistoryContinent = 0,
    kHistoryFaction = 1,
    kHistoryCity = 2,
    kHistoryVillage = 3,
    kHistoryCastle = 4,       // a castle site, or a keep inside a city or village
    kHistoryDungeonSite = 5,  // a wilderness dungeon
    kHistoryPerson = 6,       // a ruler
    kHistoryGuild = 7,
    kHistoryTemple = 8,
    kHistoryIndependent = 9,  // an inn, and every other settlement site kind
};
inline constexpr int32_t kHistoryEntityKindCount = 10;

enum SiteState : int32_t {
    kStateUnestablished = 0,
    kStateActive = 1,
    kStateDamaged = 2,
    kStateAbandoned = 3,
    kStateRuined = 4,
    kStateSealed = 5,
};

enum SitePurpose : int32_t {
    kPurposeNone = 0,
    kPurposeSettlement = 1,
    kPurposeGovernment = 2,
    kPurposeDefence = 3,
    kPurposeTrade = 4,
    kPurposeWorship = 5,
    kPurposeMining = 6,
    kPurposeBurial = 7,
    kPurposeFort = 8,
    kPurposeLair = 9,
    kPurposeRefuge = 10,
};

enum SiteOccupants : int32_t {
    kOccupantsNone = 0,
    kOccupantsCitizens = 1,
    kOccupantsStaff = 2,
    kOccupantsGarrison = 3,
    kOccupantsWorkers = 4,
    kOccupantsSmugglers = 5,
    kOccupantsDragon = 6,
    kOccupantsGhosts = 7,
    kOccupantsUndead = 8,
    kOccupantsRatsAndBats = 9,
    kOccupantsBandits = 10,
};

enum HistoryEventKind : int32_t {
    kEventRecordsBegin = 0,
    kEventFounded = 1,
    kEventConstructed = 2,
    kEventInstitutionOpened = 3,
    kEventFirstRecorded = 4,
    kEventRulerAscends = 5,
    kEventRulerDies = 6,
    kEventAlliance = 7,
    kEventDispute = 8,
    kEventWarBegins = 9,
    kEventBattle = 10,
    kEventCastleCaptured = 11,
    kEventWarEnds = 12,
    kEventFire = 13,
    kEventRebuilt = 14,
    kEventSiteEstablished = 15,
    kEventAbandoned = 16,
    kEventRepurposed = 17,
    kEventMonsterSettles = 18,
    kEventMonsterSlain = 19,
    kEventExpeditionBegins = 20,
    kEventExpeditionLost = 21,
    kEventOccupantsLeave = 22,
    kEventSealed = 23,
    kEventReopened = 24,
    kEventPlague = 25,
    kEventFamine = 26,
    kEventPresent = 27,
};

// The browser's event filter; 0 shows every category.
enum HistoryCategory : int32_t {
    kCategoryAll = 0,
    kCategoryPolitical = 1,
    kCategoryWar = 2,
    kCategoryRulers = 3,
    kCategorySettlements = 4,
    kCategoryInstitutions = 5,
    kCategoryDungeons = 6,
    kCategoryMonsters = 7,
    kCategoryDisasters = 8,
};
inline constexpr int32_t kHistoryCategoryCount = 9;

// Display names; "Unknown" for any value outside the table, negative included.
const char* HistoryEntityKindName(int32_t kind);
const char* HistoryCategoryName(int32_t category);
const char* HistoryEventKindName(int32_t kind);
const char* SiteStateName(int32_t state);
const char* SitePurposeName(int32_t purpose);
const char* SiteOccupantsName(int32_t occupants);

// The category an event kind is listed under; kinds outside 1..26 are Political.
int32_t HistoryEventCategory(int32_t kind);
// Kinds whose event must carry exactly one site transition.
bool IsStateChangingEvent(int32_t kind);

// Seed tags of the history.
inline constexpr uint64_t kTagContinent = TagValue("CONTINEN");
inline constexpr uint64_t kTagHistoryYear = TagValue("HISTYEAR");
inline constexpr uint64_t kTagHist = TagValue("HIST") << 16;
inline constexpr uint64_t kTagEvent = TagValue("EVNT") << 16;
inline constexpr uint64_t kTagRuler = TagValue("RULER") << 8;

// One entity of the history: its kind and its id within that kind (a site,
// building, faction, dungeon or person id). Ordered by kind, then id.
struct HistoryEntityRef {
    int32_t kind = kHistoryContinent;
    uint64_t id = 0;

    // The seeded draw of this entity for one kind of choice (`salt`).
    uint64_t Draw(uint64_t salt) const;
    // lo + Draw(salt) mod (max(hi - lo, 0) + 1): a year or count in lo..hi;
    // lo when hi is below lo.
    int32_t Range(uint64_t salt, int32_t lo, int32_t hi) const;

    friend bool operator==(const HistoryEntityRef&, const HistoryEntityRef&) = default;
    friend auto operator<=>(const HistoryEntityRef&, const HistoryEntityRef&) = default;
};

// Ownership and use of a site at one moment.
struct SiteStatus {
    uint64_t owner = 0;  // faction id, 0 none
    int32_t state = kStateUnestablished;
    int32_t purpose = kPurposeNone;
    int32_t occupants = kOccupantsNone;

    friend bool operator==(const SiteStatus&, const SiteStatus&) = default;
};

struct HistoryEntity {
    HistoryEntityRef ref;
    std::string name;
    std::string label;        // shown after "Type: "
    int32_t established = 0;  // year of founding; -1 for a natural site
    int32_t firstRecorded = 0;
    uint8_t natural = 0;       // natural caves only
    HistoryEntityRef parent;   // the continent's own parent is (0, 0)
    uint64_t mainFaction = 0;  // 0: independent
    SiteStatus initialStatus;  // before its first transition
    SiteStatus currentStatus;  // at the present year
    int32_t originalPurpose = kPurposeNone;
};

// A ruler's personal record; its id is also the id of its Historical Person entity.
struct HistoricalPerson {
    uint64_t id = 0;
    std::string name;
    std::string role;
    int32_t born = 0;
    int32_t died = 0;  // meaningful only when dead
    uint8_t dead = 0;
    uint64_t faction = 0;
    int32_t reignStart = -1;
    int32_t reignEnd = -1;  // -1 while reigning at the present year
    uint64_t npcId = 0;     // the townsperson who embodies a living ruler, 0 none
};

struct SiteTransition {
    HistoryEntityRef site;
    SiteStatus from;
    SiteStatus to;
};

struct HistoryEvent {
    uint64_t id = 0;
    int32_t year = 0;
    int32_t importance = 1;  // 1..5, 5 only for the beginning of records
    int32_t kind = kEventRecordsBegin;
    std::vector<HistoryEntityRef> refs;  // the first is the subject
    std::vector<SiteTransition> transitions;
    uint8_t livingMemory = 0;
};

// How much history a world gets. The defaults are the game's values.
struct HistoryDensity {
    int32_t livingMemoryYears = 60;
    int32_t recentSettlementEvents = 36;  // 0..200, in the last 29 years
    int32_t olderSettlementEvents = 12;   // 0..100, earlier
    int32_t castleWars = 8;               // at most
    int32_t dragons = 2;                  // at most
    int32_t expeditions = 3;              // at most
};

// Ruler names: a first name and a house; the houses also name dungeon sites.
inline constexpr const char* kRulerFirstNames[12] = {"Aleric", "Mara",  "Toren", "Elin",   "Cedric", "Rowan",
                                                     "Irena",  "Oswin", "Vera",  "Darian", "Maelin", "Corin"};
inline constexpr const char* kRulerHouses[12] = {"Vale", "Ashford", "Reed",  "Harth", "Fen",  "Grey",
                                                 "Mere", "Briar",   "Stone", "Wren",  "Dale", "Thorn"};

// "Active / Trade / Staff".
std::string SiteStatusText(const SiteStatus& status);

// The identity of an event: kind and serial keep two events of one subject apart.
uint64_t HistoryEventId(const HistoryEntityRef& subject, int32_t kind, uint32_t serial);

}  // namespace vantrel
