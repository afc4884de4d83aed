/*
 * Turns the numbers stored in history records into names and categories, and derives the
 * repeatable draws and ids of the history. The name functions share one bounds-checked lookup into
 * tables whose positions are the enum values of the header. Draw hashes an entity with a salt,
 * Range narrows that to an interval, and HistoryEventId hashes an event's subject, kind and
 * serial. Nothing here keeps state, so equal arguments give equal results in whatever order calls
 * are made.
 */
#include "worldgen/history/history_model.h"

#include <algorithm>

namespace vantrel {
namespace {

// N is deduced from the table, so the bound follows its length. The sign is tested before the
// cast, because a negative value would otherwise turn into a huge index.
template <size_t N>
const char* NameIn(const char* const (&names)[N], int32_t value) {
    return value >= 0 && static_cast<size_t>(value) < N ? names[value] : "Unknown";
}

// Entry i names enum value i in this table and those below, so a new enum value needs its name at
// the same position.
constexpr const char* kEntityKindNames[] = {
    "Continent",      "Faction",           "City",  "Village", "Castle",
    "Dungeon / Site", "Historical Person", "Guild", "Temple",  "Independent / Inn"};
constexpr const char* kCategoryNames[] = {"All",
                                          "Political",
                                          "War",
                                          "Rulers",
                                          "Settlements",
                                          "Institutions",
                                          "Dungeons / Sites",
                                          "Monsters / Expeditions",
                                          "Disasters"};
constexpr const char* kEventKindNames[] = {"Records begin",
                                           "Founded",
                                           "Constructed",
                                           "Institution opened",
                                           "First recorded",
                                           "Ruler ascends",
                                           "Ruler dies",
                                           "Alliance",
                                           "Dispute",
                                           "War begins",
                                           "Battle",
                                           "Castle captured",
                                           "War ends",
                                           "Fire",
                                           "Rebuilt",
                                           "Site established",
                                           "Abandoned",
                                           "Repurposed",
                                           "Monster settles",
                                           "Monster slain",
                                           "Expedition begins",
                                           "Expedition lost",
                                           "Occupants leave",
                                           "Sealed",
                                           "Reopened",
                                           "Plague",
                                           "Famine",
                                           "Present"};
constexpr const char* kStateNames[] = {"Unestablished", "Active", "Damaged", "Abandoned", "Ruined", "Sealed"};
constexpr const char* kPurposeNames[] = {"None",   "Settlement", "Government", "Defence", "Trade", "Worship",
                                         "Mining", "Burial",     "Fort",       "Lair",    "Refuge"};
constexpr const char* kOccupantsNames[] = {"None",   "Citizens", "Staff",  "Garrison",      "Workers", "Smugglers",
                                           "Dragon", "Ghosts",   "Undead", "Rats and bats", "Bandits"};

// Category of kinds 0..27; the first and last entries are the Political fallback.
constexpr int32_t kEventCategories[] = {1, 4, 4, 5, 6, 3, 3, 1, 1, 2, 2, 2, 2, 8,
                                        4, 6, 6, 6, 7, 7, 7, 7, 7, 6, 6, 8, 8, 1};

}  // namespace

const char* HistoryEntityKindName(int32_t kind) {
    return NameIn(kEntityKindNames, kind);
}
const char* HistoryCategoryName(int32_t category) {
    return NameIn(kCategoryNames, category);
}
const char* HistoryEventKindName(int32_t kind) {
    return NameIn(kEventKindNames, kind);
}
const char* SiteStateName(int32_t state) {
    return NameIn(kStateNames, state);
}
const char* SitePurposeName(int32_t purpose) {
    return NameIn(kPurposeNames, purpose);
}
const char* SiteOccupantsName(int32_t occupants) {
    return NameIn(kOccupantsNames, occupants);
}

int32_t HistoryEventCategory(int32_t kind) {
    // Kinds 0 and 27 have table entries but take the fallback, like kinds outside the table. Kind
    // 13, a fire, reads entry 13 and gives 8, Disasters.
    return kind >= 1 && kind <= 26 ? kEventCategories[kind] : kCategoryPolitical;
}

bool IsStateChangingEvent(int32_t kind) {
    // A battle or a lost expedition falls to the default, while a captured castle does not, since
    // ownership passes there. A new kind counts as not changing a site until it is listed here.
    switch (kind) {
        case kEventFounded:
        case kEventConstructed:
        case kEventInstitutionOpened:
        case kEventCastleCaptured:
        case kEventFire:
        case kEventRebuilt:
        case kEventSiteEstablished:
        case kEventAbandoned:
        case kEventRepurposed:
        case kEventMonsterSettles:
        case kEventMonsterSlain:
        case kEventOccupantsLeave:
        case kEventSealed:
        case kEventReopened: return true;
        default: return false;
    }
}

// Kind and salt are mixed separately before being combined with the id, so small neighbouring
// values do not simply cancel in the XOR. The result depends on nothing but kind, id and salt:
// asking twice with one salt repeats the value, and independent choices need different salts.
uint64_t HistoryEntityRef::Draw(uint64_t salt) const {
    const uint64_t kindKey = static_cast<uint64_t>(static_cast<int64_t>(kind)) + kTagHist;
    return HashMix64(HashMix64(kindKey) ^ HashMix64(salt) ^ id);
}

int32_t HistoryEntityRef::Range(uint64_t salt, int32_t lo, int32_t hi) const {
    // The subtraction is done in 64 bits because hi - lo can exceed int32_t. For 10..14 the span
    // is 5, and a draw leaving remainder 3 gives 13. When hi is below lo the span is 1, so the
    // remainder is 0 and lo comes back.
    const int64_t span = std::max<int64_t>(static_cast<int64_t>(hi) - lo, 0) + 1;
    return lo + static_cast<int32_t>(Draw(salt) % static_cast<uint64_t>(span));
}

// The year is not hashed, so two events of one kind for one subject need different serials even
// when years apart.
uint64_t HistoryEventId(const HistoryEntityRef& subject, int32_t kind, uint32_t serial) {
    const uint64_t kindKey = static_cast<uint64_t>(static_cast<int64_t>(kind)) + (kTagEvent >> 16);
    // The kind sits above the low 16 bits and the serial fills them. Serials must stay below
    // 65536: that value would carry into the kind and equal serial 0 of the next one.
    const uint64_t k = HashMix64((kindKey << 16) + serial);
    const uint64_t subjectKey = static_cast<uint64_t>(static_cast<int64_t>(subject.kind)) + kTagHist;
    return HashMix64(HashMix64(subjectKey) ^ subject.id ^ k);
}

// The owner is left out, so statuses that differ in owner alone read the same.
std::string SiteStatusText(const SiteStatus& status) {
    return std::string(SiteStateName(status.state)) + " / " + SitePurposeName(status.purpose) + " / " +
           SiteOccupantsName(status.occupants);
}

}  // namespace vantrel
