/*
 * Turns a RefinementState into text and back. The text opens with an unnamed head in fixed order,
 * followed by sections that each start with a key word; ADVENTURE, RENEWAL and SIGNS carry a whole
 * text of their own in quotes. Writers put out what they are given without checking it, while
 * readers refuse malformed, repeated or over-long input. Values carry no labels, so each writer
 * and its reader must keep the same field order. Every ReadText parses into a local record and
 * assigns it last, so a refused text leaves the caller's record as it was.
 */
#include <cmath>

#include "session/records/record_text.h"
#include "session/records/refinement_state.h"

namespace vantrel {
namespace {

using record_text::ReadCount;
using record_text::Reader;
using record_text::Writer;

// Nine significant digits are enough to bring any float back exactly; with fewer, a value could
// drift each time it is saved and loaded.
constexpr int kMainPrecision = 9;
// Seventeen significant digits do the same for any double.
constexpr int kNestedPrecision = 17;

// Limits of the RENEWAL text's maps while it is read; validity narrows some.
constexpr size_t kMaxScheduleEntries = 4096;
constexpr size_t kMaxFlowerEntries = 262144;
constexpr size_t kMaxDungeonEntries = 16384;
// Shared by three maps in RefinementValues::ReadText. A text with 5000 contractSiteRenewals passes
// this limit while it is parsed, but is then refused by IsValid, which allows 4096.
constexpr size_t kMaxQuantityEntries = 10000;

// Puts no separator before the first number or after the last, so callers add their own on both
// sides.
void WritePosition(Writer& out, const WorldPosition& p) {
    out.Int(p.tileX).Space().Int(p.tileZ).Space().Real(p.localX).Space().Real(p.localY).Space().Real(p.localZ);
}

bool ReadPosition(Reader& in, WorldPosition& p) {
    return in.Int(p.tileX) && in.Int(p.tileZ) && in.Real(p.localX) && in.Real(p.localY) && in.Real(p.localZ);
}

// Inserts at the end (keys usually ascend) and reports a repeated key.
template <typename Map, typename Value>
bool InsertUnique(Map& map, uint64_t key, Value&& value) {
    // A hinted try_emplace returns only an iterator, so the size has to tell whether the key was
    // new. On a repeat the first value stays and false is returned.
    const size_t before = map.size();
    // The hint makes each insertion amortised constant for ascending keys, the order in which the
    // writers walk their maps. Keys in another order still land in the right place, only more
    // slowly.
    map.try_emplace(map.end(), key, std::forward<Value>(value));
    return map.size() != before;
}

bool InsertUnique(std::set<uint64_t>& set, uint64_t key) {
    const size_t before = set.size();
    set.insert(set.end(), key);
    return set.size() != before;
}

// Expects a count in front of the keys, which WriteKeySet leaves to its caller. After a failure
// the set may hold the keys read so far.
bool ReadKeySet(Reader& in, size_t limit, std::set<uint64_t>& out) {
    size_t count = 0;
    if (!ReadCount(in, limit, count)) return false;
    for (size_t i = 0; i < count; ++i) {
        uint64_t key = 0;
        if (!in.Int(key) || !InsertUnique(out, key)) return false;
    }
    return true;
}

// Writes the keys alone. The caller must write the size first, or ReadKeySet would take the first
// key for the count.
void WriteKeySet(Writer& out, const std::set<uint64_t>& set) {
    for (uint64_t key : set) out.Int(key).Space();
}

// ---- RENEWAL ----

void WriteSchedules(Writer& out, const std::map<uint64_t, ScheduledCount>& map) {
    // Unlike WriteKeySet, this writes its own count, so an empty map becomes a single 0. Every
    // value ends in a space, which lets one map follow another with no separator between them.
    out.Int(map.size()).Space();
    for (const auto& [key, entry] : map) out.Int(key).Space().Real(entry.time).Space().Int(entry.count).Space();
}

// The limit comes from the caller because dungeon visits may run to 16384 entries, merchants and
// chests only to 4096.
bool ReadSchedules(Reader& in, size_t limit, std::map<uint64_t, ScheduledCount>& map) {
    size_t count = 0;
    if (!ReadCount(in, limit, count)) return false;
    for (size_t i = 0; i < count; ++i) {
        uint64_t key = 0;
        ScheduledCount entry;
        if (!in.Int(key) || !in.Real(entry.time) || !in.Int(entry.count) || !InsertUnique(map, key, entry))
            return false;
    }
    return true;
}

// One writer serves whole and fractional values. The branch is picked at compile time and must
// match the one in ReadNumberMap, so changing a map's value type also changes how its saved
// numbers are written and read.
template <typename Key, typename Value>
void WriteNumberMap(Writer& out, const std::map<Key, Value>& map) {
    out.Int(map.size()).Space();
    for (const auto& [key, value] : map) {
        out.Int(key).Space();
        if constexpr (std::is_floating_point_v<Value>) {
            out.Real(value).Space();
        } else {
            out.Int(value).Space();
        }
    }
}

template <typename Key, typename Value>
bool ReadNumberMap(Reader& in, size_t limit, std::map<Key, Value>& map) {
    size_t count = 0;
    if (!ReadCount(in, limit, count)) return false;
    for (size_t i = 0; i < count; ++i) {
        Key key{};
        Value value{};
        // Carries a failed key past the compile-time branch, where it keeps the value from being
        // read at all.
        bool ok = in.Int(key);
        if constexpr (std::is_floating_point_v<Value>) {
            ok = ok && in.Real(value);
        } else {
            ok = ok && in.Int(value);
        }
        if (!ok) return false;
        // Done in place of InsertUnique, which takes 64-bit keys, since Key may be another type
        // here. A repeated key leaves the size unchanged and fails the read.
        const size_t before = map.size();
        map.try_emplace(map.end(), key, value);
        if (map.size() == before) return false;
    }
    return true;
}

bool ReadJailCases(Reader& in, std::map<uint64_t, JailCase>& cases) {
    size_t count = 0;
    if (!ReadCount(in, JailCases::kMaxCases, count)) return false;
    for (size_t i = 0; i < count; ++i) {
        uint64_t key = 0;
        // Held unsigned until the casts below: 4294967295 becomes -1 in the signed field, and
        // RefinementValues::IsValid then refuses it, as a state must be 1 to 4 and offences 1 to
        // 3.
        uint32_t state = 0;
        uint32_t offences = 0;
        JailCase entry;
        if (!in.Int(key) || !in.Int(state) || !in.Int(offences) || !in.Int(entry.castle) || !in.Int(entry.serial))
            return false;
        // Wrapped into the signed fields as they are; validity refuses what is out of range.
        entry.state = static_cast<JailCaseState>(static_cast<int32_t>(state));
        entry.offences = static_cast<int32_t>(offences);
        if (!InsertUnique(cases, key, entry)) return false;
    }
    return true;
}

// ---- the main text ----

void WriteHead(Writer& out, const RefinementState& s) {
    // These values are told apart by position alone, so adding one here would shift everything
    // after it and make existing texts unreadable. A named section can be added without that
    // effect.
    out.Real(s.verticalSpeed).Space().Real(s.levitationTimer).Space().Real(s.slowfallTimer).Space();
    out.Real(s.alarmTimer).Space().Int(s.alarmBuilding).Space().Int(s.alarmSettlement).Space();
    out.Int(s.actorVitals.size()).Newline();
    // burnerId is not part of these rows; the BURNOWNERS section carries it under the same actor
    // keys.
    for (const auto& [key, c] : s.actorVitals) {
        out.Int(key).Space().Real(c.frostSeconds).Space().Real(c.burnSeconds).Space().Real(c.burnRemainder);
        out.Space().Real(c.mana).Newline();
    }
    out.Int(s.dispatchedGuards.size()).Newline();
    for (const auto& [key, guard] : s.dispatchedGuards) {
        out.Int(key).Space().Int(guard.building).Space().Flag(guard.flag).Space();
        WritePosition(out, guard.position);
        out.Newline();
    }
    out.Int(s.fleeingCivilians.size()).Newline();
    WriteKeySet(out, s.fleeingCivilians);
}

// Has to run before any section, because ReadBurnOwners looks up the actors inserted here. Until
// then each burnerId keeps its default.
bool ReadHead(Reader& in, RefinementState& s) {
    size_t count = 0;
    if (!in.Real(s.verticalSpeed) || !in.Real(s.levitationTimer) || !in.Real(s.slowfallTimer) ||
        !in.Real(s.alarmTimer) || !in.Int(s.alarmBuilding) || !in.Int(s.alarmSettlement) ||
        !ReadCount(in, RefinementState::kMaxActorConditions, count)) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        uint64_t key = 0;
        ActorCondition c;
        if (!in.Int(key) || !in.Real(c.frostSeconds) || !in.Real(c.burnSeconds) || !in.Real(c.burnRemainder) ||
            !in.Real(c.mana) || !InsertUnique(s.actorVitals, key, c)) {
            return false;
        }
    }
    if (!ReadCount(in, RefinementState::kMaxDispatchedGuards, count)) return false;
    for (size_t i = 0; i < count; ++i) {
        uint64_t key = 0;
        DispatchedGuard guard;
        if (!in.Int(key) || !in.Int(guard.building) || !in.Flag(guard.flag) || !ReadPosition(in, guard.position) ||
            !InsertUnique(s.dispatchedGuards, key, guard)) {
            return false;
        }
    }
    return ReadKeySet(in, RefinementState::kMaxKeySet, s.fleeingCivilians);
}

// One bit per section, so that ReadText can note all those met so far in a single unsigned. The
// text holds only the words, so the bits may be renumbered as long as each stays distinct and
// nonzero.
enum Section : unsigned {
    kHorse = 1u << 0,
    kCivilians = 1u << 1,
    kStance = 1u << 2,
    kCamps = 1u << 3,
    kDiscovery = 1u << 4,
    kAdventure = 1u << 5,
    kUtility = 1u << 6,
    kBreath = 1u << 7,
    kBurnOwners = 1u << 8,
    kRenewal = 1u << 9,
    kSigns = 1u << 10,
};

// Zero means the word names no section. ReadText then gives up, since a section carries no length
// by which an unknown one could be skipped.
Section SectionNamed(std::string_view word) {
    if (word == "HORSE") return kHorse;
    if (word == "CIVILIANS") return kCivilians;
    if (word == "STANCE") return kStance;
    if (word == "CAMPS") return kCamps;
    if (word == "DISCOVERY") return kDiscovery;
    if (word == "ADVENTURE") return kAdventure;
    if (word == "UTILITY") return kUtility;
    if (word == "BREATH") return kBreath;
    if (word == "BURNOWNERS") return kBurnOwners;
    if (word == "RENEWAL") return kRenewal;
    if (word == "SIGNS") return kSigns;
    return Section{};
}

// Site numbers are not compared with nextCampsiteId here; CampsiteValid does that once the whole
// state has been read.
bool ReadCamps(Reader& in, CampRecord& camps) {
    size_t count = 0;
    if (!in.Int(camps.nextCampsiteId) || !ReadCount(in, RefinementState::kMaxCampsites, count)) return false;
    for (size_t i = 0; i < count; ++i) {
        uint64_t key = 0;
        Campsite site;
        if (!in.Int(key) || !in.Int(site.number) || !ReadPosition(in, site.position) || !in.Int(site.startDay) ||
            !in.Int(site.startSecond) || !in.Int(site.endDay) || !in.Int(site.endSecond) ||
            !InsertUnique(camps.campsites, key, site)) {
            return false;
        }
    }
    return ReadKeySet(in, RefinementState::kMaxKeySet, camps.campBeds);
}

// Adds burnerId to conditions that ReadHead has already inserted. With actor 7 in the head, the
// numbers 1 7 42 set its burner to 42, while 2 7 42 7 43 fail at the second 7. An actor missing
// from the head fails too, but one left out of this list just keeps its default.
bool ReadBurnOwners(Reader& in, std::map<uint64_t, ActorCondition>& conditions) {
    size_t count = 0;
    if (!ReadCount(in, RefinementState::kMaxActorConditions, count)) return false;
    // The keys are already in the conditions map, so a repeat cannot show up as a failed insertion
    // and needs a set of its own.
    std::set<uint64_t> seen;
    for (size_t i = 0; i < count; ++i) {
        uint64_t key = 0;
        uint64_t owner = 0;
        if (!in.Int(key) || !in.Int(owner)) return false;
        const auto it = conditions.find(key);
        if (it == conditions.end() || !seen.insert(key).second) return false;
        it->second.burnerId = owner;
    }
    return true;
}

// Reads the body that follows a section's word. A false result ends the whole read, so fields
// filled in before the failure never reach the caller.
bool ReadSection(Reader& in, Section section, RefinementState& s) {
    switch (section) {
        case kHorse: {
            HorseRecord& h = s.horse;
            return in.Int(h.id) && in.Int(h.stable) && in.Int(h.index) && ReadPosition(in, h.position) &&
                   in.Real(h.yaw) && in.Flag(h.mounted);
        }
        case kCivilians: {
            size_t count = 0;
            if (!ReadCount(in, RefinementState::kMaxKeySet, count)) return false;
            for (size_t i = 0; i < count; ++i) {
                uint64_t key = 0;
                std::string_view name;
                // The word arrives as a string_view, so the map is given a string of its own that
                // does not depend on the text's lifetime.
                if (!in.Int(key) || !in.Word(name) || !InsertUnique(s.civilianAppearances, key, std::string(name)))
                    return false;
            }
            return true;
        }
        case kStance:
            return in.Flag(s.stance.walking) && in.Flag(s.stance.sneaking) && in.Real(s.stance.eyeHeight);
        case kCamps: return ReadCamps(in, s.camps);
        case kDiscovery: {
            if (!in.Int(s.discovery.seed) || !ReadKeySet(in, RefinementState::kMaxKeySet, s.discovery.discovered))
                return false;
            return !s.discovery.discovered.contains(0);
        }
        case kAdventure: {
            std::string text;
            // The nested text is taken out of its quotes as one piece before it is decoded, so its
            // words cannot be mistaken for section names.
            return in.Quoted(text) && FactionStanding::Decode(s.standing, text);
        }
        case kUtility: {
            // UTILITY and BREATH fill different fields of the same record, so they can come in
            // either order, or one without the other.
            BreathUtilityRecord& b = s.breathAndUtility;
            return in.Real(b.wardMagnitude) && in.Real(b.wardSeconds) && in.Real(b.invisibilitySeconds) &&
                   in.Real(b.featherMagnitude) && in.Real(b.featherSeconds);
        }
        case kBreath: {
            BreathUtilityRecord& b = s.breathAndUtility;
            return in.Real(b.breath) && in.Real(b.waterBreathingSeconds) && in.Real(b.drowningRemainder);
        }
        case kBurnOwners: return ReadBurnOwners(in, s.actorVitals);
        case kRenewal: {
            std::string text;
            // The nested reader must reach the end of its text and find its values valid, so
            // leftovers inside the quotes also fail the outer read.
            return in.Quoted(text) && RefinementValues::ReadText(text, s.values);
        }
        case kSigns: {
            std::string text;
            return in.Quoted(text) && SignsRecord::ReadText(text, s.signs);
        }
    }
    // Reached by a section that has a bit and a word but no case above; its text is then refused
    // instead of being misread as the next word.
    return false;
}

}  // namespace

// Lays everything out as one run of numbers without line breaks, to be quoted inside the main
// text.
std::string RefinementValues::WriteText(const RefinementValues& v) {
    Writer out(kNestedPrecision);
    out.Flag(v.migrated).Space().Int(v.jail.nextCaseSerial).Space().Real(v.allySeconds).Space();
    out.Int(v.allyStrength).Space();
    WriteSchedules(out, v.merchantRestock);
    WriteSchedules(out, v.chestRenewal);
    WriteNumberMap(out, v.flowerRegrowth);
    WriteSchedules(out, v.dungeonVisits);
    WriteNumberMap(out, v.storedQuantities);
    WriteNumberMap(out, v.jail.peakSkillLevels);
    WriteNumberMap(out, v.contractSiteRenewals);
    out.Int(v.jail.cases.size()).Space();
    for (const auto& [key, c] : v.jail.cases) {
        out.Int(key).Space().Int(static_cast<int32_t>(c.state)).Space().Int(c.offences).Space();
        out.Int(c.castle).Space().Int(c.serial).Space();
    }
    // No count is written for the timers. The reader walks those of a fresh record, so their
    // number is part of the format: one more would run out of numbers, and one fewer would leave
    // some unread before AtEnd.
    for (const EffectEndTimer& timer : v.effectTimers.timers)
        out.Flag(timer.everActive).Space().Flag(timer.wasActive).Space().Real(timer.secondsSinceActive).Space();
    return std::move(out.Text());
}

bool RefinementValues::ReadText(std::string_view text, RefinementValues& values) {
    Reader in(text);
    RefinementValues v;
    if (!in.Flag(v.migrated) || !in.Int(v.jail.nextCaseSerial) || !in.Real(v.allySeconds) ||
        !in.Int(v.allyStrength)) {
        return false;
    }
    if (!ReadSchedules(in, kMaxScheduleEntries, v.merchantRestock) ||
        !ReadSchedules(in, kMaxScheduleEntries, v.chestRenewal) ||
        !ReadNumberMap(in, kMaxFlowerEntries, v.flowerRegrowth) ||
        !ReadSchedules(in, kMaxDungeonEntries, v.dungeonVisits) ||
        !ReadNumberMap(in, kMaxQuantityEntries, v.storedQuantities) ||
        !ReadNumberMap(in, kMaxQuantityEntries, v.jail.peakSkillLevels) ||
        !ReadNumberMap(in, kMaxQuantityEntries, v.contractSiteRenewals) || !ReadJailCases(in, v.jail.cases)) {
        return false;
    }
    for (EffectEndTimer& timer : v.effectTimers.timers) {
        if (!in.Flag(timer.everActive) || !in.Flag(timer.wasActive) || !in.Real(timer.secondsSinceActive))
            return false;
    }
    // Numbers left over after the timers refuse the text even though all before them parsed.
    if (!in.AtEnd() || !IsValid(v)) return false;
    values = std::move(v);
    return true;
}

std::string SignsRecord::WriteText(const SignsRecord& r) {
    Writer out(kNestedPrecision);
    out.Int(r.version).Space().Real(r.readyTime).Space().Real(r.runSeconds).Space().Real(r.etherealSeconds).Space();
    out.Real(r.flightSeconds).Space().Int(r.bonusPoints).Space().Int(r.temporaryHealth);
    return std::move(out.Text());
}

bool SignsRecord::ReadText(std::string_view text, SignsRecord& record) {
    Reader in(text);
    SignsRecord r;
    // The version is read like any other number and judged by IsValid, which accepts only 1, so
    // another layout would need a branch of its own here.
    if (!in.Int(r.version) || !in.Real(r.readyTime) || !in.Real(r.runSeconds) || !in.Real(r.etherealSeconds) ||
        !in.Real(r.flightSeconds) || !in.Int(r.bonusPoints) || !in.Int(r.temporaryHealth) || !in.AtEnd() ||
        !IsValid(r)) {
        return false;
    }
    record = r;
    return true;
}

// A section left out stands for its default, which works because ReadText starts from a default
// state. BREATH, BURNOWNERS, RENEWAL and SIGNS are written every time, although the reader does
// not insist on them.
std::string RefinementState::WriteText(const RefinementState& s) {
    Writer out(kMainPrecision);
    WriteHead(out, s);
    // Id 0 means there is no horse, and then none of its other fields are saved.
    if (s.horse.id != 0) {
        const HorseRecord& h = s.horse;
        out.Newline().Word("HORSE").Space().Int(h.id).Space().Int(h.stable).Space().Int(h.index).Space();
        WritePosition(out, h.position);
        out.Space().Real(h.yaw).Space().Flag(h.mounted);
    }
    if (!s.civilianAppearances.empty()) {
        out.Newline().Word("CIVILIANS").Space().Int(s.civilianAppearances.size()).Newline();
        for (const auto& [key, name] : s.civilianAppearances) out.Int(key).Space().Word(name).Newline();
    }
    if (s.stance != StanceRecord{}) {
        out.Newline().Word("STANCE").Space().Flag(s.stance.walking).Space().Flag(s.stance.sneaking).Space();
        out.Real(s.stance.eyeHeight);
    }
    if (s.camps != CampRecord{}) {
        out.Newline().Word("CAMPS").Space().Int(s.camps.nextCampsiteId).Space().Int(s.camps.campsites.size());
        out.Newline();
        for (const auto& [key, c] : s.camps.campsites) {
            out.Int(key).Space().Int(c.number).Space();
            WritePosition(out, c.position);
            out.Space().Int(c.startDay).Space().Int(c.startSecond).Space().Int(c.endDay).Space().Int(c.endSecond);
            out.Newline();
        }
        out.Int(s.camps.campBeds.size()).Newline();
        WriteKeySet(out, s.camps.campBeds);
    }
    if (s.discovery != DiscoveryRecord{}) {
        out.Newline().Word("DISCOVERY").Space().Int(s.discovery.seed).Space().Int(s.discovery.discovered.size());
        out.Newline();
        WriteKeySet(out, s.discovery.discovered);
    }
    // Written whenever it differs from a fresh standing: a standing with an
    // unset header may still hold reputations.
    if (s.standing != FactionStanding{}) out.Newline().Word("ADVENTURE").Space().Quoted(s.standing.Encode());
    const BreathUtilityRecord& b = s.breathAndUtility;
    // IsDefault looks at the breath fields as well, so a breath of 0.5 with nothing else set still
    // writes this section, with five zeros.
    if (!BreathUtilityRecord::IsDefault(b)) {
        out.Newline().Word("UTILITY").Space().Real(b.wardMagnitude).Space().Real(b.wardSeconds).Space();
        out.Real(b.invisibilitySeconds).Space().Real(b.featherMagnitude).Space().Real(b.featherSeconds);
    }
    out.Newline().Word("BREATH").Space().Real(b.breath).Space().Real(b.waterBreathingSeconds).Space();
    out.Real(b.drowningRemainder);
    // Repeats every actor of the head, including those without a burner; with no actors the
    // section is just the count 0.
    out.Newline().Word("BURNOWNERS").Space().Int(s.actorVitals.size());
    for (const auto& [key, c] : s.actorVitals) out.Space().Int(key).Space().Int(c.burnerId);
    // The nested text is made by a writer with seventeen digits, so the nine of the main writer do
    // not shorten its times.
    out.Newline().Word("RENEWAL").Space().Quoted(RefinementValues::WriteText(s.values));
    out.Newline().Word("SIGNS").Space().Quoted(SignsRecord::WriteText(s.signs));
    return std::move(out.Text());
}

bool RefinementState::ReadText(std::string_view text, RefinementState& state) {
    Reader in(text);
    RefinementState s;
    if (!ReadHead(in, s)) return false;
    // After CAMPS (8) and BREATH (128) this holds 136; a second CAMPS gives 136 & 8, which is not
    // zero, and the text is refused. Without it a repeated section would overwrite or add to the
    // first.
    unsigned seen = 0;
    while (!in.AtEnd()) {
        std::string_view word;
        if (!in.Word(word)) return false;
        const Section section = SectionNamed(word);
        if (section == Section{} || (seen & section) != 0) return false;
        seen |= section;
        if (!ReadSection(in, section, s)) return false;
    }
    // Checked once after the loop, because sections may come in any order and the defaults of
    // absent ones have to pass too.
    if (!IsValid(s)) return false;
    state = std::move(s);
    return true;
}

}  // namespace vantrel
