/*
 * Converts a player's standing record to a flat run of decimal numbers and back. Encode writes the
 * header and then each collection behind its own size. Decode pulls the numbers through a
 * NumberReader in that same order, because the text carries no names or markers; changing the
 * order on one side alone makes text unreadable or misread. Decoding fills a separate record,
 * which replaces the caller's only after the text is used up and IsValid agrees. IsValid can also
 * be called alone on a record that was filled in another way.
 */
#include "rules/factions/faction_standing.h"

#include <charconv>
#include <concepts>

namespace vantrel {
namespace {

template <std::integral T>
void AppendNumber(std::string& out, T value) {
    // The longest 64-bit values take 20 characters, sign included, so to_chars cannot run out of
    // room and its error code needs no check.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
    out.push_back(' ');
}

// Spelled out rather than calling std::isspace, which depends on the locale and is undefined for
// negative char values.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Whitespace-separated decimal numbers over a bounded view. A token must be
// a whole number of the requested type: no sign on unsigned values, no
// overflow, nothing glued to its end.
class NumberReader {
public:
    explicit NumberReader(std::string_view text) : pos_(text.data()), end_(text.data() + text.size()) {}

    template <std::integral T>
    bool Read(T& value) {
        SkipSpace();
        const auto result = std::from_chars(pos_, end_, value);
        // from_chars stops at the first character that does not belong to the number: "12x" gives
        // 12 with ptr on the x, and the second test refuses it. Comparing ptr with end_ first
        // keeps the dereference inside the view.
        if (result.ec != std::errc{} || (result.ptr != end_ && !IsSpace(*result.ptr))) return false;
        pos_ = result.ptr;
        return true;
    }

    // Skips trailing whitespace first, since Encode leaves a space after its last number.
    bool AtEnd() {
        SkipSpace();
        return pos_ == end_;
    }

private:
    void SkipSpace() {
        while (pos_ != end_ && IsSpace(*pos_)) ++pos_;
    }

    const char* pos_;
    const char* end_;
};

bool ReadCount(NumberReader& in, size_t limit, size_t& count) {
    // Read at 64 bits and compared before the cast, so a huge count cannot shrink to an acceptable
    // one where size_t is narrower.
    uint64_t value = 0;
    if (!in.Read(value) || value > limit) return false;
    count = static_cast<size_t>(value);
    return true;
}

// Expects `out` to be empty. "2 1 3" gives {1, 3}, "2 1 1" fails on the repeat, and "0" gives an
// empty set. A failure leaves the entries read so far in `out`, so the caller has to discard it.
template <typename Key>
bool ReadSet(NumberReader& in, size_t limit, std::set<Key>& out) {
    size_t count = 0;
    if (!ReadCount(in, limit, count)) return false;
    for (size_t i = 0; i < count; ++i) {
        Key key{};
        if (!in.Read(key)) return false;
        // Encoded keys ascend, so the end hint makes each insert constant time.
        const size_t before = out.size();
        // The hint affects speed only: keys out of order still land in their sorted place and are
        // accepted. This overload returns just an iterator, hence the size comparison to detect a
        // repeat.
        out.insert(out.end(), key);
        if (out.size() == before) return false;  // repeated key
    }
    return true;
}

template <typename Key, typename Value>
bool ReadMap(NumberReader& in, size_t limit, std::map<Key, Value>& out) {
    size_t count = 0;
    if (!ReadCount(in, limit, count)) return false;
    for (size_t i = 0; i < count; ++i) {
        Key key{};
        Value value{};
        if (!in.Read(key) || !in.Read(value)) return false;
        const size_t before = out.size();
        // A repeated key would keep its first value and drop the second without notice, so the
        // unchanged size is treated as an error.
        out.try_emplace(out.end(), key, value);
        if (out.size() == before) return false;  // repeated key
    }
    return true;
}

// Relies on the three ids being consecutive; a new organisation outside this range needs a change
// here as well as in kMaxOrganisations.
bool IsOrganisation(uint32_t id) { return id >= kTempleOrganisation && id <= kMagesGuildOrganisation; }

bool IsReputation(int32_t value) {
    return value >= FactionStanding::kMinReputation && value <= FactionStanding::kMaxReputation;
}

}  // namespace

std::string FactionStanding::Encode() const {
    std::string out;
    // Only an estimate to avoid regrowth; the string still grows if it falls short. A set entry
    // needs at most 21 characters with its space, a map entry at most 33.
    out.reserve(32 + 24 * (joinedOrganisations.size() + harvestedFlowers.size()) +
                48 * (organisationReputation.size() + personReputation.size() + actorLimitedAttacks.size()));
    AppendNumber(out, header);
    AppendNumber(out, joinedOrganisations.size());
    for (uint32_t id : joinedOrganisations) AppendNumber(out, id);
    AppendNumber(out, organisationReputation.size());
    for (const auto& [id, value] : organisationReputation) {
        AppendNumber(out, id);
        AppendNumber(out, value);
    }
    AppendNumber(out, personReputation.size());
    for (const auto& [key, value] : personReputation) {
        AppendNumber(out, key);
        AppendNumber(out, value);
    }
    AppendNumber(out, actorLimitedAttacks.size());
    for (const auto& [key, count] : actorLimitedAttacks) {
        AppendNumber(out, key);
        AppendNumber(out, count);
    }
    AppendNumber(out, harvestedFlowers.size());
    for (uint64_t key : harvestedFlowers) AppendNumber(out, key);
    return out;
}

bool FactionStanding::Decode(FactionStanding& record, std::string_view text) {
    NumberReader in(text);
    FactionStanding fresh;
    if (!in.Read(fresh.header)) return false;
    if (!ReadSet(in, kMaxOrganisations, fresh.joinedOrganisations)) return false;
    if (!ReadMap(in, kMaxOrganisations, fresh.organisationReputation)) return false;
    if (!ReadMap(in, kMaxPersonReputations, fresh.personReputation)) return false;
    if (!ReadMap(in, kMaxActorStates, fresh.actorLimitedAttacks)) return false;
    if (!ReadSet(in, kMaxHarvestedFlowers, fresh.harvestedFlowers)) return false;
    // The readers check number types, counts and repeats, but not meaning: organisation id 4 or
    // reputation 101 reads well and is stopped only by IsValid.
    if (!in.AtEnd() || !fresh.IsValid()) return false;
    record = std::move(fresh);
    return true;
}

// Sizes are tested again although Decode limits them while reading, because the fields are public
// and can be filled directly. The header is not judged; 0 passes.
bool FactionStanding::IsValid() const {
    if (joinedOrganisations.size() > kMaxOrganisations || organisationReputation.size() > kMaxOrganisations ||
        personReputation.size() > kMaxPersonReputations || actorLimitedAttacks.size() > kMaxActorStates ||
        harvestedFlowers.size() > kMaxHarvestedFlowers) {
        return false;
    }
    for (uint32_t id : joinedOrganisations) {
        if (!IsOrganisation(id)) return false;
    }
    for (const auto& [id, value] : organisationReputation) {
        if (!IsOrganisation(id) || !IsReputation(value)) return false;
    }
    for (const auto& [key, value] : personReputation) {
        if (key == 0 || !IsReputation(value)) return false;
    }
    for (const auto& [key, count] : actorLimitedAttacks) {
        if (key == 0 || count > kMaxLimitedAttacks) return false;
    }
    // Zero is the sole key refused here, so one lookup replaces a walk over what may be 262144
    // entries.
    return !harvestedFlowers.contains(0);
}

// The views point at string literals, so they stay valid for the whole run of the program.
std::string_view FactionName(uint32_t organisation) {
    switch (organisation) {
        case kTempleOrganisation: return "Temple";
        case kFightersGuildOrganisation: return "Fighters Guild";
        case kMagesGuildOrganisation: return "Mages Guild";
        default: return "Independent";
    }
}

}  // namespace vantrel
